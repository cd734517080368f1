/*
 * Drives the menu from a list of named screens, the progress in the persisted store and two
 * statics that outlive the scene. Awake checks the list; Start then opens a screen, applies
 * progress, coins and ad flags to the widgets, and sets time scale, banner and mute. SetMneu is
 * the path from one screen to another. The unlock methods write the store and rerun the same check
 * that Start uses, so button state is derived from the store.
 */
#include "menu/MenuManager.h"

#include <algorithm>
#include <string>

#include "core/GameState.h"
#include "core/LoadingScreen.h"
#include "core/Services.h"
#include "menu/DynamicScore.h"
#include "platform/app/Log.h"
#include "platform/audio/Audio.h"
#include "platform/data/Registry.h"
#include "platform/scene/World.h"
#include "platform/storage/PersistedStore.h"
#include "story/GameManager.h"

bool MenuManager::soundBool = true;
int MenuManager::NightLevelMenuIndex = 0;

NL_REGISTER_COMPONENT(MenuManager) {
    t.Field("menus", &MenuManager::menus);
    t.Field("loadingScreen", &MenuManager::loadingScreen);
    t.Field("realLoadingScreen", &MenuManager::realLoadingScreen);
    t.Field("loadingSlider", &MenuManager::loadingSlider);
    t.Field("loadingText", &MenuManager::loadingText);
    t.Field("soundOnButton", &MenuManager::soundOnButton);
    t.Field("soundOffButton", &MenuManager::soundOffButton);
    t.Field("buttonClick", &MenuManager::buttonClick);
    t.Field("levelButtons", &MenuManager::levelButtons);
    t.Field("levelS_selector", &MenuManager::levelS_selector);
    t.Field("levelS_lock", &MenuManager::levelS_lock);
    t.Field("nightButtons", &MenuManager::nightButtons);
    t.Field("nightS_selector", &MenuManager::nightS_selector);
    t.Field("niightS_lock", &MenuManager::niightS_lock);
    t.Field("currencyText", &MenuManager::currencyText);
    t.Field("loadingScreenOrig", &MenuManager::loadingScreenOrig);
    t.Field("mode1Text", &MenuManager::mode1Text);
    t.Field("mode2Text", &MenuManager::mode2Text);
    t.Field("mode1Button", &MenuManager::mode1Button);
    t.Field("mode2Button", &MenuManager::mode2Button);
    t.Field("teaserModeButton", &MenuManager::teaserModeButton);
    t.Field("levelAd", &MenuManager::levelAd);
    t.Field("nightAd", &MenuManager::nightAd);

    t.Method("SetMneu", &MenuManager::SetMneu);
    t.Method("PanelTrue", &MenuManager::PanelTrue);
    t.Method("PanelFalse", &MenuManager::PanelFalse);
    t.Method("SoundOnOff", &MenuManager::SoundOnOff);
    t.Method("GameQuit", &MenuManager::GameQuit);
    t.Method("LoadGamePlay", &MenuManager::LoadGamePlay);
    t.Method("SetupLevelIndex", &MenuManager::SetupLevelIndex);
    t.Method("SetupNightIndex", &MenuManager::SetupNightIndex);
    t.Method("OpenLink", &MenuManager::OpenLink);
    t.Method("CheckLevel", &MenuManager::CheckLevel);
    t.Method("CheckNightLevel", &MenuManager::CheckNightLevel);
    t.Method("SetupCurrency", &MenuManager::SetupCurrency);
    t.Method("CheckAdButton", &MenuManager::CheckAdButton);
    t.Method("UnlockAllMode1", &MenuManager::UnlockAllMode1);
    t.Method("UnlockAllMode2", &MenuManager::UnlockAllMode2);
    t.Method("UpdateLevelAdScore", &MenuManager::UpdateLevelAdScore);
    t.Method("UpdateNightAdScore", &MenuManager::UpdateNightAdScore);
    t.Method("FalseLoadingAfterTime", &MenuManager::FalseLoadingAfterTime);
}

namespace {

void Show(const platform::Ref<platform::GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

// Gives null for an index outside the list, so the selector and lock lists may be shorter than the
// button list without a read past their end.
template <class T>
T* At(const std::vector<platform::Ref<T>>& list, int i) {
    return i >= 0 && i < static_cast<int>(list.size()) ? list[static_cast<std::size_t>(i)].get()
                                                       : nullptr;
}

// One selection list from its saved progress. `stored` is the highest
// unlocked position; `highestValid` the largest value the game itself stores
// (the nights store one past the last night once all are done). A hand-edited
// value outside 0..highestValid is reported and treated as the nearest end.
void ApplyProgress(const MenuManager& menu, const char* key, int stored, int highestValid,
                   const std::vector<MenuManager::ButtonRef>& buttons,
                   const std::vector<MenuManager::GameObjectRef>& selectors,
                   const std::vector<MenuManager::GameObjectRef>& locks) {
    const int count = static_cast<int>(buttons.size());
    // Clears buttons and selectors so that a second call leaves no old marker behind. Locks are
    // not put back: this function can hide them but never shows them, so they must start out
    // visible in the scene.
    for (int i = 0; i < count; ++i) {
        if (platform::ui::Button* b = At(buttons, i)) b->interactable = false;
        if (platform::GameObject* s = At(selectors, i)) s->SetActive(false);
    }
    if (stored < 0 || stored > highestValid)
        platform::log::Warning(
            "MenuManager on '{}': saved \"{}\" is {}, outside 0..{}; the buttons unlock as if "
            "it were the nearest end",
            menu.gameObject().name, key, stored, highestValid);
    // Without buttons, count - 1 is -1, and std::clamp with an upper bound below its lower one is
    // undefined.
    if (count == 0) return;
    // With 10 buttons, a stored 3 makes positions 0 to 3 clickable; 12 counts as 9 and -2 as 0, so
    // position 0 is unlocked whenever there is a button.
    const int highest = std::clamp(stored, 0, count - 1);
    for (int j = 0; j <= highest; ++j) {
        if (platform::ui::Button* b = At(buttons, j)) b->interactable = true;
        // Uses highest, not j: one marker is shown, at the last unlocked position, and repeating
        // the call changes nothing.
        if (platform::GameObject* s = At(selectors, highest)) s->SetActive(true);
        if (platform::GameObject* l = At(locks, j)) l->SetActive(false);
    }
}

}  // namespace

// ---- start of the menu scene ------------------------------------------------------

void MenuManager::Awake() {
    for (std::size_t i = 0; i < menus.size(); ++i) {
        const Menu& m = menus[i];
        if (!m.myMenu)
            platform::log::Warning(
                "MenuManager on '{}' in scene '{}': screen {} ('{}') has no panel",
                gameObject().name, world().activeSceneName(), i, m.menuName);
        // Compares with earlier screens only and stops at the first match. With names A, B, A the
        // report names 0 and 2, and 0 is the one SetMneu finds.
        for (std::size_t k = 0; k < i; ++k)
            if (menus[k].menuName == m.menuName) {
                platform::log::Warning(
                    "MenuManager on '{}' in scene '{}': screens {} and {} are both named '{}'; "
                    "only screen {} can be opened",
                    gameObject().name, world().activeSceneName(), k, i, m.menuName, k);
                break;
            }
    }
}

void MenuManager::Start() {
    // A one-shot request: it is set back to 0 here, so the following menu start opens MainMenu
    // again unless the flag is raised anew.
    if (NightLevelMenuIndex == 1) {
        SetMneu("ModeSelection");
        NightLevelMenuIndex = 0;
    } else {
        SetMneu("MainMenu");
    }
    CheckLevel();
    CheckNightLevel();
    SetupCurrency();
    // The scale may have been left at another value before the menu opened. FalseLoadingAfterTime
    // waits in game time, so at 0 the loading overlay would never go away.
    world().time.timeScale = 1;
    CheckAdButton();
    if (myAdManager* ads = game::AdManager()) ads->showBanner();
    // The game's sound follows the flag, and so do the two buttons: after muting and
    // coming back the menu must not show "sound on" over a silent game.
    ShowSoundButtons();
    platform::audio::Audio::Of(world()).SetMuted(!soundBool);
}

void MenuManager::ShowSoundButtons() {
    if (soundOnButton) soundOnButton->gameObject().SetActive(soundBool);
    if (soundOffButton) soundOffButton->gameObject().SetActive(!soundBool);
}

// ---- screens ----------------------------------------------------------------------

void MenuManager::SetMneu(std::string name) {
    const auto found =
        std::find_if(menus.begin(), menus.end(), [&](const Menu& m) { return m.menuName == name; });
    // Checked before anything is hidden, so an unknown name leaves the current screen up instead
    // of a blank menu.
    if (found == menus.end()) {
        platform::log::Error("Menu name is empty");
        platform::log::Warning("MenuManager on '{}': no screen is named '{}'", gameObject().name,
                               name);
        return;
    }
    // Everything is hidden before the chosen screen is shown. In the other order, a menuObject
    // shared by two screens could be switched off again by the entry that is not open.
    for (const Menu& m : menus) {
        Show(m.myMenu, false);
        Show(m.menuObject, false);
    }
    Show(found->myMenu, true);
    Show(found->menuObject, true);

    myAdManager* ads = game::AdManager();
    // The routine started here takes down both the overlay and the big banner after 2 seconds,
    // then brings the ordinary banner back.
    if (found->isLoading) {
        Show(loadingScreen, true);
        StartRoutine(FalseLoadingAfterTime(2));
        if (ads) ads->showBigBanner();
    }
    // For a screen with bigBanner but not isLoading no timer is started here, so the banner is
    // left up.
    if (found->bigBanner && ads) ads->showBigBanner();
    PlayClick();
}

platform::Routine MenuManager::FalseLoadingAfterTime(float time) {
    co_await platform::Seconds{time};
    Show(loadingScreen, false);
    if (myAdManager* ads = game::AdManager()) {
        ads->hideBigBanner();
        ads->showBanner();
    }
}

void MenuManager::PanelTrue(platform::GameObject* panel) {
    if (panel) panel->SetActive(true);
    PlayClick();
}

void MenuManager::PanelFalse(platform::GameObject* panel) {
    if (panel) panel->SetActive(false);
    PlayClick();
}

// ---- settings and the application -------------------------------------------------

void MenuManager::SoundOnOff() {
    // The flag changes first because the two calls below read it. The click comes last and so
    // plays under the new mute setting.
    soundBool = !soundBool;
    ShowSoundButtons();
    platform::audio::Audio::Of(world()).SetMuted(!soundBool);
    PlayClick();
}

void MenuManager::GameQuit() {
    PlayClick();
    world().app.Quit();
}

void MenuManager::OpenLink(std::string link) {
    world().app.OpenURL(link);
}

// ---- starting a mode --------------------------------------------------------------

void MenuManager::LoadGamePlay(int levelIndex) {
    PlayClick();
    // A mode whose scene is not in the build yet keeps the player in the menu
    // instead of leaving the loading overlay up over nothing.
    if (levelIndex < 0 || levelIndex >= world().sceneCountInBuildSettings()) {
        platform::log::Warning(
            "MenuManager on '{}': there is no scene at build index {} yet; nothing is loaded",
            gameObject().name, levelIndex);
        return;
    }
    // The loader is a component on this very object; the loadingScreen field is the overlay that
    // SetMneu shows and plays no part here.
    if (LoadingScreen* loader = GetComponent<LoadingScreen>()) {
        loader->LoadScene(levelIndex);
    } else {
        platform::log::Error(
            "MenuManager on '{}': no LoadingScreen on the same object; scene {} not loaded",
            gameObject().name, levelIndex);
    }
}

// Stores the choice in a GameManager static, so it is still there after the menu scene is gone. It
// is separate from the scene build index passed to LoadGamePlay.
void MenuManager::SetupLevelIndex(int index) {
    GameManager::levelIndex = index;
}

void MenuManager::SetupNightIndex(int index) {
    GameManager::nightIndex = index;
}

// ---- saved progress ---------------------------------------------------------------

void MenuManager::CheckLevel() {
    ApplyProgress(*this, game::keys::LevelIndex, world().store().GetInt(game::keys::LevelIndex),
                  game::kLastStoryLevel, levelButtons, levelS_selector, levelS_lock);
}

void MenuManager::CheckNightLevel() {
    // The upper limit is the button count, not the last position. With 5 nights a stored 5 is
    // accepted without a warning and clamped to 4, so the last night carries the marker.
    ApplyProgress(*this, game::keys::NightIndex, world().store().GetInt(game::keys::NightIndex),
                  static_cast<int>(nightButtons.size()), nightButtons, nightS_selector,
                  niightS_lock);
}

void MenuManager::SetupCurrency() {
    if (currencyText)
        currencyText->text = std::to_string(world().store().GetInt(game::keys::Currency)) + "$";
}

// Only ever hides: once a mode is unlocked by ads its button is gone for good.
void MenuManager::CheckAdButton() {
    // These flags are stored under keys apart from the progress values. UnlockAllMode1 and
    // UnlockAllMode2 do not write them, so running an unlock does not by itself hide its button.
    platform::storage::PersistedStore& store = world().store();
    if (store.GetInt(game::keys::normalLevelAd) == 1) Show(mode1Button, false);
    if (store.GetInt(game::keys::nightLevelAd) == 1) Show(mode2Button, false);
}

// With no buttons there is nothing to unlock, and storing -1 would only
// damage the save.
void MenuManager::UnlockAllMode1() {
    if (!levelButtons.empty())
        world().store().SetInt(game::keys::LevelIndex, static_cast<int>(levelButtons.size()) - 1);
    // Reads back the value just stored, 19 for 20 buttons, so the unlocked levels show at once.
    CheckLevel();
}

void MenuManager::UnlockAllMode2() {
    // Stores the last night's position, 4 for 5 nights: every night opens, but the value stays
    // below the 5 that stands for all nights done.
    if (!nightButtons.empty())
        world().store().SetInt(game::keys::NightIndex, static_cast<int>(nightButtons.size()) - 1);
    CheckNightLevel();
}

void MenuManager::UpdateLevelAdScore() {
    if (levelAd) levelAd->UpdateScore();
}

void MenuManager::UpdateNightAdScore() {
    if (nightAd) nightAd->UpdateScore();
}

void MenuManager::PlayClick() {
    if (buttonClick) buttonClick->Play();
}
