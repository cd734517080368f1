/*
 * Waits for one key press, then switches the baby from animation to physics and pushes its spine.
 */
#include "seasonal/ChristmasModeBabyFollow.h"

#include "platform/data/Registry.h"
#include "platform/input/Input.h"
#include "platform/scene/World.h"

NL_REGISTER_COMPONENT(ChristmasModeBabyFollow) {
    t.Field("followTransform", &ChristmasModeBabyFollow::followTransform);
    t.Field("spineBody", &ChristmasModeBabyFollow::spineBody);
    t.Field("forceSpeed", &ChristmasModeBabyFollow::forceSpeed);
}

void ChristmasModeBabyFollow::Start() {
    anim = GetComponent<platform::animation::Animator>();
}

void ChristmasModeBabyFollow::Update() {
    if (!world().Facility<platform::input::Input>().GetKeyDown(platform::input::Key::P)) return;
    // The animator goes off first, since it would otherwise keep posing the bones that physics is
    // to move.
    if (anim) anim->SetEnabled(false);
    if (spineBody) {
        spineBody->isKinematic = false;
        // The push runs along the world's Z axis, whichever way the baby faces.
        spineBody->AddForce(platform::Vec3(0, 0, 1) * forceSpeed, platform::ForceMode::Force);
    }
}
