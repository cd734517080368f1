// A prefab file used twice by a scene (once with overrides), and once more
// instantiated at run time: it loads or fails with an error, never crashes.
#include "FuzzSupport.h"
#include "platform/Engine.h"
#include "platform/scene/World.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::filesystem::path scene = [] {
        const auto file = fuzz::Scratch() / "assets" / "scene.json";
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << R"({"objects": [
            {"prefab": "prefabs/fuzz.json"},
            {"prefab": "prefabs/fuzz.json", "name": "Second", "position": [1, 0, 0],
             "overrides": [{"path": "", "active": true}]}]})";
        return file;
    }();
    fuzz::WriteInput("assets/prefabs/fuzz.json", data, size);
    platform::WorldConfig config;
    config.assetsDir = scene.parent_path();
    platform::World world(config);
    platform::InstallFacilities(world);
    if (world.LoadSceneFile(scene))
        for (int i = 0; i < 2; ++i) world.Step(1.0f / 60.0f);
    return 0;
}
