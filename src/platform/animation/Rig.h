#pragma once
// A set of rig constraints (the components below it in the object tree) with
// one weight that blends them all in or out.
#include <vector>

#include "platform/animation/RigConstraint.h"
#include "platform/scene/Component.h"

namespace platform::animation {

class Rig : public Component {
public:
    Weight01 weight{1};

    std::vector<RigConstraint*> constraints() const;
};

}  // namespace platform::animation
