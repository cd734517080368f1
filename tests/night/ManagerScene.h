#pragma once
// The cut-down night scene of tests/data/night/manager.json, loaded as the
// night scene (build index 3) for a chosen night and driven through the
// frame loop: taps go through the input facility as a finger's would, the
// eye is turned the way the camera would turn it. The menu (index 1) is the
// minimal scene, so a test can tell which scene came next by its name.
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>

#include "game/Game.h"
#include "platform/Engine.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioBackend.h"
#include "platform/data/Json.h"
#include "platform/scene/World.h"
#include "story/GameManager.h"
#include "support/TempFiles.h"
#include "support/WorldSteps.h"

namespace nighttest {

class ManagerScene {
public:
    using Patch = std::function<void(platform::data::Json& scene)>;
    static constexpr const char* kNightSceneName = "NightFixture";
    static constexpr const char* kMenuSceneName = "Minimal";

    // `beforeLoad` runs on the fresh world before the night scene loads (a
    // persistent holder, saved progress).
    explicit ManagerScene(int nightIndex, const Patch& patch = {},
                          const std::function<void(platform::World&)>& beforeLoad = {}) {
        const std::string dataDir = NL_TEST_DATA_DIR;
        std::ifstream in(dataDir + "/night/manager.json");
        std::stringstream read;
        read << in.rdbuf();
        std::string text = read.str();
        for (std::size_t at = text.find("@DATA@"); at != std::string::npos;
             at = text.find("@DATA@", at))
            text.replace(at, 6, dataDir);
        platform::data::Json scene =
            platform::data::Json::parse(text, nullptr, true, /*ignore_comments=*/true);
        if (patch) patch(scene);
        const auto night = temp_.Write("night.json", scene.dump()).string();
        const std::string menu = dataDir + "/scenes/minimal.json";

        game::ResetProcessState();
        world_ = std::make_unique<platform::World>();
        platform::InstallFacilities(*world_);
        world_->app.screenWidth = 1280;
        world_->app.screenHeight = 720;
        world_->app.safeArea = {0, 0, 1280, 720};
        world_->SetBuildList({menu, menu, menu, night});
        if (beforeLoad) beforeLoad(*world_);
        GameManager::nightIndex = nightIndex;
        if (!world_->LoadSceneIndexNow(3))
            throw std::runtime_error("the night fixture did not load");
        world_->Step(kFrame);  // every component has started: the first mission step is shown
    }
    ~ManagerScene() {
        world_.reset();
        game::ResetProcessState();
    }

    platform::World& world() { return *world_; }

    platform::GameObject& Object(const std::string& name) const {
        if (platform::GameObject* o = testsupport::LiveObject(*world_, name)) return *o;
        throw std::runtime_error("no object named " + name);
    }
    template <class T>
    T& Get(const std::string& name) const {
        if (T* c = Object(name).GetComponent<T>()) return *c;
        throw std::runtime_error("no such component on " + name);
    }
    bool Shown(const std::string& name) const {
        platform::GameObject* o = testsupport::LiveObject(*world_, name);
        return o && o->activeInHierarchy();
    }
    const std::string& SceneName() const { return world_->activeSceneName(); }

    static constexpr float kFrame = 1.0f / 60;
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world_->Step(kFrame);
    }
    // Frames until `seconds` of game time have passed (or, at a time scale
    // of 0, `seconds` of frames).
    void Run(double seconds) {
        if (world_->time.timeScale == 0) {
            Frames(static_cast<int>(seconds / kFrame));
            return;
        }
        const double until = world_->time.time + seconds - 1e-6;
        for (int guard = 0; world_->time.time < until && guard < 100000; ++guard)
            world_->Step(kFrame);
    }
    bool RunUntil(const std::function<bool()>& done, double limit = 5) {
        return testsupport::StepUntil(*world_, done, limit);
    }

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
    void Tap(const std::string& button) { testsupport::Tap(*world_, Object(button)); }

    // How often `clip` has started playing since the scene loaded.
    int Played(const std::string& clip) {
        return world_->Facility<platform::audio::Audio>().recording()->PlayCount(clip);
    }

private:
    testsupport::TempFolder temp_;
    std::unique_ptr<platform::World> world_;
};

}  // namespace nighttest
