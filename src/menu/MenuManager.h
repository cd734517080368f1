#pragma once
// The menu scene's manager. Today it starts a level (a level button sets the
// level index and asks for the story scene through the loading screen on the
// same object) and takes the rewarded ads' unlocks: it stores them and hides
// the unlock buttons whose work is done. The screens, the level and night
// buttons' locks, the coins and the counters' texts come with the menu.
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"

class MenuManager : public platform::Component {
public:
    platform::Ref<platform::audio::AudioSource> buttonClick;        // click sound
    std::vector<platform::Ref<platform::ui::Button>> levelButtons;  // story level i at position i
    std::vector<platform::Ref<platform::ui::Button>> nightButtons;  // night i at position i
    platform::Ref<platform::GameObject> mode1Button;  // unlock all story levels by ads
    platform::Ref<platform::GameObject> mode2Button;  // unlock all nights by ads

    // Process-wide, never saved.
    static bool soundBool;           // the menu's sound flag
    static int NightLevelMenuIndex;  // 1: the next menu start opens mode selection

    // levelIndex is a scene build index.
    void LoadGamePlay(int levelIndex);
    void SetupLevelIndex(int index);
    void SetupNightIndex(int index);

    void CheckAdButton();
    void UnlockAllMode1();
    void UnlockAllMode2();
    void UpdateLevelAdScore();
    void UpdateNightAdScore();
};
