#pragma once
// The baby that walks through the house on the first night: a navmesh agent
// takes it to `pos`, the walk animation follows the agent's speed, doors it
// walks into open, and on arrival it turns to `pos`'s facing, looks up (head
// aim and rig weights to 1) and advances the mission, once.
#include "platform/animation/Animator.h"
#include "platform/animation/Rig.h"
#include "platform/animation/RigConstraint.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Component.h"
#include "platform/scene/Transform.h"

class NewModeManager;

class BabyWalkController : public platform::Component {
public:
    platform::Ref<platform::navigation::NavMeshAgent> agent;  // own, found at start
    platform::Ref<platform::animation::Animator> anim;        // own, found at start; float "move"
    bool walkBool = false;                                    // the walk to pos is under way
    platform::Ref<platform::Transform> pos;                   // target point and final facing
    platform::Ref<platform::animation::MultiAimConstraint> headAim;
    platform::Ref<platform::animation::Rig> rig;
    platform::Ref<NewModeManager> newModeManager;  // found in the scene at start
    bool once = false;                             // the arrival has been handled

    void Start() override;
    void Update() override;
    void OnTriggerEnter(platform::Collider& other) override;

    void FollowPos();
    platform::Routine ZeroRigAfterTime(float time);

private:
    platform::BoxCollider* Body() const;
};
