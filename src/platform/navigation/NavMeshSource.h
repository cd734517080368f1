#pragma once
// The triangles a navmesh is built from, in world space. Collected from the
// scene's static geometry (see NavMeshCollector.h) or filled by hand in tools
// and tests.
#include <cstdint>
#include <vector>

#include "platform/math/Math.h"

namespace platform::navigation {

struct NavMeshSource {
    std::vector<Vec3> vertices;
    std::vector<int> indices;  // three per triangle, counter-clockwise seen from the walkable side
    // One per triangle. A walkable triangle may be walked on if it is flat
    // enough; an obstacle triangle only blocks (a wall, a table's legs).
    std::vector<std::uint8_t> walkable;

    // Boxes are also kept as volumes: their faces alone would leave a wall
    // taller than an agent hollow, with walkable floor inside it.
    struct SolidBox {
        Mat4 cubeToWorld;  // maps the cube [-1, 1]³ onto the box
        bool walkable;     // its top may be walked on
    };
    std::vector<SolidBox> solids;

    int triangleCount() const { return static_cast<int>(indices.size() / 3); }
    bool empty() const { return indices.empty(); }

    void AddTriangle(const Vec3& a, const Vec3& b, const Vec3& c, bool walkableSurface);
    // A solid box of `size` around `center`, both in the space of `toWorld`.
    // Boxes with a non-positive or non-finite size are skipped (false).
    bool AddBox(const Mat4& toWorld, const Vec3& center, const Vec3& size, bool walkableSurface);
    // Triangles of a mesh in the space of `toWorld`, as surfaces only: a
    // closed mesh is not filled in. Indices out of range are skipped (false).
    bool AddMesh(const Mat4& toWorld, const std::vector<Vec3>& meshVertices,
                 const std::vector<int>& meshIndices, bool walkableSurface);
    void Append(const NavMeshSource& other);

    // A stable hash of every vertex, index, flag and volume: equal input, equal hash.
    std::uint64_t Hash() const;
};

}  // namespace platform::navigation
