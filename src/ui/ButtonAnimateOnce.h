#pragma once
// The pulse of ButtonAnimate played ten times out and back, after which the
// element rests at the size it started from.
#include "platform/math/Math.h"
#include "platform/scene/Component.h"
#include "platform/tween/Easing.h"
#include "platform/ui/RectTransform.h"

class ButtonAnimateOnce : public platform::Component {
public:
    platform::Ref<platform::ui::RectTransform> rect;  // found at start
    platform::Vec2 scale{1.1f, 1.1f};
    float duration = 0.5f;  // one pass, seconds
    platform::tween::Ease animEase = platform::tween::Ease::InOutSine;

    static constexpr int kPasses = 20;  // even, so it ends where it began

    void Start() override;
};
