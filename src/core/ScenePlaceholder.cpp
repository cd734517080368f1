/*
 * Start launches a routine that waits across frames instead of blocking the frame loop, then loads
 * the menu scene.
 */
#include "core/ScenePlaceholder.h"

#include "core/GameState.h"
#include "platform/app/Log.h"
#include "platform/data/Registry.h"
#include "platform/scene/World.h"

NL_REGISTER_COMPONENT(ScenePlaceholder) {
    t.Field("message", &ScenePlaceholder::message);
    t.Field("delay", &ScenePlaceholder::delay);
}

void ScenePlaceholder::Start() {
    // Passed as an argument, not as the format, so braces in the message print as they are.
    platform::log::Warning("{}", message);
    StartRoutine(BackToMenu());
}

platform::Routine ScenePlaceholder::BackToMenu() {
    co_await platform::Seconds{delay};
    world().LoadScene(game::scenes::Menu);
}
