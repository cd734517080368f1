/*
 * Runs the three classes' own resets; fields of existing components are not touched.
 */
#include "ads/AdsProcessState.h"

#include "ads/AdsOnOff.h"
#include "ads/myAdManager.h"
#include "core/Instance.h"

void ResetAdsProcessState() {
    AdsOnOff::ResetProcessState();
    myAdManager::ResetProcessState();
    Instance::ResetProcessState();
}
