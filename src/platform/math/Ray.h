#pragma once
#include "platform/math/Math.h"

namespace platform {

// A half-line from `origin` along the unit vector `direction`.
struct Ray {
    Vec3 origin{0, 0, 0};
    Vec3 direction{0, 0, 1};
    Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

// A rectangle in screen pixels, origin at the bottom-left corner.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    bool Contains(const Vec2& p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
    bool operator==(const Rect&) const = default;
};

}  // namespace platform
