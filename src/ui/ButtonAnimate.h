#pragma once
// Makes an element pulse in size for ever to draw the player's eye: its scale
// runs to `scale` and back, each way taking `duration` seconds of game time.
#include "platform/math/Math.h"
#include "platform/scene/Component.h"
#include "platform/tween/Easing.h"
#include "platform/ui/RectTransform.h"

class ButtonAnimate : public platform::Component {
public:
    platform::Ref<platform::ui::RectTransform> rect;  // found at start
    platform::Vec2 scale{1.1f, 1.1f};
    float duration = 0.5f;  // one pass, seconds
    platform::tween::Ease animEase = platform::tween::Ease::InOutSine;

    void Start() override;
};
