#pragma once
// The full-screen fade of the game scenes: ShowFade darkens to opaque and
// HideFade clears, one second of game time for a full fade, so a paused game
// holds a fade where it is. Touches are blocked from the moment ShowFade is
// called and let through from the moment HideFade is.
#include "platform/scene/Component.h"
#include "platform/ui/CanvasGroup.h"

class FadeController : public platform::Component {
public:
    platform::Ref<platform::ui::CanvasGroup> group;  // on the same object, taken at Awake
    bool fadeIn = false;                             // running towards opaque
    bool fadeOut = false;                            // running towards clear

    void Awake() override;
    void Update() override;

    void ShowFade();
    void HideFade();

private:
    platform::ui::CanvasGroup* Group();
};
