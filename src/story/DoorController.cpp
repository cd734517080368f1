/*
 * Flips the animator's "door" bool on each DoorAction; the open or closed state lives in the
 * animator, and this component keeps no copy.
 */
#include "story/DoorController.h"

#include "platform/app/Log.h"
#include "platform/data/Registry.h"

NL_REGISTER_COMPONENT(DoorController) {
    t.Method("DoorAction", &DoorController::DoorAction);
}

void DoorController::Start() {
    anim = GetComponent<platform::animation::Animator>();
}

void DoorController::DoorAction() {
    // A door used in the frame it appeared has not started yet.
    if (!anim) anim = GetComponent<platform::animation::Animator>();
    // Without an Animator the call is logged and nothing changes.
    if (!anim) {
        platform::log::Error("DoorController on '{}': the door has no Animator to open it",
                             gameObject().name);
        return;
    }
    anim->SetBool("door", !anim->GetBool("door"));
}
