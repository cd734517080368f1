// The thirteen shipped story levels as data: each is a chain of mission steps
// whose texts exist in every language, together they use every switch of a
// mission step and every staged effect, and each starts with a view the
// player can use (the camera in the room, the path line leading somewhere).
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/GameState.h"
#include "frontend/headless/HeadlessRunner.h"
#include "game/Game.h"
#include "platform/localization/Localization.h"
#include "platform/localization/LocalizeStringEvent.h"
#include "platform/navigation/Navigation.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/LineRenderer.h"
#include "platform/scene/World.h"
#include "player/ThirdPersonController.h"
#include "story/DestinationController.h"
#include "story/GameManager.h"
#include "story/ItemPosition.h"
#include "story/MissionText.h"
#include "support/NearestCheck.h"
#include "support/TempFiles.h"

namespace {

constexpr int kEnvironmentLayer = 10;  // walls and furniture

// The switches a step has set, by name.
std::vector<std::string> SwitchesOf(const DestinationController& d) {
    const std::pair<const char*, bool> all[] = {
        {"Pickable", d.Pickable},       {"needItemHold", d.needItemHold},
        {"levelWin", d.levelWin},       {"placeAction", d.placeAction},
        {"pickWin", d.pickWin},         {"storyMission", d.storyMission},
        {"triggerBaby", d.triggerBaby}, {"babySound", d.babySound},
        {"removePath", d.removePath},   {"showPath", d.showPath},
        {"phoneAnswer", d.phoneAnswer}, {"updateText", d.updateText},
        {"dropObject", d.dropObject},   {"playerTrigger", d.playerTrigger},
        {"diaperFloat", d.diaperFloat}, {"appearToy", d.appearToy},
        {"fireCool", d.fireCool},       {"assignLayer", d.assignLayer},
        {"dropButton", d.dropButton},   {"horrorEffect", d.horrorEffect},
    };
    std::vector<std::string> on;
    for (const auto& [name, set] : all)
        if (set) on.push_back(name);
    return on;
}

// Every text key in every locale of the Game table, with a non-empty text.
void ExpectTextEverywhere(platform::localization::Localization& loc, const std::string& key,
                          const std::string& where) {
    const platform::localization::StringTable* table = loc.FindTable("Game");
    ASSERT_NE(table, nullptr);
    if (!table->Contains(key)) {
        ADD_FAILURE() << where << ": no string-table entry \"" << key << "\"";
        return;
    }
    for (const auto& locale : loc.availableLocales())
        EXPECT_FALSE(table->Find(key, locale.code).value_or("").empty())
            << where << ": \"" << key << "\" has no " << locale.code << " text";
}

class StoryLevels : public ::testing::Test {
protected:
    void SetUp() override {
        frontend::RunOptions options;
        options.dataDir = dir_.path();
        world_ = frontend::CreateGameWorld(options);
        ASSERT_TRUE(world_);
    }
    void TearDown() override { game::ResetProcessState(); }

    GameManager* Open(int level) {
        GameManager::levelIndex = level;
        if (!world_->LoadSceneIndexNow(game::scenes::Story)) return nullptr;
        return world_->FindObjectOfType<GameManager>();
    }

    testsupport::TempFolder dir_;
    std::unique_ptr<platform::World> world_;
};

TEST_F(StoryLevels, ChainsTextsAndFeatures) {
    auto& loc = platform::localization::Localization::Of(*world_);
    // The languages in the order of their codes with English second, so a
    // first launch (stored position 1) reads English.
    std::vector<std::string> codes;
    for (const auto& locale : loc.availableLocales()) codes.push_back(locale.code);
    EXPECT_EQ(codes, (std::vector<std::string>{"de", "en", "es", "fr", "pt", "ru"}));
    EXPECT_TRUE(loc.problems().empty());

    std::set<std::string> used;
    bool babyCarried = false, layerGiven = false;
    for (int level = 0; level < game::kStoryLevelCount; ++level) {
        const std::string where = "level " + std::to_string(level);
        SCOPED_TRACE(where);
        GameManager* gm = Open(level);
        ASSERT_NE(gm, nullptr);
        ExpectTextEverywhere(loc, "cutscene_" + std::to_string(level), where);
        platform::GameObject& content = *gm->levels[static_cast<std::size_t>(level)];
        int steps = 0;
        for (MissionText* step : content.GetComponentsInChildren<MissionText>(true)) {
            const auto* record = step->GetComponent<DestinationController>();
            const std::string at = where + " step '" + step->gameObject().name + "'";
            if (!record) {
                ADD_FAILURE() << at << " has no DestinationController";
                continue;
            }
            ++steps;
            ExpectTextEverywhere(loc, step->missionText, at);
            for (const std::string& s : SwitchesOf(*record)) used.insert(s);
            if (record->assignLayer) {
                EXPECT_TRUE(step->layerObject) << at << ": assignLayer without a layerObject";
                layerGiven = layerGiven || step->layerObject;
            }
            if (record->phoneAnswer) {
                EXPECT_TRUE(step->phoneClip) << at << ": the call has no clip";
                EXPECT_TRUE(step->phoneText) << at << ": the call has no subtitle";
            }
        }
        EXPECT_GE(steps, 3) << where << " needs a chain of at least three steps";
        // Subtitles and signs shown by the level's own texts.
        for (auto* text :
             content.GetComponentsInChildren<platform::localization::LocalizeStringEvent>(true))
            ExpectTextEverywhere(loc, text->stringReference.entry,
                                 where + " text '" + text->gameObject().name + "'");
        for (ItemPosition* item : content.GetComponentsInChildren<ItemPosition>(true))
            babyCarried = babyCarried || item->gameObject().CompareTag("Baby");
        if (level == 0) {
            // The game opens with the story book, every page with its narration.
            EXPECT_TRUE(used.count("storyMission"));
            EXPECT_GE(gm->storyBookPages.size(), 3u);
            EXPECT_EQ(gm->storyBookAudio.size(), gm->storyBookPages.size());
            for (const auto& clip : gm->storyBookAudio) EXPECT_TRUE(clip);
        }
    }
    ExpectTextEverywhere(loc, "Goto the TV launch and watch TV", "the story book's end");
    ExpectTextEverywhere(loc, "pickup_hint", "the wrong-hands hint");

    // Across the levels every switch of a step is used, and so every staged
    // effect: the book, the phone, the toy, the fire, the scare, the floating
    // diaper, the zones that drop and that anything sets off, both endings.
    const char* everySwitch[] = {
        "Pickable",     "needItemHold", "levelWin",    "placeAction",   "pickWin",
        "storyMission", "triggerBaby",  "babySound",   "removePath",    "showPath",
        "phoneAnswer",  "updateText",   "dropObject",  "playerTrigger", "diaperFloat",
        "appearToy",    "fireCool",     "assignLayer", "dropButton",    "horrorEffect",
    };
    for (const char* s : everySwitch) EXPECT_TRUE(used.count(s)) << "no level uses " << s;
    EXPECT_TRUE(babyCarried) << "no level lets the player carry the baby";
    EXPECT_TRUE(layerGiven);
}

// A second and a half into each level, before anything is touched: the camera
// sees the player from inside the house (no wall between them), and the path
// line runs from the player to the level's first marker.
TEST_F(StoryLevels, EveryLevelStartsWithAUsableView) {
    for (int level = 0; level < game::kStoryLevelCount; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        GameManager* gm = Open(level);
        ASSERT_NE(gm, nullptr);
        for (int i = 0; i < 90; ++i) world_->Step(1.0f / 60);

        platform::GameObject* camera = world_->Find("Main Camera");
        ASSERT_NE(camera, nullptr);
        const platform::Vec3 eye = camera->transform().position();
        const platform::Vec3 root =
            gm->thirdPersonController->CamrigCameraTarget->transform().position();
        const float apart = glm::distance(eye, root);
        ASSERT_GT(apart, 0.5f);
        platform::RaycastHit hit;
        const bool blocked = world_->Facility<platform::PhysicsWorld>().Raycast(
            {root, (eye - root) / apart}, apart, platform::LayerMask::GetMask({kEnvironmentLayer}),
            hit, platform::QueryTriggerInteraction::Ignore);
        EXPECT_FALSE(blocked) << "the start camera at (" << eye.x << ", " << eye.y << ", " << eye.z
                              << ") looks through '" << (blocked ? hit.gameObject()->name : "")
                              << "' at " << hit.distance << " m";

        platform::GameObject* marker = world_->FindWithTag("Path");
        ASSERT_NE(marker, nullptr);
        const platform::render::LineRenderer& line = *gm->pathLine;
        ASSERT_GE(line.positionCount(), 2)
            << "no path to '" << marker->transform().parent()->gameObject().name << "'";
        const platform::Vec3 end = line.GetPosition(line.positionCount() - 1);
        const platform::Vec3 goal = marker->transform().position();
        EXPECT_LT(glm::length(platform::Vec2(end.x - goal.x, end.z - goal.z)), 0.5f)
            << "the line ends at (" << end.x << ", " << end.z << "), the marker is at (" << goal.x
            << ", " << goal.z << ")";
    }
}

// Every path marker of every level, including those a later step turns on,
// lies on the walkable floor and can be walked to from the level's start: the
// line never goes blank halfway through a chain, and a player can get there.
TEST_F(StoryLevels, EveryPathMarkerCanBeWalkedToFromTheStart) {
    for (int level = 0; level < game::kStoryLevelCount; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        GameManager* gm = Open(level);
        ASSERT_NE(gm, nullptr);
        world_->Step(1.0f / 60);
        auto& nav = world_->Facility<platform::navigation::Navigation>();
        const platform::Vec3 start =
            gm->playerPosition[static_cast<std::size_t>(level)]->localPosition();
        std::vector<const platform::Transform*> todo{
            &gm->levels[static_cast<std::size_t>(level)]->transform()};
        int markers = 0;
        while (!todo.empty()) {
            const platform::Transform* t = todo.back();
            todo.pop_back();
            for (const platform::Transform* child : t->children()) todo.push_back(child);
            if (!t->gameObject().CompareTag("Path")) continue;
            ++markers;
            const platform::Vec3 goal = t->position();
            const std::string owner = t->parent()->gameObject().name;
            platform::navigation::NavMeshPath path;
            ASSERT_TRUE(nav.CalculatePath(start, goal, path))
                << "no path to the marker of " << owner;
            EXPECT_EQ(path.status, platform::navigation::NavMeshPathStatus::PathComplete) << owner;
            const platform::Vec3 end = path.corners.back();
            EXPECT_LT(glm::length(platform::Vec2(end.x - goal.x, end.z - goal.z)), 0.3f)
                << "the marker of " << owner << " at (" << goal.x << ", " << goal.z
                << ") is off the floor; the path ends at (" << end.x << ", " << end.z << ")";
        }
        EXPECT_GE(markers, 3);
    }
}

// Path queries in the game's own house snap to the nearest point and take
// the surface's height exactly as Detour's own calls would.
TEST_F(StoryLevels, TheHousesNearestPointsAndHeightsAreDetours) {
    ASSERT_NE(Open(0), nullptr);
    world_->Step(1.0f / 60);
    const testsupport::NearestCheck check(
        world_->Facility<platform::navigation::Navigation>().TileData(), 7, 3000);
    ASSERT_EQ(check.setup, "");
    EXPECT_EQ(check.mismatches, 0) << check.first;
    EXPECT_GT(check.found, check.compared / 4);
}

}  // namespace
