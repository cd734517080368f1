// The mode buttons of the shipped menu lead to their scenes: Nights through its
// night list to the night scene, the seasonal (Christmas) and prank buttons
// straight to theirs, each through the loading screen.
#include <vector>
#include <string>

#include <gtest/gtest.h>

#include "core/GameState.h"
#include "game/Game.h"
#include "platform/scene/World.h"
#include "support/WorldSteps.h"

namespace {

constexpr float kModeButtonsFrame = 1.0f / 30;

platform::GameObject* ModeButtonsShown(platform::World& world, const std::string& name) {
    for (platform::GameObject* o : world.AllObjects())
        if (o->name == name && !o->destroyPending() && o->activeInHierarchy()) return o;
    return nullptr;
}

struct ModeButtonsModeCase {
    const char* name;
    std::vector<const char*> taps;  // after Play, in order
    int scene;
};

TEST(ModeButtons, EachModeButtonLoadsItsScene) {
    const ModeButtonsModeCase cases[] = {
        {"nights", {"Night", "Night1"}, game::scenes::Night},
        {"christmas", {"Seasonal"}, game::scenes::Seasonal},
        {"pranks", {"Prank"}, game::scenes::Prank},
    };
    for (const ModeButtonsModeCase& c : cases) {
        SCOPED_TRACE(c.name);
        game::ResetProcessState();
        platform::World world;
        ASSERT_TRUE(game::Install(world));
        ASSERT_TRUE(world.LoadSceneIndexNow(game::scenes::Menu));
        for (int i = 0; i < 3; ++i) world.Step(kModeButtonsFrame);
        std::vector<const char*> taps{"Play"};
        taps.insert(taps.end(), c.taps.begin(), c.taps.end());
        for (const char* name : taps) {
            // A screen opens behind the menu's imitation loading overlay.
            for (int i = 0; i < 30 * 10 && ModeButtonsShown(world, "MenuLoading"); ++i) world.Step(kModeButtonsFrame);
            platform::GameObject* button = ModeButtonsShown(world, name);
            ASSERT_NE(button, nullptr) << name << " is not shown";
            testsupport::Tap(world, *button);
            for (int i = 0; i < 3; ++i) world.Step(kModeButtonsFrame);
        }
        for (int i = 0; i < 30 * 20 && world.activeSceneBuildIndex() != c.scene; ++i) world.Step(kModeButtonsFrame);
        EXPECT_EQ(world.activeSceneBuildIndex(), c.scene);
    }
    game::ResetProcessState();
}

}  // namespace
