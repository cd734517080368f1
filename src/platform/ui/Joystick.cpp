/*
 * Turns one finger's position into a two-axis input and moves the knob to match. A press claims
 * the pointer and is handled at once as a drag; later events from other pointers are ignored until
 * the holder lifts or the stick is released.
 */
#include "platform/ui/Joystick.h"

#include <cmath>

#include "platform/data/Registry.h"
#include "platform/ui/CanvasGroup.h"

namespace platform::ui {

NL_REGISTER_COMPONENT(Joystick) {
    t.Field("handleRange", &Joystick::handleRange);
    t.Field("deadZone", &Joystick::deadZone);
    t.Field("axisOptions", &Joystick::axisOptions);
    t.Field("background", &Joystick::background);
    t.Field("handle", &Joystick::handle);
}

RectTransform* Joystick::Background() const {
    if (RectTransform* bg = background.get()) return bg;
    return GetComponent<RectTransform>();
}

void Joystick::Release() {
    // `pointer_` is left alone: with `pressed` false its drags are ignored, and a new press can
    // take over.
    pressed = false;
    input = Vec2(0);
    if (RectTransform* knob = handle.get()) knob->anchoredPosition = Vec2(0);
}

void Joystick::OnDisable() {
    Release();
    pointer_ = kNone;
}

void Joystick::OnPointerDown(const PointerEventData& e) {
    if (pointer_ != kNone && pressed) return;  // another finger already holds it
    if (!CanvasGroup::Effective(gameObject()).interactable) return;
    pointer_ = e.pointerId;
    pressed = true;
    OnDrag(e);
}

void Joystick::OnDrag(const PointerEventData& e) {
    if (!pressed || e.pointerId != pointer_) return;
    const RectTransform* bg = Background();
    if (!bg) return;
    const Rect r = bg->GetScreenRect();
    const Vec2 radius(r.width / 2, r.height / 2);
    // Written as a negated test so that a NaN size is caught too, before the division below.
    if (!(radius.x > 0 && radius.y > 0)) {
        input = Vec2(0);
        return;
    }
    Vec2 v = (e.position - Vec2(r.x, r.y) - radius) / radius;
    // The unused axis is dropped before measuring, so sideways drift counts towards neither the
    // dead zone nor the limit of 1.
    if (axisOptions == AxisOptions::Horizontal) v.y = 0;
    if (axisOptions == AxisOptions::Vertical) v.x = 0;
    const float m = glm::length(v);
    if (!std::isfinite(m) || m <= deadZone) v = Vec2(0);
    else if (m > 1) v /= m;
    input = v;
    // The knob is placed in canvas units, hence `size()` and not the pixel radius used above.
    if (RectTransform* knob = handle.get()) knob->anchoredPosition = input * (bg->size() / 2.0f) * handleRange;
}

void Joystick::OnPointerUp(const PointerEventData& e) {
    if (e.pointerId != pointer_) return;
    pointer_ = kNone;
    Release();
}

}  // namespace platform::ui
