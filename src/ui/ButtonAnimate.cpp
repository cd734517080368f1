/*
 * Hands the element to the shared scale pulse at start; the pass count of -1 keeps it running
 * without end.
 */
#include "ui/ButtonAnimate.h"

#include "platform/data/Registry.h"
#include "ui/ScalePulse.h"

NL_REGISTER_COMPONENT(ButtonAnimate) {
    t.Field("scale", &ButtonAnimate::scale);
    t.Field("duration", &ButtonAnimate::duration);
    t.Field("animEase", &ButtonAnimate::animEase);
}

void ButtonAnimate::Start() {
    rect = game::StartScalePulse(*this, "ButtonAnimate", scale, duration, animEase, -1);
}
