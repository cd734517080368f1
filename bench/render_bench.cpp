// The story and night scenes drawn in a real window at 1280x720 on whatever GL there is
// (Mesa's llvmpipe here): frames per second at each picture quality, with the
// driver's own number of threads and with LP_NUM_THREADS=2 (run in a child
// process, since the driver reads it once at start), and the time from
// starting the game to its first frame on screen.
// Built only with the windowed front end; needs a display (Xvfb will do).
#if defined(NL_HAVE_SDL)
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <epoxy/gl.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <regex>
#include <string>
#include <unistd.h>

#include "frontend/headless/HeadlessRunner.h"
#include "frontend/sdl/GameSession.h"
#include "frontend/sdl/RenderQuality.h"
#include "frontend/sdl/SceneRenderer.h"
#include "frontend/sdl/Window.h"
#include "platform/app/Log.h"
#include "platform/scene/World.h"

namespace {

using frontend::sdl::Quality;

constexpr int kStoryScene = 2;
constexpr int kNightScene = 3;

struct Bench {
    std::unique_ptr<platform::World> world;
    std::unique_ptr<frontend::sdl::Window> window;
    std::unique_ptr<frontend::sdl::GameSession> session;
    std::string error;
    std::filesystem::path dataDir =
        std::filesystem::temp_directory_path() / ("nightlight-render-bench-" + std::to_string(getpid()));

    bool Open(Quality quality, int scene) {
        frontend::RunOptions o;
        std::filesystem::remove_all(dataDir);
        o.dataDir = dataDir;
        o.scene = scene;
        o.headless = false;
        platform::log::Init({}, false);
        world = frontend::CreateGameWorld(o);
        if (!world || world->activeSceneBuildIndex() != scene) {
            error = "scene " + std::to_string(scene) + " does not load";
            return false;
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
        if (!session->Init(error)) return false;
        session->SetQualityOverride(quality);
        return true;
    }
    ~Bench() {
        session.reset();
        world.reset();
        window.reset();
        std::error_code ec;
        std::filesystem::remove_all(dataDir, ec);
    }
};

// Runs this program again with LP_NUM_THREADS set, for one benchmark, and
// reads back its frames per second. 0 when the child did not report.
double FpsInChild(const std::string& name, int threads) {
    char self[4096] = {};
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) return 0;
    const std::string cmd = "LP_NUM_THREADS=" + std::to_string(threads) + " '" + std::string(self) +
                            "' --benchmark_filter='^" + name + "' --benchmark_format=console 2>/dev/null";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return 0;
    std::string out;
    char buf[4096];
    while (std::fgets(buf, sizeof buf, p)) out += buf;
    pclose(p);
    std::smatch m;
    if (!std::regex_search(out, m, std::regex(R"(fps=([0-9.]+))"))) return 0;
    return std::atof(m[1].str().c_str());
}

// Arguments: quality (0 low, 1 medium, 2 high) and driver threads (0: the driver's own).
void SceneFrames(benchmark::State& state, const std::string& name, int scene) {
    const auto quality = static_cast<Quality>(state.range(0));
    const int threads = int(state.range(1));
    const char* env = std::getenv("LP_NUM_THREADS");
    if (threads > 0 && (!env || std::atoi(env) != threads)) {
        const double fps = FpsInChild(name + "/quality:" + std::to_string(state.range(0)) +
                                          "/threads:" + std::to_string(threads) + "/",
                                      threads);
        if (fps <= 0) {
            state.SkipWithError("the child run with LP_NUM_THREADS did not report");
            return;
        }
        for (auto _ : state) state.SetIterationTime(1.0 / fps);
        state.counters["fps"] = fps;
        state.SetLabel(std::string(frontend::sdl::QualityName(quality)) + ", LP_NUM_THREADS=" + std::to_string(threads));
        return;
    }
    Bench b;
    if (!b.Open(quality, scene)) {
        state.SkipWithError(b.error.c_str());
        return;
    }
    // Past the fade-in, with the still casters' shadow map drawn.
    for (int i = 0; i < 60; ++i) {
        b.session->Frame(1.0f / 60);
        b.session->Present();
    }
    double step = 0, draw = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        b.session->Frame(1.0f / 60);
        b.session->Present();
        const auto t1 = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
        step += b.session->lastStepMs();
        draw += b.session->lastDrawMs();
    }
    const double n = double(state.iterations());
    state.counters["fps"] = benchmark::Counter(n, benchmark::Counter::kIsRate);
    state.counters["logic_ms"] = step / n;
    state.counters["draw_ms"] = draw / n;
    state.counters["meshes"] = b.session->view().scene().stats().meshes;
    state.counters["batches"] = b.session->view().scene().stats().batches;
    state.SetLabel(std::string(frontend::sdl::QualityName(quality)) + ", " +
                   (env ? "LP_NUM_THREADS=" + std::string(env) : std::string("driver threads")) + ", " +
                   reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
}
void BM_StoryFrame1280x720(benchmark::State& state) { SceneFrames(state, "BM_StoryFrame1280x720", kStoryScene); }
void BM_NightFrame1280x720(benchmark::State& state) { SceneFrames(state, "BM_NightFrame1280x720", kNightScene); }
BENCHMARK(BM_StoryFrame1280x720)
    ->ArgNames({"quality", "threads"})
    ->ArgsProduct({{0, 1, 2}, {0, 2}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3);
BENCHMARK(BM_NightFrame1280x720)
    ->ArgNames({"quality", "threads"})
    ->ArgsProduct({{0, 1, 2}, {0, 2}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3);

// The game started as a player starts it, to its first frame on screen: the
// milliseconds it logs ("first frame shown N ms after start") and the wall
// time from starting the process to that line.
void BM_TimeToFirstFrame(benchmark::State& state) {
    const auto dir = std::filesystem::temp_directory_path() / ("nightlight-first-frame-" + std::to_string(getpid()));
    double logged = 0, wall = 0;
    for (auto _ : state) {
        std::filesystem::remove_all(dir);
        const std::string cmd = std::string("'") + NL_NIGHTLIGHT_BINARY + "' --data-dir '" + dir.string() +
                                "' --frames 2 --no-vsync 2>&1";
        const auto t0 = std::chrono::steady_clock::now();
        FILE* p = popen(cmd.c_str(), "r");
        if (!p) {
            state.SkipWithError("cannot start the game");
            return;
        }
        char buf[4096];
        double ms = -1, seen = 0;
        while (std::fgets(buf, sizeof buf, p)) {
            std::cmatch m;
            if (ms < 0 && std::regex_search(buf, m, std::regex(R"(first frame shown ([0-9]+) ms)"))) {
                seen = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
                ms = std::atof(m[1].str().c_str());
            }
        }
        pclose(p);
        if (ms < 0) {
            state.SkipWithError("the game did not report its first frame (no display?)");
            return;
        }
        state.SetIterationTime(seen / 1000);
        logged += ms;
        wall += seen;
    }
    std::filesystem::remove_all(dir);
    state.counters["first_frame_ms"] = logged / double(state.iterations());
    state.counters["from_exec_ms"] = wall / double(state.iterations());
}
BENCHMARK(BM_TimeToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

#endif  // NL_HAVE_SDL
