#include "ui/ButtonAnimateOnce.h"

#include "platform/app/Log.h"
#include "platform/data/Registry.h"
#include "platform/scene/World.h"
#include "platform/tween/Tween.h"

NL_REGISTER_COMPONENT(ButtonAnimateOnce) {
    t.Field("scale", &ButtonAnimateOnce::scale);
    t.Field("duration", &ButtonAnimateOnce::duration);
    t.Field("animEase", &ButtonAnimateOnce::animEase);
}

void ButtonAnimateOnce::Start() {
    rect = GetComponent<platform::ui::RectTransform>();
    if (!rect) {
        platform::log::Warning("ButtonAnimateOnce on '{}': no RectTransform to pulse",
                               gameObject().name);
        return;
    }
    platform::tween::Tween::Scale(world(), transform(), platform::Vec3(scale.x, scale.y, 0),
                                  duration)
        .SetEase(animEase)
        .SetLoops(kPasses, platform::tween::LoopType::Yoyo);
}
