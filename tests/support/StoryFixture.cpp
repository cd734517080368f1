/*
 * Builds a world around a temporary copy of the story scene and steps it at a fixed frame length.
 * The constructor patches the JSON, writes it out, resets the process-wide state, then creates the
 * world and loads the scene. The other methods look things up in that world or advance it.
 */
#include "support/StoryFixture.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "game/Game.h"
#include "platform/Engine.h"
#include "story/GameManager.h"
#include "support/WorldSteps.h"

namespace testsupport {

namespace {

platform::data::Json ReadFixture() {
    std::ifstream in(std::string(NL_TEST_DATA_DIR) + "/story/manager.json");
    std::stringstream text;
    text << in.rdbuf();
    return platform::data::Json::parse(text.str(), nullptr, true, /*ignore_comments=*/true);
}

}  // namespace

StoryFixture::StoryFixture(int levelIndex,
                           const std::function<void(platform::data::Json&)>& patch) {
    platform::data::Json scene = ReadFixture();
    // The patch receives the first component listed on the GameManager object, so the fixture must
    // keep the one to be edited there.
    if (patch)
        for (auto& object : scene["objects"])
            if (object.value("name", "") == "GameManager") patch(object["components"][0]);
    const auto file = temp_.Write("story.json", scene.dump());

    game::ResetProcessState();
    world_ = std::make_unique<platform::World>();
    platform::InstallFacilities(*world_);
    // The same file fills all three slots, so that index 2 exists.
    world_->SetBuildList({file.string(), file.string(), file.string()});
    // Static, so it is set before the load, with no instance needed.
    GameManager::levelIndex = levelIndex;
    if (!world_->LoadSceneIndexNow(2)) throw std::runtime_error("the story fixture did not load");
}

StoryFixture::~StoryFixture() {
    // The world goes first, so its teardown finishes before the process-wide state is reset.
    world_.reset();
    game::ResetProcessState();
}

GameManager& StoryFixture::manager() const {
    GameManager* gm = world_->FindObjectOfType<GameManager>();
    if (!gm) throw std::runtime_error("no GameManager in the scene");
    return *gm;
}

platform::GameObject* StoryFixture::Object(const std::string& name) const {
    return LiveObject(*world_, name);
}

bool StoryFixture::Shown(const std::string& name) const {
    platform::GameObject* o = Object(name);
    return o && o->activeInHierarchy();
}

void StoryFixture::Run(double seconds) {
    // The small slack keeps rounding in the summed frame times from costing an extra frame: Run(1)
    // means 60 frames at normal speed.
    const double until = world_->time.time + seconds - 1e-6;
    // Ends the loop after 100000 frames if game time stands still.
    int guard = 0;
    while (world_->time.time < until && guard++ < 100000) world_->Step(kFrame);
}

bool StoryFixture::RunUntil(const std::function<bool()>& done, double limit) {
    return StepUntil(*world_, done, limit);
}

}  // namespace testsupport
