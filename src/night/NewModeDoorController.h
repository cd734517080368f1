#pragma once
// A door that turns open and closed. Closed, its box collider is solid and
// the cross-hair can use it; open, the box is off and a sphere trigger around
// it closes the door again when the player walks out of it.
#include "platform/audio/AudioClip.h"
#include "platform/math/Math.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Component.h"
#include "platform/tween/Tween.h"

class NewModeManager;

class NewModeDoorController : public platform::Component {
public:
    platform::Vec3 rotationAngle{0, 0, 0};  // Euler degrees of the open door; closed is (0, 0, 0)
    float rotateSpeed = 1;                  // seconds of one turn
    platform::tween::RotateMode rotateMode = platform::tween::RotateMode::Fast;
    platform::Ref<platform::BoxCollider> boxCollider;        // own, found at start
    platform::Ref<platform::SphereCollider> sphereCollider;  // own, found at start
    platform::Ref<NewModeManager> newModeManager;            // its objectSound plays the door
    platform::audio::AudioClipPtr doorSoundClip;
    bool isFridge = false;   // using it advances the mission once
    bool isOutDoor = false;  // the last night's outer door: using it starts the door sequence

    void Start() override;
    void OnTriggerExit(platform::Collider& other) override;

    void DoorOpen();
    void DoorClose();

    bool isOpen() const { return open_; }

private:
    void FindColliders();
    bool Additive() const;
    void Turn(const platform::Vec3& angles, platform::tween::RotateMode mode);
    void SetColliders(bool open);
    bool InsideSphere(platform::Collider& other);

    bool open_ = false;
    platform::Quat closedRotation_{1, 0, 0, 0};  // where an added turn started
};
