#pragma once
// A decoration that moves to a world position and on for ever, the way the
// designer set its loop (a teddy bobbing on a shelf).
#include "platform/math/Math.h"
#include "platform/scene/Component.h"
#include "platform/tween/Easing.h"
#include "platform/tween/Tween.h"

class TeddyAnim : public platform::Component {
public:
    platform::Vec3 axis{0, 0, 0};  // world position of one run's end
    float speed = 1;               // seconds of one run
    platform::tween::Ease ease = platform::tween::Ease::Linear;
    platform::tween::LoopType loopType = platform::tween::LoopType::Yoyo;

    void Start() override;
};
