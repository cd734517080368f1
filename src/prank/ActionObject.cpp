/*
 * Waits out animationPlaytime after the start, then triggers the baby's reaction through the
 * scene's TeaserRayController. Start looks up both references before it starts a wait, and each
 * wait reads them through their handles only once it is over, so a controller that has gone by
 * then simply ends the routine.
 */
#include "prank/ActionObject.h"

#include "platform/data/Registry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "prank/TeaserObject.h"
#include "prank/TeaserRayController.h"

NL_REGISTER_COMPONENT(ActionObject) {
    t.Field("isRat", &ActionObject::isRat);
    t.Field("isGift", &ActionObject::isGift);
    t.Field("isSpeaker", &ActionObject::isSpeaker);
    t.Field("animationPlaytime", &ActionObject::animationPlaytime);
}

void ActionObject::Start() {
    teaserRayController = world().FindObjectOfType<TeaserRayController>();
    teaserObject = GetComponent<TeaserObject>();
    // Both flags set: the scare runs twice, as each flag asks for its own.
    if (isRat) StartRoutine(ScareAfterTime());
    if (isGift) StartRoutine(ScareAfterTime());
    if (isSpeaker) StartRoutine(DanceAfterTime());
}

platform::Routine ActionObject::ScareAfterTime() {
    co_await platform::Seconds{animationPlaytime};
    TeaserRayController* controller = teaserRayController.get();
    if (!controller) co_return;
    controller->PlayHitAnimation();
    // The clip comes from the TeaserObject beside this component, the source from the controller.
    // Lacking either drops only the sound, as the animation has already been triggered.
    TeaserObject* teaser = teaserObject.get();
    if (teaser && teaser->soundClip && controller->objectSoundSource)
        controller->objectSoundSource->PlayOneShot(teaser->soundClip, 1);
}

platform::Routine ActionObject::DanceAfterTime() {
    co_await platform::Seconds{animationPlaytime};
    if (TeaserRayController* controller = teaserRayController.get()) controller->PlayDanceAnimation();
}
