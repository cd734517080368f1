#pragma once
// A small night fixture scene from tests/data/night/, loaded as the night
// scene (build index 3) for a chosen night and driven through the frame
// loop. Colliders are moved by hand the way walking or carrying would move
// them; taps go through the input facility as a finger's would.
#include <string>

#include "night/ManagerScene.h"
#include "night/NewModeManager.h"
#include "night/TextController.h"

namespace nighttest {

class NightTaskScene : public testsupport::FixtureScene {
public:
    // `beforeLoad` runs on the fresh world before the scene loads (a persistent holder).
    explicit NightTaskScene(const std::string& file, int nightIndex = 0, const Patch& patch = {},
                            const WorldHook& beforeLoad = {})
        : FixtureScene(ManagerScene::NightSetup("night/" + file, nightIndex, patch, beforeLoad)) {
        // The manager reaches the mission texts through its field.
        if (auto* manager = world().FindObjectOfType<NewModeManager>())
            manager->textController = world().FindObjectOfType<TextController>();
    }

    // Puts an object at `at` and lets two frames' physics see it there.
    void Place(const std::string& name, const platform::Vec3& at) {
        Object(name).transform().SetPosition(at);
        Frames(2);
    }
};

}  // namespace nighttest
