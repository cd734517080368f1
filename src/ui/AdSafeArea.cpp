/*
 * Works out which part of the parent's screen rectangle the ads leave free and sets the panel's
 * rect to it. AdRects lists the ad places, FreeArea cuts them out in pixels, and ApplyAdSafeArea
 * turns the result into canvas units. It runs on enabling and again every frame, so a resized
 * window is followed without an event; the last area and scale are kept to skip frames where
 * nothing changed.
 */
#include "ui/AdSafeArea.h"

#include <algorithm>
#include <cmath>

#include "ads/AdsOnOff.h"
#include "core/Services.h"
#include "platform/data/Registry.h"
#include "platform/scene/World.h"
#include "platform/services/AdLayout.h"
#include "platform/ui/RectTransform.h"

NL_REGISTER_COMPONENT(AdSafeArea) {
    t.Field("bigBanner", &AdSafeArea::bigBanner);
    t.Field("contentSize", &AdSafeArea::contentSize);
    t.Field("margin", &AdSafeArea::margin);
    t.Method("ApplyAdSafeArea", &AdSafeArea::ApplyAdSafeArea);
}

namespace ps = platform::services;

std::vector<platform::Rect> AdSafeArea::AdRects(platform::World& world, bool withBigBanner) {
    std::vector<platform::Rect> out;
    const myAdManager* ads = game::AdManager();
    if (!ads || !ads->useBanners || !AdsOnOff::admobAdsBool) return out;
    const float w = float(world.app.screenWidth), h = float(world.app.screenHeight);
    if (!(w > 0) || !(h > 0)) return out;
    out.push_back(ps::BannerBand(ps::AdSize::Banner(), ads->bannerPosition, w, h));
    if (withBigBanner)
        out.push_back(ps::BannerRect(ps::AdSize::MediumRectangle(), ads->bigBannerPosition, w, h));
    return out;
}

void AdSafeArea::OnEnable() { ApplyAdSafeArea(); }

void AdSafeArea::Update() { ApplyAdSafeArea(); }

platform::Rect AdSafeArea::FreeArea(const platform::Rect& within, platform::Vec2 pixelsPerUnit,
                                    float& scale) {
    const platform::Vec2 content{contentSize.x * pixelsPerUnit.x, contentSize.y * pixelsPerUnit.y};
    const float gap = std::max(0.0f, margin) * std::min(pixelsPerUnit.x, pixelsPerUnit.y);
    platform::Rect free = within;
    for (platform::Rect ad : AdRects(world(), bigBanner)) {
        // The gap goes on both sides, hence twice in the size. A margin of 12 at 2 by 1.5 pixels
        // per unit gives 12 * 1.5 = 18 pixels, so the ad grows by 36 each way.
        ad = {ad.x - gap, ad.y - gap, ad.width + 2 * gap, ad.height + 2 * gap};
        free = ps::FreeOf(free, ad, content);
    }
    scale = contentSize.x > 0 || contentSize.y > 0 ? ps::FitScale(free, content) : 1.0f;
    return free;
}

void AdSafeArea::ApplyAdSafeArea() {
    auto* rt = GetComponent<platform::ui::RectTransform>();
    platform::Transform* parent = transform().parent();
    if (!rt || !parent) return;
    // The parent's frame is measured, since the panel's own is what gets written below.
    const std::optional<platform::ui::UIFrame> frame = platform::ui::ComputeFrame(parent->gameObject());
    if (!frame || !(frame->scale.x > 0) || !(frame->scale.y > 0)) return;
    const platform::Rect within = frame->ScreenRect();
    // A screen of no size (a minimised window) keeps the last fit.
    if (!(within.width > 0) || !(within.height > 0)) return;

    float scale = 1;
    const platform::Rect free = FreeArea(within, frame->scale, scale);
    // Nothing fits at all (a window a few pixels wide): keep something drawable.
    scale = std::max(scale, 0.01f);
    // The anchors are compared too, so a panel whose anchors were changed elsewhere is laid out
    // again even when area and scale match.
    if (free == currentArea && scale == currentScale && rt->anchorMin == platform::Vec2{0, 0} &&
        rt->anchorMax == platform::Vec2{0, 0})
        return;
    currentArea = free;
    currentScale = scale;
    rt->anchorMin = {0, 0};
    rt->anchorMax = {0, 0};
    rt->pivot = {0.5f, 0.5f};
    rt->anchoredPosition = {(free.x + free.width * 0.5f - within.x) / frame->scale.x,
                            (free.y + free.height * 0.5f - within.y) / frame->scale.y};
    // Dividing by the scale cancels the shrinking below. 900 free pixels at 2 pixels per unit and
    // scale 0.75 give 600 units, drawn as 450 units, which is 900 pixels again.
    rt->sizeDelta = {free.width / frame->scale.x / scale, free.height / frame->scale.y / scale};
    transform().SetLocalScale({scale, scale, 1});
}
