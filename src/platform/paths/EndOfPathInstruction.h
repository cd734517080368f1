#pragma once
// What a path query does with a distance past either end of the path.
#include <array>

#include "platform/data/FieldCodec.h"

namespace platform::paths {

enum class EndOfPathInstruction {
    Loop,     // wrap round to the start (a closed path simply goes on)
    Reverse,  // run back along the path, then forward again
    Stop,     // stay at the end (and at the start for negative distances)
};

}  // namespace platform::paths

template <>
struct platform::data::EnumNames<platform::paths::EndOfPathInstruction> {
    static constexpr std::array<const char*, 3> names{"Loop", "Reverse", "Stop"};
};
