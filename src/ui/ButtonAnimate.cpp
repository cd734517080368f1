#include "ui/ButtonAnimate.h"

#include "platform/app/Log.h"
#include "platform/data/Registry.h"
#include "platform/scene/World.h"
#include "platform/tween/Tween.h"

NL_REGISTER_COMPONENT(ButtonAnimate) {
    t.Field("scale", &ButtonAnimate::scale);
    t.Field("duration", &ButtonAnimate::duration);
    t.Field("animEase", &ButtonAnimate::animEase);
}

// The third component runs to 0: interface rectangles are flat, so depth
// scale has no effect on them.
void ButtonAnimate::Start() {
    rect = GetComponent<platform::ui::RectTransform>();
    if (!rect) {
        platform::log::Warning("ButtonAnimate on '{}': no RectTransform to pulse",
                               gameObject().name);
        return;
    }
    platform::tween::Tween::Scale(world(), transform(), platform::Vec3(scale.x, scale.y, 0),
                                  duration)
        .SetEase(animEase)
        .SetLoops(-1, platform::tween::LoopType::Yoyo);
}
