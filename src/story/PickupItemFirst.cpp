#include "story/PickupItemFirst.h"

#include "platform/data/Registry.h"
#include "platform/scene/GameObject.h"

NL_REGISTER_COMPONENT(PickupItemFirst) {}

void PickupItemFirst::OnEnable() {
    StartRoutine(HideAfterTime(2));
}

// Hiding the object ends this routine with it, so each showing gets its own two seconds.
platform::Routine PickupItemFirst::HideAfterTime(float time) {
    co_await platform::Seconds{time};
    gameObject().SetActive(false);
}
