// The road of one story level, played the way a player does: the game starts
// in the start-up scene, the menu's level button is tapped, the loading screen
// runs, the level is set up, the player walks into the level's last zone, and
// the progress is in the save afterwards.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/GameState.h"
#include "core/Instance.h"
#include "frontend/headless/HeadlessRunner.h"
#include "platform/app/Log.h"
#include "platform/data/Registry.h"
#include "platform/input/Input.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/scene/World.h"
#include "platform/storage/PersistedStore.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "story/GameManager.h"
#include "support/TempFiles.h"
#include "support/WorldSteps.h"

namespace {

// The level's last destination: entering it completes the level, as a
// mission zone with a level-winning destination does.
class LevelGoalZone : public platform::Component {
public:
    void OnTriggerEnter(platform::Collider& other) override {
        if (!other.gameObject().CompareTag("Player")) return;
        if (GameManager* gm = world().FindObjectOfType<GameManager>()) gm->LevelComplete();
    }
};
NL_REGISTER_COMPONENT(LevelGoalZone) {}

constexpr float kStoryRoadFrame = testsupport::kFrameStep;
using testsupport::StepUntil;
using testsupport::Tap;
using testsupport::LiveObject;

TEST(StoryRoad, LevelFiveFromTheMenuToTheSave) {
    testsupport::TempFolder dir;
    platform::log::LogCapture log;
    {
        frontend::RunOptions options;
        options.dataDir = dir.path();
        auto world = frontend::CreateGameWorld(options);
        ASSERT_TRUE(world);
        ASSERT_EQ(world->activeSceneBuildIndex(), game::scenes::Startup);
        // Levels up to 5 were played before.
        world->store().SetInt(game::keys::LevelIndex, 5);

        // Start-up → menu after its two seconds; the holder comes along.
        ASSERT_TRUE(StepUntil(
            *world, [&] { return world->activeSceneBuildIndex() == game::scenes::Menu; }, 3));
        EXPECT_GE(world->time.time, 2.0);
        ASSERT_TRUE(Instance::instance);
        const Instance* holder = Instance::instance.get();

        // Through the mode selection to the story levels, which open after
        // their two-second loading overlay.
        for (const char* screenButton : {"Play", "Story"}) {
            platform::GameObject* b = LiveObject(*world, screenButton);
            ASSERT_NE(b, nullptr) << screenButton;
            Tap(*world, *b);
        }
        ASSERT_TRUE(StepUntil(
            *world, [&] { return !LiveObject(*world, "MenuLoading")->activeSelf(); }, 3));

        // The button of level 5 (shown as "6").
        platform::GameObject* button = LiveObject(*world, "Level6");
        ASSERT_NE(button, nullptr);
        Tap(*world, *button);
        EXPECT_EQ(GameManager::levelIndex, 5);
        platform::GameObject* overlay = LiveObject(*world, "LoadingScreen");
        ASSERT_NE(overlay, nullptr);
        EXPECT_TRUE(overlay->activeSelf());

        std::vector<std::string> percents;
        platform::ui::Text* percent = LiveObject(*world, "Percent")->GetComponent<platform::ui::Text>();
        ASSERT_TRUE(StepUntil(
            *world,
            [&] {
                if (world->activeSceneBuildIndex() == game::scenes::Story) return true;
                if (percents.empty() || percents.back() != percent->text)
                    percents.push_back(percent->text);
                return false;
            },
            5));
        ASSERT_FALSE(percents.empty());
        EXPECT_EQ(percents.back(), "100%");

        // The story scene plays level 5 with the same holder.
        EXPECT_EQ(log.Count(platform::log::Level::Info, "Load my level: 5"), 1);
        EXPECT_EQ(Instance::instance.get(), holder);
        EXPECT_EQ(world->FindObjectsOfType<Instance>().size(), 1u);
        GameManager* gm = world->FindObjectOfType<GameManager>();
        ASSERT_NE(gm, nullptr);
        EXPECT_TRUE(LiveObject(*world, "Level5")->activeSelf());
        StepUntil(
            *world, [] { return false; }, 1.2);  // the fade-in
        EXPECT_FALSE(LiveObject(*world, "Fade")->activeSelf());

        // The level's last zone, a little ahead of the player, and a walk into it.
        platform::GameObject* player = gm->player.get();
        platform::Transform& body = player->transform();
        const platform::Vec3 ahead = body.forward();
        platform::GameObject* goal = world->CreateObject("Goal");
        goal->transform().SetPosition(body.position() + ahead * 1.5f + platform::Vec3(0, 1, 0));
        auto* zone = goal->AddComponent<platform::BoxCollider>();
        zone->isTrigger = true;
        zone->size = {0.8f, 2, 0.8f};
        goal->AddComponent<LevelGoalZone>();
        auto* mover = player->GetComponent<platform::CharacterController>();
        ASSERT_TRUE(StepUntil(
            *world,
            [&] {
                mover->Move(ahead * (2.0f * kStoryRoadFrame));
                return gm->winBool;
            },
            3));

        // The completion panel four seconds later.
        EXPECT_TRUE(StepUntil(
            *world, [&] { return LiveObject(*world, "LevelCompletePanel")->activeSelf(); }, 4.5));
        EXPECT_GE(world->store().GetInt(game::keys::Currency), 200);
    }

    auto store = platform::storage::PersistedStore::Open(dir.path() / "prefs.sqlite3");
    EXPECT_EQ(store->GetInt(game::keys::LevelIndex), 6);
    EXPECT_EQ(store->GetInt(game::keys::Currency), 200);
}

}  // namespace
