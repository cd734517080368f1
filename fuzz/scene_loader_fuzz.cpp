// Feeds arbitrary bytes to the scene loader as a scene file. Loading must
// either succeed or fail with an error; it must never crash or leak.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "platform/Engine.h"
#include "platform/data/SceneLoader.h"
#include "platform/scene/World.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto file = fuzz::WriteInput("scene.json", data, size);
    platform::World world;
    platform::InstallFacilities(world);
    if (world.LoadSceneFile(file)) {
        // A scene that loads must also survive a few frames and its unload.
        for (int i = 0; i < 3; ++i) world.Step(1.0f / 60.0f);
    }
    return 0;
}
