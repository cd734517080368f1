/*
 * Rectangle arithmetic without stored state, with y growing upwards. BannerRect scales a banner by
 * AdUnit and places it on the screen, and BannerBand stretches that result for centred edge
 * strips. FreeOf cuts an area around an obstacle and ranks the pieces with FitScale.
 */
#include "platform/services/AdLayout.h"

#include <algorithm>
#include <cmath>

namespace platform::services {

// A 1080 by 1920 screen gives 1080 / 400 = 2.7 in either orientation; a short side under 400 gives
// 1.
float AdUnit(float screenWidth, float screenHeight) {
    return std::max(1.0f, std::min(screenWidth, screenHeight) / 400.0f);
}

namespace {

bool AtBottom(AdPosition p) {
    return p == AdPosition::Bottom || p == AdPosition::BottomLeft || p == AdPosition::BottomRight;
}
bool AtTop(AdPosition p) {
    return p == AdPosition::Top || p == AdPosition::TopLeft || p == AdPosition::TopRight;
}

}  // namespace

Rect BannerRect(AdSize size, AdPosition position, float w, float h) {
    const float unit = AdUnit(w, h);
    const float bw = std::min(w, float(size.width) * unit), bh = std::min(h, float(size.height) * unit);
    // Both axes start centred, and the position then overrides them one at a time, so Top keeps
    // the centred x.
    float x = (w - bw) * 0.5f, y = (h - bh) * 0.5f;
    if (AtTop(position)) y = h - bh;
    if (AtBottom(position)) y = 0;
    if (position == AdPosition::TopLeft || position == AdPosition::BottomLeft) x = 0;
    if (position == AdPosition::TopRight || position == AdPosition::BottomRight) x = w - bw;
    return {x, y, bw, bh};
}

Rect BannerBand(AdSize size, AdPosition position, float w, float h) {
    Rect r = BannerRect(size, position, w, h);
    if (position == AdPosition::Top || position == AdPosition::Bottom) {
        r.x = 0;
        r.width = w;
    }
    return r;
}

// The comparisons are strict: rectangles that merely share an edge do not overlap.
bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

float FitScale(const Rect& area, Vec2 content) {
    // Written as a negation so that NaN sizes also give 0.
    if (!(area.width > 0) || !(area.height > 0)) return 0;
    float s = 1;
    if (content.x > 0) s = std::min(s, area.width / content.x);
    if (content.y > 0) s = std::min(s, area.height / content.y);
    return s;
}

Rect FreeOf(const Rect& area, const Rect& o, Vec2 content) {
    if (!Overlap(area, o)) return area;
    const float right = area.x + area.width, top = area.y + area.height;
    const float oRight = o.x + o.width, oTop = o.y + o.height;
    // Clamping gives a side the obstacle covers zero size, hence scale 0. For a 100 by 200 area
    // with a 100 by 50 obstacle along its bottom, only the 100 by 150 piece above remains.
    const Rect candidates[4] = {
        {area.x, area.y, std::max(0.0f, o.x - area.x), area.height},    // left of it
        {oRight, area.y, std::max(0.0f, right - oRight), area.height},  // right of it
        {area.x, area.y, area.width, std::max(0.0f, o.y - area.y)},     // below it
        {area.x, oTop, area.width, std::max(0.0f, top - oTop)},         // above it
    };
    Rect best{area.x, area.y, 0, 0};
    float bestScale = -1, bestArea = -1;
    for (const Rect& c : candidates) {
        const float s = FitScale(c, content), a = c.width * c.height;
        // Scales within 1e-4 count as equal, so rounding noise cannot beat a larger area.
        if (s > bestScale + 1e-4f || (std::abs(s - bestScale) <= 1e-4f && a > bestArea)) {
            best = c;
            bestScale = s;
            bestArea = a;
        }
    }
    return best;
}

}  // namespace platform::services
