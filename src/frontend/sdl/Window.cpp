/*
 * Opens a resizable SDL window with its OpenGL context and keeps both in one object whose
 * destructor releases them. Open fills that object step by step, so when a later step fails,
 * returning null destroys it and undoes what was already made. The size, refresh rate, fullscreen
 * and swap methods all work on the window handle that Open stored.
 */
#include "frontend/sdl/Window.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include "platform/app/Log.h"

namespace frontend::sdl {

std::unique_ptr<Window> Window::Open(const WindowOptions& options, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("no display: ") + SDL_GetError();
        return nullptr;
    }
    // SDL reads these attributes when the window and context are created, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    // The outline effect marks its objects in the stencil buffer.
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_SHOWN;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    const int w = options.width > 0 ? options.width : 1280;
    const int h = options.height > 0 ? options.height : 720;

    std::unique_ptr<Window> win(new Window());
    win->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                    SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!win->window_) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    win->context_ = SDL_GL_CreateContext(win->window_);
    if (!win->context_) {
        error = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
        return nullptr;
    }
    SDL_GL_MakeCurrent(win->window_, win->context_);
    // epoxy reports the version as major times ten plus minor, so 3.3 reads as 33. It asks the
    // current context, hence the MakeCurrent before it.
    if (epoxy_gl_version() < 33) {
        error = "OpenGL 3.3 or newer is needed";
        return nullptr;
    }
    if (options.vsync) {
        // The call returns 0 only when the interval was accepted. A refusal doesn't fail Open:
        // vsync_ stays false and the reason is kept for the caller to log.
        win->vsync_ = SDL_GL_SetSwapInterval(1) == 0;
        if (!win->vsync_) win->openingNote_ = std::string("vsync is not available: ") + SDL_GetError();
    } else {
        SDL_GL_SetSwapInterval(0);
    }
    win->fullscreen_ = options.fullscreen;
    if (const auto* r = reinterpret_cast<const char*>(glGetString(GL_RENDERER))) win->glRenderer_ = r;
    return win;
}

// The context goes before the window it was made for. Either may be null after a failed Open. The
// last call pairs with the SDL_InitSubSystem in Open.
Window::~Window() {
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

int Window::drawableWidth() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return w;
}

int Window::drawableHeight() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return h;
}

int Window::refreshRate() const {
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(window_);
    // SDL gives 0 for an unknown rate, so that, and anything else below 24, becomes 60.
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate >= 24)
        return mode.refresh_rate;
    return 60;
}

// The flag changes only when SDL agrees, so fullscreen() keeps reporting the old state after a
// failed switch.
void Window::SetFullscreen(bool on) {
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0)
        fullscreen_ = on;
    else
        platform::log::Warning("cannot switch fullscreen: {}", SDL_GetError());
}

void Window::Swap() { SDL_GL_SwapWindow(window_); }

}  // namespace frontend::sdl
