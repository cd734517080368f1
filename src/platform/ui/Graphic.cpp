/*
 * Derives a graphic's root canvas, rectangle and final colour from the current transform chain on
 * each call; outside a canvas the first two come back null and empty.
 */
#include "platform/ui/Graphic.h"

#include "platform/scene/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"

namespace platform::ui {

RectTransform* Graphic::rectTransform() const { return GetComponent<RectTransform>(); }

Canvas* Graphic::canvas() const {
    auto frame = ComputeFrame(gameObject());
    return frame ? frame->canvas : nullptr;
}

Rect Graphic::GetScreenRect() const {
    auto frame = ComputeFrame(gameObject());
    return frame ? frame->ScreenRect() : Rect{};
}

Color Graphic::EffectiveColor() const {
    const float groupAlpha = CanvasGroup::Effective(gameObject()).alpha;
    const Color c = BaseColor();
    // Groups fade only the alpha: 0.8 with tint 0.5 and groups 0.5 gives 0.2.
    return Color{c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a * groupAlpha};
}

}  // namespace platform::ui
