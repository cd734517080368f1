#pragma once
// Driving a loaded world from a test the way a player's frames do: steps of
// one 60 Hz frame, waits on a condition or a scene, finding objects by name,
// and a finger's tap on an on-screen element.
#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "platform/input/Input.h"
#include "platform/scene/World.h"
#include "platform/ui/RectTransform.h"

namespace testsupport {

inline constexpr float kFrameStep = 1.0f / 60;

// Frames until `done` holds; false when it did not within `seconds` of frames.
inline bool StepUntil(platform::World& world, const std::function<bool()>& done, double seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kFrameStep); ++i) {
        if (done()) return true;
        world.Step(kFrameStep);
    }
    return done();
}

// Frames until the scene of that build index is the active one (false when
// it was not within 6000). A scene is read off the main thread; on a slow
// machine that may take longer than the frames themselves, so the wait also
// gives it real time.
inline bool StepUntilScene(platform::World& world, int buildIndex) {
    for (int i = 0; i < 6000; ++i) {
        if (world.activeSceneBuildIndex() == buildIndex) return true;
        world.Step(kFrameStep);
        if (i > 120) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return world.activeSceneBuildIndex() == buildIndex;
}

// The live object of that name, shown or not (null when there is none).
inline platform::GameObject* LiveObject(platform::World& world, const std::string& name) {
    for (platform::GameObject* o : world.AllObjects())
        if (o->name == name && !o->destroyPending()) return o;
    return nullptr;
}

// A finger down on the centre of the element's rectangle, up the frame after.
inline void Tap(platform::World& world, platform::GameObject& element) {
    const auto* rect = element.GetComponent<platform::ui::RectTransform>();
    ASSERT_NE(rect, nullptr) << element.name << " is not on the screen";
    const platform::Rect r = rect->GetScreenRect();
    const platform::Vec2 at{r.x + r.width / 2, r.y + r.height / 2};
    auto& input = world.Facility<platform::input::Input>();
    input.PushTouch(0, platform::input::TouchPhase::Began, at);
    world.Step(kFrameStep);
    input.PushTouch(0, platform::input::TouchPhase::Ended, at);
    world.Step(kFrameStep);
}

}  // namespace testsupport
