/*
 * Derives orientation and a usable safe area from the application's current screen values.
 */
#include "platform/ui/Screen.h"

#include <algorithm>
#include <cmath>

namespace platform::ui {

ScreenOrientation CurrentOrientation(const Application& app) {
    // A square screen counts as landscape.
    return app.screenHeight > app.screenWidth ? ScreenOrientation::Portrait : ScreenOrientation::LandscapeLeft;
}

Rect SafeArea(const Application& app) {
    const float w = static_cast<float>(std::max(app.screenWidth, 0));
    const float h = static_cast<float>(std::max(app.screenHeight, 0));
    const Rect screen{0, 0, w, h};
    const Rect& s = app.safeArea;
    // NaN would pass through the clamps and the emptiness test below, so it is rejected first.
    if (!std::isfinite(s.x) || !std::isfinite(s.y) || !std::isfinite(s.width) || !std::isfinite(s.height))
        return screen;
    // Corners are clamped, not sizes: x -50 with width 500 becomes 0 to 450.
    const float x0 = std::clamp(s.x, 0.0f, w), y0 = std::clamp(s.y, 0.0f, h);
    const float x1 = std::clamp(s.x + s.width, 0.0f, w), y1 = std::clamp(s.y + s.height, 0.0f, h);
    if (x1 <= x0 || y1 <= y0) return screen;
    return Rect{x0, y0, x1 - x0, y1 - y0};
}

}  // namespace platform::ui
