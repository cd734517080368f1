/*
 * Binds the switches of a mission step to the names scene data uses for them; there is no logic
 * here.
 */
#include "story/DestinationController.h"

#include "platform/data/Registry.h"

// A switch added to the class needs a line here too, or scene data cannot set it by name. All
// twenty start as false, so a step names just the ones it turns on. They are independent: nothing
// here stops removePath and showPath from both being set.
NL_REGISTER_COMPONENT(DestinationController) {
    t.Field("Pickable", &DestinationController::Pickable);
    t.Field("needItemHold", &DestinationController::needItemHold);
    t.Field("levelWin", &DestinationController::levelWin);
    t.Field("placeAction", &DestinationController::placeAction);
    t.Field("pickWin", &DestinationController::pickWin);
    t.Field("storyMission", &DestinationController::storyMission);
    t.Field("triggerBaby", &DestinationController::triggerBaby);
    t.Field("babySound", &DestinationController::babySound);
    t.Field("removePath", &DestinationController::removePath);
    t.Field("showPath", &DestinationController::showPath);
    t.Field("phoneAnswer", &DestinationController::phoneAnswer);
    t.Field("updateText", &DestinationController::updateText);
    t.Field("dropObject", &DestinationController::dropObject);
    t.Field("playerTrigger", &DestinationController::playerTrigger);
    t.Field("diaperFloat", &DestinationController::diaperFloat);
    t.Field("appearToy", &DestinationController::appearToy);
    t.Field("fireCool", &DestinationController::fireCool);
    t.Field("assignLayer", &DestinationController::assignLayer);
    t.Field("dropButton", &DestinationController::dropButton);
    t.Field("horrorEffect", &DestinationController::horrorEffect);
}
