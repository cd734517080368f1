#include "menu/MenuManager.h"

#include "core/GameState.h"
#include "core/LoadingScreen.h"
#include "platform/app/Log.h"
#include "platform/data/Registry.h"
#include "platform/scene/World.h"
#include "platform/storage/PersistedStore.h"
#include "story/GameManager.h"

bool MenuManager::soundBool = true;
int MenuManager::NightLevelMenuIndex = 0;

NL_REGISTER_COMPONENT(MenuManager) {
    t.Field("buttonClick", &MenuManager::buttonClick);
    t.Field("levelButtons", &MenuManager::levelButtons);
    t.Field("nightButtons", &MenuManager::nightButtons);
    t.Field("mode1Button", &MenuManager::mode1Button);
    t.Field("mode2Button", &MenuManager::mode2Button);
    t.Method("LoadGamePlay", &MenuManager::LoadGamePlay);
    t.Method("SetupLevelIndex", &MenuManager::SetupLevelIndex);
    t.Method("SetupNightIndex", &MenuManager::SetupNightIndex);
    t.Method("CheckAdButton", &MenuManager::CheckAdButton);
    t.Method("UnlockAllMode1", &MenuManager::UnlockAllMode1);
    t.Method("UnlockAllMode2", &MenuManager::UnlockAllMode2);
    t.Method("UpdateLevelAdScore", &MenuManager::UpdateLevelAdScore);
    t.Method("UpdateNightAdScore", &MenuManager::UpdateNightAdScore);
}

void MenuManager::LoadGamePlay(int levelIndex) {
    if (buttonClick) buttonClick->Play();
    if (LoadingScreen* loader = GetComponent<LoadingScreen>()) {
        loader->LoadScene(levelIndex);
    } else {
        platform::log::Error(
            "MenuManager on '{}': no LoadingScreen on the same object; scene {} not loaded",
            gameObject().name, levelIndex);
    }
}

void MenuManager::SetupLevelIndex(int index) {
    GameManager::levelIndex = index;
}

void MenuManager::SetupNightIndex(int index) {
    GameManager::nightIndex = index;
}

// Only ever hides: once a mode is unlocked by ads its button is gone for good.
void MenuManager::CheckAdButton() {
    platform::storage::PersistedStore& store = world().store();
    if (store.GetInt(game::keys::normalLevelAd) == 1 && mode1Button) mode1Button->SetActive(false);
    if (store.GetInt(game::keys::nightLevelAd) == 1 && mode2Button) mode2Button->SetActive(false);
}

void MenuManager::UnlockAllMode1() {
    world().store().SetInt(game::keys::LevelIndex, static_cast<int>(levelButtons.size()) - 1);
}

void MenuManager::UnlockAllMode2() {
    world().store().SetInt(game::keys::NightIndex, static_cast<int>(nightButtons.size()) - 1);
}

// The remaining-ads counters have no text to refresh yet.
void MenuManager::UpdateLevelAdScore() {}

void MenuManager::UpdateNightAdScore() {}
