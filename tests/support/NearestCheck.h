#pragma once
// Our nearest polygon, surface height and closest point beside Detour's own
// calls on a copy of a mesh's tile: random points in and around the tile,
// every polygon's corners, edges and detail vertices (where candidates tie),
// above and below the floors by more and less than the climb, with small,
// default, flat, tall and room-sized search boxes. The navigation test runs
// it on its rooms, the story test on the game's house.
#include <cmath>
#include <cstring>
#include <array>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "platform/navigation/NearestPolygon.h"
#include "support/DetourReference.h"

namespace testsupport {

struct NearestCheck {
    int compared = 0;   // point and box pairs asked of both
    int found = 0;      // of those, with a polygon
    int mismatches = 0;
    std::string first;  // the first answer that was not Detour's

    // Empty when the check could not start (Detour or ours refused the tile).
    std::string setup;

    NearestCheck(const std::vector<unsigned char>& tile, unsigned seed, int randomPoints) {
        DetourReference detour(tile);
        if (!detour.ok()) {
            setup = "Detour refused the tile";
            return;
        }
        platform::navigation::NearestPolygon ours;
        if (!ours.Init(detour.nav(), detour.filter())) {
            setup = "NearestPolygon refused the tile";
            return;
        }
        const dtMeshTile& t = *detour.nav().getTile(0);
        const dtMeshHeader& h = *t.header;
        const dtPolyRef base = detour.nav().getPolyRefBase(&t);
        std::mt19937 random(seed);
        auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); };

        std::vector<std::array<float, 3>> points;
        for (int i = 0; i < randomPoints; ++i)
            points.push_back({uniform(h.bmin[0] - 3, h.bmax[0] + 3), uniform(h.bmin[1] - 3, h.bmax[1] + 3),
                              uniform(h.bmin[2] - 3, h.bmax[2] + 3)});
        // On corners, edges and detail vertices, at heights about the climb.
        const float climb = h.walkableClimb;
        const float heights[] = {-2.5f, -climb - 0.01f, -climb, -0.05f, 0, 0.02f, climb, climb + 0.01f, 1.1f, 2.5f};
        auto around = [&](const float* v) {
            for (float dy : heights) points.push_back({v[0], v[1] + dy, v[2]});
        };
        for (int p = 0; p < h.polyCount; ++p) {
            const dtPoly& poly = t.polys[p];
            for (int i = 0; i < poly.vertCount; ++i) {
                const float* a = &t.verts[poly.verts[i] * 3];
                const float* b = &t.verts[poly.verts[(i + 1) % poly.vertCount] * 3];
                around(a);
                const float s = uniform(0, 1);
                const float mid[3] = {(a[0] + b[0]) * 0.5f, (a[1] + b[1]) * 0.5f, (a[2] + b[2]) * 0.5f};
                const float along[3] = {a[0] + (b[0] - a[0]) * s, a[1] + (b[1] - a[1]) * s, a[2] + (b[2] - a[2]) * s};
                around(mid);
                around(along);
            }
            const dtPolyDetail& pd = t.detailMeshes[p];
            for (unsigned i = 0; i < pd.vertCount; ++i) around(&t.detailVerts[(pd.vertBase + i) * 3]);
        }
        const float boxes[][3] = {{1, 2, 1},    {0.25f, 0.25f, 0.25f}, {0.05f, 0.05f, 0.05f}, {0, 0, 0},
                                  {1.3f, 1, 1.3f}, {1.7f, 1, 1.7f},     {3, 0.1f, 3},          {0.5f, 6, 0.5f},
                                  {40, 40, 40}};

        const float unset = std::numeric_limits<float>::quiet_NaN();
        for (const auto& point : points)
            for (const auto& box : boxes) {
                ++compared;
                dtPolyRef want = 0, got = 0;
                float wantPt[3] = {unset, unset, unset}, gotPt[3] = {unset, unset, unset};
                detour.query().findNearestPoly(point.data(), box, &detour.filter(), &want, wantPt);
                const bool answered = ours.Find(point.data(), box, got, gotPt);
                if (!answered || got != want || std::memcmp(gotPt, wantPt, sizeof gotPt) != 0)
                    Mismatch(fmt::format("nearest of ({}, {}, {}) in ({}, {}, {}): ours {} {} ({}, {}, {}), "
                                         "Detour's {} ({}, {}, {})",
                                         point[0], point[1], point[2], box[0], box[1], box[2],
                                         answered ? "" : "unanswered", got, gotPt[0], gotPt[1], gotPt[2], want,
                                         wantPt[0], wantPt[1], wantPt[2]));
                found += want != 0;
            }
        // Heights and closest points on the polygon found and on any polygon.
        for (const auto& point : points) {
            dtPolyRef near = 0;
            float unused[3];
            detour.query().findNearestPoly(point.data(), boxes[0], &detour.filter(), &near, unused);
            const dtPolyRef any = base | static_cast<dtPolyRef>(random() % h.polyCount);
            for (dtPolyRef ref : {near, any}) {
                float wantH = unset, gotH = unset;
                const bool wantOk = dtStatusSucceed(detour.query().getPolyHeight(ref, point.data(), &wantH));
                const bool gotOk = ours.Height(ref, point.data(), gotH);
                if (wantOk != gotOk || std::memcmp(&wantH, &gotH, sizeof wantH) != 0)
                    Mismatch(fmt::format("height of {} at ({}, {}, {}): ours {} {}, Detour's {} {}", ref, point[0],
                                         point[1], point[2], gotOk, gotH, wantOk, wantH));
                float wantC[3] = {unset, unset, unset}, gotC[3] = {unset, unset, unset};
                bool wantOver = false, gotOver = false;
                const bool wantCo =
                    dtStatusSucceed(detour.query().closestPointOnPoly(ref, point.data(), wantC, &wantOver));
                const bool gotCo = ours.ClosestPoint(ref, point.data(), gotC, &gotOver);
                if (wantCo != gotCo || wantOver != gotOver || std::memcmp(wantC, gotC, sizeof wantC) != 0)
                    Mismatch(fmt::format("closest point of {} to ({}, {}, {}): ours {} ({}, {}, {}), Detour's {} "
                                         "({}, {}, {})",
                                         ref, point[0], point[1], point[2], gotCo, gotC[0], gotC[1], gotC[2], wantCo,
                                         wantC[0], wantC[1], wantC[2]));
            }
        }
    }

private:
    void Mismatch(std::string what) {
        if (mismatches++ == 0) first = std::move(what);
    }
};

}  // namespace testsupport
