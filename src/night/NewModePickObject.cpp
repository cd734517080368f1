/*
 * Applies a stored local position and rotation to the object, once on request or every frame while
 * testMode is set.
 */
#include "night/NewModePickObject.h"

#include "platform/data/Registry.h"

NL_REGISTER_COMPONENT(NewModePickObject) {
    t.Field("postions", &NewModePickObject::postions);
    t.Field("rotations", &NewModePickObject::rotations);
    t.Field("testMode", &NewModePickObject::testMode);
    t.Field("machineCollider", &NewModePickObject::machineCollider);
    t.Field("missionUpdateBool", &NewModePickObject::missionUpdateBool);
    t.Field("cupCake", &NewModePickObject::cupCake);
    t.Field("frame", &NewModePickObject::frame);
    t.Field("lighter", &NewModePickObject::lighter);
    t.Method("UpdatePosition", &NewModePickObject::UpdatePosition);
}

// Lets the carry placement be tuned while the game runs.
void NewModePickObject::Update() {
    if (testMode) UpdatePosition();
}

// Both values are relative to the current parent, so attach the object to its carrier first; under
// another parent the same numbers put it somewhere else.
void NewModePickObject::UpdatePosition() {
    transform().SetLocalPosition(postions);
    transform().SetLocalEulerAngles(rotations);
}
