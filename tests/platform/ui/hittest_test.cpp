/*
 * Checks which UI object lies topmost under a screen point. HitTest runs once per table row: it
 * builds a fresh World and Scene, lets the row's change alter them, then compares Raycast and
 * IsPointerOverUI at the row's point with the expected name. Two plain tests reuse the same Scene,
 * one for the front-to-back list from RaycastAll and one for the queries that follow live mouse
 * and touch pointers. In the latter, pointer events are pushed to the input first and a Step runs
 * before the query.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"
#include "support/UiBuilder.h"

using platform::Rect;
using platform::Vec2;
using platform::World;
using testsupport::UiBuilder;
namespace ui = platform::ui;

namespace {

// Back covers the screen; Panel holds A and B, which overlap at (250, 150).
struct Scene {
    // Child boxes are placed relative to the panel's corner, so A spans (100, 100)..(300, 300) and
    // B spans (200, 100)..(400, 300), sharing x from 200 to 300. A must be created before B: the
    // later sibling is the one on top.
    explicit Scene(World& world) : b(world) {
        back = b.ImageBox("Back", {0, 0, 1000, 500});
        panel = b.Box("Panel", {100, 100, 400, 200});
        a = b.ImageBox("A", {0, 0, 200, 200}, panel);
        bImage = b.ImageBox("B", {100, 0, 200, 200}, panel);
    }
    UiBuilder b;
    ui::Image* back;
    platform::GameObject* panel;
    ui::Image* a;
    ui::Image* bImage;
};

// One row of the table. A null change leaves the scene as built, and the change runs before the
// raycast.
struct HitCase {
    const char* name;
    std::function<void(World&, Scene&)> change;
    Vec2 point;
    const char* expected;  // topmost object, or null for none
};
// GoogleTest finds this overload by argument-dependent lookup and prints the row's name instead of
// its raw bytes.
void PrintTo(const HitCase& c, std::ostream* os) { *os << c.name; }

class HitTest : public ::testing::TestWithParam<HitCase> {};

TEST_P(HitTest, FindsTheTopmostTarget) {
    const HitCase& c = GetParam();
    World world;
    Scene scene(world);
    if (c.change) c.change(world, scene);
    ui::Graphic* top = scene.b.events->Raycast(c.point);
    if (!c.expected) {
        // The message is evaluated only when the check fails, which means top is not null there,
        // so dereferencing it is fine.
        EXPECT_EQ(top, nullptr) << top->gameObject().name;
        EXPECT_FALSE(scene.b.events->IsPointerOverUI(c.point));
        return;
    }
    // Must be an ASSERT, because the next line dereferences top.
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->gameObject().name, c.expected);
    EXPECT_TRUE(scene.b.events->IsPointerOverUI(c.point));
}

// The panel ends at (500, 300), so (800, 400) can only meet Back.
const Vec2 kOnlyA{150, 150}, kOverlap{250, 150}, kOutsidePanel{800, 400};

// The last argument turns each row's name into a test name, so names must be unique and use only
// letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Table, HitTest,
    ::testing::Values(
        HitCase{"OnlyA", nullptr, kOnlyA, "A"},
        HitCase{"LaterSiblingOnTop", nullptr, kOverlap, "B"},
        HitCase{"Background", nullptr, kOutsidePanel, "Back"},
        HitCase{"EdgeIsInside", nullptr, {100, 100}, "A"},
        HitCase{"OffScreen", nullptr, {-5, -5}, nullptr},
        HitCase{"NotARaycastTarget", [](World&, Scene& s) { s.bImage->raycastTarget = false; }, kOverlap, "A"},
        HitCase{"DisabledGraphic", [](World&, Scene& s) { s.bImage->SetEnabled(false); }, kOverlap, "A"},
        HitCase{"InactiveObject", [](World&, Scene& s) { s.bImage->gameObject().SetActive(false); }, kOverlap, "A"},
        HitCase{"InactiveParent", [](World&, Scene& s) { s.panel->SetActive(false); }, kOverlap, "Back"},
        HitCase{"ChildOverParent",
                [](World&, Scene& s) { s.b.ImageBox("Badge", {0, 0, 80, 80}, &s.a->gameObject()); }, kOnlyA,
                "Badge"},
        HitCase{"TextIsATargetToo",
                [](World&, Scene& s) {
                    // Label has no Image, so the Text alone must catch the ray. Its box covers
                    // (200, 100)..(300, 200) on the screen, which contains the overlap point.
                    s.b.Box("Label", {0, 0, 100, 100}, &s.bImage->gameObject())->AddComponent<ui::Text>();
                },
                kOverlap, "Label"},
        HitCase{"GroupLetsRaysThrough",
                [](World&, Scene& s) { s.panel->AddComponent<ui::CanvasGroup>()->blocksRaycasts = false; },
                kOverlap, "Back"},
        HitCase{"DisabledGroupHasNoEffect",
                [](World&, Scene& s) {
                    auto* g = s.panel->AddComponent<ui::CanvasGroup>();
                    g->blocksRaycasts = false;
                    // With the group enabled the answer would be Back, as in GroupLetsRaysThrough;
                    // disabling it brings B back.
                    g->SetEnabled(false);
                },
                kOverlap, "B"},
        HitCase{"GroupIgnoringParents",
                [](World&, Scene& s) {
                    s.panel->AddComponent<ui::CanvasGroup>()->blocksRaycasts = false;
                    // B's own group cuts it off from the panel's group, so B can be hit again
                    // although the panel still lets rays through.
                    s.bImage->gameObject().AddComponent<ui::CanvasGroup>()->ignoreParentGroups = true;
                },
                kOverlap, "B"},
        HitCase{"NonInteractableGroupStillBlocks",
                [](World&, Scene& s) { s.panel->AddComponent<ui::CanvasGroup>()->interactable = false; }, kOverlap,
                "B"},
        HitCase{"HigherCanvasWinsOverHierarchy",
                [](World& w, Scene& s) {
                    // Created later but at a lower order: it stays beneath.
                    auto* lowObject = w.CreateObject("LowCanvas");
                    auto* low = lowObject->AddComponent<ui::Canvas>();
                    low->sortingOrder = -1;
                    low->uiScaleMode = ui::ScaleMode::ConstantPixelSize;
                    // Covers the whole screen, so it would win at any point if creation order
                    // outranked sortingOrder.
                    auto* cover = s.b.ImageBox("LowCover", {0, 0, 1000, 500}, lowObject);
                    (void)cover;
                    auto* highObject = w.CreateObject("HighCanvas");
                    auto* high = highObject->AddComponent<ui::Canvas>();
                    high->sortingOrder = 1;
                    high->uiScaleMode = ui::ScaleMode::ConstantPixelSize;
                    // Spans (200, 100)..(300, 200) and so contains (250, 150), where B is the
                    // topmost object of the main canvas.
                    s.b.ImageBox("HighCover", {200, 100, 100, 100}, highObject);
                },
                kOverlap, "HighCover"},
        HitCase{"DisabledCanvas", [](World&, Scene& s) { s.b.canvas->SetEnabled(false); }, kOverlap, nullptr},
        HitCase{"ZeroSizeHitsNothing",
                [](World&, Scene& s) {
                    // Back would otherwise be hit at (800, 350). The point lies exactly on Flat's
                    // left edge, and edges count as inside, so only the zero width can explain a
                    // miss.
                    s.back->SetEnabled(false);
                    s.b.ImageBox("Flat", {800, 300, 0, 100});
                },
                {800, 350}, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// The table's tests register under Table/HitTest, so this plain suite does not mix two fixtures
// under one name.
TEST(HitTest, RaycastAllListsTopmostFirst) {
    World world;
    Scene scene(world);
    auto all = scene.b.events->RaycastAll(kOverlap);
    // Stops here on a wrong size, since the lines below index three entries.
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0]->gameObject().name, "B");
    EXPECT_EQ(all[1]->gameObject().name, "A");
    EXPECT_EQ(all[2]->gameObject().name, "Back");
    // Moving A last among its siblings puts it on top.
    scene.a->transform().SetAsLastSibling();
    EXPECT_EQ(scene.b.events->Raycast(kOverlap)->gameObject().name, "A");
}

TEST(HitTest, PointerOverUiFollowsLivePointers) {
    World world;
    Scene scene(world);
    // Without Back, a point outside the panel is over nothing, which the finger checks below rely
    // on.
    scene.back->SetEnabled(false);
    auto& events = *scene.b.events;
    // No mouse has reported, so the mouse pointer is over nothing.
    EXPECT_FALSE(events.IsPointerOverGameObject());
    scene.b.input->PushMousePosition(kOnlyA);
    scene.b.input->PushTouch(3, platform::input::TouchPhase::Began, kOutsidePanel);
    scene.b.Step();
    // Without an argument the query concerns the mouse, which is over A; with one it concerns the
    // finger of that id.
    EXPECT_TRUE(events.IsPointerOverGameObject());
    EXPECT_FALSE(events.IsPointerOverGameObject(3));
    EXPECT_FALSE(events.IsPointerOverGameObject(4));  // no such finger
    scene.b.MoveTo(3, kOverlap);
    EXPECT_TRUE(events.IsPointerOverGameObject(3));
}

}  // namespace
