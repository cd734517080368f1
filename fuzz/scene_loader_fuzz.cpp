// Feeds arbitrary bytes to the scene loader as a scene file. Loading must
// either succeed or fail with an error; it must never crash or leak.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "platform/Engine.h"
#include "platform/app/Log.h"
#include "platform/data/SceneLoader.h"
#include "platform/scene/World.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::filesystem::path file = [] {
        platform::log::Init({}, /*console=*/false);
        return std::filesystem::temp_directory_path() /
               ("nightlight-fuzz-" + std::to_string(getpid()) + ".json");
    }();
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    platform::World world;
    platform::InstallFacilities(world);
    if (world.LoadSceneFile(file)) {
        // A scene that loads must also survive a few frames and its unload.
        for (int i = 0; i < 3; ++i) world.Step(1.0f / 60.0f);
    }
    return 0;
}
