#pragma once
// The windowed game: opens the window, runs the same frame loop as the
// headless runner with the real frame time, and draws, plays and listens.
#include "frontend/headless/HeadlessRunner.h"
#include "frontend/sdl/Window.h"

namespace frontend::sdl {

// Runs until the window is closed, the game quits or `options.frames` frames
// have passed (then `window.screenshot`, when set, is written). Without a
// display it says so and runs headless, unless a screenshot was asked for.
// Returns the exit code.
int RunWindowed(const frontend::RunOptions& options, const WindowOptions& window);

}  // namespace frontend::sdl
