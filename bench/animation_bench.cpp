// Skeletal animation: sampling and blending the player's and the baby's
// skeletons for one frame, and a whole frame of a scene with both animated,
// headless and (when built with the window) drawn at 1280x720.
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/Engine.h"
#include "platform/app/BuildPaths.h"
#include "platform/animation/Animator.h"
#include "platform/app/Log.h"
#include "platform/render/Renderer.h"
#include "platform/render/Skinning.h"
#include "platform/scene/World.h"

#if defined(NL_HAVE_SDL)
#include "frontend/sdl/GameSession.h"
#include "frontend/sdl/Window.h"
#endif

namespace {

// The people scene of the windowed tests: the player and the baby on a floor.
std::unique_ptr<platform::World> PeopleWorld() {
    platform::log::Init({}, false);
    auto world = std::make_unique<platform::World>();
    platform::InstallFacilities(*world);
    // The same size as the window the windowed benchmark opens, set before the scene loads.
    world->app.screenWidth = 1280;
    world->app.screenHeight = 720;
    // Gives null when the scene file does not load; the benchmarks below turn that into a skip
    // with an error.
    if (!world->LoadSceneFile(std::string(NL_ASSETS_DIR) + "/../tests/data/sdl/people.json")) return nullptr;
    world->Step(1.0f / 60);  // wakes the models
    return world;
}

// Sets one animator parameter and leaves it set, so a caller needs this only once before its
// timing loop. The player is driven by "vertical"; any other name gets "move". The name must
// belong to an object in the scene that carries an Animator, since neither lookup is checked.
platform::animation::Animator* Walking(platform::World& world, const char* name) {
    auto* animator = world.Find(name)->GetComponent<platform::animation::Animator>();
    animator->SetFloat(std::string(name) == "Player" ? "vertical" : "move", 0.6f);  // idle and walk both weigh in
    return animator;
}

// Times one character's animator and joint matrices without stepping the world, so the rest of the
// frame stays out of the figure. The argument picks the character: 0 the player, 1 the baby.
void BM_SampleAndBlendSkeleton(benchmark::State& state) {
    auto world = PeopleWorld();
    if (!world) {
        state.SkipWithError("people scene did not load");
        return;
    }
    const char* who = state.range(0) == 0 ? "Player" : "Baby";
    platform::animation::Animator* animator = Walking(*world, who);
    auto* skin = world->Find(who)->GetComponentInChildren<platform::render::SkinnedMeshRenderer>();
    for (auto _ : state) {
        animator->Evaluate(1.0f / 60);
        // The matrices are used nowhere else; handing them to DoNotOptimize keeps the compiler
        // from dropping the work that makes them.
        benchmark::DoNotOptimize(platform::render::JointMatrices(*skin));
    }
    state.SetLabel(who);
}
BENCHMARK(BM_SampleAndBlendSkeleton)->ArgName("baby")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Steps the whole world, so this figure holds everything a step runs and not the two skeletons
// alone.
void BM_HeadlessFrameBothAnimated(benchmark::State& state) {
    auto world = PeopleWorld();
    if (!world) {
        state.SkipWithError("people scene did not load");
        return;
    }
    Walking(*world, "Player");
    Walking(*world, "Baby");
    for (auto _ : state) world->Step(1.0f / 60);
}
BENCHMARK(BM_HeadlessFrameBothAnimated)->Unit(benchmark::kMicrosecond);

#if defined(NL_HAVE_SDL)
void BM_WindowedFrameBothAnimated(benchmark::State& state) {
    auto world = PeopleWorld();
    std::string error;
    frontend::sdl::WindowOptions w;
    w.width = 1280;
    w.height = 720;
    // With vsync on, a frame could wait for the display, about 16.7 ms at 60 Hz, and hide its real
    // cost.
    w.vsync = false;
    // A scene that failed to load also leaves the window null, so the one check below covers both
    // failures and picks the message by which one happened.
    auto window = world ? frontend::sdl::Window::Open(w, error) : nullptr;
    if (!window) {
        state.SkipWithError(world ? error.c_str() : "people scene did not load");
        return;
    }
    {
        // The session refers to both the world and the window; this inner block ends its life
        // before the world is reset below.
        frontend::sdl::GameSession session(*world, *window);
        if (!session.Init(error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        Walking(*world, "Player");
        Walking(*world, "Baby");
        // Ten untimed frames first, so that work done only in the earliest frames stays out of the
        // average.
        for (int i = 0; i < 10; ++i) session.Frame(1.0f / 60);
        double draw = 0;
        for (auto _ : state) {
            session.Frame(1.0f / 60);
            draw += session.lastDrawMs();
        }
        // The mean of the draw times the session reports, beside the benchmark's own time for the
        // whole frame: 250 ms summed over 100 frames gives 2.5.
        state.counters["draw_ms"] = draw / double(state.iterations());
    }
    // Locals die in reverse order, which would close the window before the world; the reset makes
    // the world go first.
    world.reset();
}
BENCHMARK(BM_WindowedFrameBothAnimated)->Unit(benchmark::kMillisecond);
#endif

}  // namespace
