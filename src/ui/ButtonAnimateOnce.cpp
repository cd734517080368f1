/*
 * Starts the shared scale pulse with a finite count: 20 passes of the default 0.5 seconds last 10
 * seconds.
 */
#include "ui/ButtonAnimateOnce.h"

#include "platform/data/Registry.h"
#include "ui/ScalePulse.h"

NL_REGISTER_COMPONENT(ButtonAnimateOnce) {
    t.Field("scale", &ButtonAnimateOnce::scale);
    t.Field("duration", &ButtonAnimateOnce::duration);
    t.Field("animEase", &ButtonAnimateOnce::animEase);
}

void ButtonAnimateOnce::Start() {
    rect = game::StartScalePulse(*this, "ButtonAnimateOnce", scale, duration, animEase, kPasses);
}
