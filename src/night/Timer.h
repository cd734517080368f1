#pragma once
// The night's countdown. It starts when its object is first enabled, shows
// the time left as "mm:ss" once a second of game time, stands still while
// `Pause` is set (a tap on it flips the flag) or the game is paused, and when
// the time is up it fails the night.
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/Text.h"

class NewModeManager;

class Timer : public platform::Component, public platform::ui::PointerHandler {
public:
    platform::Ref<NewModeManager> newModeManager;  // told when the time is up
    platform::Ref<platform::ui::Text> uiText;      // shows the time left
    int Duration = 0;                              // seconds
    int remainingDuration = 0;                     // seconds still to run
    bool Pause = false;                            // holds the countdown
    platform::Ref<platform::GameObject> timerObj;  // the visible part, shown at start

    void Start() override;
    // Starts a countdown of `Second` seconds, in place of one that runs.
    void Being(int Second);
    platform::Routine UpdateTimer();
    void OnEnd();

    // A tap on the timer holds it or lets it go on.
    void OnPointerClick(const platform::ui::PointerEventData&) override;

private:
    platform::RoutineId countdown_ = 0;  // the one countdown that runs
};
