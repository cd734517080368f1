/*
 * Converts the safe area from pixels into anchor fractions of the canvas. OnEnable finds the panel
 * and fits it at once. Update then compares the orientation and safe area with the stored ones and
 * fits again when either differs.
 */
#include "ui/UISafeArea.h"

#include "platform/app/Log.h"
#include "platform/data/Registry.h"
#include "platform/scene/World.h"

NL_REGISTER_COMPONENT(UISafeArea) {
    t.Field("canvas", &UISafeArea::canvas);
    t.Method("ApplySafeArea", &UISafeArea::ApplySafeArea);
}

void UISafeArea::OnEnable() {
    panelSafeArea = GetComponent<platform::ui::RectTransform>();
    currentOrientation = platform::ui::CurrentOrientation(world().app);
    currentSafeArea = platform::ui::SafeArea(world().app);
    ApplySafeArea();
}

void UISafeArea::Update() {
    if (platform::ui::CurrentOrientation(world().app) != currentOrientation ||
        platform::ui::SafeArea(world().app) != currentSafeArea)
        ApplySafeArea();
}

void UISafeArea::ApplySafeArea() {
    platform::ui::RectTransform* panel = panelSafeArea.get();
    if (!panel) return;
    const platform::Rect safe = platform::ui::SafeArea(world().app);
    // Without a set canvas the panel's root canvas is used, and without that the whole screen.
    platform::ui::Canvas* reference = canvas ? canvas.get() : panel->rootCanvas();
    const platform::Rect pixels =
        reference ? reference->pixelRect()
                  : platform::Rect{0, 0, static_cast<float>(world().app.screenWidth),
                                   static_cast<float>(world().app.screenHeight)};
    currentOrientation = platform::ui::CurrentOrientation(world().app);
    currentSafeArea = safe;
    // A screen of no size (a minimised window) has no fractions to give; the
    // panel keeps its last fit until the screen is back.
    if (!(pixels.width > 0) || !(pixels.height > 0)) return;
    // Both divisors are above zero here. On 1000 by 2000 pixels, a safe area at (0, 100) of 1000
    // by 1800 gives anchors (0, 0.05) and (1, 0.95).
    panel->anchorMin = {safe.x / pixels.width, safe.y / pixels.height};
    panel->anchorMax = {(safe.x + safe.width) / pixels.width,
                        (safe.y + safe.height) / pixels.height};
}
