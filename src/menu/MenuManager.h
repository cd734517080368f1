#pragma once
// The menu scene's manager. It shows one named screen at a time, turns the
// saved progress into the story-level and night buttons' state, shows the
// coins and the remaining-ads counters, hides the unlock-by-ads buttons once
// their mode is unlocked, toggles the sound flag, quits, opens links and
// starts a mode's scene through the loading screen on its own object.
//
// Which button calls which operation with which argument is scene data
// (assets/scenes/menu.json); the code never builds screens itself.
#include <string>
#include <vector>

#include "menu/Menu.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

class DynamicScore;
class LoadingScreen;

class MenuManager : public platform::Component {
public:
    template <class T>
    using Ref = platform::Ref<T>;
    using GameObjectRef = Ref<platform::GameObject>;
    using ButtonRef = Ref<platform::ui::Button>;

    std::vector<Menu> menus;
    GameObjectRef loadingScreen;  // the imitation loading overlay
    // Kept for the scene; the real loader is the LoadingScreen beside this component.
    GameObjectRef realLoadingScreen;
    Ref<platform::ui::Image> loadingSlider;
    Ref<platform::ui::Text> loadingText;
    ButtonRef soundOnButton;   // shown while the sound flag is on
    ButtonRef soundOffButton;  // shown while it is off
    Ref<platform::audio::AudioSource> buttonClick;
    std::vector<ButtonRef> levelButtons;         // story level i at position i
    std::vector<GameObjectRef> levelS_selector;  // marker of the highest unlocked level
    std::vector<GameObjectRef> levelS_lock;      // lock icon per level
    std::vector<ButtonRef> nightButtons;         // night i at position i
    std::vector<GameObjectRef> nightS_selector;
    std::vector<GameObjectRef> niightS_lock;
    Ref<platform::ui::Text> currencyText;
    Ref<LoadingScreen> loadingScreenOrig;  // kept for the scene, not read
    Ref<platform::ui::Text> mode1Text;
    Ref<platform::ui::Text> mode2Text;
    GameObjectRef mode1Button;  // unlocks all story levels by rewarded ads
    GameObjectRef mode2Button;  // unlocks all nights by rewarded ads
    GameObjectRef teaserModeButton;
    Ref<DynamicScore> levelAd;  // remaining ads for the story mode
    Ref<DynamicScore> nightAd;  // remaining ads for the night mode

    // Process-wide, never saved.
    static bool soundBool;           // the menu's sound flag
    static int NightLevelMenuIndex;  // 1: the next menu start opens "ModeSelection"

    // Reports screens the designer listed wrongly (no panel, a name used twice).
    void Awake() override;
    // Opens the first screen and applies the saved progress.
    void Start() override;

    void SetMneu(std::string name);
    void PanelTrue(platform::GameObject* panel);
    void PanelFalse(platform::GameObject* panel);
    void SoundOnOff();
    void GameQuit();
    // levelIndex is a scene build index.
    void LoadGamePlay(int levelIndex);
    void SetupLevelIndex(int index);
    void SetupNightIndex(int index);
    void OpenLink(std::string link);

    void CheckLevel();
    void CheckNightLevel();
    void SetupCurrency();
    void CheckAdButton();
    void UnlockAllMode1();
    void UnlockAllMode2();
    void UpdateLevelAdScore();
    void UpdateNightAdScore();

    // Hides the imitation loading overlay after `time` seconds of game time.
    platform::Routine FalseLoadingAfterTime(float time);

private:
    void PlayClick();
    // Shows the button of the state the game's sound is in.
    void ShowSoundButtons();
};
