#pragma once
// Base of the controls a player presses: buttons, toggles, sliders, dropdowns.
// A control is usable when its own `interactable` is set and every canvas
// group above lets it be; an unusable control still stops the pointers that
// hit its graphics, it just ignores them. Its target graphic is tinted by
// state: normal, pressed or disabled (greyed out).
#include "platform/data/Registry.h"
#include "platform/scene/Component.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerHandler.h"

namespace platform::ui {

struct ColorBlock {
    Color normalColor{1, 1, 1, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    static void Reflect(data::StructFields<ColorBlock>& s) {
        s.Field("normalColor", &ColorBlock::normalColor);
        s.Field("pressedColor", &ColorBlock::pressedColor);
        s.Field("disabledColor", &ColorBlock::disabledColor);
    }
};

enum class Transition { None, ColorTint };

class Selectable : public Component, public PointerHandler {
public:
    bool interactable = true;
    Transition transition = Transition::ColorTint;
    ColorBlock colors;
    Ref<Graphic> targetGraphic;  // defaults to the graphic on the same object

    bool IsInteractable() const;
    // Held down by a pointer right now.
    bool isPressed() const { return pressedBy_ != kNoPointer; }
    Color CurrentTint() const;
    // Writes the state's tint into the target graphic (UIEvents does it every frame).
    void UpdateTint();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;

protected:
    static constexpr int kNoPointer = -1000;
    int pressedBy_ = kNoPointer;
};

}  // namespace platform::ui

namespace platform::data {
template <>
struct EnumNames<ui::Transition> {
    static constexpr std::array<const char*, 2> names{"None", "ColorTint"};
};

// Registers the fields every control shares; call from the control's own registration.
template <class T>
void SelectableFields(TypeBuilder<T>& t) {
    t.Field("interactable", &T::interactable);
    t.Field("transition", &T::transition);
    t.Field("colors", &T::colors);
    t.Field("targetGraphic", &T::targetGraphic);
}
}  // namespace platform::data
