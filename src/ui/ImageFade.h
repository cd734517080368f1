#pragma once
// Makes an image blink for ever: its opacity fades to 0 and back, each way
// taking `duration` seconds of game time.
#include "platform/scene/Component.h"
#include "platform/tween/Easing.h"
#include "platform/ui/Image.h"

class ImageFade : public platform::Component {
public:
    platform::Ref<platform::ui::Image> loadImg;
    platform::tween::Ease animEase = platform::tween::Ease::InOutSine;
    float duration = 0.5f;  // one pass, seconds

    void Start() override;
};
