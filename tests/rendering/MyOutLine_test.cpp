// The outline highlight: its materials on and off the renderers, the pulse,
// the per-mode material properties, and the smooth-normal preparation of
// meshes (grouping, baking, writing channel 3, the combined sub-mesh).
#include <algorithm>
#include <cmath>
#include <memory>
#include <ostream>
#include <vector>

#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/data/Registry.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/Primitives.h"
#include "platform/render/RenderAssets.h"
#include "platform/render/Renderer.h"
#include "platform/scene/World.h"
#include "platform/tween/Easing.h"
#include "rendering/MyOutLine.h"

namespace {

using platform::Vec3;
namespace render = platform::render;
using Mode = MyOutLine::Mode;

// 1/64 s: frames add up to the pulse's halves closely and stay exact in floats.
constexpr float kMyOutLineFrame = 1.0f / 64;

// Each test builds its own world, so nothing switched on in one test reaches another. Cubes made
// by one fixture all hold the same `wood` pointer, and the tests tell outline materials apart from
// it by name.
struct OutlineWorld {
    platform::World world;
    render::MaterialPtr wood = std::make_shared<render::Material>("Wood", "Standard");

    OutlineWorld() { platform::InstallFacilities(world); }

    // A cube with its own renderer and material, under `parent` when given.
    platform::GameObject* Cube(const char* name, platform::Transform* parent = nullptr) {
        platform::GameObject* o = world.CreateObject(name, parent);
        // The mesh comes from the world's assets and is not built here, so two cubes share one
        // mesh. The baking test counts on that.
        o->AddComponent<render::MeshFilter>()->sharedMesh = render::RenderAssets::Of(world).Primitive(render::PrimitiveType::Cube);
        o->AddComponent<render::MeshRenderer>()->sharedMaterials = {wood};
        return o;
    }

    // Steps whole frames and rounds to the nearest: 0.3 s is 19.2 frames and runs 19, 0.2 s is
    // 12.8 and runs 13.
    void Advance(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kMyOutLineFrame + 0.5); ++i) world.Step(kMyOutLineFrame);
    }
};

std::vector<std::string> MaterialNames(const render::Renderer& r) {
    std::vector<std::string> names;
    // A null slot is listed as "null", so a slot that was emptied but not removed shows up as a
    // difference in the list.
    for (const auto& m : r.sharedMaterials) names.push_back(m ? m->name : "null");
    return names;
}

// Follows the material lists through first activation, repeated switching and a second outline on
// a child. The mask must stand before the fill, since whole lists are compared in order.
TEST(MyOutLine, EnablingAddsOneMaskAndOneFillToEveryRendererAndDisablingTakesThemOff) {
    OutlineWorld w;
    platform::GameObject* oven = w.Cube("Oven");
    platform::GameObject* door = w.Cube("Door", &oven->transform());
    // The object is inactive while the component is added, so the outline first comes on with the
    // SetActive(true) below.
    oven->SetActive(false);
    auto* outline = oven->AddComponent<MyOutLine>();
    oven->SetActive(true);

    // The outline sits on the oven alone, yet it collects the door's renderer as well, because the
    // door is a child.
    ASSERT_EQ(outline->renderers.size(), 2u);
    ASSERT_TRUE(outline->outlineMaskMaterial && outline->outlineFillMaterial);
    EXPECT_EQ(outline->outlineMaskMaterial->name, "OutlineMask (Instance)");
    EXPECT_EQ(outline->outlineFillMaterial->name, "OutlineFill (Instance)");
    EXPECT_EQ(outline->outlineMaskMaterial->shader, "Outline/Mask");
    EXPECT_EQ(outline->outlineFillMaterial->shader, "Outline/Fill");
    // Each component has its own copies, never the shared assets.
    auto& assets = render::RenderAssets::Of(w.world);
    EXPECT_NE(outline->outlineFillMaterial, assets.LoadMaterial("Materials/OutlineFill"));

    const std::vector<std::string> on{"Wood", "OutlineMask (Instance)", "OutlineFill (Instance)"};
    const std::vector<std::string> off{"Wood"};
    for (auto* o : {oven, door}) EXPECT_EQ(MaterialNames(*o->GetComponent<render::MeshRenderer>()), on);

    // Three rounds, so that a copy left behind or added twice in one round makes the next
    // comparison fail.
    for (int round = 0; round < 3; ++round) {
        outline->SetEnabled(false);
        for (auto* o : {oven, door}) EXPECT_EQ(MaterialNames(*o->GetComponent<render::MeshRenderer>()), off);
        outline->SetEnabled(true);
        for (auto* o : {oven, door}) EXPECT_EQ(MaterialNames(*o->GetComponent<render::MeshRenderer>()), on);
    }

    // A second outline on the same object removes only its own copies.
    auto* second = door->AddComponent<MyOutLine>();
    auto* doorRenderer = door->GetComponent<render::MeshRenderer>();
    // Wood plus two pairs of mask and fill: the oven's outline reaches the door from above, and
    // the door now has its own.
    EXPECT_EQ(doorRenderer->sharedMaterials.size(), 5u);
    second->SetEnabled(false);
    EXPECT_EQ(MaterialNames(*doorRenderer), on);
    // Both outlines name their copies alike, so the name list cannot tell which pair was removed.
    // Only the pointer shows that the first outline's mask is the one still there.
    EXPECT_EQ(doorRenderer->sharedMaterials[1], outline->outlineMaskMaterial);
}

TEST(MyOutLine, RegisteredWithItsFieldsAndOperationsByName) {
    const auto* type = platform::data::Registry::Global().Find("MyOutLine");
    ASSERT_NE(type, nullptr);
    // Scene files and wiring refer to these members by their text names, so renaming a member
    // without keeping its registered name fails here.
    for (const char* field : {"outlineMode", "outlineColor", "outlineWidth", "maxWidth", "precomputeOutline",
                              "bakeKeys", "bakeValues", "duration", "easeMode"})
        EXPECT_NE(type->FindField(field), nullptr) << field;
    for (const char* method : {"SetInOutline", "SetOutOutline", "UpdateMaterialProperties", "Bake", "LoadSmoothNormals"})
        EXPECT_NE(type->FindMethod(method), nullptr) << method;
}

TEST(MyOutLine, WiredFromASceneFileByFieldNameAndModeName) {
    OutlineWorld w;
    // Loads real scene data, so the mode and the ease arrive through the registered fields and not
    // through the C++ setters.
    ASSERT_TRUE(w.world.LoadSceneFile(std::string(NL_TEST_DATA_DIR) + "/render/scenes/outlined.json"));
    auto* oven = w.world.Find("Oven")->GetComponent<MyOutLine>();
    auto* dirt = w.world.Find("Dirt")->GetComponent<MyOutLine>();
    ASSERT_TRUE(oven && dirt);
    EXPECT_EQ(oven->outlineMode, Mode::OutlineVisible);
    EXPECT_EQ(oven->maxWidth, 6.0f);
    EXPECT_EQ(oven->duration, 0.5f);
    EXPECT_EQ(oven->easeMode, platform::tween::Ease::InOutSine);
    EXPECT_EQ(dirt->outlineMode, Mode::SilhouetteOnly);
    // Switched off in the file: the oven shows no outline until the game enables it.
    EXPECT_EQ(oven->GetComponent<render::MeshRenderer>()->sharedMaterials.size(), 1u);
    EXPECT_EQ(dirt->GetComponent<render::MeshRenderer>()->sharedMaterials.size(), 3u);
    oven->SetEnabled(true);
    // One frame has to run before the fill can be checked, because the mode and colour reach the
    // material during a step.
    w.world.Step(kMyOutLineFrame);
    EXPECT_EQ(oven->outlineFillMaterial->GetFloat("_ZTest"), 4.0f);
    EXPECT_EQ(oven->outlineFillMaterial->GetColor("_OutlineColor"), (platform::Color{0, 1, 0, 1}));  // green from the start
}

// ---- the pulse and the material properties -------------------------------------------------

struct ZTestCase {
    Mode mode;
    // The expected `_ZTest` of the mask material and of the fill material.
    float mask, fill;
    bool width;  // the fill gets outlineWidth (else 0)
    // GoogleTest finds this function by its argument type and prints the mode's number in failure
    // messages, where it would otherwise dump the raw bytes.
    friend void PrintTo(const ZTestCase& c, std::ostream* os) { *os << static_cast<int>(c.mode); }
};

// Adds no state of its own; it only ties the ZTestCase parameter to the test below.
class OutlineModes : public ::testing::TestWithParam<ZTestCase> {};

// Sets colour, width and mode through the setters, then pushes them to the materials by hand. No
// frame is stepped, so the pulse has no chance to replace the width of 3.5 before it is compared.
TEST_P(OutlineModes, SetTheDepthTestsAndWidthOfBothPasses) {
    const ZTestCase c = GetParam();
    OutlineWorld w;
    auto* outline = w.Cube("Dirt")->AddComponent<MyOutLine>();
    outline->OutlineColor({1, 0.5f, 0, 1});
    outline->OutlineWidth(3.5f);
    outline->OutlineMode(c.mode);
    // After the setters the flag is up, which marks the materials as out of date until the
    // properties are written.
    EXPECT_TRUE(outline->needsUpdate);
    outline->UpdateMaterialProperties();
    EXPECT_EQ(outline->outlineMaskMaterial->GetFloat("_ZTest"), c.mask);
    EXPECT_EQ(outline->outlineFillMaterial->GetFloat("_ZTest"), c.fill);
    EXPECT_EQ(outline->outlineFillMaterial->GetFloat("_OutlineWidth"), c.width ? 3.5f : 0.0f);
    EXPECT_EQ(outline->outlineFillMaterial->GetColor("_OutlineColor"), (platform::Color{1, 0.5f, 0, 1}));
    // The shared assets stay as loaded.
    auto& assets = render::RenderAssets::Of(w.world);
    // The width was set to 3.5, so a shared asset still at 2 shows that the write went to the
    // component's own copy.
    EXPECT_EQ(assets.LoadMaterial("Materials/OutlineFill")->GetFloat("_OutlineWidth"), 2.0f);
}

// The mask takes 8 in the three plain outline modes and 4 in the two with a silhouette. The fill
// differs from row to row, and only SilhouetteOnly forces its width to 0.
INSTANTIATE_TEST_SUITE_P(Outline, OutlineModes,
                         ::testing::Values(ZTestCase{Mode::OutlineAll, 8, 8, true},
                                           ZTestCase{Mode::OutlineVisible, 8, 4, true},
                                           ZTestCase{Mode::OutlineHidden, 8, 5, true},
                                           ZTestCase{Mode::OutlineAndSilhouette, 4, 8, true},
                                           ZTestCase{Mode::SilhouetteOnly, 4, 5, false}));

// A valid mode is written first so that the fill holds known values, `_ZTest` 4 and width 2. After
// the switch to mode 7 the new colour arrives, while the depth test and width keep those earlier
// values even though the width was set to 6.
TEST(MyOutLine, AModeOutsideTheTableSetsOnlyTheColour) {
    OutlineWorld w;
    auto* outline = w.Cube("Dirt")->AddComponent<MyOutLine>();
    outline->OutlineMode(Mode::OutlineVisible);
    outline->UpdateMaterialProperties();
    outline->OutlineMode(static_cast<Mode>(7));
    outline->OutlineColor({0, 0, 1, 1});
    outline->OutlineWidth(6);
    outline->UpdateMaterialProperties();
    EXPECT_EQ(outline->outlineFillMaterial->GetColor("_OutlineColor"), (platform::Color{0, 0, 1, 1}));
    EXPECT_EQ(outline->outlineFillMaterial->GetFloat("_ZTest"), 4.0f);
    EXPECT_EQ(outline->outlineFillMaterial->GetFloat("_OutlineWidth"), 2.0f);
}

// The width frame by frame over two whole pulses.
std::vector<float> PulseWidths(OutlineWorld& w, MyOutLine& outline, double seconds) {
    std::vector<float> widths;
    // Rounds as Advance does: 2.9 s is 185.6 frames and gives 186 samples.
    for (int i = 0; i < static_cast<int>(seconds / kMyOutLineFrame + 0.5); ++i) {
        w.world.Step(kMyOutLineFrame);
        // Sampled after the step, so entry 0 is the width at the end of the first frame, where the
        // pulse stands at its start.
        widths.push_back(outline.outlineWidth);
    }
    return widths;
}

// Compares every sampled width with the easing function itself. The rising half scales with
// maxWidth but the falling half starts from 10 whatever maxWidth is, and the run with 6 is the one
// that tells the two apart.
TEST(MyOutLine, StartsGreenAndPulsesUpToMaxWidthAndBackDownFromTen) {
    for (float maxWidth : {10.0f, 6.0f}) {
        SCOPED_TRACE(maxWidth);
        OutlineWorld w;
        auto* outline = w.Cube("Oven")->AddComponent<MyOutLine>();
        // Set before the first step, so the first rise already aims at this value.
        outline->maxWidth = maxWidth;
        const std::vector<float> widths = PulseWidths(w, *outline, 2.9);
        // Two pulses of two 45-frame halves need samples 0 to 180, which is 181 entries. The
        // assertion stops the test before the iterators below could run past the end.
        ASSERT_GE(widths.size(), 4u * 45 + 1);
        EXPECT_EQ(outline->outlineColor, (platform::Color{0, 1, 0, 1}));
        EXPECT_EQ(outline->outlineFillMaterial->GetColor("_OutlineColor"), (platform::Color{0, 1, 0, 1}));

        // 0.7 s per half (44.8 frames) on the default ease: up to maxWidth,
        // down from 10, twice over; each half begins on the frame after the last.
        constexpr int kHalf = 45;
        const auto eased = [](int frame) {
            // The clamp matters at the end of a half: frame 45 is 0.703 s, just over 0.7 s, and
            // must count as finished. Frame 44 gives about 0.98.
            return platform::tween::Evaluate(platform::tween::kDefaultEase, std::min(1.0f, frame * kMyOutLineFrame / 0.7f));
        };
        for (int pulse = 0; pulse < 2; ++pulse) {
            // Frame 90 is both the last falling frame of the first pulse and frame 0 of the
            // second. Both formulas expect 0 there, so the overlap is consistent.
            const auto up = widths.begin() + pulse * 2 * kHalf;  // frames 0..45 of the pulse
            const auto down = up + kHalf + 1;                     // frames 46..90
            // The second pulse may start a fraction of a frame early (a frame's time is not lost).
            const float tolerance = pulse == 0 ? 1e-3f : 0.05f;
            for (int i = 0; i <= kHalf; ++i) EXPECT_NEAR(up[i], maxWidth * eased(i), tolerance) << pulse << " up " << i;
            // The first falling sample is already one frame into the half, hence i + 1. With
            // maxWidth 6 the width therefore jumps from 6 at the peak to 10 * (1 - eased(1)) on
            // the next frame.
            for (int i = 0; i < kHalf; ++i) EXPECT_NEAR(down[i], 10 * (1 - eased(i + 1)), tolerance) << pulse << " down " << i;
        }
        // Holds for the samples the loops skip too, so the width must not overshoot at either end.
        EXPECT_LE(*std::max_element(widths.begin(), widths.end()), 10.0f);
        EXPECT_GE(*std::min_element(widths.begin(), widths.end()), 0.0f);
    }
}

TEST(MyOutLine, SilhouetteOnlyDrawsWidthZeroWhileThePulseRunsOn) {
    OutlineWorld w;
    auto* outline = w.Cube("Oven")->AddComponent<MyOutLine>();
    // These 19 frames and the ten below make 29, short of the 45 in a half. The width is therefore
    // still rising throughout, and each frame must differ from the one before.
    w.Advance(0.3);
    outline->OutlineMode(Mode::SilhouetteOnly);
    for (int i = 0; i < 10; ++i) {
        const float before = outline->outlineWidth;
        w.world.Step(kMyOutLineFrame);
        EXPECT_EQ(outline->outlineFillMaterial->GetFloat("_OutlineWidth"), 0.0f);
        EXPECT_NE(outline->outlineWidth, before);  // the pulse keeps going
    }
    // Leaving the mode must bring the pulsed width back to the fill without restarting the
    // outline.
    outline->OutlineMode(Mode::OutlineVisible);
    w.world.Step(kMyOutLineFrame);
    // Applied at the start of the frame, before this frame's pulse step.
    EXPECT_GT(outline->outlineFillMaterial->GetFloat("_OutlineWidth"), 0.0f);
    EXPECT_EQ(outline->outlineFillMaterial->GetFloat("_ZTest"), 4.0f);
}

// The pulse belongs to the component's lifetime and not to its enabled state: disabling takes the
// materials off but the width goes on changing, and destroying the component ends it.
TEST(MyOutLine, ThePulseRunsOnWhileDisabledAndEndsWithTheComponent) {
    OutlineWorld w;
    platform::GameObject* oven = w.Cube("Oven");
    auto* outline = oven->AddComponent<MyOutLine>();
    w.Advance(0.2);
    outline->SetEnabled(false);
    const float before = outline->outlineWidth;
    // 13 frames before and 13 here stay inside the first rising half of about 45, so a running
    // pulse can only have made the width larger.
    w.Advance(0.2);
    EXPECT_GT(outline->outlineWidth, before);
    EXPECT_EQ(MaterialNames(*oven->GetComponent<render::MeshRenderer>()), std::vector<std::string>{"Wood"});
    w.world.Destroy(outline);
    // Two seconds are 128 frames, more than a whole pulse of about 90, so both a turn at the top
    // and a restart would have come due.
    w.Advance(2);  // the pulse's callbacks would touch the freed component
    EXPECT_EQ(MaterialNames(*oven->GetComponent<render::MeshRenderer>()), std::vector<std::string>{"Wood"});
}

// ---- smooth normals -------------------------------------------------------------------------

render::MeshPtr MakeMesh(std::vector<Vec3> positions, std::vector<Vec3> normals,
                         std::vector<std::vector<int>> subMeshes) {
    // Builds a small mesh from plain lists: one normal for each position, and one index list for
    // each sub-mesh.
    auto mesh = std::make_shared<render::Mesh>();
    mesh->SetVertices(std::move(positions));
    mesh->SetNormals(std::move(normals));
    // The count is set before the triangles, so that every index s in the loop names a sub-mesh
    // that exists.
    mesh->SetSubMeshCount(static_cast<int>(subMeshes.size()));
    for (int s = 0; s < static_cast<int>(subMeshes.size()); ++s) mesh->SetTriangles(subMeshes[s], s);
    return mesh;
}

// The cube has four vertices on each of six faces, so three vertices with different normals meet
// at every corner. Three unit axis normals add up to (±1, ±1, ±1), and dividing by √3 leaves about
// 0.577 on each axis.
TEST(MyOutLineSmoothNormals, EveryCubeCornerGetsTheNormalisedSumOfItsThreeFaces) {
    const render::MeshPtr cube = render::BuildPrimitive(render::PrimitiveType::Cube);
    ASSERT_EQ(cube->vertexCount(), 24);
    const std::vector<Vec3> smooth = MyOutLine::SmoothNormals(*cube);
    ASSERT_EQ(smooth.size(), 24u);
    for (int i = 0; i < 24; ++i) {
        const Vec3 p = cube->vertices()[i];
        // Only the signs of the position are used, so the expected direction does not depend on
        // the cube's size.
        const Vec3 expected = Vec3(p.x > 0 ? 1 : -1, p.y > 0 ? 1 : -1, p.z > 0 ? 1 : -1) / std::sqrt(3.0f);
        EXPECT_NEAR(smooth[i].x, expected.x, 1e-6) << i;
        EXPECT_NEAR(smooth[i].y, expected.y, 1e-6) << i;
        EXPECT_NEAR(smooth[i].z, expected.z, 1e-6) << i;
    }
}

TEST(MyOutLineSmoothNormals, OppositeNormalsCancelToZeroAndLoneVerticesKeepTheirOwn) {
    // Two sheets back to back share vertices 0 and 1; vertex 2 is alone.
    const auto mesh = MakeMesh({{0, 0, 0}, {0, 0, 0}, {1, 2, 3}, {-0.0f, 1, 0}, {0, 1, 0}},
                               {{0, 0, 1}, {0, 0, -1}, {0, 0.6f, 0.8f}, {1, 0, 0}, {0, 1, 0}},
                               {{0, 1, 2}});
    // Vertices 3 and 4 belong to no triangle and still get a result: vertices are grouped by
    // position, not by the triangles that use them.
    const std::vector<Vec3> smooth = MyOutLine::SmoothNormals(*mesh);
    // The two normals add up to a zero vector. It has to come back as exactly zero, where a plain
    // division by its length would give NaN.
    EXPECT_EQ(smooth[0], Vec3(0));
    EXPECT_EQ(smooth[1], Vec3(0));
    // Compared exactly, because a vertex without a partner must keep its normal unchanged.
    EXPECT_EQ(smooth[2], Vec3(0, 0.6f, 0.8f));
    // -0 and 0 are the same coordinate.
    const Vec3 diagonal = glm::normalize(Vec3(1, 1, 0));
    EXPECT_NEAR(glm::distance(smooth[3], diagonal), 0, 1e-6);
    EXPECT_NEAR(glm::distance(smooth[4], diagonal), 0, 1e-6);
}

// One combination of sub-mesh and material counts, with a description that serves as the printed
// name in failures.
struct CombineCase {
    const char* what;
    int subMeshes;
    int materials;
    // Whether one extra sub-mesh is expected at the end.
    bool combined;
    friend void PrintTo(const CombineCase& c, std::ostream* os) { *os << c.what; }
};

class CombineSubmeshes : public ::testing::TestWithParam<CombineCase> {};

// Builds the mesh from the counts, combines it and checks that the original sub-meshes are
// untouched whether or not one was appended.
TEST_P(CombineSubmeshes, AppendsOneSubMeshWithEveryTriangleOnlyWhenEachHasAMaterial) {
    const CombineCase c = GetParam();
    std::vector<Vec3> positions;
    std::vector<std::vector<int>> subs;
    for (int s = 0; s < c.subMeshes; ++s) {
        // Each sub-mesh is one triangle on three vertices of its own: sub-mesh 2 uses indices 6, 7
        // and 8. No index repeats, so a missing or misplaced triangle is easy to see.
        for (int k = 0; k < 3; ++k) positions.push_back(Vec3(float(s), float(k), 0));
        subs.push_back({3 * s, 3 * s + 1, 3 * s + 2});
    }
    const auto mesh = MakeMesh(positions, std::vector<Vec3>(positions.size(), Vec3(0, 0, -1)), subs);
    // Taken before the call, so the appended sub-mesh cannot be part of the list it is compared
    // with.
    const std::vector<int> all = mesh->triangles();
    // Every slot holds the same material, as only the number of slots matters here.
    std::vector<render::MaterialPtr> materials(c.materials, std::make_shared<render::Material>());
    MyOutLine::CombineSubmeshes(*mesh, materials);
    ASSERT_EQ(mesh->subMeshCount(), c.subMeshes + (c.combined ? 1 : 0));
    for (int s = 0; s < c.subMeshes; ++s) EXPECT_EQ(mesh->GetTriangles(s), subs[s]);
    if (c.combined) {
        EXPECT_EQ(mesh->GetTriangles(c.subMeshes), all);
    }
}

// Combining needs more than one sub-mesh and at least as many materials as sub-meshes. Spare
// materials do no harm, but two materials for three sub-meshes leave the mesh as it was.
INSTANTIATE_TEST_SUITE_P(Outline, CombineSubmeshes,
                         ::testing::Values(CombineCase{"one sub-mesh", 1, 3, false},
                                           CombineCase{"three sub-meshes, three materials", 3, 3, true},
                                           CombineCase{"three sub-meshes, five materials", 3, 5, true},
                                           CombineCase{"three sub-meshes, two materials", 3, 2, false}));

// Three mesh filters hold only two different meshes, so two entries show that repeated meshes are
// skipped. The outline's own mesh comes first, ahead of its children's.
TEST(MyOutLineSmoothNormals, BakeKeepsOneEntryPerMeshAndValidationFollowsTheSwitch) {
    OutlineWorld w;
    platform::GameObject* shelf = w.Cube("Shelf");
    w.Cube("Box", &shelf->transform());  // the same cube mesh again
    platform::GameObject* plank = w.world.CreateObject("Plank", &shelf->transform());
    plank->AddComponent<render::MeshFilter>()->sharedMesh =
        render::RenderAssets::Of(w.world).Primitive(render::PrimitiveType::Quad);
    auto* outline = shelf->AddComponent<MyOutLine>();
    const auto cube = shelf->GetComponent<render::MeshFilter>()->sharedMesh;

    // Lowered by hand so that the check below proves OnValidate raises it, even when there is
    // nothing to bake.
    outline->needsUpdate = false;
    outline->OnValidate();  // off and empty: nothing to do
    EXPECT_TRUE(outline->needsUpdate);
    EXPECT_TRUE(outline->bakeKeys.empty());

    outline->precomputeOutline = true;
    outline->OnValidate();
    ASSERT_EQ(outline->bakeKeys.size(), 2u);
    ASSERT_EQ(outline->bakeValues.size(), 2u);
    EXPECT_EQ(outline->bakeKeys[0], cube);
    EXPECT_EQ(outline->bakeValues[0].data, MyOutLine::SmoothNormals(*cube));
    // The quad has four vertices, and a baked entry holds one normal for each vertex.
    EXPECT_EQ(outline->bakeValues[1].data.size(), 4u);

    outline->OnValidate();  // already baked: kept as it is
    EXPECT_EQ(outline->bakeKeys.size(), 2u);

    // The lists are parallel: bakeValues[i] holds the normals of bakeKeys[i]. Two keys with one
    // value break that pairing, which is what triggers the fresh bake.
    outline->bakeValues.pop_back();  // out of step: cleared and baked again
    outline->OnValidate();
    EXPECT_EQ(outline->bakeKeys.size(), 2u);
    EXPECT_EQ(outline->bakeValues.size(), 2u);

    outline->precomputeOutline = false;
    outline->OnValidate();
    EXPECT_TRUE(outline->bakeKeys.empty());
    EXPECT_TRUE(outline->bakeValues.empty());
}

// Checks when channel 3 is written, where its normals come from and that a mesh is handled once,
// however many outlines use it.
TEST(MyOutLineSmoothNormals, WrittenOncePerMeshIntoChannelThreeBeforeTheFirstOutlineShows) {
    OutlineWorld w;
    auto& assets = render::RenderAssets::Of(w.world);
    const auto cube = assets.Primitive(render::PrimitiveType::Cube);
    const auto sphere = assets.Primitive(render::PrimitiveType::Sphere);

    // A baked mesh uses its stored normals; the others are computed.
    platform::GameObject* oven = w.Cube("Oven");
    platform::GameObject* knob = w.world.CreateObject("Knob", &oven->transform());
    // The knob has a mesh filter but no renderer; its mesh is still prepared.
    knob->AddComponent<render::MeshFilter>()->sharedMesh = sphere;
    oven->SetActive(false);
    auto* outline = oven->AddComponent<MyOutLine>();
    // Switched off while the object is inactive, so activating the object further down does not
    // yet enable the outline and the bake lists are in place first.
    outline->SetEnabled(false);
    // One direction for every vertex is nothing a computed sphere would give, so finding it in
    // channel 3 later proves the stored normals were used.
    const std::vector<Vec3> baked(sphere->vertexCount(), Vec3(0, 0, 1));
    outline->bakeKeys = {sphere};
    outline->bakeValues = {ListVector3{baked}};
    oven->SetActive(true);
    EXPECT_EQ(cube->uvDimension(3), 0);  // not before it is first enabled
    // Asked of the class and not of one outline, since the record of prepared meshes is common to
    // all of them.
    EXPECT_FALSE(MyOutLine::IsRegistered(cube));

    outline->SetEnabled(true);
    EXPECT_TRUE(MyOutLine::IsRegistered(cube));
    EXPECT_TRUE(MyOutLine::IsRegistered(sphere));
    EXPECT_EQ(cube->uvDimension(3), 3);
    EXPECT_EQ(cube->GetUVs3(3), MyOutLine::SmoothNormals(*cube));
    EXPECT_EQ(sphere->GetUVs3(3), baked);

    // Another outline on the same mesh leaves it alone.
    sphere->ClearUVs(3);
    auto* stoveKnob = w.world.CreateObject("StoveKnob");
    stoveKnob->AddComponent<render::MeshFilter>()->sharedMesh = sphere;
    stoveKnob->AddComponent<MyOutLine>();
    EXPECT_EQ(sphere->uvDimension(3), 0);
}

// The two meshes have equal contents but are separate objects, one skinned and one not, so any
// difference in channel 3 comes from the kind of renderer. One outline on the parent handles both.
TEST(MyOutLineSmoothNormals, SkinnedMeshesGetZeroAndMultiMaterialMeshesTheCombinedSubMesh) {
    OutlineWorld w;
    const auto body = MakeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
                               {{0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {1, 0, 0}}, {{0, 2, 1}, {0, 1, 3}});
    const auto table = MakeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
                                {{0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {1, 0, 0}}, {{0, 2, 1}, {0, 1, 3}});
    platform::GameObject* baby = w.world.CreateObject("Baby");
    auto* skin = baby->AddComponent<render::SkinnedMeshRenderer>();
    skin->sharedMesh = body;
    skin->sharedMaterials = {w.wood, w.wood};
    platform::GameObject* desk = w.world.CreateObject("Desk", &baby->transform());
    desk->AddComponent<render::MeshFilter>()->sharedMesh = table;
    desk->AddComponent<render::MeshRenderer>()->sharedMaterials = {w.wood, w.wood};
    baby->AddComponent<MyOutLine>();

    EXPECT_EQ(body->uvDimension(3), 2);
    // Four vertices, so four zero pairs, where the unskinned mesh gets three components for each
    // vertex.
    EXPECT_EQ(body->GetUVs2(3), std::vector<platform::Vec2>(4, platform::Vec2(0)));
    EXPECT_EQ(table->uvDimension(3), 3);
    for (const auto& mesh : {body, table}) {
        ASSERT_EQ(mesh->subMeshCount(), 3);
        // The triangles of sub-mesh 0 followed by those of sub-mesh 1; two materials for two
        // sub-meshes are enough to combine.
        EXPECT_EQ(mesh->GetTriangles(2), (std::vector<int>{0, 2, 1, 0, 1, 3}));
    }
}

}  // namespace
