#pragma once
// A small story fixture scene from tests/data/story/, loaded as the story
// scene (build index 2) and driven through the frame loop: taps on the
// on-screen buttons go through the input facility as a finger's would, and
// the player is aimed and placed the way the camera and the mover would.
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>

#include "game/Game.h"
#include "platform/Engine.h"
#include "platform/data/Json.h"
#include "platform/input/Input.h"
#include "platform/localization/LocalizeStringEvent.h"
#include "platform/physics/CharacterController.h"
#include "platform/scene/World.h"
#include "platform/ui/RectTransform.h"
#include "story/GameManager.h"
#include "support/TempFiles.h"
#include "support/WorldSteps.h"

namespace storytest {

class StoryScene {
public:
    using Patch = std::function<void(platform::data::Json& scene)>;

    // `file` is relative to tests/data/<folder>/; `patch` edits the scene's JSON first.
    explicit StoryScene(const std::string& file, const Patch& patch = {},
                        const std::string& folder = "story") {
        const std::string dataDir = NL_TEST_DATA_DIR;
        std::ifstream in(dataDir + "/" + folder + "/" + file);
        std::stringstream read;
        read << in.rdbuf();
        std::string text = read.str();
        for (std::size_t at = text.find("@DATA@"); at != std::string::npos;
             at = text.find("@DATA@", at))
            text.replace(at, 6, dataDir);
        platform::data::Json scene =
            platform::data::Json::parse(text, nullptr, true, /*ignore_comments=*/true);
        if (patch) patch(scene);
        const auto path = temp_.Write(file, scene.dump());

        game::ResetProcessState();
        world_ = std::make_unique<platform::World>();
        platform::InstallFacilities(*world_);
        world_->app.screenWidth = 1280;
        world_->app.screenHeight = 720;
        world_->app.safeArea = {0, 0, 1280, 720};
        world_->SetBuildList({path.string(), path.string(), path.string()});
        GameManager::levelIndex = 0;
        if (!world_->LoadSceneIndexNow(2))
            throw std::runtime_error("fixture did not load: " + file);
    }
    ~StoryScene() {
        world_.reset();
        game::ResetProcessState();
    }

    platform::World& world() { return *world_; }

    // The live object of that name (inactive ones too); throws when there is none.
    platform::GameObject& Object(const std::string& name) const {
        if (platform::GameObject* o = Find(name)) return *o;
        throw std::runtime_error("no object named " + name);
    }
    platform::GameObject* Find(const std::string& name) const {
        return testsupport::LiveObject(*world_, name);
    }
    template <class T>
    T& Get(const std::string& name) const {
        if (T* c = Object(name).GetComponent<T>()) return *c;
        throw std::runtime_error("no such component on " + name);
    }
    // The string-table entry the mission text shows.
    std::string MissionEntry() const {
        return Get<platform::localization::LocalizeStringEvent>("MissionText").stringReference.entry;
    }
    bool Shown(const std::string& name) const {
        platform::GameObject* o = Find(name);
        return o && o->activeInHierarchy();
    }

    static constexpr float kFrame = 1.0f / 60;
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world_->Step(kFrame);
    }
    // Frames until `seconds` of game time have passed.
    void Run(double seconds) {
        const double until = world_->time.time + seconds - 1e-6;
        for (int guard = 0; world_->time.time < until && guard < 100000; ++guard)
            world_->Step(kFrame);
    }
    // Frames until `done` holds; false when it did not within `limit` seconds.
    bool RunUntil(const std::function<bool()>& done, double limit = 5) {
        return testsupport::StepUntil(*world_, done, limit);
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

    // A finger's tap on the centre of the named on-screen button (two frames).
    void Tap(const std::string& button) { testsupport::Tap(*world_, Object(button)); }

private:
    testsupport::TempFolder temp_;
    std::unique_ptr<platform::World> world_;
};

}  // namespace storytest
