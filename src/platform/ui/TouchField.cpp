/*
 * Follows one finger at a time: pointer down claims the field, Track turns positions into
 * per-frame distances, and pointer up or disabling lets go.
 */
#include "platform/ui/TouchField.h"

#include "platform/data/Registry.h"
#include "platform/ui/CanvasGroup.h"

namespace platform::ui {

NL_REGISTER_COMPONENT(TouchField) {}

// PointerId is kept, but Track ignores that finger because Pressed is now false.
void TouchField::Release() {
    Pressed = false;
    TouchDist = Vec2(0);
}

void TouchField::Track(int pointerId, const Vec2& position) {
    if (!Pressed || pointerId != PointerId) return;
    // Finger x positions 100, 104, 104 give distances 4, then 0.
    TouchDist = position - PointerOld;
    PointerOld = position;
}

void TouchField::OnDisable() {
    Release();
    PointerId = kNone;
}

void TouchField::OnPointerDown(const PointerEventData& e) {
    if (Pressed && PointerId != kNone) return;  // another finger already holds it
    if (!CanvasGroup::Effective(gameObject()).interactable) return;
    Pressed = true;
    PointerId = e.pointerId;
    PointerOld = e.position;
    TouchDist = Vec2(0);
}

void TouchField::OnPointerUp(const PointerEventData& e) {
    if (e.pointerId != PointerId) return;
    PointerId = kNone;
    Release();
}

}  // namespace platform::ui
