#pragma once
// A door of the seasonal house: the interact button swings it open (a
// rotation tween) and makes it passable; once the player walks out of its
// zone it swings back and is solid again.
//
// rotateMode: 0 turns the short way to the world angles `rotationAngle`,
// 1 the same allowing turns beyond 360°, 2 adds them about the world axes,
// 3 about the door's own axes. The absolute modes close to world (0, 0, 0);
// the additive ones swing back to where the door stood when the scene began.
#include "platform/audio/AudioClip.h"
#include "platform/math/Math.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Component.h"
#include "platform/tween/Tween.h"

class ChristmasModeController;

class ChristmasModeDoorController : public platform::Component {
public:
    platform::Vec3 rotationAngle{0, 0, 0};  // Euler degrees
    float rotateSpeed = 1;                  // seconds the swing takes
    int rotateMode = 0;
    platform::Ref<platform::BoxCollider> boxCollider;        // found on waking: solid while closed
    platform::Ref<platform::SphereCollider> sphereCollider;  // found on waking: on while open
    platform::Ref<ChristmasModeController> christmasModeController;
    platform::audio::AudioClipPtr doorSoundClip;

    void Awake() override;
    void OnTriggerExit(platform::Collider& other) override;

    void OpenDoor();
    void DoorClose();

private:
    platform::tween::RotateMode Mode() const;
    bool Additive() const { return rotateMode == 2 || rotateMode == 3; }

    platform::Vec3 closedAngles_{0, 0, 0};  // world angles at start, for the additive modes
};
