/*
 * Starts a tween that carries the object to axis and repeats it without end, as the loop count -1
 * asks.
 */
#include "prank/TeddyAnim.h"

#include "platform/data/Registry.h"

NL_REGISTER_COMPONENT(TeddyAnim) {
    t.Field("axis", &TeddyAnim::axis);
    t.Field("speed", &TeddyAnim::speed);
    t.Field("ease", &TeddyAnim::ease);
    t.Field("loopType", &TeddyAnim::loopType);
}

void TeddyAnim::Start() {
    platform::tween::Tween::Move(transform(), axis, speed).SetLoops(-1, loopType).SetEase(ease);
}
