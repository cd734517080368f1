/*
 * Starts a single endless tween on the image's alpha; the Yoyo loop plays every second pass
 * backwards, which brings the opacity back to where it began.
 */
#include "ui/ImageFade.h"

#include "platform/app/Log.h"
#include "platform/data/Registry.h"
#include "platform/scene/World.h"
#include "platform/tween/Tween.h"

NL_REGISTER_COMPONENT(ImageFade) {
    t.Field("loadImg", &ImageFade::loadImg);
    t.Field("animEase", &ImageFade::animEase);
    t.Field("duration", &ImageFade::duration);
}

void ImageFade::Start() {
    platform::ui::Image* image = loadImg.get();
    if (!image) {
        platform::log::Warning("ImageFade on '{}': no image to fade", gameObject().name);
        return;
    }
    // The tween's callbacks capture this reference and test it on each call, so they do nothing
    // harmful once the image is gone.
    platform::Ref<platform::ui::Image> target = image;
    platform::tween::Tween::Fade(
        world(), [target] { return target ? target->color.a : 0.0f; },
        [target](float a) {
            if (target) target->color.a = a;
        },
        0, duration)
        .SetEase(animEase)
        .SetLoops(-1, platform::tween::LoopType::Yoyo)
        .SetTarget(*image);
}
