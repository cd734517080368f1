#pragma once
// Shows the coins earned since the scene started (the completion panel's
// "+200 coins"), through a text bound to an entry with one number.
#include <vector>

#include "menu/DynamicTextController.h"
#include "platform/scene/Component.h"

class CoinsEarned : public platform::Component {
public:
    std::vector<platform::Ref<DynamicTextController>> texts;  // one per panel that shows it
    int startCoins = 0;  // the balance when the scene started
    int shown = -1;

    void Start() override;
    void Update() override;
};
