// One windowed frame at 1280x720 on whatever GL there is (Mesa's llvmpipe in
// CI): the game's step and the drawing, each in milliseconds per frame. Draws
// the story scene when the build list has one, else the test room.
// Built only with the windowed front end.
#if defined(NL_HAVE_SDL)
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <epoxy/gl.h>

#include "platform/app/BuildPaths.h"

#include <memory>

#include "frontend/headless/HeadlessRunner.h"
#include "frontend/sdl/GameSession.h"
#include "frontend/sdl/SceneRenderer.h"
#include "frontend/sdl/Window.h"
#include "platform/Engine.h"
#include "platform/app/Log.h"
#include "platform/scene/World.h"

namespace {

constexpr int kStoryScene = 2;

struct Bench {
    std::unique_ptr<platform::World> world;
    std::unique_ptr<frontend::sdl::Window> window;
    std::unique_ptr<frontend::sdl::GameSession> session;
    std::string error;

    bool Open() {
        frontend::RunOptions o;
        o.dataDir = std::filesystem::temp_directory_path() / "nightlight-render-bench";
        o.scene = kStoryScene;
        o.headless = false;
        platform::log::Init({}, false);
        // The story scene through the game, when it is in the build list.
        world = frontend::CreateGameWorld(o);
        if (!world || world->activeSceneBuildIndex() != kStoryScene) {
            world = std::make_unique<platform::World>();
            platform::InstallFacilities(*world);
            if (!world->LoadSceneFile(std::string(NL_ASSETS_DIR) + "/../tests/data/sdl/room.json")) {
                error = "no scene to draw";
                return false;
            }
        }
        world->app.screenWidth = 1280;
        world->app.screenHeight = 720;
        frontend::sdl::WindowOptions w;
        w.width = 1280;
        w.height = 720;
        w.vsync = false;
        window = frontend::sdl::Window::Open(w, error);
        if (!window) return false;
        session = std::make_unique<frontend::sdl::GameSession>(*world, *window);
        return session->Init(error);
    }
    ~Bench() {
        session.reset();
        world.reset();
        window.reset();
    }
};

void BM_WindowedFrame1280x720(benchmark::State& state) {
    Bench b;
    if (!b.Open()) {
        state.SkipWithError(b.error.c_str());
        return;
    }
    b.session->view().scene().shadows = state.range(0) != 0;
    for (int i = 0; i < 10; ++i) b.session->Frame(1.0f / 60);  // warm caches and uploads
    double step = 0, draw = 0;
    for (auto _ : state) {
        b.session->Frame(1.0f / 60);
        step += b.session->lastStepMs();
        draw += b.session->lastDrawMs();
    }
    const double n = double(state.iterations());
    state.counters["logic_ms"] = step / n;
    state.counters["draw_ms"] = draw / n;
    state.counters["meshes"] = b.session->view().scene().stats().meshes;
    state.SetLabel(reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
}
BENCHMARK(BM_WindowedFrame1280x720)->ArgName("shadows")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace

#endif  // NL_HAVE_SDL
