// The world-state hash tells runs apart by exactly what it promises: names,
// active flags, placements and the tree's shape, in hierarchy order.
#include <gtest/gtest.h>

#include <functional>

#include "frontend/headless/WorldHash.h"
#include "platform/scene/World.h"

namespace frontend {
namespace {

// Two roots, A and B, with Child under A, and A moved off the origin. Each Fixture builds its own
// world, so a change to one can't reach another.
struct Fixture {
    platform::World world;
    platform::GameObject* a;
    platform::GameObject* b;
    platform::GameObject* child;
    Fixture() {
        a = world.CreateObject("A");
        b = world.CreateObject("B");
        child = world.CreateObject("Child", &a->transform());
        a->transform().SetLocalPosition({1, 2, 3});
    }
};

TEST(WorldHash, SameStateSameHashAndEveryPartCounts) {
    Fixture base;
    Fixture same;
    // The two worlds hold the same state at different addresses, so no pointer value may enter the
    // hash.
    EXPECT_EQ(WorldHash(base.world), WorldHash(same.world));
    EXPECT_EQ(WorldHashText(base.world).size(), 16u);

    // Each change is made alone on a new Fixture, so a failure points to the one part that the
    // hash missed. Moving Child by just 0.001 must already count.
    const std::pair<const char*, std::function<void(Fixture&)>> changes[] = {
        {"name", [](Fixture& f) { f.child->name = "Kid"; }},
        {"active flag", [](Fixture& f) { f.b->SetActive(false); }},
        {"position", [](Fixture& f) { f.child->transform().SetLocalPosition({0, 0, 0.001f}); }},
        {"rotation", [](Fixture& f) { f.b->transform().SetLocalEulerAngles({0, 1, 0}); }},
        {"scale", [](Fixture& f) { f.a->transform().SetLocalScale({1, 2, 1}); }},
        {"parent", [](Fixture& f) { f.child->transform().SetParent(&f.b->transform()); }},
        {"order", [](Fixture& f) { f.child->transform().SetParent(nullptr); }},
    };
    for (const auto& [what, change] : changes) {
        Fixture f;
        change(f);
        EXPECT_NE(WorldHash(f.world), WorldHash(base.world)) << what;
    }
    // -0 and +0 are the same place.
    Fixture z;
    // The two zeros compare equal but differ in their sign bit, so hashing the raw bits would tell
    // these worlds apart.
    z.b->transform().SetLocalPosition({-0.0f, 0, 0});
    EXPECT_EQ(WorldHash(z.world), WorldHash(base.world));
}

}  // namespace
}  // namespace frontend
