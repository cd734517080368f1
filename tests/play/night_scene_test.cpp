// The shipped night scene as the four nights see it: each night's content and
// start, every text the night can show, path lists long enough for each
// chain, and every path marker on the walkable floor.
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "core/GameState.h"
#include "frontend/headless/HeadlessRunner.h"
#include "game/Game.h"
#include "night/CamrigController.h"
#include "night/Dialogue.h"
#include "night/NewModeLevelController.h"
#include "night/TextController.h"
#include "platform/app/Log.h"
#include "platform/localization/Localization.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/navigation/Navigation.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RaycastHit.h"
#include "platform/scene/World.h"
#include "player/ThirdPersonController.h"
#include "story/GameManager.h"
#include "support/TempFiles.h"

namespace {

constexpr int kNightSceneNights = 4;

class NightScene : public ::testing::Test {
protected:
    void SetUp() override {
        frontend::RunOptions options;
        options.dataDir = dir_.path();
        world_ = frontend::CreateGameWorld(options);
        ASSERT_TRUE(world_);
    }
    void TearDown() override {
        world_.reset();
        game::ResetProcessState();
    }
    // The night scene opened on `night`, as the menu's night button opens it.
    TextController* Open(int night) {
        GameManager::nightIndex = night;
        if (!world_->LoadSceneIndexNow(game::scenes::Night)) return nullptr;
        return world_->FindObjectOfType<TextController>(true);
    }
    static std::vector<platform::Ref<platform::GameObject>>& Paths(TextController& t, int night) {
        switch (night) {
            case 0: return t.night0Paths;
            case 1: return t.night1Paths;
            case 2: return t.night2Paths;
            default: return t.night3Paths;
        }
    }

    testsupport::TempFolder dir_;
    std::unique_ptr<platform::World> world_;
};

// Each night loads without an error, enables its own content only, puts the
// player on its start with its camera angles, and starts its path on entry 0.
TEST_F(NightScene, SetsUpEveryNight) {
    for (int night = 0; night < kNightSceneNights; ++night) {
        SCOPED_TRACE("night " + std::to_string(night));
        platform::log::LogCapture log;
        TextController* text = Open(night);
        ASSERT_NE(text, nullptr);
        EXPECT_FALSE(log.Contains(platform::log::Level::Error, ""));
        const auto* levels = world_->FindObjectOfType<NewModeLevelController>(true);
        ASSERT_NE(levels, nullptr);
        ASSERT_EQ(levels->levels.size(), static_cast<std::size_t>(kNightSceneNights));
        EXPECT_EQ(levels->levelIndex, night);
        for (int i = 0; i < kNightSceneNights; ++i) EXPECT_EQ(levels->levels[i]->activeSelf(), i == night) << i;
        const auto* tpc = world_->FindObjectOfType<ThirdPersonController>(true);
        ASSERT_NE(tpc, nullptr);
        const platform::Vec3 start = levels->playerPositions[static_cast<std::size_t>(night)]->localPosition();
        EXPECT_NEAR(glm::distance(tpc->transform().position(), start), 0, 1e-4);
        EXPECT_EQ(tpc->_camrigTargetYaw, levels->playerRotations[static_cast<std::size_t>(night)].x);
        const auto& paths = Paths(*text, night);
        ASSERT_FALSE(paths.empty());
        for (std::size_t i = 0; i < paths.size(); ++i) {
            ASSERT_TRUE(paths[i]) << "entry " << i;
            EXPECT_TRUE(paths[i]->CompareTag("Path")) << "entry " << i;
            EXPECT_EQ(paths[i]->activeSelf(), i == 0) << "entry " << i;
        }
    }
}

// A chain advances its path at its steps, and night 0, 1 and 2 also at the
// first machine part and at the pick-ups that carry a path flag: each list
// holds one entry more than that, so no advance runs off its end.
TEST_F(NightScene, PathListsFitEachChain) {
    TextController* text = Open(0);
    ASSERT_NE(text, nullptr);
    // Steps that advance, plus the pick-ups and the first machine part.
    const std::size_t advances[kNightSceneNights] = {13 + 1 + 1, 5 + 1 + 1 + 1, 2 + 1 + 1, 3 + 1};
    for (int night = 0; night < kNightSceneNights; ++night)
        EXPECT_EQ(Paths(*text, night).size(), advances[night] + 1) << "night " << night;
}

// Every text a night can show: each step's mission text (night 1 runs one
// step past its chain), every line of every dialogue, and the night title,
// in all six languages.
TEST_F(NightScene, EveryNightTextExists) {
    TextController* text = Open(0);
    ASSERT_NE(text, nullptr);
    auto& loc = platform::localization::Localization::Of(*world_);
    const int steps[kNightSceneNights] = {15, 10, 5, 6};
    std::set<std::string> keys{"night_title"};
    for (int night = 0; night < kNightSceneNights; ++night)
        for (int k = 0; k < steps[night]; ++k) keys.insert(fmt::format("night_{}_{}", night, k));
    int dialogues = 0;
    for (const Dialogue* d : world_->FindObjectsOfType<Dialogue>(true)) {
        ++dialogues;
        EXPECT_FALSE(d->lines.empty()) << d->gameObject().name;
        for (std::size_t i = 0; i < d->lines.size(); ++i) keys.insert(d->dialougeID + std::to_string(i));
    }
    EXPECT_EQ(dialogues, 9 + 4 + 2 + 2);
    const auto* table = loc.FindTable("Night");
    ASSERT_NE(table, nullptr);
    for (const std::string& key : keys)
        for (const auto& locale : loc.availableLocales()) {
            const auto found = table->Find(key, locale.code);
            EXPECT_TRUE(found && !found->empty()) << key << " in " << locale.code;
        }
}

// Every path marker of every night lies on the walkable floor and can be
// walked to from the night's start.
TEST_F(NightScene, EveryPathMarkerCanBeWalkedToFromTheStart) {
    for (int night = 0; night < kNightSceneNights; ++night) {
        SCOPED_TRACE("night " + std::to_string(night));
        TextController* text = Open(night);
        ASSERT_NE(text, nullptr);
        world_->Step(1.0f / 60);
        auto& nav = world_->Facility<platform::navigation::Navigation>();
        const auto* levels = world_->FindObjectOfType<NewModeLevelController>(true);
        const platform::Vec3 start = levels->playerPositions[static_cast<std::size_t>(night)]->localPosition();
        for (const auto& marker : Paths(*text, night)) {
            const platform::Vec3 goal = marker->transform().position();
            const std::string owner = marker->transform().parent()->gameObject().name;
            platform::navigation::NavMeshPath path;
            ASSERT_TRUE(nav.CalculatePath(start, goal, path)) << "no path to the marker of " << owner;
            EXPECT_EQ(path.status, platform::navigation::NavMeshPathStatus::PathComplete) << owner;
            const platform::Vec3 end = path.corners.back();
            EXPECT_LT(glm::length(platform::Vec2(end.x - goal.x, end.z - goal.z)), 0.3f)
                << "the marker of " << owner << " at (" << goal.x << ", " << goal.z << ") is off the floor";
        }
    }
}

// A camera tour shows the player where the night's things are: every tour
// camera looks at its thing from near enough to make it out, with nothing
// solid in between.
TEST_F(NightScene, EveryTourCameraSeesWhatItShows) {
    int cameras = 0;
    for (int night = 0; night < kNightSceneNights; ++night) {
        SCOPED_TRACE("night " + std::to_string(night));
        ASSERT_NE(Open(night), nullptr);
        world_->Step(1.0f / 60);
        auto& physics = world_->Facility<platform::PhysicsWorld>();
        for (const CamrigController* tour : world_->FindObjectsOfType<CamrigController>(true)) {
            const platform::Transform* holder = tour->transform().parent();
            if (!holder || !holder->gameObject().activeInHierarchy()) continue;  // another night's
            for (const auto& camera : tour->cameras) {
                ASSERT_TRUE(camera);
                const auto* vcam = camera->GetComponent<platform::camera::VirtualCamera>();
                ASSERT_TRUE(vcam && vcam->lookAt) << camera->name;
                const platform::Transform& thing = *vcam->lookAt;
                // Shown or not yet (a night's parts appear with its recipe), the thing's own
                // collider may be missing from the ray; what else it meets is in the way.
                ++cameras;
                const platform::Vec3 from = camera->transform().position();
                const platform::Vec3 to = thing.position() + vcam->lookAtOffset;
                const float distance = glm::distance(from, to);
                EXPECT_LT(distance, 5.0f) << camera->name << " is too far from " << thing.gameObject().name;
                const platform::Ray ray{from, glm::normalize(to - from)};
                for (const platform::RaycastHit& hit :
                     physics.RaycastAll(ray, distance, platform::kDefaultRaycastLayers,
                                        platform::QueryTriggerInteraction::Ignore)) {
                    const platform::Transform* struck = hit.transform();
                    if (!struck || struck == &thing || struck->IsChildOf(thing) || thing.IsChildOf(*struck)) break;
                    // A point inside a thing (the time machine's spot) is seen by its outside.
                    if (glm::distance(hit.point, to) < 1.0f) break;
                    ADD_FAILURE() << camera->name << " looks at " << thing.gameObject().name << " through "
                                  << struck->gameObject().name << " (" << hit.distance << " of " << distance << " m)";
                    break;
                }
            }
        }
    }
    EXPECT_GT(cameras, 0);
}

}  // namespace
