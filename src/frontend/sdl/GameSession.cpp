#include "frontend/sdl/GameSession.h"

#include <SDL.h>

#include "frontend/sdl/MixerBackend.h"
#include "frontend/sdl/SceneRenderer.h"
#include "frontend/sdl/UiAdapters.h"
#include "frontend/sdl/UiRenderer.h"
#include "frontend/sdl/Window.h"
#include "platform/app/Log.h"
#include "platform/scene/World.h"
#include "platform/storage/PersistedStore.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/TouchField.h"
#include "platform/ui/UIEvents.h"

namespace frontend::sdl {

namespace {

// The touch field that is the top of the interface at `p`, if any: a left
// press there is a look, not a tap.
bool TouchFieldAt(platform::World& world, const platform::Vec2& p) {
    const auto* events = world.GetSubsystem<platform::ui::UIEvents>();
    const platform::ui::Graphic* top = events ? events->Raycast(p) : nullptr;
    for (const platform::Transform* t = top ? &top->transform() : nullptr; t; t = t->parent())
        if (const auto* field = t->gameObject().GetComponent<platform::ui::TouchField>())
            return field->isActiveAndEnabled();
    return false;
}

bool AnyTouchFieldShown(platform::World& world, platform::SceneComponents<platform::ui::TouchField>& fields) {
    bool shown = false;
    fields.ForEachActive(world, [&](platform::ui::TouchField& field) { shown |= field.isActiveAndEnabled(); });
    return shown;
}

}  // namespace

GameSession::GameSession(platform::World& world, Window& window) : world_(world), window_(window) {}
GameSession::~GameSession() = default;

bool GameSession::Init(std::string& error) {
    if (!view_.Init(error)) return false;
    mapper_.look = LoadLookSettings(world_);
    lookScene_ = world_.activeSceneBuildIndex();
    UpdateScreen();
    FollowQuality(true);
    return true;
}

void GameSession::SetQualityOverride(std::optional<Quality> quality) {
    qualityOverride_ = quality;
    FollowQuality(true);
}

void GameSession::FollowQuality(bool force) {
    if (qualityOverride_) {
        if (force) view_.scene().SetQuality(SettingsFor(*qualityOverride_));
        return;
    }
    auto& store = world_.store();
    std::optional<std::string> saved;
    if (store.HasKey(kQualityKey)) saved = store.GetString(kQualityKey, "\x01");
    if (!force && saved == savedQuality_) return;
    savedQuality_ = saved;
    const Quality q = ChooseQuality(world_, std::nullopt);
    view_.scene().SetQuality(SettingsFor(q));
    platform::log::Info("picture quality {}", QualityName(q));
}

void GameSession::UpdateScreen() {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_.handle(), &ww, &wh);
    const int dw = window_.drawableWidth(), dh = window_.drawableHeight();
    mapper_.SetWindowSize(ww, wh, dw, dh);
    world_.app.screenWidth = dw;
    world_.app.screenHeight = dh;
    // A desktop window has no notch or system bars.
    world_.app.safeArea = {0, 0, float(dw), float(dh)};
    float ddpi = 0;
    if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(window_.handle()), &ddpi, nullptr, nullptr) == 0 && ddpi > 0)
        world_.app.screenDpi = ddpi * float(dw) / float(std::max(1, ww));
}

void GameSession::Give(const InputCommand& c) {
    // The ad card sits above the game: presses on it go to the ad, not the game.
    const auto& hits = view_.ui().adHits();
    const bool press = (c.kind == InputCommand::Kind::MouseButton && c.id == 0 && c.down) ||
                       (c.kind == InputCommand::Kind::Touch && c.phase == platform::input::TouchPhase::Began);
    if (c.kind == InputCommand::Kind::Touch && adFingers_.count(c.id)) {
        // The rest of a finger that went down on the card.
        if (c.phase == platform::input::TouchPhase::Ended || c.phase == platform::input::TouchPhase::Canceled)
            adFingers_.erase(c.id);
        return;
    }
    if (hits.cardUp && (press || (c.kind == InputCommand::Kind::MouseButton && c.id == 0))) {
        if (press) {
            const platform::Vec2 p = c.kind == InputCommand::Kind::Touch ? c.position : mapper_.mousePosition();
            InputCommand ad = InputCommand::Simple(hits.close.Contains(p) ? InputCommand::Kind::AdClose
                                                                          : InputCommand::Kind::AdClick);
            ad.id = -1;
            pending_.push_back(ad);
            ApplyInput(world_, ad);
            if (c.kind == InputCommand::Kind::Touch) adFingers_.insert(c.id);
        }
        return;
    }
    // A banner takes its own presses too: the button under it never hears them.
    if (c.kind == InputCommand::Kind::MouseButton && c.id == 0 && !c.down && adMouse_) {
        adMouse_ = false;
        return;
    }
    if (press && !hits.cardUp) {
        const platform::Vec2 p = c.kind == InputCommand::Kind::Touch ? c.position : mapper_.mousePosition();
        for (std::size_t i = 0; i < hits.banners.size(); ++i) {
            if (!hits.banners[i].Contains(p)) continue;
            InputCommand ad = InputCommand::Simple(InputCommand::Kind::AdClick);
            ad.id = int(i);
            pending_.push_back(ad);
            ApplyInput(world_, ad);
            if (c.kind == InputCommand::Kind::Touch)
                adFingers_.insert(c.id);
            else
                adMouse_ = true;
            return;
        }
    }
    pending_.push_back(c);
    ApplyInput(world_, c);
}

void GameSession::HandleEvent(const SDL_Event& event) {
    scratch_.clear();
    WindowAction action = WindowAction::None;
    const auto& hits = view_.ui().adHits();
    if (event.type == SDL_MOUSEBUTTONDOWN && event.button.button == SDL_BUTTON_LEFT &&
        event.button.which != SDL_TOUCH_MOUSEID && !mapper_.android && !mapper_.looking() && !hits.cardUp) {
        // A press on a banner stays the banner's (Give hands it to the ad).
        const platform::Vec2 p = mapper_.PixelsOf(event.button.x, event.button.y);
        bool onBanner = false;
        for (const auto& banner : hits.banners) onBanner |= banner.Contains(p);
        if (!onBanner && TouchFieldAt(world_, p)) mapper_.StartMouseLook(p, scratch_);
    }
    if (scratch_.empty()) action = mapper_.Handle(event, scratch_);
    // The mouse position goes first, so an ad press below reads where it was.
    for (const auto& c : scratch_) Give(c);
    switch (action) {
        case WindowAction::Quit: quit_ = true; break;
        case WindowAction::ToggleFullscreen: window_.SetFullscreen(!window_.fullscreen()); break;
        case WindowAction::Screenshot: screenshotAsked_ = true; break;
        case WindowAction::FocusLost: {
            // A game scene pauses through its own pause panel when the player looks away.
            for (auto kind : {InputCommand::Kind::Pause, InputCommand::Kind::Background}) {
                const InputCommand c = InputCommand::Simple(kind);
                pending_.push_back(c);
                ApplyInput(world_, c);
            }
            if (mixer_) mixer_->PauseAll(true);
            break;
        }
        case WindowAction::FocusGained: {
            const InputCommand c = InputCommand::Simple(InputCommand::Kind::Foreground);
            pending_.push_back(c);
            ApplyInput(world_, c);
            if (mixer_) mixer_->PauseAll(false);
            break;
        }
        case WindowAction::Resized:
        case WindowAction::None: break;
    }
}

bool GameSession::PollEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) HandleEvent(e);
    return !quit_;
}

platform::Vec2 GameSession::LookCentre() const {
    return LookCentreOf(world_);
}

void GameSession::PressGamepadButtons() {
    // A tap on the button, as a finger would give it (and a replay keeps it).
    auto tap = [&](ButtonRole role) {
        if (auto p = NamedButtonCentre(world_, role)) {
            Give(InputCommand::Finger(InputMapper::kButtonFinger, platform::input::TouchPhase::Began, *p));
            Give(InputCommand::Finger(InputMapper::kButtonFinger, platform::input::TouchPhase::Ended, *p));
        }
    };
    using platform::input::GamepadButton;
    using platform::input::Key;
    if (mapper_.pickPressed()) {
        // A picks up what the cross-hair is on; with nothing to pick it jumps,
        // so a pick never throws the player off the aim.
        if (NamedButtonCentre(world_, ButtonRole::Pick)) {
            tap(ButtonRole::Pick);
        } else if (!jumpHeld_) {
            Give(InputCommand::KeyEvent(Key::Space, true));
            jumpHeld_ = true;
        }
    }
    if (mapper_.dropPressed()) tap(ButtonRole::Drop);
    // Let go of the jump with the button (a press and release in one frame
    // still jumps: the input holds the release back a frame).
    if (jumpHeld_ && !mapper_.gamepad().buttons.test(std::size_t(GamepadButton::South))) {
        Give(InputCommand::KeyEvent(Key::Space, false));
        jumpHeld_ = false;
    }
    mapper_.ClearPresses();
}

void GameSession::Frame(float dt) {
    UpdateScreen();
    // The settings screen writes the look settings to the save; a new scene
    // picks them up.
    if (world_.activeSceneBuildIndex() != lookScene_) {
        lookScene_ = world_.activeSceneBuildIndex();
        mapper_.look = LoadLookSettings(world_);
    }
    FollowQuality(false);
    scratch_.clear();
    // The step the game will take, as World::Step works it out: the turn of
    // a look drag is drag x touch speed x this.
    const float gameStep = std::min(dt, world_.time.maximumDeltaTime) * std::max(0.0f, world_.time.timeScale);
    mapper_.SetLookAllowed(gameStep > 0 && AnyTouchFieldShown(world_, touchFields_));
    mapper_.Tick(gameStep, LookCentre(), scratch_);
    for (const auto& c : scratch_) Give(c);
    // Captured while looking, free in menus and panels.
    if (mapper_.capturing() != captured_) {
        captured_ = mapper_.capturing();
        if (SDL_SetRelativeMouseMode(captured_ ? SDL_TRUE : SDL_FALSE) != 0 && captured_)
            platform::log::Info("the pointer cannot be captured: {}", SDL_GetError());
    }
    PressGamepadButtons();
    if (recorder_) recorder_->Frame(dt, world_.app.screenWidth, world_.app.screenHeight, pending_);
    pending_.clear();

    const Uint64 t0 = SDL_GetPerformanceCounter();
    world_.Step(dt);
    const Uint64 t1 = SDL_GetPerformanceCounter();
    view_.Draw(world_, world_.app.screenWidth, world_.app.screenHeight);
    glFinish();
    const Uint64 t2 = SDL_GetPerformanceCounter();
    const double f = 1000.0 / double(SDL_GetPerformanceFrequency());
    stepMs_ = double(t1 - t0) * f;
    drawMs_ = double(t2 - t1) * f;
    if (screenshotAsked_) {
        screenshotAsked_ = false;
        SaveScreenshot(NextScreenshotPath(world_.app.dataDir.empty() ? std::filesystem::path(".")
                                                                     : world_.app.dataDir));
    }
}

void GameSession::Present() { window_.Swap(); }

Image GameSession::Capture() const { return ReadFramebuffer(world_.app.screenWidth, world_.app.screenHeight); }

bool GameSession::SaveScreenshot(const std::filesystem::path& file) const { return WritePng(file, Capture()); }

}  // namespace frontend::sdl
