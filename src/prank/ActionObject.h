#pragma once
// On the prank mode's action objects (a rat, a gift, a speaker), placed at the
// baby rather than thrown: after animationPlaytime the baby is scared (rat,
// gift) or dances (speaker). The waits belong to this object, so one that is
// removed first never acts.
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "platform/time/Routine.h"

class TeaserObject;
class TeaserRayController;

class ActionObject : public platform::Component {
public:
    bool isRat = false;
    bool isGift = false;
    bool isSpeaker = false;
    float animationPlaytime = 0;  // seconds before the scare or the dance

    void Start() override;

private:
    platform::Routine ScareAfterTime();
    platform::Routine DanceAfterTime();

    platform::Ref<TeaserRayController> teaserRayController;
    platform::Ref<TeaserObject> teaserObject;
};
