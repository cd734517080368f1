#pragma once
// The prank mode's touch handler: a tap in the scene throws the selected
// object (or places an action object at the baby), spends one of its stock
// and clears the selection. It also plays the baby's scare and dance, the
// mode's click sound, and holds the reward panel, the reward key of the next
// rewarded ad and the way back to the menu.
//
// Only the first finger's touch in the frame it began counts, so one tap
// throws at most once and further fingers are ignored. On a desktop without
// fingers, the left mouse button going down stands in for that touch.
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/math/Ray.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Handle.h"
#include "platform/scene/Transform.h"

class ObjectController;

namespace platform::animation {
class Animator;
}

class TeaserRayController : public platform::Component {
public:
    platform::Ref<platform::GameObject> instantiateObj;  // template of the selection, or none
    platform::Ref<platform::Transform> prefabPos;        // spawn point of ordinary throws
    float forceSpeed = 0;                                // force of an ordinary throw
    platform::Ref<ObjectController> objectController;
    // Action objects land at its position; its object has the animator for
    // "scare" and "dance" and the ButtonInteractions greyed after an action.
    platform::Ref<platform::Transform> baby;
    platform::Ref<platform::audio::AudioSource> danceAudio;
    platform::Ref<platform::audio::AudioSource> objectSoundSource;  // every one-shot of the mode
    platform::audio::AudioClipPtr throughClip;                      // at every throw
    platform::audio::AudioClipPtr buttonClip;
    platform::Ref<platform::GameObject> rewardPanel;
    platform::Ref<platform::GameObject> loadingScreen;

    void Start() override;
    void Update() override;

    void PlayHitAnimation();
    void PlayDanceAnimation();
    void ButtonClick();
    void SetObjectId(std::string id);
    void ShowRewardedVideo();
    void ClosePanel(platform::GameObject* panel);
    void TruePanel(platform::GameObject* panel);
    void LoadMenu(int sceneIndex);

    const std::string& rewardKey() const { return objectID; }

private:
    void ActionThrow();
    void OrdinaryThrow(const platform::Ray& ray);
    void PlayOnce(const platform::audio::AudioClipPtr& clip);
    platform::animation::Animator* BabyAnimator() const;

    bool isOverUI = false;
    std::string objectID;
};
