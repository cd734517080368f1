#pragma once
// The seasonal scene's way out: free play has no end of its own, so a back
// button loads the menu. The game-time scale goes back to 1 on the way, as
// every way out of a game scene does.
#include "platform/scene/Component.h"

class SeasonalBackButton : public platform::Component {
public:
    platform::Ref<platform::GameObject> loadingScreen;  // shown while the menu loads

    void GoToMenu();
};
