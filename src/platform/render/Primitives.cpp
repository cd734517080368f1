/*
 * Generates the vertices, normals, texture coordinates and triangle indices of six built-in
 * shapes. Each shape function fills its own Builder: vertices go in through Add, the indices it
 * returns feed Triangle or Quad, and Finish moves the arrays into a new Mesh. Triangle settles the
 * winding from the vertex normals, so shape code may list corners in either direction.
 * BuildPrimitive picks the shape function for an enum value, while ParsePrimitive and ToString
 * convert between names and enum values.
 */
#include "platform/render/Primitives.h"

#include <cctype>
#include <cmath>
#include <string>

namespace platform::render {

namespace {

constexpr float kPi = 3.14159265358979f;

struct Builder {
    std::vector<Vec3> v, n;
    std::vector<Vec2> uv;
    std::vector<int> tri;

    int Add(const Vec3& p, const Vec3& normal, const Vec2& t) {
        v.push_back(p);
        n.push_back(normal);
        uv.push_back(t);
        return static_cast<int>(v.size()) - 1;
    }
    // Adds a triangle wound outwards (towards its vertices' normals); drops
    // the slivers a pole row of a sphere leaves.
    void Triangle(int a, int b, int c) {
        const Vec3 face = glm::cross(v[static_cast<std::size_t>(b)] - v[static_cast<std::size_t>(a)],
                                     v[static_cast<std::size_t>(c)] - v[static_cast<std::size_t>(a)]);
        // The cross product's length is twice the triangle's area. Two corners at the same
        // position give zero, which is how a pole row loses one half of each quad.
        if (glm::length(face) < 1e-7f) return;
        // Only the sign of the dot product matters, so the sum is not normalised.
        const Vec3 out = n[static_cast<std::size_t>(a)] + n[static_cast<std::size_t>(b)] + n[static_cast<std::size_t>(c)];
        if (glm::dot(face, out) < 0) std::swap(b, c);
        tri.insert(tri.end(), {a, b, c});
    }
    // The corners must run around the outline, since the split follows the diagonal from a to c.
    // Each half is tested by itself, so one can be dropped while the other stays.
    void Quad(int a, int b, int c, int d) {
        Triangle(a, b, c);
        Triangle(a, c, d);
    }
    // Moves the arrays out, so a Builder is good for one mesh. The name doubles as assetPath,
    // which lets a mesh field be saved as "Cube" and resolved by name again.
    MeshPtr Finish(const char* name) {
        auto mesh = std::make_shared<Mesh>();
        mesh->name = name;
        mesh->assetPath = name;
        mesh->SetVertices(std::move(v));
        mesh->SetNormals(std::move(n));
        mesh->SetUVs(0, uv);
        mesh->SetTriangles(std::move(tri), 0);
        return mesh;
    }
};

MeshPtr Cube() {
    Builder b;
    // Each face gets its own four vertices, 24 in all, because corners shared between faces could
    // not carry a separate flat normal and a full 0 to 1 texture square per face.
    const Vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    const Vec3 ups[6] = {{0, 1, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 1}, {0, 1, 0}, {0, 1, 0}};
    for (int f = 0; f < 6; ++f) {
        const Vec3 nrm = normals[f];
        const Vec3 up = ups[f];
        // For the +X face, up (0, 1, 0) × normal (1, 0, 0) gives right (0, 0, -1), so its first
        // corner lies at (0.5, -0.5, 0.5).
        const Vec3 right = glm::cross(up, nrm);  // right × up = normal
        const Vec3 c = nrm * 0.5f;
        const int i0 = b.Add(c - right * 0.5f - up * 0.5f, nrm, {0, 0});
        const int i1 = b.Add(c + right * 0.5f - up * 0.5f, nrm, {1, 0});
        const int i2 = b.Add(c + right * 0.5f + up * 0.5f, nrm, {1, 1});
        const int i3 = b.Add(c - right * 0.5f + up * 0.5f, nrm, {0, 1});
        b.Quad(i0, i1, i2, i3);
    }
    return b.Finish("Cube");
}

// Latitude rings from the top (+Y) down; `offset(ring)` shifts a ring along
// Y, which turns a sphere into a capsule.
template <class Offset>
void Rings(Builder& b, int rings, int segments, float radius, Offset offset, int splitAfter) {
    std::vector<int> first;
    // Counts emitted rows, unlike `i`, which repeats at the split. With 16 rings and a split the
    // divisor is 17, so the two equator rows get v = 9/17 and 8/17 instead of sharing one value.
    int ringIndex = 0;
    auto ring = [&](int i, float dy) {
        const float theta = kPi * static_cast<float>(i) / static_cast<float>(rings);
        // The poles exactly on the axis, so their rows leave no slivers.
        const float s = (i == 0 || i == rings) ? 0.0f : std::sin(theta);
        const float c = i == 0 ? 1.0f : i == rings ? -1.0f : std::cos(theta);
        first.push_back(static_cast<int>(b.v.size()));
        // One vertex more than there are segments: the last closes the circle at the first one's
        // place but with u = 1 instead of 0, so the texture does not run backwards across the
        // final segment.
        for (int j = 0; j <= segments; ++j) {
            const float phi = 2 * kPi * static_cast<float>(j) / static_cast<float>(segments);
            const Vec3 nrm(s * std::cos(phi), c, s * std::sin(phi));
            const float v = 1.0f - static_cast<float>(ringIndex) / static_cast<float>(rings + (splitAfter >= 0 ? 1 : 0));
            b.Add(nrm * radius + Vec3(0, dy, 0), nrm, {static_cast<float>(j) / static_cast<float>(segments), v});
        }
        ++ringIndex;
    };
    for (int i = 0; i <= rings; ++i) {
        ring(i, offset(i, false));
        if (i == splitAfter) ring(i, offset(i, true));  // the capsule's equator twice: top and bottom cap
    }
    // `first` holds the index where each row starts, and neighbouring rows are joined by quads.
    // The sphere has 16 bands of 24 quads; the first and last band keep one triangle per quad,
    // which leaves 720 triangles.
    for (std::size_t r = 0; r + 1 < first.size(); ++r)
        for (int j = 0; j < segments; ++j) {
            const int a = first[r] + j, bb = first[r] + j + 1;
            const int c = first[r + 1] + j + 1, d = first[r + 1] + j;
            b.Quad(a, bb, c, d);
        }
}

MeshPtr Sphere() {
    Builder b;
    Rings(b, 16, 24, 0.5f, [](int, bool) { return 0.0f; }, -1);
    return b.Finish("Sphere");
}

MeshPtr Capsule() {
    Builder b;
    const int rings = 16;
    // `lower` matters only at ring 8, the equator, which is emitted at y = 0.5 and again at y =
    // -0.5. The band between those two rows becomes the straight wall, and the poles end up at y =
    // 1 and y = -1.
    Rings(b, rings, 24, 0.5f, [&](int i, bool lower) { return (i < rings / 2 || (i == rings / 2 && !lower)) ? 0.5f : -0.5f; },
          rings / 2);
    return b.Finish("Capsule");
}

MeshPtr Cylinder() {
    Builder b;
    const int segments = 24;
    // Neighbouring wall segments do not share vertices, but they repeat the same normal along the
    // common edge, so the wall still shades smoothly.
    for (int j = 0; j < segments; ++j) {
        const float phi0 = 2 * kPi * static_cast<float>(j) / segments;
        const float phi1 = 2 * kPi * static_cast<float>(j + 1) / segments;
        const Vec3 n0(std::cos(phi0), 0, std::sin(phi0)), n1(std::cos(phi1), 0, std::sin(phi1));
        const float u0 = static_cast<float>(j) / segments, u1 = static_cast<float>(j + 1) / segments;
        const int a = b.Add(n0 * 0.5f + Vec3(0, 1, 0), n0, {u0, 1});
        const int bb = b.Add(n1 * 0.5f + Vec3(0, 1, 0), n1, {u1, 1});
        const int c = b.Add(n1 * 0.5f - Vec3(0, 1, 0), n1, {u1, 0});
        const int d = b.Add(n0 * 0.5f - Vec3(0, 1, 0), n0, {u0, 0});
        b.Quad(a, bb, c, d);
    }
    // The caps need rim vertices of their own, because their normals point along Y while the
    // wall's point outwards.
    for (float side : {1.0f, -1.0f}) {
        const Vec3 nrm(0, side, 0);
        const int centre = b.Add({0, side, 0}, nrm, {0.5f, 0.5f});
        std::vector<int> rim;
        for (int j = 0; j <= segments; ++j) {
            const float phi = 2 * kPi * static_cast<float>(j) / segments;
            rim.push_back(b.Add({0.5f * std::cos(phi), side, 0.5f * std::sin(phi)}, nrm,
                                {0.5f + 0.5f * std::cos(phi), 0.5f + 0.5f * std::sin(phi)}));
        }
        // Both caps list their corners in the same direction; Triangle swaps them for the top cap,
        // where that order would face down.
        for (int j = 0; j < segments; ++j) b.Triangle(centre, rim[static_cast<std::size_t>(j)], rim[static_cast<std::size_t>(j + 1)]);
    }
    return b.Finish("Cylinder");
}

MeshPtr Plane() {
    Builder b;
    const int cells = 10;
    for (int z = 0; z <= cells; ++z)
        for (int x = 0; x <= cells; ++x)
            b.Add({static_cast<float>(x) - 5.0f, 0, static_cast<float>(z) - 5.0f}, {0, 1, 0},
                  {static_cast<float>(x) / cells, static_cast<float>(z) / cells});
    for (int z = 0; z < cells; ++z)
        for (int x = 0; x < cells; ++x) {
            // A row holds 11 vertices, so a + 12 is the corner diagonally opposite a. For the
            // first cell the corners are 0, 1, 12 and 11.
            const int a = z * (cells + 1) + x;
            b.Quad(a, a + 1, a + cells + 2, a + cells + 1);
        }
    return b.Finish("Plane");
}

MeshPtr QuadMesh() {
    Builder b;
    const Vec3 nrm(0, 0, -1);
    const int a = b.Add({-0.5f, -0.5f, 0}, nrm, {0, 0});
    const int bb = b.Add({0.5f, -0.5f, 0}, nrm, {1, 0});
    const int c = b.Add({0.5f, 0.5f, 0}, nrm, {1, 1});
    const int d = b.Add({-0.5f, 0.5f, 0}, nrm, {0, 1});
    // In this order the corners face +Z, so Triangle swaps both halves to match the -Z normal.
    b.Quad(a, bb, c, d);
    return b.Finish("Quad");
}

}  // namespace

std::optional<PrimitiveType> ParsePrimitive(std::string_view name) {
    std::string lower(name);
    // std::tolower is undefined for negative values other than EOF, which a plain char above 127
    // may be, hence the cast to unsigned char.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower == "cube") return PrimitiveType::Cube;
    if (lower == "sphere") return PrimitiveType::Sphere;
    if (lower == "capsule") return PrimitiveType::Capsule;
    if (lower == "cylinder") return PrimitiveType::Cylinder;
    if (lower == "plane") return PrimitiveType::Plane;
    if (lower == "quad") return PrimitiveType::Quad;
    return std::nullopt;
}

const char* ToString(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Cube: return "Cube";
        case PrimitiveType::Sphere: return "Sphere";
        case PrimitiveType::Capsule: return "Capsule";
        case PrimitiveType::Cylinder: return "Cylinder";
        case PrimitiveType::Plane: return "Plane";
        case PrimitiveType::Quad: return "Quad";
    }
    // Reached only by a value outside the enum, which is treated as a cube here and in
    // BuildPrimitive.
    return "Cube";
}

MeshPtr BuildPrimitive(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Cube: return Cube();
        case PrimitiveType::Sphere: return Sphere();
        case PrimitiveType::Capsule: return Capsule();
        case PrimitiveType::Cylinder: return Cylinder();
        case PrimitiveType::Plane: return Plane();
        case PrimitiveType::Quad: return QuadMesh();
    }
    return Cube();
}

}  // namespace platform::render
