#pragma once
// A polyline drawn as a flat ribbon through its points. The width runs from
// startWidth at the first point to endWidth at the last, times
// widthMultiplier; it is visible only while the component is enabled and
// some width is above zero.
#include <vector>

#include "platform/render/Renderer.h"

namespace platform::render {

class LineRenderer : public Renderer {
public:
    std::vector<Vec3> positions;
    float startWidth = 1;
    float endWidth = 1;
    float widthMultiplier = 1;
    Color startColor = Color::White();
    Color endColor = Color::White();
    bool loop = false;          // joins the last point back to the first
    bool useWorldSpace = true;  // false: points are in the object's own space

    int positionCount() const { return static_cast<int>(positions.size()); }
    // New points start at the origin; negative counts mean 0.
    void SetPositionCount(int count);
    // Out-of-range indices are ignored (and read as the origin).
    void SetPosition(int index, const Vec3& position);
    Vec3 GetPosition(int index) const;
    void SetPositions(std::vector<Vec3> points) { positions = std::move(points); }
    // Both colours at once.
    void SetColor(const Color& c) { startColor = endColor = c; }

    // Width at t in 0..1 along the line (0 = first point).
    float WidthAt(float t) const;
    // The points in world space.
    std::vector<Vec3> WorldPositions() const;
    // Enabled, with at least two points and a non-zero width somewhere.
    bool drawsSomething() const;
};

}  // namespace platform::render
