/*
 * Turns the leaf a little each frame towards the angle its animator's "door" bool asks for,
 * measured from the rotation it had at start.
 */
#include "story/DoorHinge.h"

#include "platform/app/Log.h"
#include "platform/data/Registry.h"
#include "platform/scene/World.h"

NL_REGISTER_COMPONENT(DoorHinge) {
    t.Field("openAngle", &DoorHinge::openAngle);
    t.Field("swingSpeed", &DoorHinge::swingSpeed);
}

void DoorHinge::Start() {
    anim_ = GetComponent<platform::animation::Animator>();
    closed_ = transform().localRotation();
    if (!anim_)
        platform::log::Error("DoorHinge on '{}': no Animator with a \"door\" bool to follow",
                             gameObject().name);
}

void DoorHinge::Update() {
    if (!anim_ || !anim_->HasParameter("door")) return;
    const float wanted = anim_->GetBool("door") ? openAngle : 0.0f;
    // MoveTowards stops exactly on its target, so this equality is reached. At 180 degrees per
    // second, a 0.02 s frame adds 3.6 degrees and a 90 degree swing takes half a second.
    if (angle == wanted) return;
    angle = platform::math::MoveTowards(angle, wanted, swingSpeed * world().time.deltaTime);
    transform().SetLocalRotation(closed_ * platform::math::AngleAxis(angle, platform::math::kUp));
}
