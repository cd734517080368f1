/*
 * Checks the geometry of the built-in shapes and the rules for editing a mesh. The primitive tests
 * measure what BuildPrimitive returns: bounds, normals, texture coordinates, winding and enclosed
 * volume. RenderAssets is checked for handing out one shared mesh per shape. The editing tests
 * start from the quad, with its four vertices and two triangles, and show that a refused edit
 * changes neither data nor version, while an accepted one can drop data that no longer fits the
 * vertices.
 */
#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include "platform/app/Log.h"
#include "platform/render/Mesh.h"
#include "platform/render/Primitives.h"
#include "platform/render/RenderAssets.h"
#include "platform/scene/World.h"

namespace {

using platform::Vec2;
using platform::Vec3;
using platform::render::Mesh;
using platform::render::PrimitiveType;

// Signed volume by the divergence theorem: positive only for a closed mesh
// whose triangles all wind outwards.
float SignedVolume(const Mesh& m) {
    const auto tri = m.triangles();
    const auto& v = m.vertices();
    double vol = 0;
    // Each triangle spans a tetrahedron with the origin, of signed volume dot(a, cross(b, c)) / 6.
    // In a unit cube with two triangles a face, each has area 0.5 at distance 0.5 and adds 1/12,
    // so twelve give 1. The bound i + 2 skips an incomplete last group.
    for (std::size_t i = 0; i + 2 < tri.size(); i += 3)
        vol += glm::dot(v[static_cast<std::size_t>(tri[i])],
                        glm::cross(v[static_cast<std::size_t>(tri[i + 1])], v[static_cast<std::size_t>(tri[i + 2])])) /
               6.0;
    return static_cast<float>(vol);
}

TEST(Primitives, ShapesAreWoundOutwardsWithUnitNormalsAndTheirUsualSizes) {
    constexpr float kPi = 3.14159265f;
    struct Case {
        PrimitiveType type;
        int vertices;  // -1: not checked
        Vec3 size;
        // Taken from the ideal round shapes with radius 0.5. The capsule is a cylinder of length 1
        // (pi / 4) plus a whole sphere (pi / 6), about 1.309; the cylinder of height 2 gives pi /
        // 2, about 1.571.
        float volume;  // 0 for open shapes
        // Flat facets enclose a little less than the round shape, so those rows need more room
        // than the cube.
        float volumeTolerance;
    } cases[] = {
        {PrimitiveType::Cube, 24, {1, 1, 1}, 1.0f, 1e-5f},
        {PrimitiveType::Sphere, -1, {1, 1, 1}, kPi / 6, 0.02f},
        {PrimitiveType::Capsule, -1, {1, 2, 1}, kPi * 0.25f + kPi / 6, 0.03f},
        {PrimitiveType::Cylinder, -1, {1, 2, 1}, kPi * 0.5f, 0.03f},
        {PrimitiveType::Plane, 121, {10, 0, 10}, 0, 0},
        {PrimitiveType::Quad, 4, {1, 1, 0}, 0, 0},
    };
    for (const Case& c : cases) {
        auto mesh = platform::render::BuildPrimitive(c.type);
        SCOPED_TRACE(mesh->name);
        if (c.vertices >= 0) {
            EXPECT_EQ(mesh->vertexCount(), c.vertices);
        }
        EXPECT_NEAR(glm::length(mesh->bounds().size() - c.size), 0, 1e-4);
        EXPECT_NEAR(glm::length(mesh->bounds().center), 0, 1e-4);
        // An assertion, because the loop below indexes the normals with vertex numbers and would
        // read past the end if there were fewer.
        ASSERT_EQ(mesh->normals().size(), mesh->vertices().size());
        ASSERT_EQ(mesh->uvDimension(0), 2);
        for (const auto& n : mesh->normals()) EXPECT_NEAR(glm::length(n), 1, 1e-4);
        for (const auto& uv : mesh->GetUVs2(0)) {
            EXPECT_GE(uv.x, 0);
            EXPECT_LE(uv.x, 1);
            EXPECT_GE(uv.y, 0);
            EXPECT_LE(uv.y, 1);
        }
        const auto tri = mesh->triangles();
        ASSERT_FALSE(tri.empty());
        // The triangle loop reads three indices at a time, so a remainder has to stop the test
        // here.
        ASSERT_EQ(tri.size() % 3, 0u);
        const auto& v = mesh->vertices();
        const auto& n = mesh->normals();
        int inward = 0;
        for (std::size_t i = 0; i < tri.size(); i += 3) {
            const auto a = static_cast<std::size_t>(tri[i]), b = static_cast<std::size_t>(tri[i + 1]),
                       d = static_cast<std::size_t>(tri[i + 2]);
            // The length of this cross product is twice the triangle's area, so the check after it
            // rejects triangles that have collapsed to a line or a point.
            const Vec3 face = glm::cross(v[b] - v[a], v[d] - v[a]);
            EXPECT_GT(glm::length(face), 1e-7);
            // The face must point the same way as the sum of its corners' normals. Offenders are
            // counted and checked once after the loop, so a wholly reversed mesh gives one failure
            // and not one per triangle.
            if (glm::dot(face, n[a] + n[b] + n[d]) <= 0) ++inward;
        }
        EXPECT_EQ(inward, 0);
        // The check above compares winding with normals and would pass if both pointed inwards.
        // For closed shapes the volume catches that, as it would be negative.
        if (c.volume > 0) {
            EXPECT_NEAR(SignedVolume(*mesh), c.volume, c.volumeTolerance);
        }
    }
    // The quad faces a camera that looks along +Z.
    EXPECT_EQ(platform::render::BuildPrimitive(PrimitiveType::Quad)->normals()[0], Vec3(0, 0, -1));
}

TEST(Primitives, CubeHasEightCornersWithThreeNormalsEach) {
    auto cube = platform::render::BuildPrimitive(PrimitiveType::Cube);
    // Tuples merge only when their coordinates are exactly equal, so the 24 vertices must agree to
    // the last bit to give 8 corners.
    std::set<std::tuple<float, float, float>> corners;
    for (const auto& p : cube->vertices()) corners.insert({p.x, p.y, p.z});
    EXPECT_EQ(corners.size(), 8u);
    for (const auto& corner : corners) {
        std::set<std::tuple<float, float, float>> normals;
        for (int i = 0; i < cube->vertexCount(); ++i) {
            const auto& p = cube->vertices()[static_cast<std::size_t>(i)];
            if (std::tuple{p.x, p.y, p.z} == corner) {
                const auto& nrm = cube->normals()[static_cast<std::size_t>(i)];
                normals.insert({nrm.x, nrm.y, nrm.z});
            }
        }
        // Three vertices share each corner, one for each face that meets there, which keeps the
        // cube's edges hard.
        EXPECT_EQ(normals.size(), 3u);
    }
}

TEST(Primitives, NamesAndSharing) {
    // Letter case is ignored but the whole name has to match, so "Cubes" gives an empty result.
    EXPECT_EQ(platform::render::ParsePrimitive("capsule"), PrimitiveType::Capsule);
    EXPECT_EQ(platform::render::ParsePrimitive("Quad"), PrimitiveType::Quad);
    EXPECT_FALSE(platform::render::ParsePrimitive("Cubes"));
    platform::World world;
    auto& assets = platform::render::RenderAssets::Of(world);
    // One shared mesh per primitive: an edit shows on every object using it.
    EXPECT_EQ(assets.LoadMesh("Cube"), assets.Primitive(PrimitiveType::Cube));
    EXPECT_EQ(assets.LoadMesh("cube"), assets.LoadMesh("Cube"));
    EXPECT_NE(assets.LoadMesh("Sphere"), assets.LoadMesh("Cube"));
}

TEST(Mesh, BadEditsAreRefusedAndLeaveTheMeshAsItWas) {
    auto mesh = platform::render::BuildPrimitive(PrimitiveType::Quad);
    const auto before = mesh->GetTriangles(0);
    // Compared again after all the refused edits: an edit that was turned down must not count as a
    // change.
    const auto version = mesh->version();
    struct Case {
        const char* what;
        // The quad's valid indices are 0 to 3, so 4 is the first one past the end.
        std::vector<int> indices;
        int subMesh;
        const char* error;
    } cases[] = {
        {"index past the end", {0, 1, 4}, 0, "outside"},
        {"negative index", {0, -1, 2}, 0, "outside"},
        {"not whole triangles", {0, 1}, 0, "whole number"},
        {"no such sub-mesh", {0, 1, 2}, 1, "does not exist"},
        {"negative sub-mesh", {0, 1, 2}, -1, "does not exist"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        platform::log::LogCapture log;
        EXPECT_FALSE(mesh->SetTriangles(c.indices, c.subMesh));
        EXPECT_TRUE(log.Contains(platform::log::Level::Error, c.error));
        EXPECT_EQ(mesh->GetTriangles(0), before);
    }
    platform::log::LogCapture log;
    // Three normals and five texture coordinates do not match the four vertices. The last call has
    // the right length but names channel 4, one past channel 3.
    EXPECT_FALSE(mesh->SetNormals(std::vector<Vec3>(3)));
    EXPECT_FALSE(mesh->SetUVs(1, std::vector<Vec2>(5)));
    EXPECT_FALSE(mesh->SetUVs(4, std::vector<Vec2>(4)));
    EXPECT_EQ(mesh->version(), version);
    EXPECT_EQ(mesh->uvDimension(1), 0);
    // Reading a sub-mesh that does not exist gives an empty list, whereas writing to one is an
    // error.
    EXPECT_TRUE(mesh->GetTriangles(7).empty());
}

TEST(Mesh, ChannelsSubMeshesAndVertexChanges) {
    auto mesh = platform::render::BuildPrimitive(PrimitiveType::Quad);
    // A 3-component channel keeps its dimension and reads back in any width.
    ASSERT_TRUE(mesh->SetUVs(3, std::vector<Vec3>{{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {0, 0, 1}}));
    EXPECT_EQ(mesh->uvDimension(3), 3);
    EXPECT_EQ(mesh->GetUVs3(3)[1], Vec3(4, 5, 6));
    EXPECT_EQ(mesh->GetUVs2(3)[1], Vec2(4, 5));
    // Missing components read as 0 and surplus ones are left out, so the stored (4, 5, 6) is (4,
    // 5, 6, 0) here and (4, 5) above.
    EXPECT_EQ(mesh->GetUVs4(3)[1], platform::Vec4(4, 5, 6, 0));
    ASSERT_TRUE(mesh->SetUVs(3, std::vector<Vec2>(4, Vec2(0))));
    EXPECT_EQ(mesh->uvDimension(3), 2);

    // A combined last sub-mesh holding every triangle.
    mesh->SetSubMeshCount(2);
    EXPECT_TRUE(mesh->GetTriangles(1).empty());
    // triangles() joins the sub-meshes. It yields 6 indices now, as the new sub-mesh is empty, and
    // 12 once that holds the same triangles again.
    ASSERT_TRUE(mesh->SetTriangles(mesh->triangles(), 1));
    EXPECT_EQ(mesh->GetTriangles(1), mesh->GetTriangles(0));
    EXPECT_EQ(mesh->triangles().size(), 12u);

    auto copy = mesh->Clone();
    // Normals and texture coordinates written for four vertices no longer fit three, so they are
    // dropped. Triangles may not keep an index of 3 either, while the bounds follow the new points
    // with no further call.
    copy->SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});  // fewer vertices
    EXPECT_EQ(copy->vertexCount(), 3);
    EXPECT_TRUE(copy->normals().empty());
    EXPECT_EQ(copy->uvDimension(0), 0);
    for (int s = 0; s < copy->subMeshCount(); ++s)
        for (int i : copy->GetTriangles(s)) EXPECT_LT(i, 3);
    EXPECT_EQ(copy->bounds().size(), Vec3(1, 1, 0));
    EXPECT_EQ(mesh->vertexCount(), 4);  // the original is untouched

    copy->SetSubMeshCount(1);
    copy->SetTriangles({0, 1, 2}, 0);
    // The corners run from (0, 0, 0) to (1, 0, 0) to (0, 1, 0), and the cross product of the two
    // edges is (0, 0, 1).
    copy->RecalculateNormals();
    EXPECT_EQ(copy->normals()[0], Vec3(0, 0, 1));
}

}  // namespace
