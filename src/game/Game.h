#pragma once
// The one entry point through which a front end sets the game up on a World:
// the engine's facilities, the build list of scenes and the game's own
// process-wide defaults. The game's component types register themselves.
namespace platform {
class World;
}

namespace game {

// False (with an error in the log) when the build list cannot be read.
bool Install(platform::World& world);

// Puts every process-wide field of the game back to its launch value; a new
// run in the same process (tests, replays) starts from a first launch.
void ResetProcessState();

}  // namespace game
