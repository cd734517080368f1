#pragma once
// Keeps a panel out of the ads: fits it into the part of its parent that the
// banner strip (and, for a panel shown with the big banner, the big banner)
// leaves free, and scales it down when that part is smaller than what the
// panel's content needs. The places are kept whether or not an ad is up at
// the moment, so a panel never jumps when an ad arrives; with the first ad
// network switched off or banners not used, nothing is kept free.
//
// The panel's anchors, pivot, position, size and scale are the component's:
// lay the content out inside it as in a full-screen panel of `contentSize`.
#include "platform/math/Ray.h"
#include "platform/scene/Component.h"

namespace platform {
class World;
}

class AdSafeArea : public platform::Component {
public:
    // The panel is on screen together with the big banner (pause, completion
    // and loading screens), so it keeps clear of that too.
    bool bigBanner = false;
    // Canvas units the content needs at full size; (0, 0) fills the free part
    // without scaling.
    platform::Vec2 contentSize{0, 0};
    // Canvas units kept clear between the panel and an ad.
    float margin = 12;

    platform::Rect currentArea;  // the free part last applied, pixels
    float currentScale = 1;

    void OnEnable() override;
    void Update() override;
    void ApplyAdSafeArea();

    // The ads' places on the screen in pixels (origin bottom-left), as this
    // panel keeps clear of them: the banner's band, and the big banner when
    // `withBigBanner`. Empty when no ad can be shown.
    static std::vector<platform::Rect> AdRects(platform::World& world, bool withBigBanner);

private:
    // The free part of `within` (pixels) and the scale the content gets there.
    platform::Rect FreeArea(const platform::Rect& within, platform::Vec2 pixelsPerUnit,
                            float& scale);
};
