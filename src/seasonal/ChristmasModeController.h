#pragma once
// The seasonal scene's hub: binds the on-screen interact and drop buttons to
// the interaction component and holds the sound source the doors play on.
// While the scene lives, a decoration held in the hand passes through the
// place zones unseen: a zone takes what is dropped or thrown into it, not
// what the player carries through it.
#include "platform/audio/AudioSource.h"
#include "platform/scene/Component.h"
#include "platform/ui/Button.h"

class ChristmasIntractController;

class ChristmasModeController : public platform::Component {
public:
    platform::Ref<platform::ui::Button> interactButton;  // shown while the look ray hits something
    platform::Ref<platform::ui::Button> dropButton;      // shown while a decoration is held
    platform::Ref<ChristmasIntractController> christmasIntractController;
    platform::Ref<platform::audio::AudioSource> objectAudioSource;  // the doors' sounds

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void SetupButtons();

private:
    bool zonesWereIgnored_ = false;
};
