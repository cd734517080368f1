#pragma once
// The windowed game: opens the window, runs the same frame loop as the
// headless runner with the real frame time, and draws, plays and listens.
#include <memory>

#include "frontend/headless/HeadlessRunner.h"
#include "frontend/sdl/Window.h"

namespace frontend::sdl {

// Runs until the window is closed, the game quits or `options.frames` frames
// have passed (then `window.screenshot`, when set, is written). Without a
// display it says so and runs headless, unless a screenshot was asked for.
// Returns the exit code.
int RunWindowed(const frontend::RunOptions& options, const WindowOptions& window);

// The game's World for a window. It keeps the rules that make a headless run
// repeatable (the ad services' clock moves by each frame's step; a background
// scene read is waited for on the frame its activation is allowed), so the
// window's replay plays back to the same world; links open in the browser.
// Null when the game cannot start (the reason is logged).
std::unique_ptr<platform::World> CreateWindowedWorld(const frontend::RunOptions& options);

}  // namespace frontend::sdl
