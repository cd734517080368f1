// World poses are cached: whatever changes up the tree, a read gives what
// composing the local values from scratch gives, and the world stamp tells a
// system which transforms may have moved.
#include <gtest/gtest.h>

#include <functional>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"

using platform::GameObject;
using platform::Mat4;
using platform::Quat;
using platform::Transform;
using platform::Vec3;
using platform::World;

namespace {

// The world matrix the slow way: every local matrix up to the root, each time.
Mat4 FromScratch(const Transform& t) {
    // GLM products apply right to left, so a point is scaled first, then rotated, then moved. Any
    // other order would give a different matrix as soon as a scale or a turn is involved.
    const Mat4 local = glm::translate(Mat4(1.0f), t.localPosition()) *
                       glm::mat4_cast(t.localRotation()) *
                       glm::scale(Mat4(1.0f), t.localScale());
    // The parent's matrix goes on the left because a local pose is expressed in the parent's
    // space. The recursion ends at a transform without a parent, whose local matrix is already its
    // world matrix.
    return t.parent() ? FromScratch(*t.parent()) * local : local;
}

void TransformExpectNear(const Mat4& a, const Mat4& b) {
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) EXPECT_NEAR(a[c][r], b[c][r], 1e-4f) << c << "," << r;
}

// A chain of three levels plus a separate root, built anew for each test so no cache or stamp
// carries over. Members are initialised in the order they are declared, so the world must stay
// first and each parent must come before its child.
struct Tree {
    World world;
    GameObject* root = world.CreateObject("Root");
    GameObject* middle = world.CreateObject("Middle", &root->transform());
    GameObject* leaf = world.CreateObject("Leaf", &middle->transform());
    GameObject* other = world.CreateObject("Other");
    Tree() {
        // The middle's scale and turn act on the leaf's offset: its local z of 1 lands 2 units
        // from the middle. A level left out of the composition therefore shows up in the leaf's
        // position.
        root->transform().SetLocalPosition({1, 2, 3});
        middle->transform().SetLocalEulerAngles({0, 90, 0});
        middle->transform().SetLocalScale({2, 2, 2});
        leaf->transform().SetLocalPosition({0, 0, 1});
        other->transform().SetLocalPosition({-4, 0, 0});
        other->transform().SetLocalEulerAngles({0, 0, 30});
    }
};

struct ChangeCase {
    const char* name;
    std::function<void(Tree&)> change;
};
// GoogleTest finds this overload by argument-dependent lookup and prints the case's name instead
// of the raw bytes of the struct.
void PrintTo(const ChangeCase& c, std::ostream* os) { *os << c.name; }

class TransformCache : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(TransformCache, AReadAfterAnyChangeMatchesTheTreeComposedFromScratch) {
    Tree tree;
    Transform& leaf = tree.leaf->transform();
    (void)leaf.position();  // every level cached before the change
    // Taken after the read that fills the cache, so a difference at the end can only come from the
    // change under test.
    const auto before = leaf.worldStamp();

    GetParam().change(tree);

    TransformExpectNear(leaf.localToWorldMatrix(), FromScratch(leaf));
    const Mat4 expected = FromScratch(leaf);
    const Vec3 p = leaf.position();
    // Column 3 of a GLM matrix holds the translation, which is the world position of the
    // transform's origin.
    EXPECT_NEAR(p.x, expected[3][0], 1e-4f);
    EXPECT_NEAR(p.y, expected[3][1], 1e-4f);
    EXPECT_NEAR(p.z, expected[3][2], 1e-4f);
    // A transform's own world position is the origin of its local space, so the result must have
    // length 0. An inverse kept from before the change would give some other point.
    const Vec3 back = leaf.InverseTransformPoint(p);
    EXPECT_NEAR(glm::length(back), 0.0f, 1e-4f) << "the inverse follows the change too";
    // The stamp says that a pose may have changed, not that it did: the case that reparents the
    // middle keeping its place has to change it as well.
    EXPECT_NE(leaf.worldStamp(), before) << "the leaf may have moved";
}

// GoogleTest builds the test names from the case names, so these must be unique and hold no spaces
// or punctuation.
INSTANTIATE_TEST_SUITE_P(
    Changes, TransformCache,
    ::testing::Values(
        ChangeCase{"RootMoves", [](Tree& t) { t.root->transform().SetPosition({5, 0, -2}); }},
        ChangeCase{"RootTurns", [](Tree& t) { t.root->transform().Rotate({10, 20, 30}); }},
        ChangeCase{"MiddleScales", [](Tree& t) { t.middle->transform().SetLocalScale({1, 3, 1}); }},
        ChangeCase{"LeafMoves", [](Tree& t) { t.leaf->transform().Translate({0, 1, 0}); }},
        ChangeCase{"MiddleUnderOtherKeepingItsPlace",
                   [](Tree& t) { t.middle->transform().SetParent(&t.other->transform(), true); }},
        ChangeCase{"MiddleUnderOtherKeepingItsLocals",
                   [](Tree& t) { t.middle->transform().SetParent(&t.other->transform(), false); }},
        ChangeCase{"MiddleToTheTop",
                   [](Tree& t) { t.middle->transform().SetParent(nullptr, false); }},
        ChangeCase{"RootTurnedThenTheMiddleMovedBeforeAnyRead",
                   [](Tree& t) {
                       // The second change reaches a leaf that the first has already made out of
                       // date. Both must show in the next read, with no read in between to refresh
                       // the cache.
                       t.root->transform().SetLocalEulerAngles({0, 45, 0});
                       t.middle->transform().SetLocalPosition({0, 1, 0});
                   }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TransformCache, TheStampMovesOnlyForWhatMayHaveMoved) {
    Tree tree;
    Transform& leaf = tree.leaf->transform();
    const auto stamp = leaf.worldStamp();
    (void)leaf.position();
    (void)leaf.rotation();
    tree.other->transform().SetLocalPosition({9, 9, 9});
    EXPECT_EQ(leaf.worldStamp(), stamp) << "reads and unrelated objects leave it";

    // The root changes twice before anything reads: the leaf's stamp still moves.
    tree.root->transform().SetLocalPosition({0, 0, 0});
    const auto once = leaf.worldStamp();
    EXPECT_NE(once, stamp);
    (void)leaf.position();
    // The position read just before has refreshed the cache, so this change has to make it out of
    // date once more and give a stamp that differs from the previous one.
    tree.root->transform().SetLocalPosition({0, 1, 0});
    EXPECT_NE(leaf.worldStamp(), once);
}

TEST(TransformCache, ACopyStandsWhereTheOriginalDoesUnderItsNewParent) {
    Tree tree;
    (void)tree.leaf->transform().position();
    // The original leaf's pose was read beforehand, so a copy that took over the cached matrix
    // would stand under the old parents instead of under the other root.
    GameObject* copy = tree.world.Instantiate(*tree.middle, &tree.other->transform());
    Transform* copiedLeaf = copy->transform().Find("Leaf");
    ASSERT_NE(copiedLeaf, nullptr);
    TransformExpectNear(copiedLeaf->localToWorldMatrix(), FromScratch(*copiedLeaf));
}

}  // namespace
