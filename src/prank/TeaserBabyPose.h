#pragma once
// Poses the prank room's baby from its animator, until it has a skinned
// model: the engine tracks animator states but moves no bones, so this turns
// the state it is in into offsets of the baby's parts. Each reaction reads
// differently from across the room:
//   "hit"      a jolt backwards, arms flung out, then settling;
//   "scared"   a jump with both arms straight up and the head shaking;
//   "dancing"  swaying side to side and bouncing, the arms waving in turn.
// The head also turns towards the look rig's source by that rig's weight.
#include <string>

#include "platform/animation/RigConstraint.h"
#include "platform/math/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "platform/scene/Transform.h"

class TeaserBabyPose : public platform::Component {
public:
    platform::Ref<platform::Transform> pivot;      // everything above the floor; tilts and jumps
    platform::Ref<platform::Transform> head;
    platform::Ref<platform::Transform> armLeft;    // shoulders: the arm hangs below
    platform::Ref<platform::Transform> armRight;
    platform::Ref<platform::animation::MultiAimConstraint> look;  // optional

    void Start() override;
    void LateUpdate() override;

    // The offsets of one state at normalised time t (0..1 through one pass).
    struct Pose {
        platform::Vec3 lift{0, 0, 0};   // of the pivot
        platform::Vec3 tilt{0, 0, 0};   // Euler degrees of the pivot
        platform::Vec3 headTurn{0, 0, 0};
        float armLeftRaise = 0;   // degrees about the shoulder's z
        float armRightRaise = 0;
    };
    static Pose Evaluate(const std::string& state, float t, float seconds);

private:
    struct Rest {
        platform::Vec3 position{0, 0, 0};
        platform::Quat rotation{1, 0, 0, 0};
    };
    static Rest Keep(const platform::Ref<platform::Transform>& t);

    Rest pivotRest_, headRest_, armLeftRest_, armRightRest_;
};
