#pragma once
// A mouse that runs to a world position and back for ever, turning round at
// the end of every run. Its model lies on its side (-90 about x), so the turn
// is about its own z axis: `dir` flips between 0 and 180.
#include "platform/math/Math.h"
#include "platform/scene/Component.h"
#include "platform/tween/Easing.h"
#include "platform/tween/Tween.h"

class MiceController : public platform::Component {
public:
    platform::Vec3 micePos{0, 0, 0};  // world position of one run's end
    float movementSpeed = 1;          // seconds of one run
    platform::tween::Ease moveBehaviour = platform::tween::Ease::Linear;
    platform::tween::LoopType loopType = platform::tween::LoopType::Yoyo;
    float dir = 0;  // heading about the model's own z axis, degrees

    void Start() override;
    // The turn at the end of each run.
    void LoopComplete();
};
