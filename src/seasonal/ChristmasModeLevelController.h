#pragma once
// Picks the seasonal layout to try out: with testLevelBool, the layout at
// testLevelIndex is switched on when the scene is created; otherwise the
// scene's own choice stands.
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

class ChristmasModeLevelController : public platform::Component {
public:
    bool testLevelBool = false;
    int testLevelIndex = 0;
    std::vector<platform::Ref<platform::GameObject>> levels;  // one per layout

    void Awake() override;
};
