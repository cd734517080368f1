#pragma once
// The front ends pause a game scene through the game's own pause
// operation, found by name, so it needs to know nothing of the game's classes:
// the scene's manager is the active component that has a pause method and a
// pause panel wired.
#include <string>

namespace platform {
class World;
class Component;
}  // namespace platform

namespace frontend {

// The component that pauses the active scene, or null (the menu, the start-up
// scene, a scene without a pause panel).
platform::Component* FindPauseOwner(platform::World& world);

// Calls its pause operation unless the game is paused already (time scale 0).
// True when a pause operation was called.
bool PauseGame(platform::World& world);
// Esc and the gamepad's Start: pause, or resume when paused.
bool TogglePause(platform::World& world);

}  // namespace frontend
