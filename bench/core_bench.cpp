// Frame cost of the object model and the cost of loading a large scene file.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "platform/app/Log.h"
#include "platform/data/Registry.h"
#include "platform/scene/World.h"

namespace {

class Spinner : public platform::Component {
public:
    float speed = 1;
    void Update() override { angle += speed * world().time.deltaTime; }
    float angle = 0;
};

NL_REGISTER_COMPONENT(Spinner) { t.Field("speed", &Spinner::speed); }

void BM_FrameOf10kObjects(benchmark::State& state) {
    platform::World world;
    for (int i = 0; i < 10000; ++i) world.CreateObject("O")->AddComponent<Spinner>();
    world.Step(1.0f / 60);
    for (auto _ : state) world.Step(1.0f / 60);
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_FrameOf10kObjects)->Unit(benchmark::kMicrosecond);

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
    return file;
}

void BM_Load2000ObjectScene(benchmark::State& state) {
    platform::log::Init({}, /*console=*/false);
    const auto file = WriteLargeScene(2000);
    platform::World world;
    for (auto _ : state) {
        if (!world.LoadSceneFile(file)) state.SkipWithError("load failed");
    }
    std::filesystem::remove(file);
}
BENCHMARK(BM_Load2000ObjectScene)->Unit(benchmark::kMillisecond);

}  // namespace
