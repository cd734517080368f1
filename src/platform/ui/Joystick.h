#pragma once
// The on-screen joystick. A finger that goes down on it pushes the knob; the
// output is the knob's offset from the background's centre divided by the
// background's half size, so the edge reads 1 and further out stays 1 in the
// same direction. Inside `deadZone` (a fraction of that radius) it reads 0.
//
// Releasing it from code (pressed := false, input := 0, knob at the centre)
// lets the finger that holds it steer no more until it is lifted and put
// down again. Disabling the joystick releases it too, so a hidden joystick
// never keeps a player walking.
#include "platform/data/FieldCodec.h"
#include "platform/scene/Component.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/RectTransform.h"

namespace platform::ui {

enum class AxisOptions { Both, Horizontal, Vertical };

class Joystick : public Component, public PointerHandler {
public:
    float handleRange = 1;  // how far the knob travels, in background radii
    float deadZone = 0;     // 0..1 of the radius
    AxisOptions axisOptions = AxisOptions::Both;
    Ref<RectTransform> background;  // defaults to the joystick's own rectangle
    Ref<RectTransform> handle;      // the knob, placed by its anchoredPosition

    bool pressed = false;  // a finger holds the joystick
    Vec2 input{0, 0};      // the raw 2-axis input, each -1..1

    float Horizontal() const { return input.x; }
    float Vertical() const { return input.y; }
    Vec2 Direction() const { return input; }

    // Lets go: not pressed, no input, knob centred.
    void Release();

    void OnDisable() override;
    void OnPointerDown(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;

    // The finger that holds it, or kNone.
    static constexpr int kNone = -1000;
    int pointerId() const { return pointer_; }

private:
    RectTransform* Background() const;
    int pointer_ = kNone;
};

}  // namespace platform::ui

namespace platform::data {
template <>
struct EnumNames<ui::AxisOptions> {
    static constexpr std::array<const char*, 3> names{"Both", "Horizontal", "Vertical"};
};
}  // namespace platform::data
