// remote-config.json as the data directory's replacement of the operator's
// values: a broken file serves nothing, never a crash.
#include "FuzzSupport.h"
#include "platform/services/Simulations.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto file = fuzz::WriteInput("remote-config.json", data, size);
    platform::services::detail::SimRemoteConfig config(nullptr, {}, file);
    const auto served = config.Served();
    if (!served.is_object()) __builtin_trap();
    for (const auto& [key, value] : served.items())
        if (!value.is_boolean()) __builtin_trap();  // only switches are served
    return 0;
}
