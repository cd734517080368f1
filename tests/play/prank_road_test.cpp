// The prank mode end to end on the shipped scenes: the prank bot from a
// fresh save, stocks kept across two launches of the game, and a rewarded ad
// closed before its end.
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "core/GameState.h"
#include "frontend/headless/HeadlessRunner.h"
#include "frontend/headless/AutoplayBot.h"
#include "game/Game.h"
#include "platform/app/Log.h"
#include "platform/scene/World.h"
#include "platform/services/Services.h"
#include "platform/storage/PersistedStore.h"
#include "platform/ui/Text.h"
#include "support/AutoplayRun.h"
#include "support/TempFiles.h"
#include "support/WorldSteps.h"

namespace {

using testsupport::LiveObject;
using testsupport::StepUntil;
using testsupport::StepUntilScene;
using testsupport::Tap;
constexpr float kPrankRoadFrame = testsupport::kFrameStep;

// The position of a name is its slot number in the bottom bar, so slot 1 is PrankDuck and slot 5
// is PrankGift. The bot's report is read in this order too, and the same names are the keys of the
// stocks in the store, so reordering or renaming one changes all three.
const char* const kPrankRoadObjects[] = {"PrankBall", "PrankDuck", "PrankTomato", "PrankSticker",
                                "PrankRat",  "PrankGift", "PrankSpeaker"};

// The cast drops any part of a frame, so the run can end up to one frame short of `seconds`.
void RunFor(platform::World& world, double seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kPrankRoadFrame); ++i) world.Step(kPrankRoadFrame);
}

// Process state is reset before the world is made, so that a second launch on the same folder
// starts from what was saved there and not from the run before it.
std::unique_ptr<platform::World> Launch(const testsupport::TempFolder& dir, int scene) {
    game::ResetProcessState();
    frontend::RunOptions options;
    options.dataDir = dir.path();
    options.scene = scene;
    return frontend::CreateGameWorld(options);
}

// Reads the number the player sees on the badge, not the one in the store. A missing object gives
// its path as text, so a failed comparison names what was not found.
std::string CountOf(platform::World& world, int slot) {
    const std::string path = "Canvas/BottomBar/Slots/Slot" + std::to_string(slot) + "/" + kPrankRoadObjects[slot] + "/Badge/Count";
    platform::GameObject* o = world.Find(path);
    return o ? o->GetComponent<platform::ui::Text>()->text : "(no " + path + ")";
}

// A failed ASSERT leaves only this helper, and the calling test goes on to its next line.
void Press(platform::World& world, const std::string& path) {
    platform::GameObject* o = world.Find(path);
    ASSERT_NE(o, nullptr) << path;
    ASSERT_TRUE(o->activeInHierarchy()) << path;
    Tap(world, *o);
}

TEST(PrankRoad, TheBotSpendsEveryStockRefillsOneByAnAdAndGoesBackToTheMenu) {
    testsupport::TempFolder dir;
    const testsupport::AutoplayRun run = testsupport::RunModeAutoplay(dir.path(), "prank", 300);
    ASSERT_EQ(run.code, 0) << run.err;

    std::istringstream lines(run.out);
    std::string line;
    int n = 0;
    for (const char* name : kPrankRoadObjects) {
        ASSERT_TRUE(std::getline(lines, line)) << run.out;
        // The ball is thrown 3 times from its first stock and once more after the refill, which
        // makes 4; the others are never refilled.
        const std::string throws = name == std::string("PrankBall") ? "4" : "3";
        // Searching backwards from position 0 can only match at the start of the line, such as
        // "PrankDuck: 3 throws, ".
        EXPECT_EQ(line.rfind(std::string(name) + ": " + throws + " throws, ", 0), 0u) << line;
        // Every throw aimed at the baby reaches it, and every action object makes it react.
        EXPECT_NE(line.find(throws + " hits"), std::string::npos) << line;
        ++n;
    }
    EXPECT_EQ(n, 7);

    // The run is over, so this reads what it left on disk.
    auto store = platform::storage::PersistedStore::Open(dir.path() / "prefs.sqlite3");
    EXPECT_EQ(store->GetString("once"), "true");
    EXPECT_EQ(store->GetInt("PrankBall"), 2) << "refilled to 3, then thrown once";
    for (const char* name : kPrankRoadObjects) {
        if (name != std::string("PrankBall")) {
            EXPECT_EQ(store->GetInt(name), 0) << name;
        }
    }
}

TEST(PrankRoad, StocksAreKeptAcrossTwoLaunches) {
    testsupport::TempFolder dir;
    {
        auto world = Launch(dir, game::scenes::Prank);
        ASSERT_TRUE(world);
        world->Step(kPrankRoadFrame);
        ASSERT_EQ(CountOf(*world, 0), "3");
        Press(*world, "Canvas/BottomBar/Slots/Slot0/PrankBall");
        // The touch begins and ends in separate frames, so the game gets a step with the finger
        // down before the one that lifts it.
        world->Facility<platform::input::Input>().PushTouch(0, platform::input::TouchPhase::Began,
                                                           {640, 330});
        world->Step(kPrankRoadFrame);
        world->Facility<platform::input::Input>().PushTouch(0, platform::input::TouchPhase::Ended,
                                                           {640, 330});
        world->Step(kPrankRoadFrame);
        EXPECT_EQ(CountOf(*world, 0), "2");
        // Set straight in the store, not by throwing, and saved before the world goes at the end
        // of this block.
        world->store().SetInt("PrankGift", 0);
        world->store().Save();
    }
    auto world = Launch(dir, game::scenes::Prank);
    ASSERT_TRUE(world);
    world->Step(kPrankRoadFrame);
    EXPECT_EQ(CountOf(*world, 0), "2");
    EXPECT_EQ(CountOf(*world, 1), "3");
    EXPECT_EQ(CountOf(*world, 5), "0") << "an empty stock is not filled again";
}

TEST(PrankRoad, ARewardedAdClosedBeforeItsEndRefillsNothing) {
    testsupport::TempFolder dir;
    auto world = Launch(dir, game::scenes::Startup);
    ASSERT_TRUE(world);
    ASSERT_TRUE(StepUntilScene(*world, game::scenes::Menu));
    // A fresh save ends up with this flag at "true". Setting it beforehand makes the save look
    // already used, so the duck's zero below is not taken for a first start and filled to 3.
    world->store().SetString("once", "true");
    world->store().SetInt("PrankDuck", 0);
    world->LoadScene(game::scenes::Prank);
    ASSERT_TRUE(StepUntilScene(*world, game::scenes::Prank));
    world->Step(kPrankRoadFrame);
    RunFor(*world, 1.5);  // the rewarded ad has loaded

    // With no duck left, pressing its slot brings up the reward panel.
    Press(*world, "Canvas/BottomBar/Slots/Slot1/PrankDuck");
    platform::GameObject* panel = world->Find("Canvas/RewardPanel");
    ASSERT_TRUE(panel && panel->activeSelf());
    auto& screen = platform::services::Services::Of(*world).screen();
    Press(*world, "Canvas/RewardPanel/Box/Watch");
    // The ad can be closed only once its card is on the screen, which may take some frames after
    // the press.
    ASSERT_TRUE(StepUntil(*world, [&] { return screen.Card().has_value(); }, 1));
    ASSERT_TRUE(screen.Close());
    // Leaves time for a wrongly given reward to arrive before the stock is checked.
    RunFor(*world, 1);
    EXPECT_EQ(world->store().GetInt("PrankDuck"), 0);
    EXPECT_EQ(CountOf(*world, 1), "0");
    EXPECT_TRUE(panel->activeSelf()) << "the panel waits for the player";

    // Watched to its end, the same button refills the duck and closes the panel.
    RunFor(*world, 1.5);  // the next rewarded ad has loaded
    Press(*world, "Canvas/RewardPanel/Box/Watch");
    // The panel closing is the sign that the reward came; up to 10 s are allowed for the ad to
    // play through.
    ASSERT_TRUE(StepUntil(*world, [&] { return !panel->activeSelf(); }, 10));
    EXPECT_EQ(world->store().GetInt("PrankDuck"), 3);
    EXPECT_EQ(CountOf(*world, 1), "3");
}

}  // namespace
