#pragma once
// The pulse shared by ButtonAnimate and ButtonAnimateOnce: the element's scale
// runs to (scale.x, scale.y, 0) and back, `passes` times (-1: for ever), each
// pass `duration` seconds of game time. The third component runs to 0:
// interface rectangles are flat, so depth scale has no effect on them.
#include "platform/math/Math.h"
#include "platform/scene/Component.h"
#include "platform/tween/Easing.h"
#include "platform/ui/RectTransform.h"

namespace game {

// The element's layout rectangle, or null (logged, and nothing pulses) when it has none.
platform::ui::RectTransform* StartScalePulse(platform::Component& owner, const char* typeName,
                                             platform::Vec2 scale, float duration,
                                             platform::tween::Ease ease, int passes);

}  // namespace game
