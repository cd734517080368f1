#pragma once
// On every object the night's hands can carry: where it sits in front of the
// camera, and which mission and path updates picking it up causes.
#include "platform/math/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

class NewModePickObject : public platform::Component {
public:
    platform::Vec3 postions{0, 0, 0};   // local position under the camera while carried
    platform::Vec3 rotations{0, 0, 0};  // local Euler angles (degrees) while carried
    bool testMode = false;              // re-apply the placement every frame, for tuning
    platform::Ref<platform::GameObject> machineCollider;  // the time machine's receiver to show
    bool missionUpdateBool = false;                       // picking it up advances the mission text
    bool cupCake = false;                                 // picking it up advances night 1's path
    bool frame = false;    // hides the machine arrow, advances night 2's path
    bool lighter = false;  // advances night 3's path

    void Update() override;

    void UpdatePosition();
};
