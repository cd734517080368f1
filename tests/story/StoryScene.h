#pragma once
// A small story fixture scene from tests/data/story/, loaded as the story
// scene (build index 2) and driven through the frame loop: taps on the
// on-screen buttons go through the input facility as a finger's would, and
// the player is aimed and placed the way the camera and the mover would.
#include <string>

#include "platform/localization/LocalizeStringEvent.h"
#include "platform/physics/CharacterController.h"
#include "story/GameManager.h"
#include "support/FixtureScene.h"

namespace storytest {

class StoryScene : public testsupport::FixtureScene {
public:
    // `file` is relative to tests/data/<folder>/; `patch` edits the scene's JSON first.
    explicit StoryScene(const std::string& file, const Patch& patch = {}, const std::string& folder = "story")
        : FixtureScene(StorySetup(folder + "/" + file, patch)) {}

    // The string-table entry the mission text shows.
    std::string MissionEntry() const {
        return Get<platform::localization::LocalizeStringEvent>("MissionText").stringReference.entry;
    }
    // Turns the camera (object `eye`) to look at the centre of `target`, then
    // lets a few physics steps see it.
    void Aim(const std::string& target, const std::string& eye = "Eye") {
        Object(eye).transform().LookAt(Object(target).transform().position());
        Frames(3);
    }
    void AimAt(const platform::Vec3& point, const std::string& eye = "Eye") {
        Object(eye).transform().LookAt(point);
        Frames(3);
    }
    // Puts the player somewhere by hand, the mover off meanwhile, facing `yaw` degrees.
    void Place(const platform::Vec3& position, float yaw = 0) {
        platform::GameObject& player = Object("Player");
        auto* mover = player.GetComponent<platform::CharacterController>();
        if (mover) mover->SetEnabled(false);
        player.transform().SetPosition(position);
        player.transform().SetEulerAngles({0, yaw, 0});
        if (mover) mover->SetEnabled(true);
        Frames(3);
    }

private:
    static Setup StorySetup(const std::string& file, const Patch& patch) {
        Setup setup;
        setup.file = file;
        setup.buildIndex = 2;
        setup.patch = patch;
        setup.beforeLoad = [](platform::World&) { GameManager::levelIndex = 0; };
        return setup;
    }
};

}  // namespace storytest
