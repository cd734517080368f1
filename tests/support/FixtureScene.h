#pragma once
// A fixture scene from tests/data/, loaded at a build index of a fresh world
// with the engine's facilities and a 1280x720 screen, and driven through the
// frame loop. The story and night fixtures are this with their own build
// list and set-up; "@DATA@" in a fixture stands for the test data folder,
// which the fixture's world sees inside its assets folder (asset paths may
// not leave it).
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/Game.h"
#include "platform/Engine.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioBackend.h"
#include "platform/data/Json.h"
#include "platform/scene/World.h"
#include "support/BuildPaths.h"
#include "support/TempFiles.h"
#include "support/WorldSteps.h"

namespace testsupport {

// tests/data/<relative> parsed with comments allowed and "@DATA@" replaced
// by "testdata" (see AssetsWithTestData);
// throws naming the file when it is missing.
inline platform::data::Json ReadFixtureJson(const std::string& relative) {
    std::ifstream in(std::string(NL_TEST_DATA_DIR) + "/" + relative);
    if (!in) throw std::runtime_error("no fixture " + relative);
    std::stringstream read;
    read << in.rdbuf();
    std::string text = read.str();
    for (std::size_t at = text.find("@DATA@"); at != std::string::npos; at = text.find("@DATA@", at))
        text.replace(at, 6, "testdata");
    return platform::data::Json::parse(text, nullptr, true, /*ignore_comments=*/true);
}

class FixtureScene {
public:
    using Patch = std::function<void(platform::data::Json& scene)>;
    using WorldHook = std::function<void(platform::World&)>;

    struct Setup {
        std::string file;        // relative to tests/data/
        int buildIndex = 0;      // where the fixture sits in the build list
        std::string filler;      // the scenes before it (empty: the fixture itself)
        Patch patch;             // edits the scene's JSON before it is written
        WorldHook beforeLoad;    // runs on the fresh world before the load
    };

    explicit FixtureScene(const Setup& setup) {
        platform::data::Json scene = ReadFixtureJson(setup.file);
        if (setup.patch) setup.patch(scene);
        const std::string name = std::filesystem::path(setup.file).filename().string();
        const std::string path = temp_.Write(name, scene.dump()).string();
        const std::string filler = setup.filler.empty() ? path : setup.filler;
        std::vector<std::string> build(static_cast<std::size_t>(setup.buildIndex), filler);
        build.push_back(path);

        game::ResetProcessState();
        platform::WorldConfig config;
        config.assetsDir = AssetsWithTestData();
        world_ = std::make_unique<platform::World>(config);
        platform::InstallFacilities(*world_);
        world_->app.screenWidth = 1280;
        world_->app.screenHeight = 720;
        world_->app.safeArea = {0, 0, 1280, 720};
        world_->SetBuildList(build);
        if (setup.beforeLoad) setup.beforeLoad(*world_);
        if (!world_->LoadSceneIndexNow(setup.buildIndex))
            throw std::runtime_error("fixture did not load: " + setup.file);
    }
    ~FixtureScene() {
        world_.reset();
        game::ResetProcessState();
    }
    FixtureScene(const FixtureScene&) = delete;
    FixtureScene& operator=(const FixtureScene&) = delete;

    platform::World& world() { return *world_; }

    // The live object of that name (inactive ones too); throws when there is none.
    platform::GameObject& Object(const std::string& name) const {
        if (platform::GameObject* o = Find(name)) return *o;
        throw std::runtime_error("no object named " + name);
    }
    platform::GameObject* Find(const std::string& name) const { return LiveObject(*world_, name); }
    template <class T>
    T& Get(const std::string& name) const {
        if (T* c = Object(name).GetComponent<T>()) return *c;
        throw std::runtime_error("no such component on " + name);
    }
    bool Shown(const std::string& name) const {
        platform::GameObject* o = Find(name);
        return o && o->activeInHierarchy();
    }

    static constexpr float kFrame = kFrameStep;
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
    // Frames until `done` holds; false when it did not within `limit` seconds.
    bool RunUntil(const std::function<bool()>& done, double limit = 5) {
        return StepUntil(*world_, done, limit);
    }
    // A finger's tap on the centre of the named on-screen element (two frames).
    void Tap(const std::string& element) { testsupport::Tap(*world_, Object(element)); }

    // How often `clip` has started playing since the scene loaded.
    int Played(const std::string& clip) {
        return world_->Facility<platform::audio::Audio>().recording()->PlayCount(clip);
    }

private:
    TempFolder temp_;
    std::unique_ptr<platform::World> world_;
};

}  // namespace testsupport
