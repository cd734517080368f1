#include "prank/TeaserRayController.h"

#include "platform/data/Registry.h"

NL_REGISTER_COMPONENT(TeaserRayController) {
    t.Field("rewardPanel", &TeaserRayController::rewardPanel);
}
