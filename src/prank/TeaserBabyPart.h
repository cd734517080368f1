#pragma once
// Keeps one of the prank baby's body-part colliders on a bone of its model, so
// whatever sticks to the part rides along with the reaction the model plays.
// The model is the first ModelInstance under the part's scene root; `bone`
// names its node and `offset` is the part's place in that bone's space.
#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Transform.h"

class TeaserBabyPart : public platform::Component {
public:
    std::string bone;
    platform::Vec3 offset{0, 0, 0};

    void Start() override;
    // After the animator has posed the model this frame.
    void LateUpdate() override;

private:
    platform::Transform* Node();

    platform::Ref<platform::Transform> node_;
    bool reported_ = false;
};
