#include "frontend/headless/AutoplayBot.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <limits>
#include <optional>
#include <vector>

#include <fmt/format.h>

#include "core/GameState.h"
#include "platform/animation/Animator.h"
#include "platform/app/Log.h"
#include "platform/camera/CameraSystem.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/input/Input.h"
#include "platform/math/Math.h"
#include "platform/navigation/Navigation.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/World.h"
#include "platform/storage/PersistedStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/TouchField.h"
#include "platform/ui/UIEvents.h"
#include "player/ThirdPersonController.h"
#include "story/DestinationController.h"
#include "story/DoorController.h"
#include "story/DoorHinge.h"
#include "story/GameManager.h"
#include "story/ItemPosition.h"
#include "story/PickController.h"
#include "ui/RuntimeTextLocalization.h"

namespace frontend {

using platform::GameObject;
using platform::Vec2;
using platform::Vec3;
using platform::input::Key;
using platform::input::TouchPhase;
namespace math = platform::math;
namespace ui = platform::ui;

bool ParseLevelRange(const std::string& text, int& first, int& last, std::string& error) {
    auto number = [](const std::string& s, int& out) {
        if (s.empty() || s.size() > 3) return false;
        for (char c : s)
            if (c < '0' || c > '9') return false;
        out = std::stoi(s);
        return true;
    };
    const auto dash = text.find('-');
    const std::string a = text.substr(0, dash);
    const std::string b = dash == std::string::npos ? a : text.substr(dash + 1);
    if (!number(a, first) || !number(b, last)) {
        error = "--levels takes A-B or A, for example 0-12";
        return false;
    }
    const int top = game::kStoryLevelCount - 1;
    if (first > top || last > top || first > last) {
        error = fmt::format(
            "--levels {}: levels run from 0 to {}, the first no higher than the last", text, top);
        return false;
    }
    return true;
}

namespace {

constexpr int kLookFinger = 1;
constexpr int kTapFinger = 2;
constexpr int kStickFinger = 3;
constexpr float kWalkPitch = 12;     // where the camera looks while walking
constexpr float kAfterTap = 0.45f;   // game seconds to let a press take effect
constexpr float kStoryPageWait = 2;  // a page's narration, before the next press

float Flat(const Vec3& a, const Vec3& b) {
    return glm::length(Vec2(a.x - b.x, a.z - b.z));
}
float HeadingTo(const Vec3& from, const Vec3& to) {
    return glm::degrees(std::atan2(to.x - from.x, to.z - from.z));
}
Vec3 ForwardOf(float yaw) {
    const float r = glm::radians(yaw);
    return {std::sin(r), 0, std::cos(r)};
}
bool Shown(const platform::Ref<GameObject>& o) {
    return o && o->activeInHierarchy();
}
template <class T>
bool Shown(const platform::Ref<T>& c) {
    return c && c->gameObject().activeInHierarchy();
}

// World-space centre and half extents of an object's first box collider.
bool BoxOf(const GameObject& o, Vec3& centre, Vec3& half) {
    const auto* box = o.GetComponent<platform::BoxCollider>();
    if (!box) return false;
    centre = o.transform().TransformPoint(box->center);
    half = glm::abs(box->size * o.transform().lossyScale()) * 0.5f;
    return true;
}
Vec3 AimPointOf(const GameObject& o) {
    Vec3 c, h;
    return BoxOf(o, c, h) ? c : o.transform().position();
}

enum class Outcome { Running, Done, Failed };

// The default sink: the world's Input facility.
class FacilityInput final : public AutoplayInput {
public:
    AutoplayInput* Bind(platform::World& world) {
        input_ = &world.Facility<platform::input::Input>();
        return this;
    }
    void PushKey(Key key, bool down) override { input_->PushKey(key, down); }
    void PushTouch(int finger, TouchPhase phase, const Vec2& at) override {
        input_->PushTouch(finger, phase, at);
    }
    void ReleaseAll() override { input_->ReleaseAll(); }

private:
    platform::input::Input* input_ = nullptr;
};

// What the bot is after this frame.
struct Goal {
    enum Kind { None, WalkTo, EnterZone, ThrowInto, Use } kind = None;
    GameObject* target = nullptr;
    Vec3 point{0, 0, 0};
};

// Walking up to one thing and aiming at it (or throwing into it).
struct Approach {
    platform::Ref<GameObject> target;
    std::optional<Vec3> spot;   // where to stand
    std::vector<Vec3> refused;  // spots that did not work for this target
    float since = -1;           // game time the aiming started
    float yaw = 0;              // the throw's heading

    // This spot did not work out: look for another and start timing afresh.
    void RefuseSpot() {
        refused.push_back(*spot);
        spot.reset();
        since = -1;
    }
};

class Bot {
public:
    Bot(const AutoplayOptions& options, float step, AutoplayInput* sink = nullptr)
        : options_(options), step_(step), sink_(sink) {}

    Outcome Tick(platform::World& world);
    const std::string& failure() const { return failure_; }
    void SetFirstLevel(int level) { nextLevel_ = level; }

private:
    // ---- fingers and keys -------------------------------------------------------
    void Tap(const Vec2& at);
    bool TapObject(platform::World& world, GameObject& target);
    void Look(float yawDegrees, float pitchDegrees);
    void ReleaseLook();
    void Walk(platform::World& world, float headingDegrees);
    void StandStill();
    void SetKey(Key key, bool down);

    // ---- scenes --------------------------------------------------------------------
    Outcome Menu(platform::World& world);
    Outcome Story(platform::World& world);
    void Play(platform::World& world);

    // ---- goals ---------------------------------------------------------------------
    Goal Decide(platform::World& world);
    void WalkTowards(platform::World& world, const Vec3& point, float tolerance, bool& arrived);
    bool ReachSpot(platform::World& world, Approach& a, float tolerance);
    bool OpenDoorOnTheWay(platform::World& world, const std::vector<Vec3>& corners);
    void UseTarget(platform::World& world, GameObject& target, Approach& a);
    void EnterZone(platform::World& world, GameObject& zone);
    void ThrowInto(platform::World& world, GameObject& zone, Approach& a);
    std::optional<Vec3> StandSpotFor(platform::World& world, GameObject& target, const Approach& a);
    std::optional<Vec3> ThrowSpotFor(platform::World& world, GameObject& zone, const Approach& a,
                                     float& yaw);
    bool ThrowLands(platform::World& world, const Vec3& feet, float yaw, const GameObject& zone);
    static bool AimSolution(const Vec3& offset, const Vec3& root, const Vec3& point, float& yaw,
                            float& pitch, float& reach);
    static Vec3 CameraOffset(const platform::World& world);
    bool Fetch(platform::World& world, GameObject& forStep);

    std::string MissionText() const;
    float Now(const platform::World& world) const { return static_cast<float>(world.time.time); }
    Outcome Fail(std::string why) {
        failure_ = std::move(why);
        return Outcome::Failed;
    }

    AutoplayOptions options_;
    float step_;
    AutoplayInput* sink_ = nullptr;
    FacilityInput facility_;
    AutoplayInput* input_ = nullptr;

    // Fingers in use.
    bool tapDown_ = false;
    Vec2 tapAt_{0, 0};
    bool lookDown_ = false;
    Vec2 lookAt_{0, 0}, lookHome_{0, 0};
    bool stickDown_ = false;
    Vec2 stickHome_{0, 0};
    float stickRadius_ = 0;
    bool keys_[4] = {false, false, false, false};  // W A S D
    float pitchSign_ = -1;  // drags up look up: the pitch falls as the finger rises
    float expectedPitch_ = std::numeric_limits<float>::quiet_NaN();
    float pitchBefore_ = 0;

    // The level being played.
    platform::SceneId scene_ = 0;
    int level_ = -1;
    int nextLevel_ = 0;
    float levelStart_ = 0;
    bool reported_ = false;
    bool handedOver_ = false;
    double completedAt_ = 0;
    bool menuPressed_ = false;
    float menuStart_ = -1;
    bool pathShown_ = false;
    float busyUntil_ = 0;  // waiting for a press to take effect
    float lastStoryPress_ = -100;
    GameManager* gm_ = nullptr;
    ThirdPersonController* tpc_ = nullptr;
    PickController* pick_ = nullptr;
    platform::Ref<GameObject> lastCarried_;
    Goal lastGoal_;

    // The mission's next thing, and a door on the way to it.
    Approach main_, door_;
    Approach* walkingFor_ = nullptr;  // whose spot a stuck walk gives up
    bool atDoor_ = false;
    // Getting unstuck.
    Vec3 lastPosition_{0, 0, 0};
    float lastMoveCheck_ = 0;
    int stuckCount_ = 0;
    float strafeUntil_ = 0;
    Vec3 lastFeet_{0, 0, 0};
    int still_ = 0;  // frames the player has not moved

    std::string failure_;
};

// ---- fingers and keys -------------------------------------------------------------

void Bot::Tap(const Vec2& at) {
    input_->PushTouch(kTapFinger, TouchPhase::Began, at);
    tapDown_ = true;
    tapAt_ = at;
}

// A tap on an interface object, when a finger there would reach it.
bool Bot::TapObject(platform::World& world, GameObject& target) {
    const auto* rt = target.GetComponent<ui::RectTransform>();
    if (!rt || !target.activeInHierarchy()) return false;
    const platform::Rect r = rt->GetScreenRect();
    if (r.width <= 0 || r.height <= 0) return false;
    const Vec2 at{r.x + r.width / 2, r.y + r.height / 2};
    const auto* events = world.GetSubsystem<ui::UIEvents>();
    const ui::Graphic* top = events ? events->Raycast(at) : nullptr;
    if (!top) return false;
    const platform::Transform& t = top->transform();
    if (!t.IsChildOf(target.transform()) && !target.transform().IsChildOf(t)) return false;
    if (const auto* button = target.GetComponent<ui::Button>(); button && !button->IsInteractable())
        return false;
    Tap(at);
    return true;
}

void Bot::SetKey(Key key, bool down) {
    static constexpr Key kKeys[4] = {Key::W, Key::A, Key::S, Key::D};
    for (int i = 0; i < 4; ++i) {
        if (kKeys[i] != key || keys_[i] == down) continue;
        keys_[i] = down;
        input_->PushKey(key, down);
    }
}

void Bot::StandStill() {
    for (Key k : {Key::W, Key::A, Key::S, Key::D}) SetKey(k, false);
    if (stickDown_) {
        input_->PushTouch(kStickFinger, TouchPhase::Ended, stickHome_);
        stickDown_ = false;
    }
}

void Bot::ReleaseLook() {
    if (!lookDown_) return;
    input_->PushTouch(kLookFinger, TouchPhase::Ended, lookAt_);
    lookDown_ = false;
}

// Turns the camera towards the angles with a finger on the touch field. The
// controller turns by drag x touch speed x frame time, so the drag that lands
// on the angles is known; big turns are spread over a few frames.
void Bot::Look(float yawDegrees, float pitchDegrees) {
    if (!tpc_ || !gm_ || !Shown(gm_->touchField)) return ReleaseLook();
    // Learn which way a vertical drag turns the pitch from the last one.
    if (!std::isnan(expectedPitch_)) {
        const float moved = tpc_->_camrigTargetPitch - pitchBefore_;
        const float wanted = expectedPitch_ - pitchBefore_;
        const bool clamped = tpc_->_camrigTargetPitch <= tpc_->BottomClamp + 0.01f ||
                             tpc_->_camrigTargetPitch >= tpc_->TopClamp - 0.01f;
        if (!clamped && std::abs(wanted) > 0.5f && moved * wanted < 0) pitchSign_ = -pitchSign_;
        expectedPitch_ = std::numeric_limits<float>::quiet_NaN();
    }
    const float perPixel = tpc_->touchSpeed * step_;
    if (perPixel <= 0) return;
    const float yawError = math::DeltaAngle(tpc_->_camrigTargetYaw, yawDegrees);
    const float pitch = std::clamp(pitchDegrees, tpc_->BottomClamp, tpc_->TopClamp);
    const float pitchError = pitch - tpc_->_camrigTargetPitch;
    Vec2 drag{yawError / perPixel, pitchSign_ * pitchError / perPixel};
    const float longest = 120;
    if (glm::length(drag) > longest) drag *= longest / glm::length(drag);
    if (glm::dot(drag, drag) < 0.02f) return;  // below the field's threshold; already there

    ui::TouchField& field = *gm_->touchField;
    const platform::Rect r = field.GetComponent<ui::RectTransform>()->GetScreenRect();
    if (!lookDown_ || !field.Pressed) {
        if (lookDown_) ReleaseLook();
        lookHome_ = {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
        lookAt_ = lookHome_;
        input_->PushTouch(kLookFinger, TouchPhase::Began, lookAt_);
        lookDown_ = true;
        return;  // the press lands first; the drag starts next frame
    }
    const Vec2 next = lookAt_ + drag;
    if (std::abs(next.x - lookHome_.x) > r.width * 0.4f ||
        std::abs(next.y - lookHome_.y) > r.height * 0.4f) {
        ReleaseLook();  // lift and put the finger down again in the middle
        return;
    }
    lookAt_ = next;
    input_->PushTouch(kLookFinger, TouchPhase::Moved, lookAt_);
    pitchBefore_ = tpc_->_camrigTargetPitch;
    expectedPitch_ = std::abs(drag.y) > 0.5f ? pitchBefore_ + drag.y * pitchSign_ * perPixel
                                             : std::numeric_limits<float>::quiet_NaN();
}

// Walks towards a heading: keys relative to where the camera looks (the
// nearest of the eight directions), or the joystick pushed that way.
void Bot::Walk(platform::World& world, float headingDegrees) {
    float cameraHeading = tpc_->transform().eulerAngles().y;
    if (GameObject* target = tpc_->CamrigCameraTarget.get())
        cameraHeading = target->transform().eulerAngles().y;
    const float relative = math::DeltaAngle(cameraHeading, headingDegrees);
    if (tpc_->mobileInput) {
        ui::Joystick* stick =
            gm_ && gm_->joystick ? gm_->joystick.get() : world.FindObjectOfType<ui::Joystick>();
        if (!stick || !stick->gameObject().activeInHierarchy()) return;
        const ui::RectTransform* bg =
            stick->background ? stick->background.get() : stick->GetComponent<ui::RectTransform>();
        const platform::Rect r = bg->GetScreenRect();
        if (!stickDown_) {
            stickHome_ = {r.x + r.width / 2, r.y + r.height / 2};
            stickRadius_ = std::min(r.width, r.height) / 2;
            input_->PushTouch(kStickFinger, TouchPhase::Began, stickHome_);
            stickDown_ = true;
            return;
        }
        const float rad = glm::radians(relative);
        input_->PushTouch(kStickFinger, TouchPhase::Moved,
                          stickHome_ + Vec2(std::sin(rad), std::cos(rad)) * stickRadius_);
        return;
    }
    // The keys give eight directions: wait for the camera to come round when
    // none of them is near enough, rather than scrape along a wall.
    const float nearest = 45.0f * std::round(relative / 45.0f);
    if (std::abs(relative - nearest) > 12.0f) {
        for (Key k : {Key::W, Key::A, Key::S, Key::D}) SetKey(k, false);
        return;
    }
    const int octant = static_cast<int>(std::lround(relative / 45.0f)) & 7;
    static constexpr bool kW[8] = {1, 1, 0, 0, 0, 0, 0, 1};
    static constexpr bool kD[8] = {0, 1, 1, 1, 0, 0, 0, 0};
    static constexpr bool kS[8] = {0, 0, 0, 1, 1, 1, 0, 0};
    static constexpr bool kA[8] = {0, 0, 0, 0, 0, 1, 1, 1};
    SetKey(Key::W, kW[octant]);
    SetKey(Key::D, kD[octant]);
    SetKey(Key::S, kS[octant]);
    SetKey(Key::A, kA[octant]);
}

// ---- the frame --------------------------------------------------------------------

Outcome Bot::Tick(platform::World& world) {
    input_ = sink_ ? sink_ : facility_.Bind(world);
    if (tapDown_) {  // a tap lifts the frame after it went down
        input_->PushTouch(kTapFinger, TouchPhase::Ended, tapAt_);
        tapDown_ = false;
    }
    if (world.app.quitRequested()) return Fail("the game quit");
    switch (world.activeSceneBuildIndex()) {
        case game::scenes::Startup:
            return Outcome::Running;
        case game::scenes::Menu:
            return Menu(world);
        case game::scenes::Story:
            return Story(world);
        default:
            return Fail(fmt::format("the game went to scene {}, not a story level",
                                    world.activeSceneBuildIndex()));
    }
}

// Play, Story, then the level's button (shown counted from 1) once the
// levels' loading overlay has gone.
Outcome Bot::Menu(platform::World& world) {
    StandStill();
    ReleaseLook();
    if (menuStart_ < 0) menuStart_ = Now(world);
    if (Now(world) - menuStart_ > 30)
        return Fail(fmt::format("the menu did not open level {} within 30 s", nextLevel_));
    if (menuPressed_ || tapDown_ || Now(world) < busyUntil_) return Outcome::Running;
    auto shown = [&](const std::string& name) -> GameObject* {
        GameObject* o = world.Find(name);
        return o && o->activeInHierarchy() ? o : nullptr;
    };
    if (GameObject* level = shown(fmt::format("Level{}", nextLevel_ + 1))) {
        const auto* button = level->GetComponent<ui::Button>();
        if (button && !button->IsInteractable())
            return Fail(fmt::format("level {} is locked in the menu (saved progress: level {})",
                                    nextLevel_, world.store().GetInt(game::keys::LevelIndex)));
        if (TapObject(world, *level)) {
            platform::log::Info("autoplay: pressed {} at frame {}", level->name,
                                world.time.frameCount);
            menuPressed_ = true;
            busyUntil_ = Now(world) + kAfterTap;
        }
        return Outcome::Running;
    }
    for (const char* name : {"Story", "Play"}) {
        if (GameObject* b = shown(name)) {
            if (TapObject(world, *b)) {
                platform::log::Info("autoplay: pressed {} at frame {}", name,
                                    world.time.frameCount);
                busyUntil_ = Now(world) + kAfterTap;
            }
            break;
        }
    }
    return Outcome::Running;
}

Outcome Bot::Story(platform::World& world) {
    if (world.activeSceneId() != scene_) {
        // A fresh load of the story scene: the level the manager set up.
        scene_ = world.activeSceneId();
        gm_ = world.FindObjectOfType<GameManager>();
        tpc_ = gm_ && gm_->thirdPersonController ? gm_->thirdPersonController.get() : nullptr;
        pick_ = gm_ && gm_->pickController ? gm_->pickController.get() : nullptr;
        if (!gm_ || !tpc_ || !pick_)
            return Fail("the story scene has no story manager, player or hands");
        level_ = GameManager::levelIndex;
        if (level_ != nextLevel_ && level_ >= options_.firstLevel)
            return Fail(fmt::format("the story scene opened level {} instead of level {}", level_,
                                    nextLevel_));
        levelStart_ = Now(world);
        platform::log::Info("autoplay: level {} starts at frame {}", level_, world.time.frameCount);
        reported_ = false;
        pathShown_ = false;
        busyUntil_ = Now(world) + 0.2f;
        lastStoryPress_ = -100;
        lastCarried_ = nullptr;
        main_ = Approach{};
        door_ = Approach{};
        stuckCount_ = 0;
        lookDown_ = tapDown_ = stickDown_ = false;  // the new scene's controls know no fingers
        std::fill(std::begin(keys_), std::end(keys_), false);
        input_->ReleaseAll();
        menuPressed_ = false;
    }
    if (!gm_) return Fail("the story scene has no story manager");

    if (gm_->winBool) {
        StandStill();
        ReleaseLook();
        const double took = Now(world) - levelStart_;
        if (!reported_) {
            reported_ = true;
            std::ostream& out = options_.out ? *options_.out : std::cout;
            out << fmt::format("level {} completed in {:.1f} s of game time\n", level_, took)
                << std::flush;
            platform::log::Info("autoplay: level {} completed in {:.1f} s of game time", level_,
                                took);
            completedAt_ = took;
        }
        const bool panel = Shown(gm_->levelCompleteScreen) || Shown(gm_->gameComplete);
        if (took - completedAt_ > 30)
            return Fail(fmt::format(
                "level {} was won, but its completion panel did not lead on within 30 s", level_));
        if (!panel) return Outcome::Running;
        if (!handedOver_) {
            handedOver_ = true;
            if (options_.onLevelComplete) options_.onLevelComplete(world, level_, completedAt_);
        }
        if (level_ >= options_.lastLevel) return Outcome::Done;
        if (!Shown(gm_->levelCompleteScreen))
            return Fail(
                fmt::format("level {} ended the game; there is no next level to play", level_));
        if (tapDown_ || Now(world) < busyUntil_) return Outcome::Running;
        // The panel's next-level button.
        if (platform::Transform* next = gm_->levelCompleteScreen->transform().FindDeep("Next"))
            if (TapObject(world, next->gameObject())) {
                nextLevel_ = level_ + 1;
                busyUntil_ = Now(world) + kAfterTap;
            }
        return Outcome::Running;
    }
    handedOver_ = false;

    if (Now(world) - levelStart_ > options_.timeLimit)
        return Fail(
            fmt::format("level {} was not finished within {:g} s of game time; the mission text "
                        "last shown: \"{}\"",
                        level_, options_.timeLimit, MissionText()));
    Play(world);
    return Outcome::Running;
}

std::string Bot::MissionText() const {
    if (!gm_ || !gm_->runtimeTextLocalization) return "";
    const auto* text = gm_->runtimeTextLocalization->GetComponent<ui::Text>();
    return text ? text->text : "";
}

void Bot::Play(platform::World& world) {
    if (tapDown_ || Now(world) < busyUntil_) {
        StandStill();
        return;
    }
    // The story book: the next page once the narration of this one had its time.
    if (gm_->storyButton && Shown(gm_->storyButton)) {
        StandStill();
        ReleaseLook();
        if (Now(world) - lastStoryPress_ >= kStoryPageWait &&
            TapObject(world, gm_->storyButton->gameObject())) {
            lastStoryPress_ = Now(world);
            busyUntil_ = Now(world) + kAfterTap;
        }
        return;
    }
    // Controls hidden (a call, the toy, the scare, the floating diaper, the fire)
    // or the book still open: hands off until they come back.
    if (!Shown(gm_->playerControlsUI) || !Shown(gm_->touchField) || !Shown(gm_->joystick)) {
        StandStill();
        ReleaseLook();
        return;
    }
    // The path line, once a level: the path button reveals it.
    if (!pathShown_ && Shown(gm_->pathRewardButton)) {
        StandStill();
        if (TapObject(world, *gm_->pathRewardButton)) {
            pathShown_ = true;
            busyUntil_ = Now(world) + 0.1f;
        }
        return;
    }
    if (GameObject* carried = pick_->savedItem.get()) lastCarried_ = carried;

    const Goal goal = Decide(world);
    if (goal.kind != lastGoal_.kind || goal.target != lastGoal_.target) {
        static constexpr const char* kKinds[] = {"wait", "walk to", "walk into", "throw into",
                                                 "use"};
        platform::log::Info("autoplay: level {}: {} '{}'", level_, kKinds[goal.kind],
                            goal.target ? goal.target->name : std::string("marker"));
        lastGoal_ = goal;
    }
    switch (goal.kind) {
        case Goal::None:
            StandStill();
            ReleaseLook();
            return;
        case Goal::WalkTo: {
            bool arrived = false;
            WalkTowards(world, goal.point, 0.25f, arrived);
            if (arrived) StandStill();
            return;
        }
        case Goal::EnterZone:
            return EnterZone(world, *goal.target);
        case Goal::ThrowInto:
            return ThrowInto(world, *goal.target, main_);
        case Goal::Use:
            return UseTarget(world, *goal.target, main_);
    }
}

// ---- what to do ---------------------------------------------------------------

// The active path marker leads to the next thing to do; the step it belongs to
// (the marker's parent) says what that is.
Goal Bot::Decide(platform::World& world) {
    Goal goal;
    GameObject* marker = world.FindWithTag("Path");
    if (!marker) return goal;
    platform::Transform* parent = marker->transform().parent();
    GameObject* owner = parent ? &parent->gameObject() : nullptr;
    goal.point = marker->transform().position();
    goal.kind = Goal::WalkTo;
    if (!owner || !owner->activeInHierarchy()) return goal;
    goal.target = owner;
    const auto* record = owner->GetComponent<DestinationController>();
    const auto* zone = owner->GetComponent<platform::BoxCollider>();
    if (record && zone && zone->isTrigger && zone->enabled()) {
        goal.kind = record->playerTrigger ? Goal::EnterZone
                    : record->triggerBaby ? Goal::ThrowInto
                                          : Goal::WalkTo;
        return goal;
    }
    if (record || owner->CompareTag("Door") || owner->CompareTag("Baby") ||
        owner->GetComponent<ItemPosition>())
        goal.kind = Goal::Use;
    return goal;
}

// One frame of walking along the navmesh towards a point; closed doors on the
// way are opened first.
void Bot::WalkTowards(platform::World& world, const Vec3& point, float tolerance, bool& arrived) {
    arrived = false;
    const Vec3 feet = tpc_->transform().position();
    const float reach = std::max(tolerance, 6.0f * step_ * 0.6f);
    // Pressed against whatever keeps it from the very spot: near enough is there.
    still_ = Flat(feet, lastFeet_) < 0.004f ? still_ + 1 : 0;
    lastFeet_ = feet;
    if (Flat(feet, point) <= reach || (still_ >= 4 && Flat(feet, point) <= std::max(reach, 0.3f))) {
        arrived = true;
        stuckCount_ = 0;
        return;
    }
    auto& nav = world.Facility<platform::navigation::Navigation>();
    platform::navigation::NavMeshPath path;
    std::vector<Vec3> corners;
    if (nav.CalculatePath(feet, point, path) && path.corners.size() >= 2)
        corners = path.corners;
    else
        corners = {feet, point};  // off the mesh: head straight for it
    if (!atDoor_ && OpenDoorOnTheWay(world, corners)) return;

    // The path's corners hug the walls by the player's own radius: passing a
    // corner a little wide keeps the capsule off the door jambs.
    for (std::size_t i = 1; i + 1 < corners.size(); ++i) {
        const Vec3 in = corners[i] - corners[i - 1], out = corners[i + 1] - corners[i];
        const Vec2 a = Vec2(in.x, in.z), b = Vec2(out.x, out.z);
        if (glm::length(a) < 0.01f || glm::length(b) < 0.01f) continue;
        const Vec2 wide = glm::normalize(a) - glm::normalize(b);
        if (glm::length(wide) < 0.05f) continue;
        const Vec2 push = glm::normalize(wide) * 0.18f;
        corners[i] += Vec3(push.x, 0, push.y);
    }
    Vec3 next = corners.back();
    for (std::size_t i = 1; i < corners.size(); ++i)
        if (Flat(feet, corners[i]) > 0.2f) {
            next = corners[i];
            break;
        }
    // The path may end short of the point (it lies off the mesh): that is as near as it gets.
    if (Flat(feet, corners.back()) <= reach && Flat(next, corners.back()) < 0.01f) {
        arrived = true;
        return;
    }
    float heading = HeadingTo(feet, next);

    // Not getting anywhere: step sideways for a moment.
    if (Now(world) - lastMoveCheck_ > 0.6f) {
        stuckCount_ = Flat(feet, lastPosition_) < 0.2f ? stuckCount_ + 1 : 0;
        lastPosition_ = feet;
        lastMoveCheck_ = Now(world);
        if (stuckCount_ >= 2) {
            strafeUntil_ = Now(world) + 0.35f;
            stuckCount_ = 0;
            if (walkingFor_) walkingFor_->spot.reset();  // the spot may be out of reach; plan again
        }
    }
    if (Now(world) < strafeUntil_)
        heading += (static_cast<int>(Now(world) * 2) % 2 ? 90.0f : -90.0f);
    Look(HeadingTo(feet, next), kWalkPitch);
    Walk(world, heading);
}

// A closed door across the next few metres of the path: aim at it and press pick.
bool Bot::OpenDoorOnTheWay(platform::World& world, const std::vector<Vec3>& corners) {
    const Vec3 feet = tpc_->transform().position();
    for (DoorController* door : world.FindObjectsOfType<DoorController>()) {
        GameObject& o = door->gameObject();
        auto* anim = o.GetComponent<platform::animation::Animator>();
        const auto* hinge = o.GetComponent<DoorHinge>();
        const bool open = (anim && anim->HasParameter("door") && anim->GetBool("door")) ||
                          (hinge && std::abs(hinge->angle) > 30);
        if (open) continue;
        Vec3 centre{0, 0, 0}, half;
        bool found = false;
        for (auto* box : o.GetComponentsInChildren<platform::BoxCollider>())
            if (!box->isTrigger) {
                found = BoxOf(box->gameObject(), centre, half);
                break;
            }
        if (!found || Flat(feet, centre) > 3.5f) continue;
        // Distance from the leaf's middle to the path within the first 3.5 m.
        float walked = 0;
        bool across = false;
        for (std::size_t i = 1; i < corners.size() && walked < 3.5f && !across; ++i) {
            const Vec2 a(corners[i - 1].x, corners[i - 1].z), b(corners[i].x, corners[i].z),
                c(centre.x, centre.z);
            const Vec2 ab = b - a;
            const float t = glm::dot(ab, ab) > 0
                                ? std::clamp(glm::dot(c - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f)
                                : 0;
            across = glm::length(a + ab * t - c) < 0.7f;
            walked += glm::length(ab);
        }
        if (!across) continue;
        atDoor_ = true;  // the way to the door leads through it too
        UseTarget(world, o, door_);
        atDoor_ = false;
        return true;
    }
    return false;
}

// The gameplay camera's place relative to the point it follows (in that point's axes).
Vec3 Bot::CameraOffset(const platform::World& world) {
    if (const auto* cams = world.GetSubsystem<platform::camera::CameraSystem>())
        if (const auto* live = cams->LiveVirtualCamera(); live && live->follow)
            return live->followOffset;
    return {0, 0.35f, -3.2f};
}

// The camera sits at the root plus `offset` in the root's axes and looks along
// the root's forward: the angles whose ray meets the point, and how far along
// the ray the point is.
bool Bot::AimSolution(const Vec3& offset, const Vec3& root, const Vec3& point, float& yaw,
                      float& pitch, float& reach) {
    const Vec3 d = point - root;
    yaw = glm::degrees(std::atan2(d.x, d.z));
    const float h = glm::length(Vec2(d.x, d.z));
    const float r = std::sqrt(h * h + d.y * d.y);
    if (r < 0.3f || std::abs(offset.y) >= r) return false;
    pitch = glm::degrees(std::asin(offset.y / r) - std::atan2(d.y, h));
    // Distance from the camera to the point along the ray.
    const float along = h * std::cos(glm::radians(pitch)) - d.y * std::sin(glm::radians(pitch));
    reach = along - offset.z;
    return true;
}

// Where to stand to use a target: on the floor, in sight of the player's eyes,
// with the cross-hair ray from there meeting the target first and within the
// pick's reach; the nearest such spot by path.
std::optional<Vec3> Bot::StandSpotFor(platform::World& world, GameObject& target,
                                      const Approach& a) {
    auto& nav = world.Facility<platform::navigation::Navigation>();
    auto& physics = world.Facility<platform::PhysicsWorld>();
    const Vec3 aim = AimPointOf(target);
    const Vec3 feet = tpc_->transform().position();
    const Vec3 rootOffset = tpc_->CamrigCameraTarget
                                ? tpc_->CamrigCameraTarget->transform().position() - feet
                                : Vec3(0, 1.5f, 0);
    const float first = HeadingTo(aim, feet);
    const Vec3 offset = CameraOffset(world);
    std::optional<Vec3> best;
    float bestCost = std::numeric_limits<float>::max();
    for (float radius : {1.2f, 1.5f, 1.8f, 0.9f, 2.1f, 2.5f}) {
        for (int k = 0; k < 20; ++k) {
            const float angle = first + (k % 2 ? 1 : -1) * 18.0f * static_cast<float>((k + 1) / 2);
            const Vec3 want = Vec3(aim.x, 0, aim.z) + ForwardOf(angle) * radius;
            Vec3 spot;
            if (!nav.FindNearestPoint(want + Vec3(0, 0.1f, 0), spot)) continue;
            if (Flat(spot, want) > 0.15f || std::abs(spot.y) > 0.25f) continue;
            bool refused = false;
            for (const Vec3& r : a.refused) refused |= Flat(r, spot) < 0.3f;
            if (refused) continue;
            // The eyes see it (walls and furniture do not hide it).
            const Vec3 eyes = spot + Vec3(0, 1.6f, 0);
            const float seen = glm::length(aim - eyes);
            platform::RaycastHit hit;
            if (physics.Raycast({eyes, (aim - eyes) / seen}, seen,
                                platform::LayerMask::GetMask({10}), hit,
                                platform::QueryTriggerInteraction::Ignore) &&
                hit.distance < seen - 0.3f)
                continue;
            // The cross-hair can be brought onto it from there.
            float yaw, pitch, reach;
            const Vec3 root = spot + rootOffset;
            if (!AimSolution(offset, root, aim, yaw, pitch, reach)) continue;
            if (pitch < tpc_->BottomClamp + 2 || pitch > tpc_->TopClamp - 2 ||
                reach > pick_->rayLength - 0.3f)
                continue;
            const platform::Quat rot = math::FromEuler({pitch, yaw, 0});
            const Vec3 camera = root + rot * offset;
            if (physics.Raycast({camera, rot * math::kForward}, pick_->rayLength, pick_->layerMask,
                                hit)) {
                GameObject* got = hit.gameObject();
                if (got != &target) continue;
            } else {
                continue;
            }
            platform::navigation::NavMeshPath path;
            if (!nav.CalculatePath(feet, spot, path) ||
                path.status != platform::navigation::NavMeshPathStatus::PathComplete)
                continue;
            const float cost = path.Length() + radius * 0.2f;
            if (cost < bestCost) {
                bestCost = cost;
                best = spot;
            }
        }
        if (best) break;  // the nearest ring that works
    }
    return best;
}

// The item the step needs, when the hands are empty: the one carried last.
bool Bot::Fetch(platform::World& world, GameObject& forStep) {
    GameObject* item = lastCarried_.get();
    if (!item || item == &forStep || !item->activeInHierarchy() ||
        item->layer != PickController::kInteractableLayer)
        return false;
    UseTarget(world, *item, main_);
    return true;
}

// Walks to the approach's chosen spot; true once standing still on it. Until
// then the approach's timer stays unset, so it starts when the walk is over.
bool Bot::ReachSpot(platform::World& world, Approach& a, float tolerance) {
    bool arrived = false;
    walkingFor_ = &a;
    WalkTowards(world, *a.spot, tolerance, arrived);
    walkingFor_ = nullptr;
    if (!arrived) {
        a.since = -1;
        return false;
    }
    StandStill();
    return true;
}

void Bot::UseTarget(platform::World& world, GameObject& target, Approach& a) {
    GameObject* carried = pick_->savedItem.get();
    if (const auto* record = target.GetComponent<DestinationController>();
        record && !record->phoneAnswer) {
        const bool consumes =
            record->placeAction || record->Pickable || record->levelWin || record->pickWin;
        if (carried && !record->needItemHold && consumes && &target != carried) {
            // It wants empty hands and would swallow what is carried: put it down first.
            StandStill();
            if (gm_->dropButton && Shown(gm_->dropButton) &&
                TapObject(world, gm_->dropButton->gameObject()))
                busyUntil_ = Now(world) + kAfterTap;
            else
                Look(tpc_->_camrigTargetYaw + 90, kWalkPitch);  // away from the wall
            return;
        }
        if (!carried && record->needItemHold && Fetch(world, target)) return;
    }

    if (a.target.get() != &target) {
        a.target = &target;
        a.spot.reset();
        a.refused.clear();
        a.since = -1;
    }
    if (!a.spot) {
        a.spot = StandSpotFor(world, target, a);
        if (a.spot)
            platform::log::Info("autoplay: using '{}' from ({:.2f}, {:.2f})", target.name,
                                a.spot->x, a.spot->z);
        if (!a.spot) {
            // Nothing found: walk up to it and try from wherever that ends.
            a.refused.clear();
            bool arrived = false;
            WalkTowards(world, AimPointOf(target), 0.9f, arrived);
            if (!arrived) return;
            a.spot = tpc_->transform().position();
        }
        a.since = -1;
    }
    if (!ReachSpot(world, a, 0.2f)) return;
    const Vec3 root = tpc_->CamrigCameraTarget ? tpc_->CamrigCameraTarget->transform().position()
                                               : tpc_->transform().position() + Vec3(0, 1.5f, 0);
    float yaw, pitch, reach;
    if (!AimSolution(CameraOffset(world), root, AimPointOf(target), yaw, pitch, reach)) {
        a.refused.push_back(*a.spot);
        a.spot.reset();
        return;
    }
    if (a.since < 0) a.since = Now(world);
    Look(yaw, pitch);
    GameObject* aimed = pick_->currentItem.get();
    if (aimed == &target && gm_->pickButton && Shown(gm_->pickButton)) {
        ReleaseLook();
        if (TapObject(world, gm_->pickButton->gameObject())) {
            busyUntil_ = Now(world) + kAfterTap;
            a.since = -1;
        }
        return;
    }
    if (Now(world) - a.since > 2.5f) {
        // The cross-hair never settled on it from here: try another spot.
        a.RefuseSpot();
    }
}

void Bot::EnterZone(platform::World& world, GameObject& zone) {
    Vec3 centre, half;
    if (!BoxOf(zone, centre, half)) return;
    auto& nav = world.Facility<platform::navigation::Navigation>();
    Vec3 onMesh;
    Vec3 point{centre.x, 0, centre.z};
    if (nav.FindNearestPoint(point + Vec3(0, 0.1f, 0), onMesh)) point = onMesh;
    bool arrived = false;
    WalkTowards(world, point, 0.1f, arrived);
    if (arrived) {
        // In the middle and nothing fired: wander across it.
        const Vec3 feet = tpc_->transform().position();
        Look(HeadingTo(feet, centre) + 30, kWalkPitch);
        Walk(world, HeadingTo(feet, centre) + 30);
    }
}

// Whether an item let go at `feet` facing `yaw` flies into the zone: the drop
// pushes it forward at 100 / mass units a second from where the hand holds it.
bool Bot::ThrowLands(platform::World& world, const Vec3& feet, float yaw, const GameObject& zone) {
    GameObject* item = pick_->savedItem.get();
    if (!item) return false;
    const auto* body = item->GetComponentInChildren<platform::Rigidbody>(true);
    if (!body) return false;
    Vec3 centre, half;
    if (!BoxOf(zone, centre, half)) return false;
    const platform::Transform& player = tpc_->transform();
    const Vec3 local = player.InverseTransformPoint(item->transform().position());
    const platform::Quat facing = math::FromEuler({0, yaw, 0});
    Vec3 p = feet + facing * (local * player.lossyScale());
    Vec3 v = ForwardOf(yaw) * (PickController::kThrowForce * 0.02f / std::max(body->mass, 0.01f));
    const Vec3 g = world.Facility<platform::PhysicsWorld>().gravity();
    const float dt = 0.01f;
    for (int i = 0; i < 200 && p.y > 0.05f; ++i) {
        v += g * dt;
        v *= std::exp(-body->drag * dt);
        p += v * dt;
        const Vec3 d = glm::abs(p - centre);
        if (d.x < half.x - 0.05f && d.y < half.y && d.z < half.z - 0.05f) return true;
    }
    return false;
}

std::optional<Vec3> Bot::ThrowSpotFor(platform::World& world, GameObject& zone, const Approach& a,
                                      float& yaw) {
    auto& nav = world.Facility<platform::navigation::Navigation>();
    auto& physics = world.Facility<platform::PhysicsWorld>();
    Vec3 centre, half;
    if (!BoxOf(zone, centre, half)) return std::nullopt;
    const Vec3 feet = tpc_->transform().position();
    std::optional<Vec3> best;
    float bestCost = std::numeric_limits<float>::max();
    for (float radius = 0.5f; radius < 3.0f; radius += 0.1f) {
        for (int k = 0; k < 36; ++k) {
            const Vec3 want = Vec3(centre.x, 0, centre.z) + ForwardOf(k * 10.0f) * radius;
            Vec3 spot;
            if (!nav.FindNearestPoint(want + Vec3(0, 0.1f, 0), spot)) continue;
            if (Flat(spot, want) > 0.1f || std::abs(spot.y) > 0.25f) continue;
            // A little room all round, so the player can stand right there.
            bool roomy = true;
            for (const Vec3& side :
                 {Vec3(0.12f, 0, 0), Vec3(-0.12f, 0, 0), Vec3(0, 0, 0.12f), Vec3(0, 0, -0.12f)}) {
                Vec3 near;
                roomy = roomy && nav.FindNearestPoint(spot + side + Vec3(0, 0.1f, 0), near) &&
                        Flat(near, spot + side) < 0.02f;
            }
            if (!roomy) continue;
            bool refused = false;
            for (const Vec3& r : a.refused) refused |= Flat(r, spot) < 0.2f;
            if (refused) continue;
            const float facing = HeadingTo(spot, centre);
            // It must land from a little nearer or farther too: the stop is never exact.
            bool sure = true;
            for (float slip : {0.0f, -0.12f, 0.12f})
                sure = sure && ThrowLands(world, spot + ForwardOf(facing) * slip, facing, zone);
            if (!sure) continue;
            // Nothing right in front of the chest, or the drop button hides.
            platform::RaycastHit hit;
            if (physics.Raycast({spot + Vec3(0, 1.1f, 0), ForwardOf(facing)},
                                pick_->envRayLength + 0.1f, pick_->envMask, hit,
                                platform::QueryTriggerInteraction::Ignore))
                continue;
            platform::navigation::NavMeshPath path;
            if (!nav.CalculatePath(feet, spot, path) ||
                path.status != platform::navigation::NavMeshPathStatus::PathComplete)
                continue;
            if (path.Length() < bestCost) {
                bestCost = path.Length();
                best = spot;
                yaw = facing;
            }
        }
    }
    return best;
}

void Bot::ThrowInto(platform::World& world, GameObject& zone, Approach& a) {
    if (!pick_->savedItem) {
        if (Fetch(world, zone)) return;
        return EnterZone(world, zone);  // nothing to throw: anything entering fires it
    }
    if (a.target.get() != &zone) {
        a.target = &zone;
        a.spot.reset();
        a.refused.clear();
        a.since = -1;
    }
    if (!a.spot) {
        a.spot = ThrowSpotFor(world, zone, a, a.yaw);
        if (!a.spot) {
            platform::log::Info("autoplay: no place to throw into '{}' from; walking into it",
                                zone.name);
            return EnterZone(world, zone);
        }
        platform::log::Info("autoplay: throwing into '{}' from ({:.2f}, {:.2f})", zone.name,
                            a.spot->x, a.spot->z);
    }
    if (!ReachSpot(world, a, 0.08f)) return;
    if (a.since < 0) a.since = Now(world);
    const Vec3 feet = tpc_->transform().position();
    a.yaw = HeadingTo(feet, AimPointOf(zone));
    Look(a.yaw, kWalkPitch);
    const float heading = tpc_->transform().eulerAngles().y;
    if (std::abs(math::DeltaAngle(heading, a.yaw)) < 1.5f &&
        ThrowLands(world, feet, heading, zone) && gm_->dropButton && Shown(gm_->dropButton)) {
        ReleaseLook();
        if (TapObject(world, gm_->dropButton->gameObject())) {
            busyUntil_ = Now(world) + 1.5f;  // watch it fly
            a.spot.reset();
            a.since = -1;
        }
        return;
    }
    if (Now(world) - a.since > 2.5f) a.RefuseSpot();
}

}  // namespace

struct AutoplayDriver::Impl {
    Bot bot;
};

AutoplayDriver::AutoplayDriver(const AutoplayOptions& options, float step, AutoplayInput* input)
    : impl_(std::make_unique<Impl>(Impl{Bot(options, step, input)})) {
    impl_->bot.SetFirstLevel(options.firstLevel);
}
AutoplayDriver::~AutoplayDriver() = default;

AutoplayDriver::State AutoplayDriver::Tick(platform::World& world) {
    switch (impl_->bot.Tick(world)) {
        case Outcome::Running: return State::Running;
        case Outcome::Done: return State::Done;
        case Outcome::Failed: break;
    }
    return State::Failed;
}

const std::string& AutoplayDriver::failure() const { return impl_->bot.failure(); }

int RunAutoplay(const RunOptions& options, const AutoplayOptions& autoplay) {
    std::ostream& err = autoplay.err ? *autoplay.err : std::cerr;
    if (options.fps <= 0) {
        err << "nightlight: --fps must be positive\n";
        return 2;
    }
    if (autoplay.firstLevel < 0 || autoplay.lastLevel >= game::kStoryLevelCount ||
        autoplay.firstLevel > autoplay.lastLevel) {
        err << fmt::format("nightlight: levels {}-{} are not story levels 0-{}\n",
                           autoplay.firstLevel, autoplay.lastLevel, game::kStoryLevelCount - 1);
        return 2;
    }
    if (!(autoplay.timeLimit > 0)) {
        err << "nightlight: --time-limit must be a positive number of seconds\n";
        return 2;
    }
    auto world = CreateGameWorld(options);
    if (!world) {
        err << "nightlight: the game could not start (see the log)\n";
        return 1;
    }
    const float step = 1.0f / static_cast<float>(options.fps);
    Bot bot(autoplay, step);
    bot.SetFirstLevel(autoplay.firstLevel);
    Outcome outcome = Outcome::Running;
    while ((outcome = bot.Tick(*world)) == Outcome::Running) world->Step(step);
    world->store().Save();
    if (outcome == Outcome::Failed) {
        err << "nightlight: autoplay: " << bot.failure() << "\n";
        platform::log::Error("autoplay: {}", bot.failure());
        return 1;
    }
    return 0;
}

}  // namespace frontend
