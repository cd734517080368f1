#pragma once
// The touch-drag field that turns the camera. While a finger that went down
// on it stays down, TouchDist is how far that finger moved since the previous
// frame, in screen pixels; it is (0, 0) in every frame without a drag. UIEvents
// updates it before the components' Update.
//
// Releasing it from code (Pressed := false, TouchDist := 0) ignores the
// finger that holds it until that finger is lifted; disabling it releases it.
#include "platform/scene/Component.h"
#include "platform/ui/PointerHandler.h"

namespace platform::ui {

class TouchField : public Component, public PointerHandler {
public:
    bool Pressed = false;
    Vec2 TouchDist{0, 0};   // this frame's drag, pixels
    Vec2 PointerOld{0, 0};  // the finger's position at the previous frame
    int PointerId = kNone;  // the finger that holds the field

    static constexpr int kNone = -1000;

    void Release();
    // Called once a frame with the holding finger's position.
    void Track(int pointerId, const Vec2& position);

    void OnDisable() override;
    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;
};

}  // namespace platform::ui
