/*
 * Computes a canvas's scale, pixel area and sorting order from its registered fields, the screen
 * size and its transform's ancestors. These queries cache nothing, so a change shows on the next
 * call. Enabling and disabling add the canvas to and remove it from the world's UIEvents.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/data/Registry.h"
#include "platform/scene/World.h"
#include "platform/ui/UIEvents.h"

namespace platform::ui {

NL_REGISTER_COMPONENT(Canvas) {
    t.Field("uiScaleMode", &Canvas::uiScaleMode);
    t.Field("scaleFactor", &Canvas::scaleFactor);
    t.Field("referenceResolution", &Canvas::referenceResolution);
    t.Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
    t.Field("sortingOrder", &Canvas::sortingOrder);
    t.Field("overrideSorting", &Canvas::overrideSorting);
}

float Canvas::ScaleFactor() const {
    // Nonsense values (zero, negative, NaN) fall back to 1 rather than
    // collapsing or inverting the whole interface.
    auto usable = [](float v) { return std::isfinite(v) && v > 0; };
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return usable(scaleFactor) ? scaleFactor : 1.0f;
    const Application& app = world().app;
    const float w = static_cast<float>(app.screenWidth), h = static_cast<float>(app.screenHeight);
    if (!usable(w) || !usable(h) || !usable(referenceResolution.x) || !usable(referenceResolution.y))
        return 1.0f;
    const float match = std::isfinite(matchWidthOrHeight) ? std::clamp(matchWidthOrHeight, 0.0f, 1.0f) : 0.0f;
    // Blending logarithms lets opposite ratios cancel: at twice the reference width, half its
    // height and match 0.5, the logs 1 and -1 blend to 0, giving scale 1; averaging the ratios
    // would give 1.25.
    const float logW = std::log2(w / referenceResolution.x);
    const float logH = std::log2(h / referenceResolution.y);
    return std::exp2(logW + (logH - logW) * match);
}

Rect Canvas::pixelRect() const {
    return Rect{0, 0, static_cast<float>(world().app.screenWidth), static_cast<float>(world().app.screenHeight)};
}

bool Canvas::isRootCanvas() const {
    for (const Transform* t = transform().parent(); t; t = t->parent())
        if (t->gameObject().GetComponent<Canvas>()) return false;
    return true;
}

int Canvas::EffectiveSortingOrder() const {
    for (const Transform* t = &transform(); t; t = t->parent()) {
        const Canvas* c = t->gameObject().GetComponent<Canvas>();
        // A nested canvas without overrideSorting is passed over, so it takes the order of its
        // nearest ancestor canvas that overrides or is root.
        if (c && (c->overrideSorting || c->isRootCanvas())) return c->sortingOrder;
    }
    return sortingOrder;
}

void Canvas::OnEnable() { world().Facility<UIEvents>().AddCanvas(*this); }
void Canvas::OnDisable() {
    if (auto* events = world().GetSubsystem<UIEvents>()) events->RemoveCanvas(*this);
}

}  // namespace platform::ui
