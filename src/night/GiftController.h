#pragma once
// A gift that, `opentime` seconds after it starts, is thrown upward by the
// physics and may show a burst effect.
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

class GiftController : public platform::Component {
public:
    platform::Ref<platform::Rigidbody> rigidbody;  // same object, found at start
    float force = 0;
    float opentime = 0;
    platform::Ref<platform::GameObject> bamEffect;
    bool isPunch = false;

    void Start() override;

    platform::Routine GiftOpenAfterTime(float time);
};
