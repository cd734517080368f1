/*
 * Registers Rig and the two constraints with their fields by name, so that data can fill them, and
 * ties a Rig to the constraints below it: the Rig looks down the object tree for them, and a
 * constraint looks up for its Rig.
 */
#include "platform/animation/Rig.h"

#include "platform/data/Registry.h"
#include "platform/scene/GameObject.h"

namespace platform::animation {

NL_REGISTER_COMPONENT(Rig) {
    t.Field("weight", &Rig::weight);
}

NL_REGISTER_COMPONENT(MultiAimConstraint) {
    t.Field("weight", &MultiAimConstraint::weight);
    t.Field("constrainedObject", &MultiAimConstraint::constrainedObject);
    t.Field("constrainedBone", &MultiAimConstraint::constrainedBone);
    t.Field("sourceObjects", &MultiAimConstraint::sourceObjects);
    t.Field("aimAxis", &MultiAimConstraint::aimAxis);
}

NL_REGISTER_COMPONENT(TwoBoneIKConstraint) {
    t.Field("weight", &TwoBoneIKConstraint::weight);
    t.Field("root", &TwoBoneIKConstraint::root);
    t.Field("mid", &TwoBoneIKConstraint::mid);
    t.Field("tip", &TwoBoneIKConstraint::tip);
    t.Field("target", &TwoBoneIKConstraint::target);
    t.Field("hint", &TwoBoneIKConstraint::hint);
    t.Field("rootBone", &TwoBoneIKConstraint::rootBone);
    t.Field("midBone", &TwoBoneIKConstraint::midBone);
    t.Field("tipBone", &TwoBoneIKConstraint::tipBone);
}

std::vector<RigConstraint*> Rig::constraints() const {
    return gameObject().GetComponentsInChildren<RigConstraint>(true);
}

float RigConstraint::EffectiveWeight() const {
    // With no Rig above, the constraint's own weight counts alone; 0.5 under a Rig at 0.5 gives
    // 0.25. The cast gives both branches one type, since Weight01 and float convert either way.
    const Rig* rig = gameObject().GetComponentInParent<Rig>();
    return weight * (rig ? static_cast<float>(rig->weight) : 1.0f);
}

}  // namespace platform::animation
