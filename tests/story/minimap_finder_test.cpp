// The path line on two rooms joined by a doorway (tests/data/story/path.json):
// where it leads, how it follows marker changes, what it does without a path
// or a destination, the zones that hide and show it, the agent's reset rate
// and the path button.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/app/Log.h"
#include "platform/localization/LocalizeStringEvent.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/render/LineRenderer.h"
#include "story/GameManager.h"
#include "story/MinimapFinder.h"
#include "story/StoryScene.h"

namespace {

using platform::Vec3;
using platform::log::Level;
using storytest::StoryScene;

constexpr const char* kMinimapFinderFixture = "path.json";

platform::render::LineRenderer& Line(StoryScene& s) {
    return s.Get<platform::render::LineRenderer>("Guide");
}

// The line's last point lies (raised by yOffset) on `marker`.
void ExpectLeadsTo(StoryScene& s, const std::string& marker) {
    const auto& points = Line(s).positions;
    ASSERT_GE(points.size(), 2u);
    const Vec3 end = s.Object(marker).transform().position();
    EXPECT_NEAR(points.back().x, end.x, 0.05) << marker;
    EXPECT_NEAR(points.back().z, end.z, 0.05) << marker;
    EXPECT_NEAR(points.back().y, end.y + 0.1f, 0.1) << marker;
}

TEST(StoryPath, TheLineRunsFromThePlayerThroughTheDoorwayToTheMarker) {
    StoryScene s(kMinimapFinderFixture);
    s.Frames(3);
    auto& finder = s.Get<MinimapFinder>("Guide");
    EXPECT_EQ(finder.destination.get(), &s.Object("MarkerA").transform());
    EXPECT_EQ(Line(s).startWidth, 0.2f);
    EXPECT_EQ(Line(s).endWidth, 0.2f);

    const auto& points = Line(s).positions;
    ASSERT_GE(points.size(), 3u);  // it bends round the middle wall
    const Vec3 guide = s.Object("Guide").transform().position();
    EXPECT_NEAR(glm::distance(points.front(), guide + Vec3(0, 0.1f, 0)), 0, 1e-4);
    EXPECT_NEAR(guide.x, -3, 0.05);
    ExpectLeadsTo(s, "MarkerA");
    // Every bend is in the doorway's half of the house.
    for (std::size_t i = 1; i + 1 < points.size(); ++i) EXPECT_GT(points[i].z, 1.0f) << i;
}

TEST(StoryPath, TheNextMarkerTakesOverFromTheNextPhysicsStep) {
    StoryScene s(kMinimapFinderFixture);
    s.Frames(3);
    s.Object("MarkerB").SetActive(true);
    s.Object("MarkerA").SetActive(false);
    s.Get<GameManager>("GameManager").UpdateMinimapDestination();
    EXPECT_EQ(s.Get<MinimapFinder>("Guide").destination.get(), &s.Object("MarkerB").transform());
    s.Frames(2);
    ExpectLeadsTo(s, "MarkerB");
    EXPECT_EQ(Line(s).positions.size(), 2u);  // same room: straight there

    // The line follows the player as it walks.
    s.Place({-4, 0, 0});
    EXPECT_NEAR(Line(s).positions.front().x, -4, 0.05);
    ExpectLeadsTo(s, "MarkerB");
}

TEST(StoryPath, WithoutAPathTheLineHasNoPoints) {
    StoryScene s(kMinimapFinderFixture);
    s.Frames(3);
    ASSERT_GE(Line(s).positionCount(), 2);
    s.Object("MarkerFar").SetActive(true);
    s.Object("MarkerA").SetActive(false);
    s.Get<MinimapFinder>("Guide").UpdateDestination();
    s.Frames(3);
    EXPECT_EQ(Line(s).positionCount(), 0);
    EXPECT_FALSE(Line(s).drawsSomething());

    // No active marker at all: the destination stays where it was.
    s.Object("MarkerFar").SetActive(false);
    s.Get<MinimapFinder>("Guide").UpdateDestination();
    EXPECT_EQ(s.Get<MinimapFinder>("Guide").destination.get(), &s.Object("MarkerFar").transform());
}

TEST(StoryPath, WithoutADestinationEveryPhysicsStepSaysSo) {
    StoryScene s(kMinimapFinderFixture, [](platform::data::Json& scene) {
        for (auto& top : scene["objects"])
            if (top["name"] == "Level")
                for (auto& o : top["children"]) o.erase("tag");
    });
    s.Frames(3);
    platform::log::LogCapture log;
    s.Run(1);
    EXPECT_NEAR(log.Count(Level::Info, "Please assign the destination"), 50, 1);
    EXPECT_EQ(Line(s).positionCount(), 0);
}

TEST(StoryPath, ZonesHideTheLineAndShowItAgainAimedAtTheCurrentMarker) {
    StoryScene s(kMinimapFinderFixture);
    s.Frames(3);
    s.Place({-5, 0, -2});  // the hiding zone
    EXPECT_FALSE(Line(s).enabled());
    EXPECT_EQ(
        s.Get<platform::localization::LocalizeStringEvent>("MissionText").stringReference.entry,
        "m_hide");
    // Hidden, the line still follows the player.
    s.Place({-4, 0, -1});
    EXPECT_NEAR(Line(s).positions.front().x, -4, 0.05);
    ExpectLeadsTo(s, "MarkerA");

    // The chain moves on while the line is hidden; the showing zone re-aims it.
    s.Object("MarkerB").SetActive(true);
    s.Object("MarkerA").SetActive(false);
    s.Place({-5, 0, 1});
    EXPECT_TRUE(Line(s).enabled());
    EXPECT_EQ(s.Get<MinimapFinder>("Guide").destination.get(), &s.Object("MarkerB").transform());
    ExpectLeadsTo(s, "MarkerB");
    EXPECT_TRUE(Line(s).drawsSomething());
}

TEST(StoryPath, TheAgentIsPutBackAtThePlayerAtTheUpdateRate) {
    // A walking agent drifts along the path between resets; each reset puts
    // it back at the player.
    StoryScene s(kMinimapFinderFixture, [](platform::data::Json& scene) {
        for (auto& top : scene["objects"])
            if (top["name"] == "Player") top["children"][0]["components"][1]["speed"] = 2;
    });
    auto& agent = s.Get<platform::navigation::NavMeshAgent>("Guide");
    const platform::Transform& guide = s.Object("Guide").transform();
    std::vector<double> resets;
    float drift = 0;
    for (int frame = 0; frame < 150; ++frame) {
        s.Frames(1);
        drift = std::max(drift, glm::length(guide.localPosition()));
        if (agent.enabled()) continue;
        EXPECT_NEAR(glm::length(guide.localPosition()), 0, 1e-5);
        const double at = s.world().time.fixedTime;
        if (resets.empty() || resets.back() != at) resets.push_back(at);
    }
    ASSERT_GE(resets.size(), 4u);
    for (std::size_t i = 1; i < resets.size(); ++i)
        EXPECT_NEAR(resets[i] - resets[i - 1], 0.5, 1e-3);
    EXPECT_GT(drift, 0.3f);
}

TEST(StoryPath, ThePathButtonRevealsALineOfNoWidth) {
    StoryScene s(kMinimapFinderFixture, [](platform::data::Json& scene) {
        for (auto& top : scene["objects"])
            if (top["name"] == "Player") top["children"][0]["components"][2]["lineWidth"] = 0;
    });
    s.Frames(3);
    EXPECT_EQ(Line(s).startWidth, 0);
    EXPECT_FALSE(Line(s).drawsSomething());
    s.Tap("PathButton");
    EXPECT_EQ(Line(s).startWidth, 0.15f);
    EXPECT_EQ(Line(s).endWidth, 0.15f);
    EXPECT_TRUE(Line(s).drawsSomething());
    EXPECT_FALSE(s.Shown("PathButton"));
}

}  // namespace
