#pragma once
// The ad manager and the analytics helper of the persistent holder, or null
// when a scene runs without one (a scene opened on its own while developing
// it); callers then skip the call.
#include "ads/GA_Manager.h"
#include "ads/myAdManager.h"

namespace game {

myAdManager* AdManager();
GA_Manager* Analytics();

}  // namespace game
