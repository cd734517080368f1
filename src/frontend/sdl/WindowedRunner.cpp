#include "frontend/sdl/WindowedRunner.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <future>
#include <cstdlib>
#include <string_view>
#include <iostream>

#include "frontend/headless/GamePause.h"
#include "frontend/headless/Replay.h"
#include "frontend/headless/WorldHash.h"
#include "frontend/sdl/FontAtlas.h"
#include "frontend/sdl/GameSession.h"
#include "frontend/sdl/MixerBackend.h"
#include "platform/app/Log.h"
#include "platform/audio/Audio.h"
#include "platform/scene/World.h"
#include "platform/storage/PersistedStore.h"

namespace frontend::sdl {

std::unique_ptr<platform::World> CreateWindowedWorld(const frontend::RunOptions& options) {
    // Both steps the rules follow are the window's real ones, so the player
    // sees no difference.
    RunOptions o = options;
    o.headless = true;
    auto world = CreateGameWorld(o);
    if (!world) return nullptr;
    world->app.urlOpener = [](const std::string& url) {
        if (SDL_OpenURL(url.c_str()) != 0)
            platform::log::Error("OpenURL could not open {}: {}", url, SDL_GetError());
    };
    return world;
}

int RunWindowed(const frontend::RunOptions& options, const WindowOptions& windowOptions) {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // Touches and mouse stay apart: the mapper decides what a mouse is.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_Init(SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) != 0) {
        platform::log::Error("SDL cannot start: {}", SDL_GetError());
        return 1;
    }
    std::string error;
    // The font and the game's World are made while the window and its GL
    // context open: none of them needs the others, and each takes a good part
    // of the time to the first frame.
    FontAtlas::BakeAhead(FontAtlas::kDefaultFont);
    auto worldAhead = std::async(std::launch::async, [&options] { return CreateWindowedWorld(options); });
    auto window = Window::Open(windowOptions, error);
    // SDL falls back to an invisible offscreen surface when there is no
    // display. Good for screenshots; a player would only see nothing happen.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (window && windowOptions.screenshot.empty() && driver && std::string_view(driver) == "offscreen" &&
        !std::getenv("SDL_VIDEODRIVER")) {
        window.reset();
        error = "no display";
    }
    if (!window) {
        SDL_Quit();
        // The World made ahead holds the data folder; the headless run makes its own.
        worldAhead.get().reset();
        if (!windowOptions.screenshot.empty()) {
            std::cerr << "nightlight: " << error << "; cannot take a screenshot without a display.\n";
            return 1;
        }
        std::cerr << "nightlight: " << error << "; running headless instead.\n";
        return RunHeadless(options);
    }

    auto world = worldAhead.get();
    if (!world) {
        window.reset();
        SDL_Quit();
        return 1;
    }
    // The player must see that this session's progress is lost, not only the log.
    if (!world->store().writable()) {
        const std::string title = windowOptions.title + " (progress will not be saved)";
        SDL_SetWindowTitle(window->handle(), title.c_str());
    }
    platform::log::Info("window open: {}x{}, {} ({} video)", window->drawableWidth(), window->drawableHeight(),
                        window->glRenderer(), SDL_GetCurrentVideoDriver());
    // Said now rather than while opening, so it reaches the log file as well.
    if (!window->openingNote().empty()) platform::log::Info("{}", window->openingNote());

    // The session's GL objects must go before the window's context does.
    auto sessionPtr = std::make_unique<GameSession>(*world, *window);
    GameSession& session = *sessionPtr;
    if (!session.Init(error)) {
        platform::log::Error("the renderer cannot start: {}", error);
        sessionPtr.reset();
        world.reset();
        window.reset();
        SDL_Quit();
        return 1;
    }
    if (!windowOptions.quality.empty()) session.SetQualityOverride(ParseQuality(windowOptions.quality));
    session.mapper().android = options.platform == platform::RuntimePlatform::Android;

    ReplayRecorder recorder;
    session.UpdateScreen();
    recorder.Open(world->app.dataDir, MakeReplayHeader(options, *world));
    session.SetRecorder(&recorder);

    // A screenshot run steps at the fixed rate, so the same options give the same picture.
    const bool fixedStep = !windowOptions.screenshot.empty();
    const float fixedDt = 1.0f / float(std::max(1, options.fps));
    // Without vsync the swap returns at once: pace the frames to the display's
    // rate instead of drawing (and heating) as fast as the machine can.
    const double frameBudget = window->vsync() || fixedStep ? 0.0 : 1.0 / double(window->refreshRate());
    if (frameBudget > 0)
        platform::log::Info("frames paced to {} per second without vsync", window->refreshRate());
    Uint64 last = SDL_GetPerformanceCounter();
    const double freq = double(SDL_GetPerformanceFrequency());
    int code = 0;
    long stepped = 0;
    for (long frame = 0;; ++frame) {
        const Uint64 frameStart = SDL_GetPerformanceCounter();
        if (!session.PollEvents()) break;
        const Uint64 now = SDL_GetPerformanceCounter();
        float dt = float(double(now - last) / freq);
        last = now;
        // A stall (a dragged window, a breakpoint) must not fling the game forward.
        dt = fixedStep ? fixedDt : std::clamp(dt, 0.0f, 0.1f);
        const bool lastFrame = options.frames >= 0 && frame + 1 >= options.frames;
        session.Frame(dt);
        ++stepped;
        if (lastFrame && !windowOptions.screenshot.empty())
            if (!session.SaveScreenshot(windowOptions.screenshot)) code = 1;
        session.Present();
        if (frame == 0) {
            platform::log::Info("first frame shown {} ms after start",
                                std::chrono::duration_cast<std::chrono::milliseconds>(
                                    std::chrono::steady_clock::now() - windowOptions.started)
                                    .count());
            // Opening the sound device can take a sizeable part of a second when
            // no card answers; the picture does not wait for it. Sounds already
            // playing move over to the mixer where they are.
            if (auto mixer = MixerBackend::Open()) {
                session.SetMixer(mixer.get());
                platform::audio::Audio::Of(*world).SetBackend(std::move(mixer));
            }
        }
        if (world->app.quitRequested() || lastFrame) break;
        if (frameBudget > 0) {
            const double spent = double(SDL_GetPerformanceCounter() - frameStart) / freq;
            if (spent < frameBudget) SDL_Delay(Uint32((frameBudget - spent) * 1000.0));
        }
    }
    recorder.Close();
    world->store().Save();
    platform::log::Info("windowed run ended after {} frames in scene {}", world->time.frameCount,
                        world->activeSceneBuildIndex());
    // What `nightlight --headless --replay last.replay` prints for this run.
    std::cout << "world hash " << WorldHashText(*world) << " after " << stepped << " frames"
              << std::endl;
    // The mixer goes before SDL's audio does.
    platform::audio::Audio::Of(*world).SetBackend(std::make_unique<platform::audio::RecordingBackend>());
    sessionPtr.reset();
    world.reset();
    window.reset();
    SDL_Quit();
    return code;
}

}  // namespace frontend::sdl
