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
    return Color{color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a * groupAlpha};
}

}  // namespace platform::ui
