#pragma once
// The cut-down night scene of tests/data/night/manager.json, loaded as the
// night scene (build index 3) for a chosen night and driven through the
// frame loop: taps go through the input facility as a finger's would, the
// eye is turned the way the camera would turn it. The menu (index 1) is the
// minimal scene, so a test can tell which scene came next by its name.
#include <functional>
#include <string>

#include "story/GameManager.h"
#include "support/FixtureScene.h"

namespace nighttest {

class ManagerScene : public testsupport::FixtureScene {
public:
    static constexpr const char* kNightSceneName = "NightFixture";
    static constexpr const char* kMenuSceneName = "Minimal";

    // `beforeLoad` runs on the fresh world before the night scene loads (a
    // persistent holder, saved progress).
    explicit ManagerScene(int nightIndex, const Patch& patch = {}, const WorldHook& beforeLoad = {})
        : FixtureScene(NightSetup("night/manager.json", nightIndex, patch, beforeLoad)) {
        Frames(1);  // every component has started: the first mission step is shown
    }

    const std::string& SceneName() { return world().activeSceneName(); }

    // Turns the eye to the centre of `target` and lets a frame's ray see it.
    void Aim(const std::string& target) {
        Object("Eye").transform().LookAt(Object(target).transform().position());
        Frames(2);
    }
    // Turns the eye up at the empty sky.
    void AimAtNothing() {
        platform::Transform& eye = Object("Eye").transform();
        eye.LookAt(eye.position() + platform::Vec3(0, 10, 0.1f));
        Frames(2);
    }

    // A night fixture as build index 3 after three minimal scenes, the chosen
    // night set just before it loads.
    static Setup NightSetup(const std::string& file, int nightIndex, const Patch& patch, const WorldHook& beforeLoad) {
        Setup setup;
        setup.file = file;
        setup.buildIndex = 3;
        setup.filler = std::string(NL_TEST_DATA_DIR) + "/scenes/minimal.json";
        setup.patch = patch;
        setup.beforeLoad = [beforeLoad, nightIndex](platform::World& world) {
            if (beforeLoad) beforeLoad(world);
            GameManager::nightIndex = nightIndex;
        };
        return setup;
    }
};

}  // namespace nighttest
