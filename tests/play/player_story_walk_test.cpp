// The player in the story scene, driven by headless input scripts the way a
// player's keys and fingers would: a walk along the hallway, a camera turn by
// dragging the touch field (and a drag past the pitch limit), a walk back the
// way the camera now looks, and a jump that lands where it left.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/GameState.h"
#include "frontend/headless/HeadlessRunner.h"
#include "frontend/headless/InputScript.h"
#include "platform/app/Log.h"
#include "platform/math/Math.h"
#include "platform/scene/World.h"
#include "player/ThirdPersonController.h"
#include "story/GameManager.h"
#include "support/TempFiles.h"

namespace {

using platform::Vec3;
namespace math = platform::math;

constexpr float kPlayerStoryWalkFrame = 1.0f / 60;

struct Sample {
    Vec3 position;
    float heading;  // the body's
    float yaw, pitch;
    Vec3 target;  // the camera target's Euler angles
    bool grounded;
    std::string state;
};

// Level 2 starts in the hallway at (0, 0, -4.5) looking along +z.
struct StoryRun {
    StoryRun(platform::RuntimePlatform platformFlag, const std::string& script) {
        frontend::RunOptions options;
        options.dataDir = dir.path();
        options.platform = platformFlag;
        world = frontend::CreateGameWorld(options);
        if (!world) return;
        GameManager::levelIndex = 2;
        if (!world->LoadSceneIndexNow(game::scenes::Story)) return;
        GameManager* gm = world->FindObjectOfType<GameManager>();
        if (!gm || !gm->thirdPersonController) return;
        tpc = gm->thirdPersonController.get();
        for (int i = 0; i < 72; ++i) world->Step(kPlayerStoryWalkFrame);  // the fade-in

        std::string error;
        auto parsed = frontend::InputScript::Parse(script, "walk.jsonl", error);
        if (!parsed) {
            ADD_FAILURE() << error;
            return;
        }
        start = Take();
        for (int frame = 0; frame < 600 && !parsed->finished(); ++frame) {
            parsed->Apply(*world);
            world->Step(kPlayerStoryWalkFrame);
            samples.push_back(Take());
        }
        for (int i = 0; i < 90; ++i) {  // settle: a landing and its fade back to walking
            world->Step(kPlayerStoryWalkFrame);
            samples.push_back(Take());
        }
        scriptErrors = parsed->errors();
        ok = true;
    }

    Sample Take() const {
        const platform::Transform& body = tpc->transform();
        return {body.position(),
                math::ToEuler(body.rotation()).y,
                tpc->_camrigTargetYaw,
                tpc->_camrigTargetPitch,
                math::ToEuler(tpc->CamrigCameraTarget->transform().rotation()),
                tpc->isGrounded,
                tpc->animator->GetCurrentAnimatorStateInfo(0).name};
    }
    const Sample& At(int frame) const { return samples.at(static_cast<std::size_t>(frame)); }

    testsupport::TempFolder dir;
    platform::log::LogCapture log;
    std::unique_ptr<platform::World> world;
    ThirdPersonController* tpc = nullptr;
    Sample start;
    std::vector<Sample> samples;
    std::vector<std::string> scriptErrors;
    bool ok = false;
};

float Gap(float a, float b) {
    return std::abs(math::DeltaAngle(a, b));
}

TEST(PlayerStoryWalk, KeysDragAndJumpOnDesktop) {
    StoryRun run(platform::RuntimePlatform::Desktop, R"(
# walk a second along the hallway
{"frame": 0, "do": "key", "key": "W", "seconds": 1}
# turn round: 540 px at 20 degrees per pixel-second is 180 degrees
{"frame": 90, "do": "drag", "from": [700, 360], "delta": [540, 0], "frames": 60}
# look down, further than the limit allows
{"frame": 180, "do": "drag", "from": [900, 500], "delta": [0, -400], "frames": 30}
# walk back half a second the way the camera now looks
{"frame": 240, "do": "key", "key": "W", "seconds": 0.5}
{"frame": 300, "do": "key", "key": "Space"}
{"frame": 420, "do": "key", "key": "Space", "frames": 1}
)");
    ASSERT_TRUE(run.ok);
    EXPECT_TRUE(run.scriptErrors.empty());
    EXPECT_FALSE(run.log.Contains(platform::log::Level::Error, "ThirdPersonController"));

    // The level's start: placed by the manager, camera at its level angles.
    EXPECT_NEAR(run.start.position.x, 0, 0.01f);
    EXPECT_NEAR(run.start.position.z, -4.5, 0.01f);
    EXPECT_TRUE(run.start.grounded);
    EXPECT_EQ(run.start.yaw, 0.0f);
    EXPECT_EQ(run.start.pitch, 12.0f);

    // One second forward at the walking speed.
    const Sample& walked = run.At(85);
    EXPECT_NEAR(walked.position.z, run.start.position.z + run.tpc->speed, 0.15f);
    EXPECT_NEAR(walked.position.x, 0, 0.02f);
    EXPECT_LT(Gap(walked.heading, 0), 0.5f);

    // The drag turned the camera round, and the body came round with it.
    const Sample& turned = run.At(178);
    EXPECT_NEAR(turned.yaw, 180, 0.5f);
    EXPECT_LT(Gap(turned.heading, 180), 0.5f);
    EXPECT_LT(Gap(turned.target.y, 180), 0.5f);
    EXPECT_NEAR(turned.position.z, walked.position.z, 0.01f);

    // Looking down stops at the limit; the target follows it.
    const Sample& looked = run.At(235);
    EXPECT_EQ(looked.pitch, 70.0f);
    EXPECT_NEAR(looked.target.x, 70, 0.5f);

    // Half a second back down the hallway, then the jump.
    const Sample& back = run.At(298);
    EXPECT_NEAR(back.position.z, walked.position.z - run.tpc->speed * 0.5f, 0.15f);
    EXPECT_NEAR(back.position.x, 0, 0.02f);
    float apex = back.position.y;
    bool leftGround = false;
    for (int f = 300; f < 400; ++f) {
        apex = std::max(apex, run.At(f).position.y);
        leftGround |= !run.At(f).grounded;
    }
    EXPECT_TRUE(leftGround);
    EXPECT_NEAR(apex - back.position.y, run.tpc->jumpHeight, 0.05f);

    // The second jump (frame 420) from a standing start lands too; all ends where it left.
    const Sample& end = run.samples.back();
    EXPECT_TRUE(end.grounded);
    EXPECT_EQ(end.state, "Movement");
    EXPECT_NEAR(end.position.y, back.position.y, 0.02f);
    EXPECT_NEAR(end.position.z, back.position.z, 0.01f);
    EXPECT_LT(Gap(end.heading, 180), 0.5f);
    EXPECT_NEAR(end.yaw, 180, 0.5f);
    EXPECT_EQ(end.pitch, 70.0f);
    float secondApex = 0;
    for (int f = 420; f < static_cast<int>(run.samples.size()); ++f)
        secondApex = std::max(secondApex, run.At(f).position.y - back.position.y);
    EXPECT_NEAR(secondApex, run.tpc->jumpHeight, 0.05f);
}

TEST(PlayerStoryWalk, JoystickAndDragOnAndroid) {
    StoryRun run(platform::RuntimePlatform::Android, R"(
{"frame": 0, "do": "joystick", "axis": [0, 1], "seconds": 1}
# 3 degrees per pixel-second here: 600 px over 60 frames is 30 degrees
{"frame": 90, "do": "drag", "from": [700, 360], "delta": [600, 0], "frames": 60}
# the space key does not jump on a phone
{"frame": 150, "do": "key", "key": "Space"}
# push right: walks to the camera's right, short of the hallway's wall
{"frame": 200, "do": "joystick", "axis": [1, 0], "seconds": 0.25}
)");
    ASSERT_TRUE(run.ok);
    EXPECT_TRUE(run.scriptErrors.empty());
    EXPECT_EQ(run.tpc->touchSpeed, 3.0f);

    const Sample& walked = run.At(85);
    EXPECT_NEAR(walked.position.z, run.start.position.z + run.tpc->speed, 0.15f);
    EXPECT_NEAR(walked.position.x, 0, 0.02f);

    const Sample& turned = run.At(195);
    EXPECT_NEAR(turned.yaw, 30, 0.5f);
    EXPECT_LT(Gap(turned.heading, 30), 0.5f);
    for (int f = 150; f < 195; ++f) EXPECT_TRUE(run.At(f).grounded) << "frame " << f;

    // Right of a camera at 30 degrees is 120 degrees: +x and a little -z.
    const Sample& end = run.samples.back();
    const Vec3 moved = end.position - turned.position;
    EXPECT_NEAR(std::hypot(moved.x, moved.z), run.tpc->speed * 0.25f, 0.1f);
    EXPECT_LT(Gap(glm::degrees(std::atan2(moved.x, moved.z)), 120), 1.0f);
    EXPECT_LT(Gap(end.heading, 30), 0.5f);
    EXPECT_NEAR(end.pitch, 12, 1e-4f);
}

}  // namespace
