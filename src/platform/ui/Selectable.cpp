/*
 * Tracks which pointer presses a control and writes the matching tint into its target graphic.
 * Enabling registers it with UIEvents and disabling removes it. The tint is pushed by UpdateTint,
 * so a changed state shows only after that runs.
 */
#include "platform/ui/Selectable.h"

#include "platform/scene/World.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/UIEvents.h"

namespace platform::ui {

bool Selectable::IsInteractable() const {
    return interactable && CanvasGroup::Effective(gameObject()).interactable;
}

Color Selectable::CurrentTint() const {
    if (transition == Transition::None) return Color::White();
    // Disabled outranks pressed, so a control switched off mid-press looks disabled.
    if (!IsInteractable()) return colors.disabledColor;
    if (isPressed()) return colors.pressedColor;
    return colors.normalColor;
}

void Selectable::UpdateTint() {
    if (Graphic* g = targetGraphic.get()) g->tint = CurrentTint();
}

void Selectable::Awake() {
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnEnable() {
    world().Facility<UIEvents>().AddSelectable(*this);
    UpdateTint();
}

void Selectable::OnDisable() {
    // Forgets the press, so the control is not still pressed when enabled again.
    pressedBy_ = kNoPointer;
    if (auto* events = world().GetSubsystem<UIEvents>()) events->RemoveSelectable(*this);
}

void Selectable::OnPointerDown(const PointerEventData& e) {
    if (IsInteractable()) pressedBy_ = e.pointerId;
    UpdateTint();
}

void Selectable::OnPointerUp(const PointerEventData& e) {
    // Only the pointer recorded by the press can end it.
    if (pressedBy_ == e.pointerId) pressedBy_ = kNoPointer;
    UpdateTint();
}

}  // namespace platform::ui
