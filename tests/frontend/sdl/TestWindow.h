#pragma once
// A window for the drawing tests: the given size and no vsync, so a test never
// waits on a display's refresh. And the whole windowed game on one: the
// game's world, a test window and a session on both.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "frontend/headless/HeadlessRunner.h"
#include "frontend/sdl/GameSession.h"
#include "frontend/sdl/Window.h"
#include "frontend/sdl/WindowedRunner.h"
#include "platform/scene/World.h"

namespace nltest {

inline std::unique_ptr<frontend::sdl::Window> OpenTestWindow(int width, int height,
                                                             std::string& error) {
    frontend::sdl::WindowOptions options;
    options.width = width;
    options.height = height;
    options.vsync = false;
    return frontend::sdl::Window::Open(options, error);
}

// A test window and an initialised session on a world the test built: false,
// with the reason as a test failure, when either cannot start.
inline bool OpenTestSession(platform::World& world, int width, int height,
                            std::unique_ptr<frontend::sdl::Window>& window,
                            std::unique_ptr<frontend::sdl::GameSession>& session) {
    std::string error;
    window = OpenTestWindow(width, height, error);
    if (!window) {
        ADD_FAILURE() << error;
        return false;
    }
    session = std::make_unique<frontend::sdl::GameSession>(world, *window);
    if (!session->Init(error)) {
        ADD_FAILURE() << error;
        return false;
    }
    return true;
}

// The game as a player's window runs it: the windowed world made from
// `options`, a test window and an initialised session, with the on-screen
// controls taking the mouse as fingers when the options name a phone. The
// session goes first, then the world, then the window (whose GL context the
// session's drawing needs to the end).
class WindowedGame {
public:
    WindowedGame() = default;
    WindowedGame(const WindowedGame&) = delete;
    WindowedGame& operator=(const WindowedGame&) = delete;
    ~WindowedGame() {
        session_.reset();
        world_.reset();
        window_.reset();
    }

    // False, with the reason as a test failure, when the game, the window or
    // the session cannot start. `prepare` sees the new world before the
    // window opens (a save to start from).
    bool Open(const frontend::RunOptions& options, int width, int height,
              const std::function<void(platform::World&)>& prepare = {}) {
        world_ = frontend::sdl::CreateWindowedWorld(options);
        if (!world_) {
            ADD_FAILURE() << "the game did not start (see the log)";
            return false;
        }
        if (prepare) prepare(*world_);
        if (!OpenTestSession(*world_, width, height, window_, session_)) return false;
        session_->mapper().android = options.platform == platform::RuntimePlatform::Android;
        return true;
    }

    platform::World& world() { return *world_; }
    frontend::sdl::Window& window() { return *window_; }
    frontend::sdl::GameSession& session() { return *session_; }

private:
    std::unique_ptr<platform::World> world_;
    std::unique_ptr<frontend::sdl::Window> window_;
    std::unique_ptr<frontend::sdl::GameSession> session_;
};

}  // namespace nltest
