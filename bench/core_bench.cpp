// Frame cost of the object model and the cost of loading a large scene file.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "platform/app/Log.h"
#include "platform/data/Registry.h"
#include "platform/scene/World.h"

namespace {

// A component with almost no work of its own, one multiply and add per update, so the frame time
// is mostly the cost of the object model.
class Spinner : public platform::Component {
public:
    float speed = 1;
    void Update() override { angle += speed * world().time.deltaTime; }
    float angle = 0;
};

// The scene written by WriteLargeScene names this type and its "speed" field, so the strings here
// and there must match.
NL_REGISTER_COMPONENT(Spinner) { t.Field("speed", &Spinner::speed); }

// One frame of N objects with one updating component each; the cost per
// object should not grow with N.
void BM_FrameOfObjects(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    platform::World world;
    for (int i = 0; i < n; ++i) world.CreateObject("O")->AddComponent<Spinner>();
    world.Step(1.0f / 60);
    for (auto _ : state) world.Step(1.0f / 60);
    state.SetItemsProcessed(state.iterations() * n);
    // The rate divides by the elapsed seconds and the inversion flips it, leaving nanoseconds per
    // object. 1000 frames of 1000 objects in 0.05 s: 0.001 / 0.05 = 0.02, inverted 50 ns.
    state.counters["ns_per_object"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * n * 1e-9,
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameOfObjects)->ArgName("objects")->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// Overwrites one fixed file in the temp folder and leaves its removal to the caller. Ids are
// unique and the yaw wraps, so object 365 is turned by 5.
std::filesystem::path WriteLargeScene(int objects) {
    const auto file = std::filesystem::temp_directory_path() / "nightlight-bench-scene.json";
    std::ofstream out(file);
    out << "{\"name\": \"Large\", \"objects\": [";
    for (int i = 0; i < objects; ++i) {
        if (i) out << ",";
        out << "{\"id\": \"o" << i << "\", \"name\": \"Object" << i << "\", \"position\": [" << i << ", 0, 1],"
            << " \"rotation\": [0, " << (i % 360) << ", 0], \"components\": [{\"type\": \"Spinner\", \"speed\": 2}]}";
    }
    out << "]}";
    // The stream closes as the function returns, so the file is complete before the caller loads
    // it.
    return file;
}

void BM_Load2000ObjectScene(benchmark::State& state) {
    platform::log::Init({}, /*console=*/false);
    const auto file = WriteLargeScene(2000);
    // One world takes every load, so from the second iteration on a load starts with the previous
    // scene's objects in place. Writing the file is not timed.
    platform::World world;
    for (auto _ : state) {
        if (!world.LoadSceneFile(file)) state.SkipWithError("load failed");
    }
    std::filesystem::remove(file);
}
BENCHMARK(BM_Load2000ObjectScene)->Unit(benchmark::kMillisecond);

}  // namespace
