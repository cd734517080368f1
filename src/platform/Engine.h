#pragma once
// Plugs the engine's facilities (physics, user interface, tweens, audio, ...)
// into a World. Front ends and tests call it once per World.
namespace platform {
class World;
void InstallFacilities(World& world);
}  // namespace platform
