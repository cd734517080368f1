/*
 * Start launches one tween and the tween system drives it from then on.
 */
#include "night/SpeakerBase.h"

#include "platform/data/Registry.h"
#include "platform/tween/Tween.h"

NL_REGISTER_COMPONENT(SpeakerBase) {
    t.Field("size", &SpeakerBase::size);
    t.Field("sizeSpeed", &SpeakerBase::sizeSpeed);
    t.Field("ease", &SpeakerBase::ease);
}

void SpeakerBase::Start() {
    using platform::tween::Tween;
    // With -1 the loop is endless, and Restart makes the scale jump back instead of shrinking
    // smoothly.
    Tween::Scale(world(), transform(), size, sizeSpeed)
        .SetEase(ease)
        .SetLoops(-1, platform::tween::LoopType::Restart);
}
