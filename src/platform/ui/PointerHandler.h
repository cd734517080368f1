#pragma once
// What a control receives from pointers (the mouse or a finger). UIEvents
// finds the topmost graphic under a pointer that goes down, then the nearest
// enabled component on it or above it that is a PointerHandler; that
// component gets the down, every move as a drag, the up, and a click when the
// pointer comes up over the same control. Game components may implement it too.
#include "platform/math/Math.h"

namespace platform::ui {

constexpr int kMousePointerId = -1;  // touches use their finger ids, 0 and up

struct PointerEventData {
    int pointerId = kMousePointerId;
    Vec2 position{0, 0};       // screen pixels, origin bottom-left
    Vec2 delta{0, 0};          // since this pointer's previous event
    Vec2 pressPosition{0, 0};  // where it went down
};

class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual void OnPointerDown(const PointerEventData&) {}
    virtual void OnDrag(const PointerEventData&) {}
    virtual void OnPointerUp(const PointerEventData&) {}
    virtual void OnPointerClick(const PointerEventData&) {}
};

}  // namespace platform::ui
