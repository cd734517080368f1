#include "game/Game.h"

#include "ads/AdsProcessState.h"
#include "core/ProcessState.h"
#include "platform/Engine.h"
#include "platform/scene/World.h"

namespace game {

bool Install(platform::World& world) {
    platform::InstallFacilities(world);
    return world.LoadBuildList();
}

void ResetProcessState() {
    // Each subsystem's process-wide fields are reset here as they land.
    ResetAdsProcessState();
    ResetCoreProcessState();
}

}  // namespace game
