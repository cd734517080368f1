#pragma once
// One number for the state of a world: every object's name, active flag and
// local placement, visited in hierarchy order. Two runs that hash alike ended
// in the same place; replays and determinism tests compare it.
#include <cstdint>
#include <string>

namespace platform {
class World;
}

namespace frontend {

std::uint64_t WorldHash(const platform::World& world);
// The hash as 16 lower-case hex digits, as printed at the end of a replay.
std::string WorldHashText(const platform::World& world);

}  // namespace frontend
