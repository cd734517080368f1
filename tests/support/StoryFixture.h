#pragma once
// Loads the cut-down story scene (tests/data/story/manager.json) as build
// index 2, optionally with its GameManager's fields patched first, and runs
// it through the frame loop.
#include <functional>
#include <memory>
#include <string>

#include "platform/data/Json.h"
#include "platform/scene/World.h"
#include "support/TempFiles.h"

class GameManager;

namespace testsupport {

class StoryFixture {
public:
    // `patch` edits the GameManager component's JSON before the scene loads.
    explicit StoryFixture(int levelIndex,
                          const std::function<void(platform::data::Json&)>& patch = {});
    ~StoryFixture();

    platform::World& world() { return *world_; }
    GameManager& manager() const;
    platform::GameObject* Object(const std::string& name) const;
    bool Shown(const std::string& name) const;  // exists and active in the hierarchy

    // Frames of 1/60 s until `seconds` of game time have passed.
    void Run(double seconds);
    // Frames until `done` holds (at most `limit` seconds of frames); false when it never did.
    bool RunUntil(const std::function<bool()>& done, double limit = 10);

    static constexpr float kFrame = 1.0f / 60;

private:
    TempFolder temp_;
    std::unique_ptr<platform::World> world_;
};

}  // namespace testsupport
