/*
 * Runs a timed sequence over cameras, launched from Start, and finishes by calling SetupCamFalse
 * on the night manager. With an empty list the loop body never runs, so that call is not made.
 */
#include "night/CamrigController.h"

#include "night/NewModeManager.h"
#include "platform/app/Log.h"
#include "platform/data/Registry.h"
#include "platform/scene/World.h"

NL_REGISTER_COMPONENT(CamrigController) {
    t.Field("cameras", &CamrigController::cameras);
    t.Field("delayTime", &CamrigController::delayTime);
    t.Method("SetCam", &CamrigController::SetCam);
}

void CamrigController::Start() {
    newModeManager = world().FindObjectOfType<NewModeManager>();
    StartRoutine(SetCam());
}

platform::Routine CamrigController::SetCam() {
    const std::size_t count = cameras.size();
    for (std::size_t i = 0; i < count; ++i) {
        // Earlier cameras stay on: the camera system shows the newest one and
        // blends to it from the one before.
        if (platform::GameObject* cam = cameras[i].get()) cam->SetActive(true);
        co_await platform::Seconds{delayTime};
        // Past this line only the last camera is handled, after its own hold. With 3 cameras and
        // delayTime 2 they come on at 0, 2 and 4 seconds and the tour ends at 6; an empty entry
        // still takes its 2 seconds.
        if (i + 1 < count) continue;
        platform::log::Info("Complete camera");
        if (NewModeManager* manager = newModeManager.get())
            manager->SetupCamFalse();
        else
            platform::log::Error("CamrigController on '{}': no NewModeManager in the scene to hand the controls back",
                                 gameObject().name);
        for (const auto& camera : cameras)
            if (platform::GameObject* cam = camera.get()) cam->SetActive(false);
    }
}
