// The outline's cost on screen: one windowed frame at 1280x720 with ten
// outlined objects against the same frame with their outlines switched off.
// Built only with the windowed front end.
#if defined(NL_HAVE_SDL)
#include <benchmark/benchmark.h>

#include <epoxy/gl.h>

#include <memory>
#include <vector>

#include "frontend/sdl/GameSession.h"
#include "frontend/sdl/SceneRenderer.h"
#include "frontend/sdl/Window.h"
#include "platform/Engine.h"
#include "platform/app/Log.h"
#include "platform/camera/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/RenderAssets.h"
#include "platform/render/Renderer.h"
#include "platform/scene/World.h"
#include "platform/services/Services.h"
#include "rendering/MyOutLine.h"

namespace {

namespace render = platform::render;

// Holds one windowed scene for a benchmark run. Open fills the members in dependency order, since
// the session is built from both the world and the window, and it leaves the reason in error when
// it fails.
struct OutlineBench {
    platform::World world;
    std::unique_ptr<frontend::sdl::Window> window;
    std::unique_ptr<frontend::sdl::GameSession> session;
    std::vector<MyOutLine*> outlines;
    std::string error;

    // Returns false if the window or the session cannot start. The session is never created
    // without a window, so callers must not touch it after a failure.
    bool Open() {
        platform::log::Init({}, false);
        platform::InstallFacilities(world);
        platform::services::Services::Of(world);
        world.app.screenWidth = 1280;
        world.app.screenHeight = 720;
        world.CreateObject("Camera")->AddComponent<platform::camera::Camera>();
        world.CreateObject("Sun")->AddComponent<render::Light>();
        auto& assets = render::RenderAssets::Of(world);
        auto wood = assets.LoadMaterial("Materials/WoodWarm");
        // Ten spheres in two rows, the way a night's dirt spots and props stand.
        for (int i = 0; i < 10; ++i) {
            auto* o = world.CreateObject("Prop");
            // The column comes from i % 5 and the row from i < 5: i = 7 lands at x = -4 + 2 * 2 =
            // 0, y = -1.2.
            o->transform().SetPosition({-4.0f + 2.0f * float(i % 5), i < 5 ? 1.2f : -1.2f, 8});
            o->AddComponent<render::MeshFilter>()->sharedMesh = assets.Primitive(render::PrimitiveType::Sphere);
            o->AddComponent<render::MeshRenderer>()->sharedMaterials = {wood};
            outlines.push_back(o->AddComponent<MyOutLine>());
        }
        frontend::sdl::WindowOptions w;
        w.width = 1280;
        w.height = 720;
        // With vsync on, the wait for the display would hide the outline's cost in the frame time.
        w.vsync = false;
        window = frontend::sdl::Window::Open(w, error);
        if (!window) return false;
        session = std::make_unique<frontend::sdl::GameSession>(world, *window);
        return session->Init(error);
    }
    // The session was built on *window, so it goes first. The world is a plain member and outlives
    // both.
    ~OutlineBench() {
        session.reset();
        window.reset();
    }
};

void BM_TenObjectsFrame1280x720(benchmark::State& state) {
    OutlineBench b;
    if (!b.Open()) {
        state.SkipWithError(b.error.c_str());
        return;
    }
    // The components stay attached in both runs and only their enabled state differs, so the two
    // scenes are otherwise equal.
    for (MyOutLine* outline : b.outlines) outline->SetEnabled(state.range(0) != 0);
    for (int i = 0; i < 10; ++i) b.session->Frame(1.0f / 60);  // warm caches and uploads
    double draw = 0;
    for (auto _ : state) {
        b.session->Frame(1.0f / 60);
        draw += b.session->lastDrawMs();
    }
    // A mean over the timed frames only, because the ten warm-up frames add nothing to draw.
    state.counters["draw_ms"] = draw / double(state.iterations());
    state.counters["outline_passes"] = b.session->view().scene().stats().outlinePasses;
    state.SetLabel(reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
}
BENCHMARK(BM_TenObjectsFrame1280x720)->ArgName("outlined")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace

#endif  // NL_HAVE_SDL
