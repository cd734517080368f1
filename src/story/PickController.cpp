#include "story/PickController.h"

#include "platform/data/Registry.h"

NL_REGISTER_COMPONENT(PickController) {
    t.Method("PickUpItem", &PickController::PickUpItem);
    t.Method("DropItem", &PickController::DropItem);
}

// Nothing is aimed at or carried until the pick-up logic lands, so both
// buttons have nothing to act on.
void PickController::PickUpItem() {}

void PickController::DropItem() {}
