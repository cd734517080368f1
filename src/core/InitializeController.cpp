/*
 * Runs a timed routine from Start that ends by loading the menu scene through its build index.
 */
#include "core/InitializeController.h"

#include "core/GameState.h"
#include "platform/data/Registry.h"
#include "platform/scene/World.h"

NL_REGISTER_COMPONENT(InitializeController) {
    t.Field("loadingTime", &InitializeController::loadingTime);
    t.Method("LoadSceneAfterTime", &InitializeController::LoadSceneAfterTime);
}

void InitializeController::Start() {
    StartRoutine(LoadSceneAfterTime(loadingTime));
}

platform::Routine InitializeController::LoadSceneAfterTime(float time) {
    // Suspends only this routine, so Start has already returned while the delay runs.
    co_await platform::Seconds{time};
    world().LoadScene(game::scenes::Menu);
}
