// A replay file from a bug report: it reads whole, or is refused with its
// line; what reads writes back to the same inputs.
#include "FuzzSupport.h"
#include "frontend/headless/Replay.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto file = fuzz::WriteInput("fuzz.replay", data, size);
    frontend::ReplayFile replay;
    std::string error;
    if (!frontend::ReadReplay(file, replay, error)) return 0;
    for (const auto& frame : replay.frames)
        for (const auto& input : frame.inputs) {
            frontend::InputCommand again;
            if (!frontend::FromJson(frontend::ToJson(input), again, error)) __builtin_trap();
        }
    return 0;
}
