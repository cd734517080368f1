#pragma once
// The player's pick-up component. Today the pick and drop buttons reach it and
// it keeps the carried item; aiming, picking up and throwing are not built yet.
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

class PickController : public platform::Component {
public:
    platform::Ref<platform::GameObject> currentItem;  // what the player aims at; none yet
    platform::Ref<platform::GameObject> savedItem;    // the carried item; none yet

    void PickUpItem();
    void DropItem();
};
