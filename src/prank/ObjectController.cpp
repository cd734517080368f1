#include "prank/ObjectController.h"

#include "platform/data/Registry.h"

NL_REGISTER_COMPONENT(ObjectController) {
    t.Field("hitObject", &ObjectController::hitObject);
    t.Field("teaserRayController", &ObjectController::teaserRayController);
}
