// The ads in a real window: a press on a banner belongs to the ad and never to
// the button drawn beneath it, and the big banner of the story's pause panel
// goes away when the player leaves for the menu.
// Built only with the windowed front end.
#if defined(NL_HAVE_SDL)
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

#include "ads/myAdManager.h"
#include "core/GameState.h"
#include "core/Services.h"
#include "frontend/headless/HeadlessRunner.h"
#include "frontend/sdl/DisplaySupport.h"
#include "frontend/sdl/GameSession.h"
#include "frontend/sdl/TestWindow.h"
#include "frontend/sdl/UiRenderer.h"
#include "frontend/sdl/Window.h"
#include "frontend/sdl/WindowedRunner.h"
#include "platform/Engine.h"
#include "platform/scene/World.h"
#include "platform/services/Services.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "night/NewModeManager.h"
#include "story/GameManager.h"
#include "support/TempFiles.h"

namespace frontend::sdl {
namespace {

namespace ps = platform::services;
constexpr int kW = 640, kH = 360;
constexpr float kAdsInTheWindowStep = 1.0f / 60;

// The left button pressed and let go at a pixel (origin top-left, as SDL has it).
void MouseClick(GameSession& session, int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    session.HandleEvent(e);
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
        e = {};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        session.HandleEvent(e);
        session.Frame(kAdsInTheWindowStep);
    }
}

void MouseClick(GameSession& session, const platform::GameObject& element) {
    const platform::Rect r = element.GetComponent<platform::ui::RectTransform>()->GetScreenRect();
    MouseClick(session, int(r.x + r.width / 2), int(float(kH) - (r.y + r.height / 2)));
}

TEST(AdsInTheWindow, ABannerTakesItsOwnPressesAndTheButtonBeneathGetsNone) {
    NL_NEED_DISPLAY();
    platform::World world;
    platform::InstallFacilities(world);
    auto* canvas = world.CreateObject("Canvas");
    canvas->AddComponent<platform::ui::Canvas>();
    // A button over the whole screen, so the banner can only lie on it.
    auto* button = world.CreateObject("Button", &canvas->transform());
    auto* rt = button->AddComponent<platform::ui::RectTransform>();
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 1};
    rt->sizeDelta = {0, 0};
    button->AddComponent<platform::ui::Image>();
    int pressed = 0, adClicks = 0;
    button->AddComponent<platform::ui::Button>()->onClick.AddListener([&] { ++pressed; });
    ps::BannerStrip strip;
    strip.position = ps::AdPosition::Top;
    ps::Services::Of(world).screen().SetBanner(1, strip, {nullptr, [&] { ++adClicks; }});

    std::string error;
    auto window = nltest::OpenTestWindow(kW, kH, error);
    ASSERT_TRUE(window) << error;
    GameSession session(world, *window);
    ASSERT_TRUE(session.Init(error)) << error;
    session.Frame(kAdsInTheWindowStep);
    const auto& banners = session.view().ui().adHits().banners;
    ASSERT_EQ(banners.size(), 1u);
    const platform::Rect b = banners[0];

    MouseClick(session, int(b.x + b.width / 2), int(float(kH) - (b.y + b.height / 2)));
    EXPECT_EQ(adClicks, 1);
    EXPECT_EQ(pressed, 0) << "the press on the banner reached the button";

    // A finger on the banner: the same.
    SDL_Event e{};
    e.type = SDL_FINGERDOWN;
    e.tfinger.fingerId = 3;
    e.tfinger.x = (b.x + b.width / 2) / kW;
    e.tfinger.y = 1.0f - (b.y + b.height / 2) / kH;
    session.HandleEvent(e);
    session.Frame(kAdsInTheWindowStep);
    e.type = SDL_FINGERUP;
    session.HandleEvent(e);
    session.Frame(kAdsInTheWindowStep);
    EXPECT_EQ(adClicks, 2);
    EXPECT_EQ(pressed, 0);

    // Beside the banner the button works.
    MouseClick(session, kW / 2, kH - 20);
    EXPECT_EQ(pressed, 1);
    EXPECT_EQ(adClicks, 2);
}

bool BigBannerUp(platform::World& world) {
    for (const auto& b : ps::Services::Of(world).screen().Banners())
        if (b.size == ps::AdSize::MediumRectangle()) return true;
    return false;
}

// Frames until `done` holds, for at most `seconds` of them.
bool FramesUntil(GameSession& session, const std::function<bool()>& done, double seconds) {
    for (int i = 0; i < int(seconds / kAdsInTheWindowStep) && !done(); ++i) session.Frame(kAdsInTheWindowStep);
    return done();
}

// The object at `path` while it is shown, else null.
platform::GameObject* Shown(platform::World& world, const char* path) {
    platform::GameObject* o = world.Find(path);
    return o && o->activeInHierarchy() ? o : nullptr;
}

// The full-screen ad closed with its close button, as a player would; false
// when it is still up after a few presses.
bool CloseTheCard(GameSession& session, platform::World& world) {
    const auto& screen = ps::Services::Of(world).screen();
    for (int tries = 0; tries < 5 && screen.Card(); ++tries) {
        const auto& hits = session.view().ui().adHits();
        MouseClick(session, int(hits.close.x + hits.close.width / 2),
                   int(float(kH) - (hits.close.y + hits.close.height / 2)));
    }
    return !screen.Card();
}

void PressEscape(GameSession& session) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
    session.HandleEvent(e);
    session.Frame(kAdsInTheWindowStep);
}

// A fresh game started as a player starts it, in the window, up to its menu.
bool OpenAtTheMenu(nltest::WindowedGame& run, const testsupport::TempFolder& temp) {
    RunOptions o;
    o.dataDir = temp.path();
    o.scene = game::scenes::Startup;
    if (!run.Open(o, kW, kH)) return false;
    const platform::World& world = run.world();
    return FramesUntil(run.session(), [&] { return world.activeSceneBuildIndex() == game::scenes::Menu; }, 10);
}

TEST(AdsInTheWindow, LeavingTheStoryPauseForTheMenuTakesTheBigBannerAway) {
    NL_NEED_DISPLAY();
    const testsupport::TempFolder temp;
    nltest::WindowedGame run;
    ASSERT_TRUE(OpenAtTheMenu(run, temp));
    platform::World& world = run.world();
    GameSession& session = run.session();
    auto until = [&](const std::function<bool()>& done, double seconds) { return FramesUntil(session, done, seconds); };
    auto shown = [&](const char* path) { return Shown(world, path); };
    // Into level 1 the way a player goes, through the menu's buttons.
    ASSERT_TRUE(until([&] { return shown("Canvas/SafeArea/AdFree/MainMenu/Play"); }, 2));
    MouseClick(session, *shown("Canvas/SafeArea/AdFree/MainMenu/Play"));
    MouseClick(session, *shown("Canvas/SafeArea/AdFree/ModeSelection/Story"));
    ASSERT_TRUE(until([&] { return !shown("Canvas/MenuLoading"); }, 3));
    MouseClick(session, *shown("Canvas/SafeArea/AdFree/StoryLevels/Level1"));
    ASSERT_TRUE(until([&] { return world.activeSceneBuildIndex() == game::scenes::Story; }, 10));
    session.Frame(kAdsInTheWindowStep);
    ASSERT_FALSE(BigBannerUp(world)) << "the level hides the loading screen's big banner";

    PressEscape(session);
    ASSERT_TRUE(shown("Canvas/PausePanel"));
    ASSERT_TRUE(until([&] { return BigBannerUp(world); }, 1)) << "the pause panel shows the big banner";
    // The interstitial the pause also asked for is closed first, as a player would.
    until([&] { return ps::Services::Of(world).screen().Card().has_value(); }, 1);
    CloseTheCard(session, world);
    MouseClick(session, *shown("Canvas/PausePanel/AdFree/Menu"));
    ASSERT_TRUE(until([&] { return world.activeSceneBuildIndex() == game::scenes::Menu; }, 10));
    ASSERT_TRUE(until([&] { return shown("Canvas/SafeArea/AdFree/MainMenu"); }, 2));
    for (int i = 0; i < 120; ++i) session.Frame(kAdsInTheWindowStep);
    EXPECT_FALSE(BigBannerUp(world)) << "the big banner stayed over the menu";
    EXPECT_LE(session.view().ui().adHits().banners.size(), 1u);
}

// Night 0 in the window: after the timed ad break's interstitial is closed, a
// pause (with the interstitial it asks for, closed too) shows the night's
// pause panel, and Esc resumes from it.
TEST(AdsInTheWindow, TheNightPausePanelShowsAfterAnInterstitial) {
    NL_NEED_DISPLAY();
    const testsupport::TempFolder temp;
    nltest::WindowedGame run;
    ASSERT_TRUE(OpenAtTheMenu(run, temp));
    platform::World& world = run.world();
    GameSession& session = run.session();
    const auto& screen = ps::Services::Of(world).screen();
    auto until = [&](const std::function<bool()>& done, double seconds) { return FramesUntil(session, done, seconds); };
    auto shown = [&](const char* path) { return Shown(world, path) != nullptr; };
    world.LoadScene(game::scenes::Night);
    ASSERT_TRUE(until([&] { return world.activeSceneBuildIndex() == game::scenes::Night; }, 10));
    auto* manager = world.FindObjectOfType<NewModeManager>();
    ASSERT_NE(manager, nullptr);
    myAdManager* ads = game::AdManager();
    ASSERT_NE(ads, nullptr);
    ASSERT_TRUE(until([&] { return ads->InsterstitialAdBool; }, 5)) << "an interstitial has loaded";
    until([] { return false; }, 1);  // the night has started (and set its first ad break)

    // The ad break, due now: its panel, then the interstitial after two seconds.
    manager->currentTimer = float(world.time.time);
    ASSERT_TRUE(until([&] { return shown("Canvas/LoadingAdPanel"); }, 1));
    ASSERT_TRUE(until([&] { return screen.Card().has_value(); }, 4)) << "the ad break's interstitial";
    ASSERT_TRUE(CloseTheCard(session, world));
    EXPECT_FALSE(shown("Canvas/LoadingAdPanel"));
    // The pause asks for an interstitial of its own; once it is closed the
    // pause panel is what the player sees, and Esc resumes from it.
    PressEscape(session);
    until([&] { return screen.Card().has_value(); }, 1);
    ASSERT_TRUE(CloseTheCard(session, world));
    until([] { return false; }, 0.5);  // and a moment later
    if (const char* dir = std::getenv("NL_SHOTS_DIR"))
        session.SaveScreenshot(std::filesystem::path(dir) / "night-paused-after-ads.png");
    EXPECT_TRUE(shown("Canvas/PausePanel")) << "the pause after the ad break";
    EXPECT_EQ(world.time.timeScale, 0.0f);
    PressEscape(session);
    EXPECT_FALSE(shown("Canvas/PausePanel"));
    EXPECT_EQ(world.time.timeScale, 1.0f);
}

}  // namespace
}  // namespace frontend::sdl

#endif  // NL_HAVE_SDL
