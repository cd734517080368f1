#pragma once
// The game's window: an SDL2 window with an OpenGL 3.3 core context (depth
// and stencil buffers), resizable, with vsync and a fullscreen toggle.
#include <chrono>
#include <memory>
#include <string>

struct SDL_Window;

namespace frontend::sdl {

struct WindowOptions {
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    bool vsync = true;
    std::string screenshot;  // PNG written after RunOptions::frames frames, then exit
    std::string quality;     // "low", "medium" or "high" for this run; empty: the save's
    // When the program started, for the "first frame" log line.
    std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();
    std::string title = "Nightlight";
};

class Window {
public:
    // Null with the reason in `error` when there is no display or no GL 3.3.
    // SDL's video subsystem is started on first use and stopped with the window.
    static std::unique_ptr<Window> Open(const WindowOptions& options, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Size of the drawable in pixels (differs from the window size on high-DPI screens).
    int drawableWidth() const;
    int drawableHeight() const;
    void SetFullscreen(bool on);
    bool fullscreen() const { return fullscreen_; }
    void Swap();
    SDL_Window* handle() const { return window_; }
    // Whether swaps wait for the display. Without it the runner paces frames itself.
    bool vsync() const { return vsync_; }
    // The display's refresh rate in Hz, or 60 when it does not say.
    int refreshRate() const;
    // What the window had to say while opening (vsync refused), for the log
    // once it has its file.
    const std::string& openingNote() const { return openingNote_; }
    const std::string& glRenderer() const { return glRenderer_; }

private:
    Window() = default;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool fullscreen_ = false;
    bool vsync_ = false;
    std::string glRenderer_;
    std::string openingNote_;
};

}  // namespace frontend::sdl
