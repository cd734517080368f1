/*
 * Leaves the scene for the menu: restores the time scale, shows the loading screen if one is
 * wired, and then loads the menu scene.
 */
#include "seasonal/SeasonalBackButton.h"

#include "core/GameState.h"
#include "platform/data/Registry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"

NL_REGISTER_COMPONENT(SeasonalBackButton) {
    t.Field("loadingScreen", &SeasonalBackButton::loadingScreen);
    t.Method("GoToMenu", &SeasonalBackButton::GoToMenu);
}

void SeasonalBackButton::GoToMenu() {
    world().time.timeScale = 1;
    if (loadingScreen) loadingScreen->SetActive(true);
    world().LoadScene(game::scenes::Menu);
}
