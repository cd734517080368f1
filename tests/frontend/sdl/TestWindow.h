#pragma once
// A window for the drawing tests: the given size and no vsync, so a test never
// waits on a display's refresh.
#include <memory>
#include <string>

#include "frontend/sdl/Window.h"

namespace nltest {

inline std::unique_ptr<frontend::sdl::Window> OpenTestWindow(int width, int height,
                                                             std::string& error) {
    frontend::sdl::WindowOptions options;
    options.width = width;
    options.height = height;
    options.vsync = false;
    return frontend::sdl::Window::Open(options, error);
}

}  // namespace nltest
