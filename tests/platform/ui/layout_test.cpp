/*
 * Checks the arithmetic that turns anchors, pivots, offsets and scales into screen rectangles,
 * along with canvas scaling and the safe area. RectLayout builds a chain of canvas, optional
 * parent, child, plain object and leaf for each row, then compares the child's screen rectangle
 * and maps its centre back to local space. CanvasScale feeds screen sizes and settings to a lone
 * canvas and reads the resulting factor. The remaining tests cover a rectangle without a canvas,
 * the round trip of offsets, and safe areas that are partly or wholly unusable.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "platform/scene/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"

using platform::Rect;
using platform::Vec2;
using platform::World;
namespace ui = platform::ui;

namespace {

// Positions and sizes are in canvas units, while anchors and pivot are fractions of the parent's
// and the object's own rectangle. Where both anchors are equal, sizeDelta is the size itself;
// where they differ, it is added to the stretch between them.
struct RectPlacement {
    Vec2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
    float scale = 1;  // the object's Transform scale
};

struct LayoutCase {
    const char* name;
    float canvasScale;
    // When empty, the child sits directly under the canvas.
    std::optional<RectPlacement> parent;
    RectPlacement child;
    Rect expected;
};
void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

class RectLayout : public ::testing::TestWithParam<LayoutCase> {};

// Adds the rectangle and copies the placement into it. The scale goes to the object's Transform,
// so it acts about the pivot and also reaches the children.
ui::RectTransform* Place(platform::GameObject* o, const RectPlacement& s) {
    auto* rt = o->AddComponent<ui::RectTransform>();
    rt->anchorMin = s.anchorMin;
    rt->anchorMax = s.anchorMax;
    rt->pivot = s.pivot;
    rt->sizeDelta = s.sizeDelta;
    rt->anchoredPosition = s.anchoredPosition;
    o->transform().SetLocalScale({s.scale, s.scale, 1});
    return rt;
}

TEST_P(RectLayout, AnchorsGiveTheScreenRectangle) {
    const LayoutCase& c = GetParam();
    World world;
    world.app.screenWidth = 1000;
    world.app.screenHeight = 500;
    auto* canvasObject = world.CreateObject("Canvas");
    auto* canvas = canvasObject->AddComponent<ui::Canvas>();
    canvas->uiScaleMode = ui::ScaleMode::ConstantPixelSize;
    // At a factor of 2 the 1000 by 500 screen becomes a canvas of 500 by 250 units, and stretched
    // anchors work from that smaller size.
    canvas->scaleFactor = c.canvasScale;
    platform::GameObject* parent = canvasObject;
    if (c.parent) {
        parent = world.CreateObject("Parent", &canvasObject->transform());
        Place(parent, *c.parent);
    }
    auto* child = world.CreateObject("Child", &parent->transform());
    // An object without a rectangle in between passes its parent's on.
    auto* plain = world.CreateObject("Plain", &child->transform());
    // Full-stretch anchors with no size or offset make Leaf equal to the rectangle above it, so it
    // reveals what Plain passes on.
    auto* rt = Place(world.CreateObject("Leaf", &plain->transform()),
                     RectPlacement{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    // Child gets its rectangle after Leaf does, so a layout fixed at the time Leaf was placed
    // would miss it.
    Place(child, c.child);

    const Rect r = child->GetComponent<ui::RectTransform>()->GetScreenRect();
    EXPECT_NEAR(r.x, c.expected.x, 1e-3);
    EXPECT_NEAR(r.y, c.expected.y, 1e-3);
    EXPECT_NEAR(r.width, c.expected.width, 1e-3);
    EXPECT_NEAR(r.height, c.expected.height, 1e-3);
    const Rect leaf = rt->GetScreenRect();
    EXPECT_NEAR(leaf.x, r.x, 1e-3);
    EXPECT_NEAR(leaf.width, r.width, 1e-3);
    // The centre of the rectangle maps back to the pivot-relative centre.
    auto local = child->GetComponent<ui::RectTransform>()->ScreenToLocal({r.x + r.width / 2, r.y + r.height / 2});
    // The result is optional and is dereferenced below, so a missing value must end the test here.
    ASSERT_TRUE(local);
    // This rectangle is relative to the pivot and unscaled. In MirroredScale its centre is (50,
    // 25), while the screen centre is (450, 225), back from the pivot at (500, 250).
    const Rect own = child->GetComponent<ui::RectTransform>()->rect();
    EXPECT_NEAR(local->x, own.x + own.width / 2, 1e-3);
    EXPECT_NEAR(local->y, own.y + own.height / 2, 1e-3);
}

const Vec2 kMid{0.5f, 0.5f};

// CanvasScaleTwo: the canvas centre (250, 125) plus (10, 0), less half the size, is (210, 100);
// doubled, that gives (420, 200) with size 200 by 100. TopRightCorner: (1000, 500) less the offset
// of 10 and the full size is (890, 440). ParentScaleAboutItsPivot: the 200 unit parent shrinks to
// 100 around (500, 250), so its corner is (450, 200) and the child measures 50.
INSTANTIATE_TEST_SUITE_P(
    Table, RectLayout,
    ::testing::Values(
        LayoutCase{"Centred", 1, {}, {kMid, kMid, kMid, {100, 50}, {0, 0}}, {450, 225, 100, 50}},
        LayoutCase{"Offset", 1, {}, {kMid, kMid, kMid, {100, 50}, {10, -20}}, {460, 205, 100, 50}},
        LayoutCase{"BottomLeftPivot", 1, {}, {{0, 0}, {0, 0}, {0, 0}, {100, 50}, {0, 0}}, {0, 0, 100, 50}},
        LayoutCase{"TopRightCorner", 1, {}, {{1, 1}, {1, 1}, {1, 1}, {100, 50}, {-10, -10}}, {890, 440, 100, 50}},
        LayoutCase{"StretchWithMargins", 1, {}, {{0, 0}, {1, 1}, kMid, {-20, -40}, {0, 0}}, {10, 20, 980, 460}},
        LayoutCase{"TopBar", 1, {}, {{0, 1}, {1, 1}, {0.5f, 1}, {0, 80}, {0, 0}}, {0, 420, 1000, 80}},
        LayoutCase{"CanvasScaleTwo", 2, {}, {kMid, kMid, kMid, {100, 50}, {10, 0}}, {420, 200, 200, 100}},
        LayoutCase{"CanvasScaleStretch", 2, {}, {{0, 0}, {1, 1}, kMid, {-20, -20}, {0, 0}}, {20, 20, 960, 460}},
        LayoutCase{"NestedCorner", 1, RectPlacement{{0, 0}, {1, 1}, kMid, {-200, -100}, {0, 0}},
                   {{1, 1}, {1, 1}, {1, 1}, {50, 50}, {0, 0}}, {850, 400, 50, 50}},
        LayoutCase{"OwnScale", 1, {}, {kMid, kMid, kMid, {100, 50}, {0, 0}, 2}, {400, 200, 200, 100}},
        LayoutCase{"ParentScaleAboutItsPivot", 1, RectPlacement{kMid, kMid, kMid, {200, 200}, {0, 0}, 0.5f},
                   {{0, 0}, {0, 0}, {0, 0}, {100, 100}, {0, 0}}, {450, 200, 50, 50}},
        LayoutCase{"MirroredScale", 1, {}, {kMid, kMid, {0, 0}, {100, 50}, {0, 0}, -1}, {400, 200, 100, 50}}),
    [](const auto& info) { return std::string(info.param.name); });

// With no canvas above it, a rectangle has nothing to be measured against, so the queries return
// an empty or null result instead of failing.
TEST(RectLayout, ObjectOutsideACanvasHasNoScreenRectangle) {
    World world;
    auto* rt = world.CreateObject("Loose")->AddComponent<ui::RectTransform>();
    EXPECT_EQ(rt->GetScreenRect(), Rect{});
    EXPECT_FALSE(rt->ScreenToLocal({1, 1}));
    EXPECT_EQ(rt->rootCanvas(), nullptr);
}

TEST(RectLayout, OffsetsRoundTrip) {
    World world;
    auto* rt = world.CreateObject("Panel")->AddComponent<ui::RectTransform>();
    // An off-centre pivot that differs in x and y exposes any conversion that assumes the middle
    // or swaps the axes.
    rt->pivot = {0.25f, 0.75f};
    rt->SetOffsets({10, 20}, {-30, -40});
    EXPECT_NEAR(rt->offsetMin().x, 10, 1e-4);
    EXPECT_NEAR(rt->offsetMin().y, 20, 1e-4);
    EXPECT_NEAR(rt->offsetMax().x, -30, 1e-4);
    EXPECT_NEAR(rt->offsetMax().y, -40, 1e-4);
}

// The mode decides which inputs count: reference and match for scaling with the screen, constant
// for a fixed pixel size. Each row still fills in all of them.
struct ScaleCase {
    const char* name;
    int width, height;
    ui::ScaleMode mode;
    Vec2 reference;
    float match;
    float constant;
    float expected;
};
void PrintTo(const ScaleCase& c, std::ostream* os) { *os << c.name; }

class CanvasScale : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(CanvasScale, FollowsTheScreen) {
    const ScaleCase& c = GetParam();
    World world;
    world.app.screenWidth = c.width;
    world.app.screenHeight = c.height;
    auto* canvas = world.CreateObject("Canvas")->AddComponent<ui::Canvas>();
    canvas->uiScaleMode = c.mode;
    canvas->referenceResolution = c.reference;
    canvas->matchWidthOrHeight = c.match;
    canvas->scaleFactor = c.constant;
    // The method returns the factor in effect, whereas the scaleFactor field set above is only an
    // input to it.
    EXPECT_NEAR(canvas->ScaleFactor(), c.expected, 1e-4);
}

constexpr auto kScaled = ui::ScaleMode::ScaleWithScreenSize;
constexpr auto kConstant = ui::ScaleMode::ConstantPixelSize;

// At 1920 by 540 the width ratio is 1 and the height ratio 0.5. Match 0 takes the first, 1 the
// second, and 0.5 their geometric mean, about 0.707 rather than 0.75. A match of 7 acts as 1. A
// missing screen or reference size, or a negative constant, falls back to 1.
INSTANTIATE_TEST_SUITE_P(
    Table, CanvasScale,
    ::testing::Values(ScaleCase{"Reference", 1920, 1080, kScaled, {1920, 1080}, 0.5f, 1, 1},
                      ScaleCase{"HalfSize", 960, 540, kScaled, {1920, 1080}, 0.3f, 1, 0.5f},
                      ScaleCase{"WideMatchWidth", 1920, 540, kScaled, {1920, 1080}, 0, 1, 1},
                      ScaleCase{"WideMatchHeight", 1920, 540, kScaled, {1920, 1080}, 1, 1, 0.5f},
                      ScaleCase{"WideBlend", 1920, 540, kScaled, {1920, 1080}, 0.5f, 1, std::sqrt(0.5f)},
                      ScaleCase{"MatchOutOfRange", 1920, 540, kScaled, {1920, 1080}, 7, 1, 0.5f},
                      ScaleCase{"NoScreen", 0, 0, kScaled, {1920, 1080}, 0.5f, 1, 1},
                      ScaleCase{"NoReference", 800, 600, kScaled, {0, 0}, 0.5f, 1, 1},
                      ScaleCase{"Constant", 800, 600, kConstant, {1920, 1080}, 0.5f, 1.5f, 1.5f},
                      ScaleCase{"ConstantNegative", 800, 600, kConstant, {1920, 1080}, 0.5f, -2, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Screen, SafeAreaIsCutToTheScreen) {
    platform::Application app;
    app.screenWidth = 1080;
    app.screenHeight = 2340;
    app.safeArea = {0, 0, 1080, 2250};  // a notch at the top in portrait
    EXPECT_EQ(ui::CurrentOrientation(app), ui::ScreenOrientation::Portrait);
    EXPECT_EQ(ui::SafeArea(app), (Rect{0, 0, 1080, 2250}));
    // The area reaches x from -50 to 1950 and y from 100 to 5100. Cut to the screen that leaves 0
    // to 1080 and 100 to 2340, hence a height of 2240.
    app.safeArea = {-50, 100, 2000, 5000};
    EXPECT_EQ(ui::SafeArea(app), (Rect{0, 100, 1080, 2240}));
    // A NaN cannot be cut to anything sensible, so the whole screen is used.
    app.safeArea = {NAN, 0, 10, 10};
    EXPECT_EQ(ui::SafeArea(app), (Rect{0, 0, 1080, 2340}));
    // This area lies entirely to the right of the screen. The overlap is empty, and the whole
    // screen is returned so that the UI never gets a zero-sized area.
    app.safeArea = {5000, 0, 10, 10};
    EXPECT_EQ(ui::SafeArea(app), (Rect{0, 0, 1080, 2340}));
    // Swapping the sides makes the screen 2340 by 1080, wider than tall, which is reported as
    // landscape.
    std::swap(app.screenWidth, app.screenHeight);
    EXPECT_EQ(ui::CurrentOrientation(app), ui::ScreenOrientation::LandscapeLeft);
}

}  // namespace
