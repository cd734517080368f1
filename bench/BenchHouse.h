#pragma once
// The navmesh benchmarks' house: a 20 x 16 m floor with outer walls, a grid of
// 4 x 3 rooms joined by 1 m doorways, and furniture (beds, tables, stools,
// shelves) in every room, all as navmesh boxes.
#include "platform/navigation/NavMeshGeometry.h"
#include "platform/scene/World.h"

namespace bench {

inline void Box(platform::World& world, platform::Vec3 center, platform::Vec3 size, bool walkable) {
    auto* o = world.CreateObject("Box");
    o->transform().SetPosition(center);
    auto* g = o->AddComponent<platform::navigation::NavMeshGeometry>();
    g->size = size;
    g->walkable = walkable;
}

inline void BuildHouse(platform::World& world) {
    const float w = 20, d = 16, h = 2.6f, t = 0.2f;
    Box(world, {0, -0.1f, 0}, {w, 0.2f, d}, true);
    Box(world, {0, h / 2, -d / 2}, {w, h, t}, false);
    Box(world, {0, h / 2, d / 2}, {w, h, t}, false);
    Box(world, {-w / 2, h / 2, 0}, {t, h, d}, false);
    Box(world, {w / 2, h / 2, 0}, {t, h, d}, false);
    const int cols = 4, rows = 3;
    const float rw = w / cols, rd = d / rows, door = 1.0f;
    // Inner walls along z with a doorway in each room's span.
    for (int c = 1; c < cols; ++c)
        for (int r = 0; r < rows; ++r) {
            const float x = -w / 2 + c * rw, z0 = -d / 2 + r * rd, len = (rd - door) / 2;
            Box(world, {x, h / 2, z0 + len / 2}, {t, h, len}, false);
            Box(world, {x, h / 2, z0 + rd - len / 2}, {t, h, len}, false);
        }
    for (int r = 1; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            const float z = -d / 2 + r * rd, x0 = -w / 2 + c * rw, len = (rw - door) / 2;
            Box(world, {x0 + len / 2, h / 2, z}, {len, h, t}, false);
            Box(world, {x0 + rw - len / 2, h / 2, z}, {len, h, t}, false);
        }
    for (int c = 0; c < cols; ++c)
        for (int r = 0; r < rows; ++r) {
            const float cx = -w / 2 + (c + 0.5f) * rw, cz = -d / 2 + (r + 0.5f) * rd;
            Box(world, {cx - 1.2f, 0.25f, cz - 1.2f}, {1.6f, 0.5f, 1.0f}, true);  // bed
            Box(world, {cx + 1.0f, 0.4f, cz + 0.8f}, {1.0f, 0.8f, 0.8f}, true);   // table
            Box(world, {cx + 1.5f, 0.2f, cz - 1.3f}, {0.6f, 0.4f, 0.6f}, true);   // stool
            Box(world, {cx - 1.8f, 1.0f, cz + 1.5f}, {0.4f, 2.0f, 1.2f}, false);  // shelf
        }
}

}  // namespace bench
