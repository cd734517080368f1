#pragma once
// Geometry on the ground plane (x, z) that our navigation code shares, in
// Detour's order of terms so that edge cases fall as Detour decides them.
// Internal to the navigation facility.

namespace platform::navigation {

// Whether pos lies inside the polygon by the even-odd rule. Vertices are
// `Stride` floats apart, x first and z last: 3 for (x, y, z), 2 for (x, z).
template <int Stride>
bool InsideOnGround(const float* verts, int count, const float* pos) {
    constexpr int z = Stride - 1;
    bool inside = false;
    for (int i = 0, j = count - 1; i < count; j = i++) {
        const float* vi = &verts[i * Stride];
        const float* vj = &verts[j * Stride];
        if (((vi[z] > pos[2]) != (vj[z] > pos[2])) &&
            (pos[0] < (vj[0] - vi[0]) * (pos[2] - vi[z]) / (vj[z] - vi[z]) + vi[0]))
            inside = !inside;
    }
    return inside;
}

}  // namespace platform::navigation
