// The shipped scenes: the executable's headless run reaches the menu, and the
// story scene can set up every one of its thirteen levels.
#include <string>

#include <gtest/gtest.h>

#include "core/GameState.h"
#include "frontend/headless/HeadlessRunner.h"
#include "game/Game.h"
#include "platform/app/Log.h"
#include "platform/localization/LocalizeStringEvent.h"
#include "platform/scene/World.h"
#include "player/ThirdPersonController.h"
#include "story/GameManager.h"
#include "support/TempFiles.h"
#include "ui/RuntimeTextLocalization.h"

namespace {

// At 60 frames a second, 600 frames are the 10.00 s in the expected message, and scene 1 is the
// menu. The capture exists before the run starts, so messages from startup are caught too.
TEST(Scenes, HeadlessRunGoesFromStartupToTheMenu) {
    testsupport::TempFolder dir;
    platform::log::LogCapture log;
    frontend::RunOptions options;
    options.dataDir = dir.path();
    options.frames = 600;
    EXPECT_EQ(frontend::RunHeadless(options), 0);
    EXPECT_TRUE(log.Contains("after 600 frames (10.00 s of game time) in scene 1"));
    EXPECT_FALSE(log.Contains(platform::log::Level::Error, ""));
}

TEST(Scenes, StorySceneSetsUpEveryLevel) {
    testsupport::TempFolder dir;
    frontend::RunOptions options;
    options.dataDir = dir.path();
    auto world = frontend::CreateGameWorld(options);
    ASSERT_TRUE(world);
    for (int level = 0; level < game::kStoryLevelCount; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        // A new capture for each level ties a logged error to the level that caused it.
        platform::log::LogCapture log;
        // The index must be set before the load, since the scene picks its level while it is being
        // set up.
        GameManager::levelIndex = level;
        ASSERT_TRUE(world->LoadSceneIndexNow(game::scenes::Story));
        EXPECT_FALSE(log.Contains(platform::log::Level::Error, ""));
        GameManager* gm = world->FindObjectOfType<GameManager>();
        ASSERT_NE(gm, nullptr);
        // Checked before the loops below index the list by level.
        ASSERT_EQ(gm->levels.size(), 13u);
        for (int i = 0; i < game::kStoryLevelCount; ++i)
            EXPECT_EQ(gm->levels[i]->activeSelf(), i == level);
        const platform::Transform& marker = *gm->playerPosition[level];
        // The player's world position is compared with the marker's local one below; the two would
        // differ if the parent stood away from the origin.
        EXPECT_EQ(marker.parent()->position(), platform::Vec3(0, 0, 0));
        const platform::Vec3 at = gm->player->transform().position();
        EXPECT_NEAR(glm::distance(at, marker.localPosition()), 0, 1e-4);
        EXPECT_EQ(gm->thirdPersonController->_camrigTargetYaw, gm->cameraRotations[level].x);
        // Level 4, for example, must show the text "cutscene_4".
        EXPECT_EQ(
            gm->runtimeTextLocalization->GetComponent<platform::localization::LocalizeStringEvent>()
                ->stringReference.entry,
            "cutscene_" + std::to_string(level));
    }
    // The loop leaves the static level index at the last level, which must not carry over into
    // later tests.
    game::ResetProcessState();
}

}  // namespace
