#pragma once
// Whether a screen point lies over the user interface, for game code that
// reads raw touches (the prank mode's throws) and must leave fingers on
// buttons alone.
#include "platform/math/Math.h"

namespace platform {
class World;
}

struct Vector2Extensions {
    // `pos` in screen pixels from the bottom-left corner. False whenever the
    // mouse pointer is over the interface; otherwise whether any raycast target
    // of the interface lies under `pos`. The world is the one whose interface
    // is asked (a static helper has no scene of its own).
    static bool IsPointOverUIObject(const platform::Vec2& pos, const platform::World& world);
};
