#pragma once
// On every thrown or placed object of the prank mode: it lives DestroyTime
// seconds, and its first contact with the baby counts as a hit (the baby
// flinches, the impact sounds, and an effect object may stick where it
// struck). The hit is counted once because the object gives up its
// "TeaserObject" tag at that contact.
#include "platform/audio/AudioClip.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Handle.h"
#include "platform/scene/Transform.h"

class TeaserRayController;

class TeaserObject : public platform::Component {
public:
    bool isEffect = false;                    // an impact leaves `obj` and removes this object
    bool isAction = false;                    // placed at the baby instead of thrown
    platform::Ref<platform::GameObject> obj;  // the effect object made on impact
    platform::Ref<platform::Transform> babySpine;  // the struck body part, parent of the effect
    float DestroyTime = 2;                         // seconds from creation
    platform::audio::AudioClipPtr soundClip;       // the impact; for action objects the scare

    void Start() override;
    void OnCollisionEnter(const platform::Collision& collision) override;

private:
    // A copy of `obj` at the contact, turned so its up is the contact normal.
    platform::GameObject* MakeEffect(const platform::Collision& collision);
    void PlayImpact();

    platform::Ref<TeaserRayController> teaserRayController;
};
