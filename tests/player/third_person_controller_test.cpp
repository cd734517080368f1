// The third-person controller in a small room (tests/data/player/room.json)
// with the real player prefab: walking relative to the camera, the body's
// turn, gravity and the ground test, the jump and its conditions, the
// touch-drag camera and its limits, the platform's touch speed, the interface
// point test and placing the player with the mover off.
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/animation/Animator.h"
#include "platform/app/Log.h"
#include "platform/input/Input.h"
#include "platform/math/Math.h"
#include "platform/physics/CharacterController.h"
#include "platform/scene/World.h"
#include "player/ThirdPersonController.h"
#include "player/Vector2Extensions.h"

namespace {

using platform::RuntimePlatform;
using platform::Vec2;
using platform::Vec3;
using platform::input::Key;
using platform::input::TouchPhase;
namespace math = platform::math;

constexpr float kThirdPersonControllerFrame = 1.0f / 60;
constexpr float kGravity = -15;  // the prefab's values
constexpr float kJumpHeight = 0.8f;
constexpr float kSpeed = 4;

float Heading(const platform::Transform& t) {
    return math::ToEuler(t.rotation()).y;
}

// The angle between two rotations, in degrees.
float Between(const platform::Quat& a, const platform::Quat& b) {
    const float d = std::min(1.0f, std::abs(glm::dot(a, b)));
    return glm::degrees(2 * std::acos(d));
}

// |a - b| as angles, in degrees.
float AngleGap(float a, float b) {
    return std::abs(math::DeltaAngle(a, b));
}

struct ThirdPersonControllerRoom {
    // `settle`: a second of frames, so the player stands on the floor facing the camera.
    explicit ThirdPersonControllerRoom(RuntimePlatform platformFlag = RuntimePlatform::Desktop, bool settle = true) {
        platform::WorldConfig config;
        config.platform = platformFlag;
        world = std::make_unique<platform::World>(config);
        platform::InstallFacilities(*world);
        loaded = world->LoadSceneFile(std::string(NL_TEST_DATA_DIR) + "/player/room.json");
        if (!loaded) return;
        player = world->Find("Player");
        tpc = player->GetComponent<ThirdPersonController>();
        mover = player->GetComponent<platform::CharacterController>();
        animator = player->GetComponent<platform::animation::Animator>();
        target = &world->Find("CameraRoot")->transform();
        input = &world->Facility<platform::input::Input>();
        if (settle) Frames(60);
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) world->Step(kThirdPersonControllerFrame);
    }
    // Frames until `done` holds, at most `seconds`; false when it never did.
    bool Until(const std::function<bool()>& done, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kThirdPersonControllerFrame); ++i) {
            if (done()) return true;
            world->Step(kThirdPersonControllerFrame);
        }
        return done();
    }
    // The camera target turns straight to where the controller points it.
    void SnapCamera(float yaw) {
        tpc->smoothSpeed = 1;
        tpc->_camrigTargetYaw = yaw;
        target->SetRotation(math::FromEuler({tpc->_camrigTargetPitch, yaw, 0}));
    }
    // The manager's way of putting the player somewhere.
    void Place(const Vec3& position) {
        mover->SetEnabled(false);
        player->transform().SetPosition(position);
        mover->SetEnabled(true);
    }
    // A finger down on the touch field, moved by `step` for `frames` frames, lifted.
    void Drag(const Vec2& step, int frames, Vec2 from = {960, 360}) {
        input->PushTouch(0, TouchPhase::Began, from);
        world->Step(kThirdPersonControllerFrame);
        for (int i = 0; i < frames; ++i) {
            from += step;
            input->PushTouch(0, TouchPhase::Moved, from);
            world->Step(kThirdPersonControllerFrame);
        }
        input->PushTouch(0, TouchPhase::Ended, from);
        world->Step(kThirdPersonControllerFrame);
    }
    std::string State() { return animator->GetCurrentAnimatorStateInfo(0).name; }
    // The state the body is in, or fading into.
    std::string Bound() {
        return animator->IsInTransition(0) ? animator->GetNextAnimatorStateInfo(0).name : State();
    }

    std::unique_ptr<platform::World> world;
    bool loaded = false;
    platform::GameObject* player = nullptr;
    ThirdPersonController* tpc = nullptr;
    platform::CharacterController* mover = nullptr;
    platform::animation::Animator* animator = nullptr;
    platform::Transform* target = nullptr;
    platform::input::Input* input = nullptr;
};

// ---- walking --------------------------------------------------------------------

struct WalkCase {
    const char* name;
    RuntimePlatform platformFlag;
    Vec2 stick;                 // the joystick's output
    std::vector<Key> keys;      // held on the keyboard
    float yaw;                  // camera heading
    std::optional<float> walk;  // expected heading of the walk; none: stands still
};

TEST(ThirdPersonController, WalksRelativeToTheCameraHeading) {
    const std::vector<WalkCase> cases = {
        {"stickForward", RuntimePlatform::Android, {0, 1}, {}, 0, 0},
        {"stickRight", RuntimePlatform::Android, {1, 0}, {}, 0, 90},
        {"stickBackCameraRight", RuntimePlatform::Android, {0, -1}, {}, 90, 270},
        {"stickLeftCameraHalfRight", RuntimePlatform::Android, {-1, 0}, {}, 45, -45},
        {"stickDiagonalCameraBehind", RuntimePlatform::Android, {0.6f, 0.6f}, {}, 180, 225},
        {"stickJustPastDeadZone", RuntimePlatform::Android, {0.12f, 0}, {}, 0, 90},
        {"stickBackLeftCameraLeft", RuntimePlatform::Android, {-0.3f, -0.3f}, {}, -90, 135},
        {"stickCentred", RuntimePlatform::Android, {0, 0}, {}, 0, std::nullopt},
        {"stickBelowLengthFloor", RuntimePlatform::Android, {0.000001f, 0}, {}, 0, std::nullopt},
        {"keysIgnoredOnAndroid", RuntimePlatform::Android, {0, 0}, {Key::W}, 0, std::nullopt},
        {"keyW", RuntimePlatform::Desktop, {0, 0}, {Key::W}, 30, 30},
        {"arrowsDownRight",
         RuntimePlatform::Desktop,
         {0, 0},
         {Key::DownArrow, Key::RightArrow},
         0,
         135},
        {"keyACameraLeft", RuntimePlatform::Desktop, {0, 0}, {Key::A}, 270, 180},
        {"oppositeKeysCancel", RuntimePlatform::Desktop, {0, 0}, {Key::A, Key::D}, 0, std::nullopt},
        {"stickIgnoredOnDesktop", RuntimePlatform::Desktop, {0, 1}, {}, 0, std::nullopt},
        {"keysOnIos", RuntimePlatform::IPhonePlayer, {0, 0}, {Key::W}, 0, 0},
    };
    for (const WalkCase& c : cases) {
        SCOPED_TRACE(c.name);
        ThirdPersonControllerRoom room(c.platformFlag);
        ASSERT_TRUE(room.loaded);
        room.SnapCamera(c.yaw);
        room.Frames(30);  // settle on the floor, the body facing the camera
        const Vec3 start = room.player->transform().position();

        room.tpc->joystick->input = c.stick;
        for (Key k : c.keys) room.input->PushKey(k, true);
        room.Frames(30);
        const Vec3 moved = room.player->transform().position() - start;
        const float distance = glm::length(Vec2(moved.x, moved.z));

        if (c.walk) {
            // Full speed whatever the push, in the camera-relative direction.
            EXPECT_NEAR(distance, kSpeed * 30 * kThirdPersonControllerFrame, 0.02f);
            EXPECT_LT(AngleGap(glm::degrees(std::atan2(moved.x, moved.z)), *c.walk), 0.5f);
        } else {
            EXPECT_LT(distance, 1e-4f);
        }
        EXPECT_NEAR(moved.y, 0, 1e-3f);
        // The body faces the camera, not the walk.
        EXPECT_LT(AngleGap(Heading(room.player->transform()), c.yaw), 0.5f);
    }
}

// A level that hides the controls (the story book, a call, a cutscene) stops the
// keys as it stops the joystick, and a key held through it walks only once it
// has been let go and pressed again, as a finger must be lifted.
TEST(ThirdPersonController, KeysAreIgnoredWhileTheControlsAreOff) {
    ThirdPersonControllerRoom room(RuntimePlatform::Desktop);
    ASSERT_TRUE(room.loaded);
    platform::GameObject& stick = room.tpc->joystick->gameObject();
    auto walked = [&](int frames) {
        const Vec3 start = room.player->transform().position();
        room.Frames(frames);
        const Vec3 moved = room.player->transform().position() - start;
        return glm::length(Vec2(moved.x, moved.z));
    };

    stick.SetActive(false);
    room.input->PushKey(Key::W, true);
    EXPECT_LT(walked(20), 1e-4f);
    room.input->PushKey(Key::Space, true);
    room.Frames(2);
    room.input->PushKey(Key::Space, false);
    EXPECT_LT(room.player->transform().position().y, 0.1f) << "jumped with the controls off";
    room.Frames(30);

    stick.SetActive(true);
    EXPECT_LT(walked(20), 1e-4f) << "a key held through the pause walked on";
    room.input->PushKey(Key::W, false);
    room.Frames(1);
    room.input->PushKey(Key::W, true);
    EXPECT_NEAR(walked(20), kSpeed * 20 * kThirdPersonControllerFrame, 0.05f);
    room.input->PushKey(Key::W, false);
    room.Frames(1);

    // A scene without a joystick keeps the keys.
    room.tpc->joystick = nullptr;
    room.input->PushKey(Key::D, true);
    EXPECT_NEAR(walked(20), kSpeed * 20 * kThirdPersonControllerFrame, 0.05f);
}

// The walk follows the camera at once, not the body that is still coming round.
TEST(ThirdPersonController, WalksWhereTheCameraLooksBeforeTheBodyHasTurned) {
    ThirdPersonControllerRoom room(RuntimePlatform::Android);
    ASSERT_TRUE(room.loaded);
    room.SnapCamera(90);
    room.tpc->joystick->input = {0, 1};
    const Vec3 start = room.player->transform().position();
    room.Frames(3);
    const Vec3 moved = room.player->transform().position() - start;
    EXPECT_GT(AngleGap(Heading(room.player->transform()), 90), 20.0f);  // still turning
    EXPECT_LT(AngleGap(glm::degrees(std::atan2(moved.x, moved.z)), 90), 0.5f);
}

// A real finger on the joystick, just past its dead zone (0.1 of the radius).
TEST(ThirdPersonController, FingerJustPastTheDeadZoneWalksAtFullSpeed) {
    ThirdPersonControllerRoom room(RuntimePlatform::Android);
    ASSERT_TRUE(room.loaded);
    room.Frames(10);
    const Vec3 start = room.player->transform().position();
    room.input->PushTouch(3, TouchPhase::Began, {200, 200});
    room.world->Step(kThirdPersonControllerFrame);
    room.input->PushTouch(3, TouchPhase::Moved, {200, 200 + 120 * 0.12f});
    room.world->Step(kThirdPersonControllerFrame);
    EXPECT_GT(room.tpc->vertical, 0.1f);
    EXPECT_LT(room.tpc->vertical, 0.15f);
    const Vec3 held = room.player->transform().position();
    room.Frames(30);
    EXPECT_NEAR(room.player->transform().position().z - held.z, kSpeed * 0.5f, 0.02f);
    EXPECT_GT(held.z, start.z);
    // The blend values creep towards the input, 30 % of the gap each frame.
    EXPECT_NEAR(room.animator->GetFloat("vertical"), 1.0f, 1e-3f);
    EXPECT_NEAR(room.animator->GetFloat("horizontal"), 0.0f, 1e-6f);
}

TEST(ThirdPersonController, AnimationBlendEasesInByAFixedShare) {
    ThirdPersonControllerRoom room(RuntimePlatform::Android);
    ASSERT_TRUE(room.loaded);
    room.Frames(5);
    room.tpc->joystick->input = {1, 0};
    float expected = 0;
    for (int i = 0; i < 4; ++i) {
        room.world->Step(kThirdPersonControllerFrame);
        expected += (1 - expected) * 0.3f;
        EXPECT_NEAR(room.tpc->xAnim, expected, 1e-5f);
        EXPECT_NEAR(room.animator->GetFloat("horizontal"), expected, 1e-5f);
    }
    EXPECT_NEAR(room.tpc->zAnim, 0, 1e-6f);
}

// ---- the body's turn ---------------------------------------------------------------

TEST(ThirdPersonController, BodyTurnsToTheCameraHeadingWithoutOvershoot) {
    struct TurnCase {
        float body, camera;
    };
    for (const TurnCase c :
         {TurnCase{0, 90}, TurnCase{350, 10}, TurnCase{10, 300}, TurnCase{200, 30}}) {
        SCOPED_TRACE(testing::Message() << c.body << " -> " << c.camera);
        ThirdPersonControllerRoom room;
        ASSERT_TRUE(room.loaded);
        room.player->transform().SetRotation(math::FromEuler({0, c.body, 0}));
        room.SnapCamera(c.camera);

        const float way = math::DeltaAngle(c.body, c.camera) > 0 ? 1.0f : -1.0f;
        float gap = std::abs(math::DeltaAngle(c.body, c.camera));
        float seconds = 0;
        while (seconds < 1.0f) {
            const float before = Heading(room.player->transform());
            room.world->Step(kThirdPersonControllerFrame);
            seconds += kThirdPersonControllerFrame;
            const float now = Heading(room.player->transform());
            // Always the shorter way round, never past the camera heading.
            EXPECT_GE(math::DeltaAngle(before, now) * way, -1e-3f);
            const float remaining = math::DeltaAngle(now, c.camera) * way;
            EXPECT_GE(remaining, -1e-3f) << "overshot after " << seconds << " s";
            EXPECT_LE(std::abs(remaining), gap + 1e-3f);
            gap = std::abs(remaining);
            if (std::abs(seconds - 0.4f) < kThirdPersonControllerFrame / 2) {
                EXPECT_LT(gap, 2.0f);
            }
        }
        EXPECT_LT(gap, 0.05f);
    }
}

// ---- gravity and the ground ----------------------------------------------------------

TEST(ThirdPersonController, FallsUnderGravityAndStandsOnTheFloorOnly) {
    struct FallCase {
        const char* name;
        Vec3 from;
        std::vector<Key> keys;
    };
    const std::vector<FallCase> cases = {
        {"openFloor", {2, 3, 0}, {}},
        {"throughATriggerZone", {-5, 3, 0}, {}},  // a zone is not ground
        {"pressedAgainstTheWall", {0, 2.5f, 5.6f}, {Key::W}},
    };
    for (const FallCase& c : cases) {
        SCOPED_TRACE(c.name);
        ThirdPersonControllerRoom room;
        ASSERT_TRUE(room.loaded);
        room.Place(c.from);
        const float v0 = room.tpc->velocity.y;  // the standing push-down carries over
        for (Key k : c.keys) room.input->PushKey(k, true);

        std::set<std::string> states;
        float lastY = c.from.y;
        float seconds = 0;
        float dropAt04 = 0;
        while (seconds < 2.0f) {
            room.world->Step(kThirdPersonControllerFrame);
            seconds += kThirdPersonControllerFrame;
            const float y = room.player->transform().position().y;
            EXPECT_LE(y, lastY + 1e-4f);
            lastY = y;
            states.insert(room.State());
            if (y > 0.3f) {
                EXPECT_FALSE(room.tpc->isGrounded) << "at y " << y;
            }
            if (std::abs(seconds - 0.4f) < kThirdPersonControllerFrame / 2) dropAt04 = c.from.y - y;
        }
        // Free fall: v0 t + half g t².
        EXPECT_NEAR(dropAt04, -v0 * 0.4f + 0.5f * -kGravity * 0.16f, 0.1f);
        EXPECT_GE(lastY, 0.0f);
        EXPECT_LT(lastY, 0.1f);
        EXPECT_TRUE(room.tpc->isGrounded);
        EXPECT_TRUE(room.animator->GetBool("ground"));
        // Held down gently instead of gathering speed.
        EXPECT_NEAR(room.tpc->velocity.y, -2 + kGravity * kThirdPersonControllerFrame, 1e-4f);
        EXPECT_TRUE(states.count("fall"));
        EXPECT_TRUE(states.count("land"));
        EXPECT_EQ(room.State(), "Movement");
    }
}

// ---- the jump ----------------------------------------------------------------------

TEST(ThirdPersonController, SpaceJumpsToJumpHeightOnceAndLands) {
    ThirdPersonControllerRoom room;
    ASSERT_TRUE(room.loaded);
    room.Frames(20);
    ASSERT_TRUE(room.tpc->isGrounded);
    const float floorY = room.player->transform().position().y;

    room.input->PushKey(Key::Space, true);
    room.world->Step(kThirdPersonControllerFrame);
    EXPECT_NEAR(room.tpc->velocity.y, std::sqrt(kJumpHeight * -2 * kGravity), 1e-4f);
    room.input->PushKey(Key::Space, false);

    float apex = floorY;
    int presses = 0;
    bool left = false;
    // Space again in the air, a few times: no second lift.
    ASSERT_TRUE(room.Until(
        [&] {
            const float y = room.player->transform().position().y;
            apex = std::max(apex, y);
            if (y > floorY + 0.05f) left = true;
            if (left && presses < 6 && room.world->time.frameCount % 3 == 0) {
                room.input->PushKey(Key::Space, presses % 2 == 0);
                ++presses;
            }
            return left && room.tpc->isGrounded && room.State() == "Movement" && !room.animator->IsInTransition(0);
        },
        2));
    // Stepped at 60 frames a second the peak comes a little short (about v0 × dt / 2).
    EXPECT_NEAR(apex - floorY, kJumpHeight, 0.06f);
    EXPECT_NEAR(room.player->transform().position().y, floorY, 0.02f);
}

TEST(ThirdPersonController, JumpIsRefusedInTheAirAndOutsideWalkingOrLanding) {
    struct JumpCase {
        const char* state;
        bool airborne;
        bool jumps;
    };
    for (const JumpCase c : {JumpCase{"Movement", false, true}, JumpCase{"land", false, true},
                             JumpCase{"jump", false, false}, JumpCase{"fall", false, false},
                             JumpCase{"Movement", true, false}}) {
        SCOPED_TRACE(testing::Message() << c.state << (c.airborne ? " in the air" : ""));
        ThirdPersonControllerRoom room;
        ASSERT_TRUE(room.loaded);
        if (c.airborne) {
            room.Place({0, 2, 0});
            room.Frames(3);
            ASSERT_FALSE(room.tpc->isGrounded);
        }
        room.animator->Play(c.state);
        const float before = room.tpc->velocity.y;
        room.tpc->ApplyJump();
        if (c.jumps) {
            EXPECT_NEAR(room.tpc->velocity.y, std::sqrt(kJumpHeight * -2 * kGravity), 1e-4f);
            room.world->Step(kThirdPersonControllerFrame);
            EXPECT_EQ(room.Bound(), "jump");
        } else {
            EXPECT_EQ(room.tpc->velocity.y, before);
            room.animator->Play("Movement");
            room.world->Step(kThirdPersonControllerFrame);
            EXPECT_NE(room.Bound(), "jump") << "a jump trigger was left set";
        }
    }
}

// A jump onto the floor: every switch of the body (Movement → jump → fall →
// land → Movement) cross-fades over the duration its transition in the
// controller file gives, and space pressed while the jump fades in, the feet
// still on the floor, gives no second lift.
TEST(ThirdPersonController, JumpFallAndLandCrossFadeOverTheControllerFilesDurations) {
    ThirdPersonControllerRoom room;
    ASSERT_TRUE(room.loaded);
    ASSERT_TRUE(room.tpc->isGrounded);
    const auto& layer = room.animator->controller->layers[0];
    auto fileDuration = [&](const std::string& from, const std::string& to) {
        for (const auto& t : layer.transitions)
            if (t.from >= 0 && layer.states[t.from].name == from && layer.states[t.to].name == to)
                return t.duration;
        ADD_FAILURE() << "no transition " << from << " -> " << to;
        return -1.0f;
    };
    const float launch = std::sqrt(kJumpHeight * -2 * kGravity);

    struct Fade {
        std::string from, to;
        int frames = 0;
    };
    std::vector<Fade> fades;
    room.input->PushKey(Key::Space, true);
    bool pressedAgain = false;
    float lowestLaunch = launch;
    for (int frame = 0; frame < 180; ++frame) {
        room.world->Step(kThirdPersonControllerFrame);
        if (frame == 0) room.input->PushKey(Key::Space, false);
        if (frame == 1) {
            // The fade into the jump has begun and the feet are still on the floor.
            ASSERT_TRUE(room.animator->IsInTransition(0));
            room.input->PushKey(Key::Space, true);
            pressedAgain = true;
        }
        if (frame == 2) {
            lowestLaunch = room.tpc->velocity.y;
            room.input->PushKey(Key::Space, false);
        }
        if (!room.animator->IsInTransition(0)) continue;
        const std::string from = room.State(), to = room.animator->GetNextAnimatorStateInfo(0).name;
        if (fades.empty() || fades.back().from != from || fades.back().to != to) fades.push_back({from, to});
        ++fades.back().frames;
    }
    ASSERT_TRUE(pressedAgain);
    EXPECT_LT(lowestLaunch, launch - 0.1f) << "the second press lifted the player again";
    EXPECT_EQ(room.State(), "Movement");

    std::vector<std::string> road;
    for (const Fade& f : fades) {
        road.push_back(f.from + ">" + f.to);
        const float seconds = fileDuration(f.from, f.to);
        EXPECT_GT(seconds, 0) << f.from << " -> " << f.to << " is a cut";
        // Whole frames: the fade ends on the first frame at or past its duration.
        EXPECT_NEAR(f.frames * kThirdPersonControllerFrame, seconds, kThirdPersonControllerFrame * 1.01f) << f.from << " -> " << f.to;
    }
    EXPECT_EQ(road, (std::vector<std::string>{"Movement>jump", "jump>fall", "fall>land", "land>Movement"}));
}

TEST(ThirdPersonController, JumpWithTheSignsWrongWayRoundGivesNoLift) {
    ThirdPersonControllerRoom room;
    ASSERT_TRUE(room.loaded);
    ASSERT_TRUE(room.tpc->isGrounded);
    for (const float gravity : {15.0f, -15.0f}) {
        room.tpc->gravity = gravity;  // a scene mistake: pulls up, or the height below is negative
        room.tpc->jumpHeight = gravity > 0 ? 0.8f : -0.8f;
        room.tpc->ApplyJump();
        EXPECT_EQ(room.tpc->velocity.y, 0.0f);
        room.animator->Play("Movement");
    }
}

// ---- the camera ---------------------------------------------------------------------

TEST(ThirdPersonController, ClampAngleWrapsOnceThenClamps) {
    struct ClampCase {
        float angle, min, max, expected;
    };
    const float lo = std::numeric_limits<float>::lowest();
    const float hi = std::numeric_limits<float>::max();
    for (const ClampCase c :
         {ClampCase{30, -30, 70, 30}, ClampCase{100, -30, 70, 70}, ClampCase{-50, -30, 70, -30},
          ClampCase{-365, -30, 70, -5}, ClampCase{380, -30, 70, 20}, ClampCase{725, lo, hi, 365},
          ClampCase{-400, lo, hi, -40}, ClampCase{360, lo, hi, 360}, ClampCase{5, 10, 0, 10}}) {
        SCOPED_TRACE(testing::Message() << c.angle << " in [" << c.min << ", " << c.max << "]");
        EXPECT_FLOAT_EQ(ThirdPersonController::ClampAngle(c.angle, c.min, c.max), c.expected);
    }
}

TEST(ThirdPersonController, DragsTurnTheCameraWithinItsLimits) {
    ThirdPersonControllerRoom room;  // desktop: 20 degrees per pixel per second
    ASSERT_TRUE(room.loaded);
    room.Frames(2);
    ThirdPersonController& tpc = *room.tpc;

    // Below the threshold (0.05² < 0.01): nothing; one pixel a frame: 1 × 20 / 60 degrees.
    room.Drag({0.05f, 0.05f}, 30);
    EXPECT_EQ(tpc._camrigTargetYaw, 0.0f);
    EXPECT_EQ(tpc._camrigTargetPitch, 0.0f);
    room.Drag({1, 0}, 30);
    EXPECT_NEAR(tpc._camrigTargetYaw, 30 * 20 * kThirdPersonControllerFrame, 1e-3f);

    // Dragging down looks down as far as 70; up as far as -30.
    room.Drag({0, -10}, 60);
    EXPECT_EQ(tpc._camrigTargetPitch, 70.0f);
    room.Drag({0, 20}, 30);
    EXPECT_EQ(tpc._camrigTargetPitch, -30.0f);

    // Yaw has no limit and wraps by 360 once it passes 360.
    tpc._camrigTargetYaw = 355;
    room.Drag({3, 0}, 30);  // +30 degrees
    EXPECT_NEAR(tpc._camrigTargetYaw, 25, 1e-2f);
    tpc._camrigTargetYaw = -355;
    room.Drag({-3, 0}, 30);
    EXPECT_NEAR(tpc._camrigTargetYaw, -25, 1e-2f);

    // Locked: drags do nothing, but the clamp still holds a manager's value.
    tpc.LockCameraPosition = true;
    tpc._camrigTargetYaw = 40;
    room.Drag({5, 5}, 20);
    EXPECT_EQ(tpc._camrigTargetYaw, 40.0f);
    tpc._camrigTargetPitch = 100;
    room.Frames(1);
    EXPECT_EQ(tpc._camrigTargetPitch, 70.0f);
}

TEST(ThirdPersonController, CameraTargetSwingsToTheManagersAngleAtTheSmoothRate) {
    ThirdPersonControllerRoom room;
    ASSERT_TRUE(room.loaded);
    room.Frames(2);
    ThirdPersonController& tpc = *room.tpc;
    tpc.smoothSpeed = 0.25f;
    tpc.CameraAngleOverride = 10;
    tpc._camrigTargetYaw = 186;
    tpc._camrigTargetPitch = 54;
    const platform::Quat wanted = math::FromEuler({64, 186, 0});

    float gap = Between(room.target->rotation(), wanted);
    for (int i = 0; i < 5; ++i) {
        room.world->Step(kThirdPersonControllerFrame);
        const float now = Between(room.target->rotation(), wanted);
        EXPECT_NEAR(now, gap * 0.75f, 0.05f) << "frame " << i;
        gap = now;
    }
    room.Frames(60);
    const Vec3 angles = math::ToEuler(room.target->rotation());
    EXPECT_NEAR(angles.x, 64, 0.05f);
    EXPECT_NEAR(angles.y, 186, 0.05f);
    EXPECT_EQ(tpc._camrigTargetPitch, 54.0f);  // the override is not stored

    // A smooth speed of 0 never turns the camera.
    tpc.smoothSpeed = 0;
    tpc._camrigTargetYaw = 20;
    room.Frames(30);
    EXPECT_NEAR(math::ToEuler(room.target->rotation()).y, 186, 0.05f);
}

TEST(ThirdPersonController, TouchSpeedAndInputFollowThePlatform) {
    struct PlatformCase {
        RuntimePlatform platformFlag;
        float touchSpeed;
        bool mobileInput;
    };
    for (const PlatformCase c : {PlatformCase{RuntimePlatform::Desktop, 20, false},
                                 PlatformCase{RuntimePlatform::Android, 3, true},
                                 PlatformCase{RuntimePlatform::IPhonePlayer, 20, false}}) {
        SCOPED_TRACE(platform::ToString(c.platformFlag));
        ThirdPersonControllerRoom room(c.platformFlag, /*settle=*/false);
        ASSERT_TRUE(room.loaded);
        room.tpc->touchSpeed = 99;  // the scene's value never counts
        room.Frames(1);
        EXPECT_EQ(room.tpc->touchSpeed, c.touchSpeed);
        EXPECT_EQ(room.tpc->mobileInput, c.mobileInput);
        room.Drag({3, 0}, 30);
        EXPECT_NEAR(room.tpc->_camrigTargetYaw, 3 * 30 * c.touchSpeed * kThirdPersonControllerFrame, 1e-3f);
    }
}

// ---- the interface point test ------------------------------------------------------

TEST(ThirdPersonController, IsPointOverUIObject) {
    struct PointCase {
        const char* name;
        Vec2 pos;
        std::optional<Vec2> mouse;  // where a mouse rests, when there is one
        bool over;
    };
    const std::vector<PointCase> cases = {
        {"badge", {60, 650}, std::nullopt, true},
        {"joystick", {200, 200}, std::nullopt, true},
        {"touchField", {1000, 300}, std::nullopt, true},
        {"hintIsNoTarget", {190, 650}, std::nullopt, false},
        {"emptyScreen", {400, 500}, std::nullopt, false},
        {"offScreen", {-50, 900}, std::nullopt, false},
        {"mouseOverInterface", {60, 650}, Vec2{1000, 300}, false},
        {"mouseOverNothing", {60, 650}, Vec2{400, 500}, true},
        {"mouseOverNothingPointOverNothing", {400, 500}, Vec2{400, 500}, false},
    };
    for (const PointCase& c : cases) {
        SCOPED_TRACE(c.name);
        ThirdPersonControllerRoom room;
        ASSERT_TRUE(room.loaded);
        if (c.mouse) room.input->PushMousePosition(*c.mouse);
        room.Frames(1);
        EXPECT_EQ(Vector2Extensions::IsPointOverUIObject(c.pos, *room.world), c.over);
    }
    platform::World bare;  // no interface at all
    EXPECT_FALSE(Vector2Extensions::IsPointOverUIObject({10, 10}, bare));
}

// ---- placing the player by hand ------------------------------------------------------

TEST(ThirdPersonController, MoverOffFreezesTheInputButNotTheTurnGravityOrCamera) {
    ThirdPersonControllerRoom room(RuntimePlatform::Android);
    ASSERT_TRUE(room.loaded);
    room.Frames(10);
    room.tpc->joystick->input = {1, 0};
    room.Frames(10);
    ASSERT_EQ(room.tpc->horizontal, 1.0f);

    // The manager switches the mover off and puts the player in mid-air.
    room.mover->SetEnabled(false);
    const Vec3 spot{3, 1.5f, -2};
    room.player->transform().SetPosition(spot);
    room.tpc->joystick->input = {0, 1};
    room.tpc->smoothSpeed = 1;
    room.tpc->_camrigTargetYaw = 120;
    const float fallSpeed = room.tpc->velocity.y;
    room.Frames(30);

    EXPECT_EQ(room.tpc->horizontal, 1.0f);  // the last input, kept
    EXPECT_EQ(room.tpc->vertical, 0.0f);
    const Vec3 at = room.player->transform().position();
    EXPECT_NEAR(glm::length(at - spot), 0, 1e-5f);                      // nothing moves it
    EXPECT_LT(AngleGap(Heading(room.player->transform()), 120), 1.0f);  // still turns
    EXPECT_LT(room.tpc->velocity.y, fallSpeed - 5);                     // gravity still counts
    EXPECT_NEAR(math::ToEuler(room.target->rotation()).y, 120, 0.05f);  // camera too

    // Switched on again it starts from where it was put: falls, then walks the fresh input.
    room.mover->SetEnabled(true);
    room.world->Step(kThirdPersonControllerFrame);
    EXPECT_EQ(room.tpc->horizontal, 0.0f);
    EXPECT_EQ(room.tpc->vertical, 1.0f);
    ASSERT_TRUE(room.Until([&] { return room.tpc->isGrounded; }, 2));
    const Vec3 landed = room.player->transform().position();
    EXPECT_LT(landed.y, 0.1f);
    room.Frames(30);
    const Vec3 walked = room.player->transform().position() - landed;
    EXPECT_NEAR(glm::length(Vec2(walked.x, walked.z)), kSpeed * 0.5f, 0.05f);
    EXPECT_LT(AngleGap(glm::degrees(std::atan2(walked.x, walked.z)), 120), 0.5f);
}

// ---- missing wiring -------------------------------------------------------------------

TEST(ThirdPersonController, MissingWiringIsReportedOnceAndTheRestRuns) {
    platform::log::LogCapture log;
    platform::WorldConfig config;
    config.platform = RuntimePlatform::Android;
    platform::World world(config);
    platform::InstallFacilities(world);
    platform::GameObject* body = world.CreateObject("Bare");
    body->transform().SetPosition({0, 5, 0});
    body->AddComponent<platform::CharacterController>();
    auto* tpc = body->AddComponent<ThirdPersonController>();
    tpc->gravity = -10;
    for (int i = 0; i < 30; ++i) world.Step(kThirdPersonControllerFrame);

    const auto errors = [&](const std::string& fragment) {
        int n = 0;
        for (const platform::log::Entry& e : log.Entries())
            if (e.level == platform::log::Level::Error &&
                e.message.find(fragment) != std::string::npos)
                ++n;
        return n;
    };
    for (const char* what :
         {"no animator is wired", "no joystick is wired", "no touch field is wired",
          "no CamrigCameraTarget is wired", "no groundCheck is wired"})
        EXPECT_EQ(errors(std::string("ThirdPersonController on 'Bare': ") + what), 1) << what;
    EXPECT_LT(body->transform().position().y, 4.0f);  // gravity still pulls
    tpc->ApplyJump();                                 // no animator: nothing, and nothing thrown
}

}  // namespace
