#include "core/LoadingScreen.h"

#include <cmath>

#include "core/Services.h"
#include "platform/app/Log.h"
#include "platform/data/Registry.h"
#include "platform/scene/World.h"

NL_REGISTER_COMPONENT(LoadingScreen) {
    t.Field("loadingScreen", &LoadingScreen::loadingScreen);
    t.Field("loadingBar", &LoadingScreen::loadingBar);
    t.Field("progressText", &LoadingScreen::progressText);
    t.Method("LoadScene", &LoadingScreen::LoadScene);
}

void LoadingScreen::LoadScene(int levelIndex) {
    StartRoutine(LoadSceneAsynchronously(levelIndex));
    if (myAdManager* ads = game::AdManager()) ads->showBigBanner();
}

platform::Routine LoadingScreen::LoadSceneAsynchronously(int levelIndex) {
    // Single precision on purpose: 0.01f added up 101 times stays just below
    // 1, so the loop below shows every value from 0% to 100% exactly once.
    float progress = 0;
    std::shared_ptr<platform::AsyncLoad> operation = world().LoadSceneAsync(levelIndex);
    operation->allowSceneActivation = false;
    if (loadingScreen) loadingScreen->SetActive(true);

    while (progress <= 1.0f) {
        if (loadingBar) loadingBar->fillAmount = progress;
        // rint rounds halves to the even neighbour.
        if (progressText)
            progressText->text =
                std::to_string(static_cast<int>(std::rint(progress * 100.0f))) + "%";
        progress += 0.01f;
        co_await platform::Seconds{0.01f};
    }

    // The big banner was this screen's; a scene that never hides it (free
    // play) would keep it over the game.
    if (myAdManager* ads = game::AdManager()) ads->hideBigBanner();

    // The scene may show itself now; the switch happens at the end of a frame
    // and removes this component with the rest of the menu.
    while (!operation->isDone) {
        operation->allowSceneActivation = true;
        co_await platform::NextFrame{};
    }
    if (!operation->error.empty()) {
        // The scene did not replace the menu: take the overlay down so the player can go
        // on (the loader has logged the file and the place).
        platform::log::Error("Scene {} could not be opened ({}); staying in scene {}", levelIndex,
                             operation->error, world().activeSceneName());
        if (loadingScreen) loadingScreen->SetActive(false);
        if (myAdManager* ads = game::AdManager()) ads->hideBigBanner();
    }
}
