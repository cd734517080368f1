#pragma once
// The menu's loader: loads a mode's scene in the background behind an
// overlay whose bar runs from 0% to 100% on a timer, and only then lets the
// new scene replace the menu. A scene that fails to load takes the overlay
// down again and leaves the menu as it was.
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

class LoadingScreen : public platform::Component {
public:
    platform::Ref<platform::GameObject>
        loadingScreen;                               // the overlay; left on until the scene changes or fails
    platform::Ref<platform::ui::Image> loadingBar;   // filled 0..1
    platform::Ref<platform::ui::Text> progressText;  // "37%"

    // levelIndex is a scene build index, not a story level.
    void LoadScene(int levelIndex);
    platform::Routine LoadSceneAsynchronously(int levelIndex);
};
