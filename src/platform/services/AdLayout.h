#pragma once
// Where the ad networks' banners stand on the screen, in pixels (origin at the
// bottom-left, like the interface's screen rectangles). The window draws the
// banners here and sends presses inside them to the ad; the interface keeps
// its panels out of these rectangles, whether or not an ad is up right now.
#include "platform/math/Ray.h"
#include "platform/services/FirstAdNetwork.h"

namespace platform::services {

// Pixels per density-independent unit: the screen's short side is 400 units,
// as on a small phone, so a banner takes the same share of any screen.
float AdUnit(float screenWidth, float screenHeight);

// The rectangle of a banner of `size` at `position` on a screen of that size.
// A banner wider than the screen is cut to its width.
Rect BannerRect(AdSize size, AdPosition position, float screenWidth, float screenHeight);

// The band a banner at the top or bottom edge takes across the whole width
// (nothing of the game fits beside a centred strip); other positions give the
// banner's own rectangle.
Rect BannerBand(AdSize size, AdPosition position, float screenWidth, float screenHeight);

// The largest part of `area` outside `obstacle` (left, right, below or above
// it) in which content of `content` pixels fits at the largest scale (up to 1),
// the larger area breaking ties. `area` itself when they do not meet.
Rect FreeOf(const Rect& area, const Rect& obstacle, Vec2 content);

// The scale (at most 1) at which content of `content` pixels fits in `area`.
float FitScale(const Rect& area, Vec2 content);

bool Overlap(const Rect& a, const Rect& b);

}  // namespace platform::services
