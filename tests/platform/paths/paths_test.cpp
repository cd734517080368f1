/*
 * Checks how distances along a path turn into points, directions and rotations. The first tests
 * query a bare BezierPath, so the expected values can be worked out from its points alone. The
 * next ones ask a PathCreator, whose answers must also follow its object's transform and edits to
 * its points. The last one loads a scene and steps the world, letting a rider cover the distance
 * by itself.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "platform/app/Log.h"
#include "platform/paths/BezierPath.h"
#include "platform/paths/PathCreator.h"
#include "platform/paths/PathFollower.h"
#include "platform/scene/World.h"

using namespace platform;
using namespace platform::paths;

namespace {

constexpr float kPathsFrame = 1.0f / 60.0f;

TEST(BezierPathDistance, StraightPathMapsDistanceOntoItsLength) {
    const BezierPath path({{0, 0, 0}, {10, 0, 0}}, false);
    ASSERT_TRUE(path.valid());
    EXPECT_NEAR(path.length(), 10, 1e-4f);
    for (float d : {0.0f, 2.5f, 5.0f, 10.0f}) {
        const Vec3 p = path.GetPointAtDistance(d, EndOfPathInstruction::Stop);
        EXPECT_NEAR(p.x, d, 1e-3f);
        EXPECT_NEAR(glm::length(Vec3(0, p.y, p.z)), 0, 1e-5f);
        EXPECT_NEAR(path.GetDirectionAtDistance(d, EndOfPathInstruction::Stop).x, 1, 1e-5f);
        const Quat q = path.GetRotationAtDistance(d, EndOfPathInstruction::Stop);
        EXPECT_NEAR((q * math::kForward).x, 1, 1e-5f);
        EXPECT_NEAR((q * math::kUp).y, 1, 1e-5f);
    }
}

struct EndCase {
    EndOfPathInstruction end;
    float distance;
    float expectedX;
};

TEST(BezierPathDistance, EndRulesPastEitherEnd) {
    const BezierPath path({{0, 0, 0}, {10, 0, 0}}, false);
    using E = EndOfPathInstruction;
    // On a 10 m path Loop takes off whole lengths, so 25 gives 5, -2 gives 8 and exactly 10 is
    // already the start again. Reverse folds back at each end: 12 is 2 past the end and gives 8.
    // Stop clamps, which must hold for infinity too, and NaN has to land on the start.
    const EndCase cases[] = {
        {E::Loop, -2, 8},    {E::Loop, 12, 2},    {E::Loop, 25, 5},    {E::Loop, 10, 0},
        {E::Reverse, -2, 2}, {E::Reverse, 12, 8}, {E::Reverse, 25, 5}, {E::Reverse, 10, 10},
        {E::Stop, -2, 0},    {E::Stop, 12, 10},   {E::Stop, 25, 10},   {E::Stop, INFINITY, 10},
        {E::Stop, NAN, 0},
    };
    for (const EndCase& c : cases) {
        const Vec3 p = path.GetPointAtDistance(c.distance, c.end);
        EXPECT_NEAR(p.x, c.expectedX, 1e-3f) << static_cast<int>(c.end) << " at " << c.distance;
        // Running back under Reverse still reports the path's own tangent.
        EXPECT_NEAR(path.GetDirectionAtDistance(c.distance, c.end).x, 1, 1e-4f);
    }
}

TEST(BezierPathDistance, CurveThroughPointsOnACircleFollowsTheCircle) {
    const float r = 5;
    std::vector<Vec3> ring;
    for (int i = 0; i < 8; ++i) {
        // The angle runs from +z towards +x, so i = 2 gives (5, 0, 0). The atan2 of x and z below
        // undoes exactly this order of sine and cosine.
        const float a = i * std::numbers::pi_v<float> / 4;
        ring.push_back({r * std::sin(a), 0, r * std::cos(a)});
    }
    const BezierPath path(ring, true);
    const float circumference = 2 * std::numbers::pi_v<float> * r;
    EXPECT_NEAR(path.length(), circumference, circumference * 0.01f);
    for (int k = 0; k < 64; ++k) {
        const float d = path.length() * k / 64;
        const Vec3 p = path.GetPointAtDistance(d);
        EXPECT_NEAR(glm::length(p), r, r * 0.01f) << d;
        // Distance maps onto the angle round the circle, and the tangent is
        // square to the radius.
        const float angle = std::atan2(p.x, p.z);
        // atan2 answers within -180 to 180 while the expected angle climbs towards 360. At k = 48
        // that is -90 against 270, which only a wrapped difference sees as equal.
        EXPECT_NEAR(math::DeltaAngle(glm::degrees(angle), 360.0f * k / 64), 0, 1.0f) << d;
        EXPECT_NEAR(glm::dot(path.GetDirectionAtDistance(d), glm::normalize(p)), 0, 0.02f) << d;
    }
    // It passes through every point it was given.
    for (const Vec3& anchor : ring)
        EXPECT_NEAR(glm::distance(path.GetPointAtDistance(path.GetClosestDistanceAlongPath(anchor)),
                                  anchor),
                    0, 1e-3f);
    // Closed: the distance past the end comes round to the start.
    EXPECT_NEAR(
        glm::distance(path.GetPointAtDistance(path.length() + 0.5f), path.GetPointAtDistance(0.5f)),
        0, 1e-3f);
}

TEST(BezierPathDistance, MidDistanceOfASymmetricBendIsItsMiddlePoint) {
    // The middle point is the apex, so half the length lands on it.
    const BezierPath path({{-4, 0, 0}, {0, 0, 3}, {4, 0, 0}}, false);
    const Vec3 mid = path.GetPointAtDistance(path.length() / 2, EndOfPathInstruction::Stop);
    EXPECT_NEAR(glm::distance(mid, Vec3(0, 0, 3)), 0, 1e-2f);
    EXPECT_NEAR(path.GetDirectionAtDistance(path.length() / 2).x, 1, 1e-3f);
    EXPECT_GT(path.length(), 10.0f);  // longer than the two chords (2 x 5 m)
}

TEST(PathCreatorPoints, FewerThanTwoPointsIsANoOpPathWithOneError) {
    World world;
    GameObject* o = world.CreateObject("Track");
    o->transform().SetPosition({1, 2, 3});
    auto* creator = o->AddComponent<PathCreator>();
    for (const std::vector<Vec3>& points : {std::vector<Vec3>{}, std::vector<Vec3>{{5, 0, 0}},
                                            std::vector<Vec3>{{1, 1, 1}, {1, 1, 1}}}) {
        // A new capture for each set of points keeps the counts apart; the creator is reused, so a
        // changed set has to be reported afresh.
        log::LogCapture logs;
        creator->points = points;
        // Twelve queries, four in each round, must give one error in total.
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(creator->length(), 0);
            // With no usable path the answer is the object's own position, even when the list
            // holds the single point (5, 0, 0).
            EXPECT_EQ(creator->GetPointAtDistance(7, EndOfPathInstruction::Loop), Vec3(1, 2, 3));
            EXPECT_TRUE(math::IsFinite(creator->GetRotationAtDistance(7)));
            EXPECT_TRUE(math::IsFinite(creator->GetDirectionAtDistance(7)));
        }
        int errors = 0;
        for (const auto& e : logs.Entries()) errors += e.level == log::Level::Error;
        EXPECT_EQ(errors, 1);
        EXPECT_TRUE(logs.Contains(log::Level::Error, "PathCreator on 'Track'"));
    }
}

TEST(PathCreatorPoints, PathFollowsItsObjectAndItsEdits) {
    World world;
    GameObject* o = world.CreateObject("Track");
    auto* creator = o->AddComponent<PathCreator>();
    creator->points = {{0, 0, 0}, {0, 0, 4}};
    EXPECT_NEAR(creator->GetPointAtDistance(4, EndOfPathInstruction::Stop).z, 4, 1e-3f);
    // Turned a quarter round and lifted: local +z becomes world +x.
    o->transform().SetPositionAndRotation({0, 1, 0}, math::AngleAxis(90, math::kUp));
    // Local (0, 0, 4) turns into (4, 0, 0), and the lift makes it (4, 1, 0). Because of the query
    // before the move, a result kept from the old pose would show up here.
    const Vec3 end = creator->GetPointAtDistance(4, EndOfPathInstruction::Stop);
    EXPECT_NEAR(glm::distance(end, Vec3(4, 1, 0)), 0, 1e-3f);
    EXPECT_NEAR(creator->GetDirectionAtDistance(1).x, 1, 1e-4f);
    // The list is changed in place with no call to announce it, so the next query has to notice
    // the new point.
    creator->points.push_back({0, 0, 8});
    EXPECT_NEAR(creator->length(), 8, 1e-3f);
}

TEST(PathFollowerRide, RidesAtItsSpeedUnderTheEndRuleFromASceneFile) {
    World world;
    ASSERT_TRUE(world.LoadSceneFile(std::string(NL_TEST_DATA_DIR) + "/paths/follow.json"));
    Transform& rider = world.Find("Rider")->transform();
    // The rider covers 2 m in this first second, so it is seen halfway along the 4 m track before
    // it has turned.
    for (int i = 0; i < 60; ++i) world.Step(kPathsFrame);
    EXPECT_NEAR(rider.position().x, 2, 0.05f);
    EXPECT_NEAR(rider.position().y, 1, 1e-4f);
    EXPECT_NEAR(rider.forward().x, 1, 1e-3f);
    // 3 s in: 6 m along a 4 m track under Reverse is 2 m back from the end.
    for (int i = 0; i < 120; ++i) world.Step(kPathsFrame);
    EXPECT_NEAR(rider.position().x, 2, 0.05f);
    world.time.timeScale = 0;
    const Vec3 held = rider.position();
    for (int i = 0; i < 30; ++i) world.Step(kPathsFrame);
    // Exact equality is meant: at time scale 0 a step must not move the rider even by a rounding
    // error.
    EXPECT_EQ(rider.position(), held);
}

}  // namespace
