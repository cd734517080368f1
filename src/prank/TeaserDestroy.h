#pragma once
// Removes its object destroyTime seconds after it appears (splats, stickers
// and other leftovers of the prank mode).
#include "platform/scene/Component.h"

class TeaserDestroy : public platform::Component {
public:
    float destroyTime = 0;  // seconds

    void Start() override;
};
