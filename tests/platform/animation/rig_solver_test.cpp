/*
 * Checks the two-bone and aim solvers on transforms built in a bare World, then the aim constraint
 * with two sources. A test places objects, calls a solver directly and reads world positions or
 * the forward direction back; no frame is stepped. The case loops build a new pose per case,
 * because a solver writes its result into the transforms it is given.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/animation/RigConstraint.h"
#include "platform/render/ModelInstance.h"
#include "platform/scene/World.h"

using namespace platform;
using namespace platform::animation;

namespace {

// An arm along +X: shoulder at the origin, elbow and hand one unit apart.
struct Arm {
    World world;
    Transform* shoulder;
    Transform* elbow;
    Transform* hand;
    Arm() {
        shoulder = &world.CreateObject("Shoulder")->transform();
        elbow = &world.CreateObject("Elbow", shoulder)->transform();
        hand = &world.CreateObject("Hand", elbow)->transform();
        elbow->SetLocalPosition({1, 0, 0});
        hand->SetLocalPosition({1, 0, 0});
    }
};

TEST(RigSolvers, TwoBoneReachesWhatItCanAndStretchesTowardsTheRestWithoutFlipping) {
    struct Case {
        const char* name;
        Vec3 target;
        Vec3 hand;  // where the hand ends
    };
    const Vec3 hint{0, 0, -1};  // the elbow bends this way
    // The two unit bones reach 2 at most. {1, 1, 0} is about 1.41 away and needs a bent elbow,
    // while {5, 0, 0} is out of reach and leaves the hand at {2, 0, 0}, on the line to the target.
    for (const Case& c : {Case{"bentReach", {1, 1, 0}, {1, 1, 0}},
                          Case{"closeIn", {0.3f, 0, 0.4f}, {0.3f, 0, 0.4f}},
                          Case{"justStraight", {2, 0, 0}, {2, 0, 0}},
                          Case{"farAhead", {5, 0, 0}, {2, 0, 0}},
                          Case{"farBelow", {0, -7, 0}, {0, -2, 0}},
                          Case{"farBehindTheHint", {0, 0, 9}, {0, 0, 2}}}) {
        SCOPED_TRACE(c.name);
        Arm arm;
        SolveTwoBone(*arm.shoulder, *arm.elbow, *arm.hand, c.target, &hint, 1);
        const Vec3 hand = arm.hand->position(), elbow = arm.elbow->position();
        EXPECT_NEAR(glm::distance(hand, c.hand), 0, 2e-3f);
        // The bones keep their lengths, and the elbow stays on the hint's side.
        EXPECT_NEAR(glm::length(elbow), 1, 1e-4f);
        EXPECT_NEAR(glm::distance(elbow, hand), 1, 1e-4f);
        const Vec3 u = glm::normalize(c.target);
        // Take away the hint's part along the target direction; the rest is the side the elbow may
        // bend to. For {0.3, 0, 0.4}, u is {0.6, 0, 0.8} and side {0.48, 0, -0.36}. For {0, 0, 9}
        // the hint points straight away from the target, so side is zero and there is nothing to
        // check.
        const Vec3 side = hint - u * glm::dot(hint, u);
        if (glm::length(side) > 1e-3f) {
            // A straight arm gives about 0 here, so the slightly negative bound leaves room for
            // rounding.
            EXPECT_GE(glm::dot(elbow, side), -1e-4f);
        }
    }
}

TEST(RigSolvers, TwoBoneWeightBlendsFromTheAnimatedPose) {
    const Vec3 target{1, 1, 0}, hint{0, 0, -1};
    Arm none;
    SolveTwoBone(*none.shoulder, *none.elbow, *none.hand, target, &hint, 0);
    EXPECT_NEAR(glm::distance(none.hand->position(), Vec3(2, 0, 0)), 0, 1e-5f);
    Arm half;
    SolveTwoBone(*half.shoulder, *half.elbow, *half.hand, target, &hint, 0.5f);
    const float d = glm::distance(half.hand->position(), target);
    // The resting hand is about 1.41 from the target, so half weight has to end between that and
    // 0.05; the exact blend is left open.
    EXPECT_GT(d, 0.05f);
    EXPECT_LT(d, glm::distance(Vec3(2, 0, 0), target));
}

TEST(RigSolvers, AimTurnsTheAxisTowardsTheTargetByItsWeight) {
    struct Case {
        const char* name;
        Vec3 target;
        float weight;
        float degreesFromX;  // where the head's forward ends, in the XZ plane (90: +Z)
    };
    // The targets share the head's height of 1.5, which keeps forward.y at 0. Forward starts at +Z
    // (90 degrees), so half the weight towards +X ends at 45.
    for (const Case& c : {Case{"alreadyThere", {0, 1.5f, 5}, 1, 90}, Case{"toTheSide", {5, 1.5f, 0}, 1, 0},
                          Case{"halfWay", {5, 1.5f, 0}, 0.5f, 45}, Case{"off", {5, 1.5f, 0}, 0, 90}}) {
        SCOPED_TRACE(c.name);
        World world;
        Transform& head = world.CreateObject("Head")->transform();
        head.SetPosition({0, 1.5f, 0});
        SolveAim(head, {0, 0, 1}, c.target, c.weight);
        const Vec3 f = head.forward();
        EXPECT_NEAR(f.y, 0, 1e-4f);
        EXPECT_NEAR(std::atan2(f.z, f.x) * 180 / 3.14159265f, c.degreesFromX, 0.05f);
    }
    // Weighted sources: their weighted mean is the target.
    World world;
    Transform& head = world.CreateObject("Head")->transform();
    auto* aim = world.CreateObject("Aim")->AddComponent<MultiAimConstraint>();
    aim->constrainedObject = &head;
    Transform& a = world.CreateObject("A")->transform();
    Transform& b = world.CreateObject("B")->transform();
    a.SetPosition({0, 0, 4});
    b.SetPosition({4, 0, 0});
    // Equal weights put the mean at {2, 0, 2}, which is 45 degrees as seen from the head at the
    // origin.
    aim->sourceObjects = {{&a, 1}, {&b, 1}};
    auto* model = world.CreateObject("Model")->AddComponent<render::ModelInstance>();
    aim->Solve(*model);
    EXPECT_NEAR(std::atan2(head.forward().z, head.forward().x) * 180 / 3.14159265f, 45, 0.05f);
}

}  // namespace
