#pragma once
// A pulsing scale: from the object's scale to `size` over `sizeSpeed`
// seconds, again and again, each pass starting from the first scale.
#include "platform/math/Math.h"
#include "platform/scene/Component.h"
#include "platform/tween/Easing.h"

class SpeakerBase : public platform::Component {
public:
    platform::Vec3 size{1, 1, 1};  // scale at the end of each pass
    float sizeSpeed = 1;           // seconds of one pass
    platform::tween::Ease ease = platform::tween::Ease::Linear;

    void Start() override;
};
