#pragma once
// A small night fixture scene from tests/data/night/, loaded as the night
// scene (build index 3) for a chosen night and driven through the frame
// loop. Colliders are moved by hand the way walking or carrying would move
// them; taps go through the input facility as a finger's would.
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>

#include "game/Game.h"
#include "night/NewModeManager.h"
#include "night/TextController.h"
#include "platform/Engine.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioBackend.h"
#include "platform/data/Json.h"
#include "platform/scene/World.h"
#include "story/GameManager.h"
#include "support/TempFiles.h"
#include "support/WorldSteps.h"

namespace nighttest {

class NightTaskScene {
public:
    using Patch = std::function<void(platform::data::Json& scene)>;

    // `beforeLoad` runs on the fresh world before the scene loads (a persistent holder).
    explicit NightTaskScene(const std::string& file, int nightIndex = 0, const Patch& patch = {},
                            const std::function<void(platform::World&)>& beforeLoad = {}) {
        const std::string dataDir = NL_TEST_DATA_DIR;
        std::ifstream in(dataDir + "/night/" + file);
        if (!in) throw std::runtime_error("no fixture " + file);
        std::stringstream read;
        read << in.rdbuf();
        std::string text = read.str();
        for (std::size_t at = text.find("@DATA@"); at != std::string::npos; at = text.find("@DATA@", at))
            text.replace(at, 6, dataDir);
        platform::data::Json scene = platform::data::Json::parse(text, nullptr, true, /*ignore_comments=*/true);
        if (patch) patch(scene);
        const auto path = temp_.Write(file, scene.dump()).string();
        const std::string menu = dataDir + "/scenes/minimal.json";

        game::ResetProcessState();
        world_ = std::make_unique<platform::World>();
        platform::InstallFacilities(*world_);
        world_->app.screenWidth = 1280;
        world_->app.screenHeight = 720;
        world_->app.safeArea = {0, 0, 1280, 720};
        world_->SetBuildList({menu, menu, menu, path});
        if (beforeLoad) beforeLoad(*world_);
        GameManager::nightIndex = nightIndex;
        if (!world_->LoadSceneIndexNow(3)) throw std::runtime_error("fixture did not load: " + file);
        // The manager reaches the mission texts through its field.
        if (auto* manager = world_->FindObjectOfType<NewModeManager>())
            manager->textController = world_->FindObjectOfType<TextController>();
    }
    ~NightTaskScene() {
        world_.reset();
        game::ResetProcessState();
    }

    platform::World& world() { return *world_; }

    platform::GameObject& Object(const std::string& name) const {
        if (platform::GameObject* o = Find(name)) return *o;
        throw std::runtime_error("no object named " + name);
    }
    platform::GameObject* Find(const std::string& name) const { return testsupport::LiveObject(*world_, name); }
    template <class T>
    T& Get(const std::string& name) const {
        if (T* c = Object(name).GetComponent<T>()) return *c;
        throw std::runtime_error("no such component on " + name);
    }
    bool Shown(const std::string& name) const {
        platform::GameObject* o = Find(name);
        return o && o->activeInHierarchy();
    }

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
        for (int guard = 0; world_->time.time < until && guard < 100000; ++guard) world_->Step(kFrame);
    }
    bool RunUntil(const std::function<bool()>& done, double limit = 5) {
        return testsupport::StepUntil(*world_, done, limit);
    }
    // Puts an object at `at` and lets two frames' physics see it there.
    void Place(const std::string& name, const platform::Vec3& at) {
        Object(name).transform().SetPosition(at);
        Frames(2);
    }
    void Tap(const std::string& element) { testsupport::Tap(*world_, Object(element)); }

    // How often `clip` has started playing since the scene loaded.
    int Played(const std::string& clip) {
        return world_->Facility<platform::audio::Audio>().recording()->PlayCount(clip);
    }

private:
    testsupport::TempFolder temp_;
    std::unique_ptr<platform::World> world_;
};

}  // namespace nighttest
