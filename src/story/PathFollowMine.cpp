/*
 * Moves an object along a path by distance travelled and, once the distance limit is reached,
 * hands the scene back to the player. Update either advances the flight or performs the landing,
 * never both in one frame.
 */
#include "story/PathFollowMine.h"

#include "platform/app/Log.h"
#include "platform/data/Registry.h"
#include "platform/scene/World.h"
#include "story/GameManager.h"
#include "story/MinimapFinder.h"

NL_REGISTER_COMPONENT(PathFollowMine) {
    t.Field("pathCreator", &PathFollowMine::pathCreator);
    t.Field("speed", &PathFollowMine::speed);
    t.Field("end", &PathFollowMine::end);
    t.Field("pickDiaper", &PathFollowMine::pickDiaper);
    t.Field("playerUI", &PathFollowMine::playerUI);
    t.Field("diaperCam", &PathFollowMine::diaperCam);
    t.Field("bedParticle", &PathFollowMine::bedParticle);
}

namespace {
void ShowObject(const platform::Ref<platform::GameObject>& object, bool shown) {
    if (platform::GameObject* o = object.get()) o->SetActive(shown);
}
}  // namespace

void PathFollowMine::Start() {
    gameManager = world().FindObjectOfType<GameManager>();
    if (!pathCreator)
        platform::log::Error("PathFollowMine on '{}': no pathCreator wired; the diaper stays put",
                             gameObject().name);
}

void PathFollowMine::Update() {
    if (landed_) return;  // the object goes at the end of this frame
    // Tested before moving, so landing happens in the frame after the limit is crossed. At the
    // default speed of 5 the flight lasts about 35 / 5 = 7 seconds.
    if (distanceTravelled >= kFlightDistance) {
        landed_ = true;
        ShowObject(pickDiaper, true);
        ShowObject(playerUI, true);
        if (!gameManager) gameManager = world().FindObjectOfType<GameManager>();
        if (gameManager) gameManager->UpdateMinimapDestination();
        ShowObject(diaperCam, false);
        if (platform::render::LineRenderer* line = MinimapFinder::SceneLine(world()))
            line->SetEnabled(true);
        ShowObject(bedParticle, true);
        world().Destroy(&gameObject());
        return;
    }
    // Distance grows even without a path, so the controls still come back on time. On a path
    // shorter than 35, `end` decides what the surplus distance means; Loop starts the path over.
    distanceTravelled += speed * world().time.deltaTime;
    if (platform::paths::PathCreator* path = pathCreator.get()) {
        transform().SetPosition(path->GetPointAtDistance(distanceTravelled, end));
        transform().SetRotation(path->GetRotationAtDistance(distanceTravelled, end));
    }
}
