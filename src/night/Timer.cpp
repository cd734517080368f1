/*
 * Counts whole seconds down in a single coroutine, whose id is kept so that a new countdown
 * replaces the old one. The pause flag is read by that coroutine, and running out passes control
 * to OnEnd, which fails the night through the manager.
 */
#include "night/Timer.h"

#include <fmt/format.h>

#include "night/NewModeManager.h"
#include "night/NightSwitches.h"
#include "platform/app/Log.h"
#include "platform/data/Registry.h"

NL_REGISTER_COMPONENT(Timer) {
    t.Field("newModeManager", &Timer::newModeManager);
    t.Field("uiText", &Timer::uiText);
    t.Field("Duration", &Timer::Duration);
    t.Field("remainingDuration", &Timer::remainingDuration);
    t.Field("Pause", &Timer::Pause);
    t.Field("timerObj", &Timer::timerObj);
    t.Method("Being", &Timer::Being);
    t.Method("UpdateTimer", &Timer::UpdateTimer);
    t.Method("OnEnd", &Timer::OnEnd);
}

void Timer::Start() {
    night::SetShown(timerObj, true);
    Being(Duration);
}

// Two routines would each take a second off every second and end the night twice.
void Timer::Being(int Second) {
    if (countdown_) StopRoutine(countdown_);
    remainingDuration = Second;
    countdown_ = StartRoutine(UpdateTimer());
}

platform::Routine Timer::UpdateTimer() {
    for (;;) {
        // Zero is still shown for its own second: a Duration of 2 shows 00:02, 00:01 and 00:00,
        // and the end comes when the value is -1.
        if (remainingDuration < 0) {
            OnEnd();
            co_return;
        }
        // The flag is read between seconds, so a pause set in mid-second lets that second run out
        // first. While held, the loop looks again every frame and leaves the remaining time alone.
        if (Pause) {
            co_await platform::NextFrame{};
            continue;
        }
        // Whole minutes and seconds, two digits each: 125 shows as 02:05.
        if (platform::ui::Text* text = uiText.get())
            text->text = fmt::format("{:02}:{:02}", remainingDuration / 60, remainingDuration % 60);
        // Taken off before the wait, so during each second the field is one less than the time on
        // display.
        --remainingDuration;
        co_await platform::Seconds{1};
        co_await platform::NextFrame{};
    }
}

void Timer::OnEnd() {
    platform::log::Info("End");
    NewModeManager* manager = newModeManager.get();
    if (!manager) {
        platform::log::Error("Timer on '{}': no night manager to end the night", night::PathOf(gameObject()));
        return;
    }
    manager->SetupNightFail();
    night::PlayOnce(manager->objectSound, manager->scarySound);
}

void Timer::OnPointerClick(const platform::ui::PointerEventData&) { Pause = !Pause; }
