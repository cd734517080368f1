#pragma once
// The game clock. Game time advances by the frame step times `timeScale`; at
// a scale of 0 everything that uses game time stands still, while the
// unscaled clock keeps running (fades of pause menus, real-time waits).
#include <cstdint>

namespace platform {

struct Time {
    double time = 0;             // game seconds since start (scaled)
    double unscaledTime = 0;     // real seconds since start
    float deltaTime = 0;         // this frame's game step (fixedDeltaTime inside FixedUpdate)
    float unscaledDeltaTime = 0;
    float timeScale = 1;
    float fixedDeltaTime = 0.02f;
    double fixedTime = 0;
    float maximumDeltaTime = 1.0f / 3.0f;  // longest step one frame may take
    int maxFixedStepsPerFrame = 8;         // guards against a spiral of death
    std::int64_t frameCount = 0;
    bool inFixedTimeStep = false;
};

}  // namespace platform
