/*
 * Gathers triangles, boxes and meshes into one world-space triangle list and sums it up in a hash.
 * The adders grow vertices, indices and walkable together: new indices are offset by the vertices
 * already there, and each triangle gets one flag. A box goes in twice, as twelve triangles and as
 * a volume in solids, which Navigation.cpp later fills column by column. Navigation::Build uses
 * the hash to recognise geometry it has built before.
 */
#include "platform/navigation/NavMeshSource.h"

#include <array>
#include <cmath>
#include <cstring>

#include <glm/gtc/matrix_transform.hpp>

namespace platform::navigation {

void NavMeshSource::AddTriangle(const Vec3& a, const Vec3& b, const Vec3& c, bool walkableSurface) {
    const int base = static_cast<int>(vertices.size());
    vertices.push_back(a);
    vertices.push_back(b);
    vertices.push_back(c);
    indices.insert(indices.end(), {base, base + 1, base + 2});
    walkable.push_back(walkableSurface ? 1 : 0);
}

// Nothing is added until all checks have passed, so a refused box leaves the source as it was.
bool NavMeshSource::AddBox(const Mat4& toWorld, const Vec3& center, const Vec3& size,
                           bool walkableSurface) {
    if (!math::IsFinite(center) || !math::IsFinite(size) || size.x <= 0 || size.y <= 0 ||
        size.z <= 0)
        return false;
    std::array<Vec3, 8> corners;
    // The bits of i pick the sides: corner 5 (binary 101) is +x, -y, +z. kFaces below relies on
    // this numbering.
    for (int i = 0; i < 8; ++i) {
        const Vec3 local = center + 0.5f * size *
                                        Vec3((i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f,
                                             (i & 4) ? 1.0f : -1.0f);
        corners[i] = Vec3(toWorld * Vec4(local, 1.0f));
    }
    if (!math::IsFinite(corners[0]) || !math::IsFinite(corners[7])) return false;
    const Mat4 cube =
        toWorld * glm::translate(Mat4(1.0f), center) * glm::scale(Mat4(1.0f), 0.5f * size);
    // The determinant measures volume: a unit box gives 0.5 * 0.5 * 0.5 = 0.125, one whose object
    // has a scale of 0 gives 0. RasterizeSolids inverts this matrix, so it must not be singular.
    const float det = glm::determinant(glm::mat3(cube));
    if (!std::isfinite(det) || std::abs(det) < 1e-12f)
        return false;  // flattened by its object's scale
    solids.push_back({cube, walkableSurface});
    const Vec3 mid = Vec3(toWorld * Vec4(center, 1.0f));
    // Faces as quads of corner numbers (bit 0: +x, bit 1: +y, bit 2: +z).
    static constexpr int kFaces[6][4] = {{0, 2, 6, 4}, {1, 3, 7, 5}, {0, 1, 5, 4},
                                         {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 5, 7, 6}};
    const int base = static_cast<int>(vertices.size());
    vertices.insert(vertices.end(), corners.begin(), corners.end());
    for (const auto& f : kFaces) {
        const Vec3 faceMid =
            0.25f * (corners[f[0]] + corners[f[1]] + corners[f[2]] + corners[f[3]]);
        const Vec3 outward = faceMid - mid;
        for (const auto& tri :
             {std::array<int, 3>{f[0], f[1], f[2]}, std::array<int, 3>{f[0], f[2], f[3]}}) {
            int a = tri[0], b = tri[1], c = tri[2];
            // Wind every triangle to face out of the box, whatever the
            // transform does (mirrored scales included).
            const Vec3 n = glm::cross(corners[b] - corners[a], corners[c] - corners[a]);
            // Swapping two corners turns the normal round. Build reads walkability from the
            // normal's y, so the top face has to point up.
            if (glm::dot(n, outward) < 0) std::swap(b, c);
            indices.insert(indices.end(), {base + a, base + b, base + c});
            walkable.push_back(walkableSurface ? 1 : 0);
        }
    }
    return true;
}

bool NavMeshSource::AddMesh(const Mat4& toWorld, const std::vector<Vec3>& meshVertices,
                            const std::vector<int>& meshIndices, bool walkableSurface) {
    bool ok = meshIndices.size() % 3 == 0;
    const int base = static_cast<int>(vertices.size());
    // All vertices go in, even those no valid triangle uses, so that a mesh index plus base stays
    // correct.
    for (const Vec3& v : meshVertices) vertices.push_back(Vec3(toWorld * Vec4(v, 1.0f)));
    const int n = static_cast<int>(meshVertices.size());
    // Leftover indices are ignored: 7 indices give two triangles and a result of false. The valid
    // triangles stay in the source even then.
    for (std::size_t i = 0; i + 2 < meshIndices.size(); i += 3) {
        const int a = meshIndices[i], b = meshIndices[i + 1], c = meshIndices[i + 2];
        if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) {
            ok = false;
            continue;
        }
        indices.insert(indices.end(), {base + a, base + b, base + c});
        walkable.push_back(walkableSurface ? 1 : 0);
    }
    return ok;
}

void NavMeshSource::Append(const NavMeshSource& other) {
    const int base = static_cast<int>(vertices.size());
    vertices.insert(vertices.end(), other.vertices.begin(), other.vertices.end());
    // Shifts the other source's indices past the vertices already here: with 8 present, its index
    // 2 becomes 10.
    for (int i : other.indices) indices.push_back(base + i);
    walkable.insert(walkable.end(), other.walkable.begin(), other.walkable.end());
    solids.insert(solids.end(), other.solids.begin(), other.solids.end());
}

// Build derives cache keys and file names from this value, so changing what is mixed in, or the
// order, makes existing cache files unfindable.
std::uint64_t NavMeshSource::Hash() const {
    // FNV-1a over the raw values; counts go first so [a][bc] and [ab][c] differ.
    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&h](const void* data, std::size_t bytes) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < bytes; ++i) {
            h ^= p[i];
            h *= 1099511628211ull;
        }
    };
    const std::uint64_t counts[3] = {vertices.size(), indices.size(), walkable.size()};
    mix(counts, sizeof counts);
    for (const Vec3& v : vertices) {
        // -0 and 0 compare equal but differ in their bits; both are mixed in as 0, so equal
        // positions hash alike.
        const float xyz[3] = {v.x == 0 ? 0.0f : v.x, v.y == 0 ? 0.0f : v.y, v.z == 0 ? 0.0f : v.z};
        mix(xyz, sizeof xyz);
    }
    if (!indices.empty()) mix(indices.data(), indices.size() * sizeof(int));
    if (!walkable.empty()) mix(walkable.data(), walkable.size());
    for (const SolidBox& b : solids) {
        for (int c = 0; c < 4; ++c)
            for (int r = 0; r < 4; ++r) {
                const float v = b.cubeToWorld[c][r] == 0 ? 0.0f : b.cubeToWorld[c][r];
                mix(&v, sizeof v);
            }
        const unsigned char w = b.walkable ? 1 : 0;
        mix(&w, 1);
    }
    return h;
}

}  // namespace platform::navigation
