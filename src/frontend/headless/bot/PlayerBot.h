#pragma once
// The layer every autoplay mode's bot stands on: it acts only through the
// player's inputs, the way a person at the device does. Keys or the on-screen
// joystick to walk, a finger dragged on the touch field to turn the camera so
// the cross-hair falls on a point, taps on buttons; walking to a point along
// the navmesh's corners with closed doors opened on the way; finding a spot
// from which the cross-hair reaches a target and pressing the mode's use
// button once it is on it; and the bookkeeping of a run (the time it started,
// the output, the reason of a failure).
//
// A mode's bot derives from PlayerBot, says where its scene keeps the player,
// the touch field and the cross-hair (the virtual hooks below), and decides
// each frame what to walk to, aim at and press.
#include <cstdint>
#include <iosfwd>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "frontend/headless/AutoplayBot.h"
#include "frontend/headless/bot/ModeBot.h"
#include "platform/input/Input.h"
#include "platform/math/Math.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneComponents.h"
#include "platform/scene/World.h"

class ThirdPersonController;

namespace platform::ui {
class Joystick;
class TouchField;
}  // namespace platform::ui

namespace frontend::bot {

using platform::GameObject;
using platform::Vec2;
using platform::Vec3;

constexpr float kWalkPitch = 12;    // where the camera looks while walking
constexpr float kAfterTap = 0.45f;  // game seconds to let a press take effect

// The bot's finger numbers (the windowed tests map them to mouse and touch).
constexpr int kLookFinger = 1;
constexpr int kTapFinger = 2;
constexpr int kStickFinger = 3;

float Flat(const Vec3& a, const Vec3& b);
float HeadingTo(const Vec3& from, const Vec3& to);
Vec3 ForwardOf(float yaw);
inline bool Shown(const platform::Ref<GameObject>& o) {
    return o && o->activeInHierarchy();
}
template <class T>
bool Shown(const platform::Ref<T>& c) {
    return c && c->gameObject().activeInHierarchy();
}
// World-space centre and half extents of an object's first box collider.
bool BoxOf(const GameObject& o, Vec3& centre, Vec3& half);
Vec3 AimPointOf(const GameObject& o);

using platform::SceneComponents;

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

// The cross-hair of the mode's scene: its ray, what it rests on now, and the
// button that uses what it rests on.
struct CrossHair {
    float reach = 3;
    platform::LayerMask mask;
    platform::QueryTriggerInteraction triggers = platform::QueryTriggerInteraction::UseGlobal;
    GameObject* on = nullptr;
    GameObject* useButton = nullptr;  // null or hidden: nothing to press
};

// The default sink: the world's Input facility.
class FacilityInput final : public AutoplayInput {
public:
    AutoplayInput* Bind(platform::World& world);
    void PushKey(platform::input::Key key, bool down) override { input_->PushKey(key, down); }
    void PushTouch(int finger, platform::input::TouchPhase phase, const Vec2& at) override {
        input_->PushTouch(finger, phase, at);
    }
    void ReleaseAll() override { input_->ReleaseAll(); }

private:
    platform::input::Input* input_ = nullptr;
};

// What a drop does in the mode: the held item, the push (a force held for one
// physics step), the walls that hide the drop button when right ahead, and
// the button.
struct Throw {
    GameObject* item = nullptr;
    float force = 0;
    platform::LayerMask wallMask;
    float wallReach = 0;
    GameObject* dropButton = nullptr;
};

class PlayerBot : public ModeBot {
public:
    PlayerBot(const AutoplayOptions& options, float step, AutoplayInput* sink)
        : options_(options), step_(step), sink_(sink) {}
    const std::string& failure() const override { return failure_; }

protected:
    // ---- what the scene offers ----------------------------------------------------
    // The touch field that turns the camera; null or hidden: no looking.
    virtual platform::ui::TouchField* LookField() const = 0;
    // The on-screen joystick (phones); by default the scene's first.
    virtual platform::ui::Joystick* Stick(platform::World& world) const;
    virtual CrossHair Aim() const = 0;
    // Doors that are shut now, in the order they are tried.
    virtual std::vector<GameObject*> ClosedDoors(platform::World&) { return {}; }
    // Uses a target (a door on the way too); by default walk up, aim and press.
    virtual void UseTarget(platform::World& world, GameObject& target, Approach& a) {
        AimAndPress(world, target, a);
    }

    // ---- the frame ---------------------------------------------------------------
    // First thing each tick: binds the input sink and lifts last frame's tap.
    // Failed when the game quit.
    Outcome BeginFrame(platform::World& world);
    // A fresh scene: its controls know no fingers, and no door is being opened.
    void NewScene();

    // ---- fingers and keys -------------------------------------------------------
    void Tap(const Vec2& at);
    bool TapObject(platform::World& world, GameObject& target);
    // The shown object of that name, or null.
    static GameObject* ShownNamed(platform::World& world, const std::string& name);
    void Look(float yawDegrees, float pitchDegrees);
    void ReleaseLook();
    void Walk(platform::World& world, float headingDegrees);
    void StandStill();
    void SetKey(platform::input::Key key, bool down);

    // ---- going places ------------------------------------------------------------
    void WalkTowards(platform::World& world, const Vec3& point, float tolerance, bool& arrived);
    bool ReachSpot(platform::World& world, Approach& a, float tolerance);
    bool OpenDoorOnTheWay(platform::World& world, const std::vector<Vec3>& corners);
    void AimAndPress(platform::World& world, GameObject& target, Approach& a);
    void EnterZone(platform::World& world, GameObject& zone);
    std::optional<Vec3> StandSpotFor(platform::World& world, GameObject& target, const Approach& a);
    bool ThrowAt(platform::World& world, GameObject& zone, Approach& a, const Throw& how);
    std::optional<Vec3> ThrowSpotFor(platform::World& world, GameObject& zone, const Approach& a,
                                     const Throw& how, float& yaw);
    bool ThrowLands(platform::World& world, const Throw& how, const Vec3& feet, float yaw,
                    const GameObject& zone);
    static bool AimSolution(const Vec3& offset, const Vec3& root, const Vec3& point, float& yaw,
                            float& pitch, float& reach);
    static Vec3 CameraOffset(const platform::World& world);

    // ---- the run ------------------------------------------------------------------
    std::ostream& Out() const;
    float Now(const platform::World& world) const { return static_cast<float>(world.time.time); }
    bool Busy(const platform::World& world) const { return tapDown_ || Now(world) < busyUntil_; }
    // Game seconds allowed for a wait the menu's loading bar is part of: the
    // bar takes a step a frame (101 of them) whatever the frame rate, so at a
    // few frames a second it outlasts any allowance counted in game time alone.
    float AndLoadingBar(float seconds) const { return seconds + 101.0f * step_; }
    Outcome Fail(std::string why) {
        failure_ = std::move(why);
        return Outcome::Failed;
    }

    AutoplayOptions options_;
    float step_;
    AutoplayInput* input_ = nullptr;
    ThirdPersonController* tpc_ = nullptr;  // the player; set by the mode on each scene
    float busyUntil_ = 0;                   // waiting for a press to take effect
    Approach door_;                         // a door on the way

    // Fingers in use.
    bool tapDown_ = false;
    Vec2 tapAt_{0, 0};
    bool lookDown_ = false;
    Vec2 lookAt_{0, 0}, lookHome_{0, 0};
    bool stickDown_ = false;

private:
    AutoplayInput* sink_ = nullptr;
    FacilityInput facility_;

    Vec2 stickHome_{0, 0};
    float stickRadius_ = 0;
    bool keys_[4] = {false, false, false, false};  // W A S D
    float pitchSign_ = -1;  // drags up look up: the pitch falls as the finger rises
    float expectedPitch_ = std::numeric_limits<float>::quiet_NaN();
    float pitchBefore_ = 0;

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

}  // namespace frontend::bot
