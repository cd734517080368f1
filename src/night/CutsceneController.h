#pragma once
// The opening of a night: on the first night (with cutsceneBool) a timed
// intro with its own camera, otherwise a direct start; both end with the
// player and the on-screen controls switched on.
#include "platform/audio/AudioSource.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

class FadeController;
class NewModeManager;

class CutsceneController : public platform::Component {
public:
    bool cutsceneBool = false;
    platform::Ref<platform::audio::AudioSource> gameplaySound;
    platform::Ref<platform::audio::AudioSource> fireSound;
    platform::Ref<FadeController> fadeController;
    platform::Ref<platform::GameObject> playerControls;
    platform::Ref<platform::GameObject> player;
    platform::Ref<platform::GameObject> cutsceneCam;
    platform::Ref<platform::GameObject> fadePanel;
    platform::Ref<NewModeManager> newModeManager;

    void Start() override;

    platform::Routine GameplaySoundPlayerAfterTime(float time, float fadeTime, float gameTime,
                                                   float controlsTime);
    platform::Routine DirectGameplayAfterTime(float time);
};
