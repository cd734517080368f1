#pragma once
// A hint that hides itself again 2 seconds after each time it is shown.
#include "platform/scene/Component.h"

class PickupItemFirst : public platform::Component {
public:
    void OnEnable() override;

private:
    platform::Routine HideAfterTime(float time);
};
