// What a rewarded ad watched to its end pays out: a step towards unlocking a
// whole mode in the menu, or a refilled stock in the prank mode.
#include <string>

#include "ads/myAdManager.h"
#include "menu/MenuManager.h"
#include "platform/app/Log.h"
#include "platform/scene/World.h"
#include "platform/storage/PersistedStore.h"
#include "prank/ObjectController.h"
#include "prank/ObjectInfo.h"

void myAdManager::GiveReward() {
    MenuManager* menu = world().FindObjectOfType<MenuManager>();
    platform::log::Info("you got a reward");
    auto& store = world().store();

    if (rewardKey == "Normal") {
        --normallevelIndex;
        if (menu) menu->UpdateLevelAdScore();
    } else if (rewardKey == "Night") {
        --nightLevelIndex;
        if (menu) menu->UpdateNightAdScore();
    }
    // Whatever the key: once a counter is at 0 every later reward repeats that
    // mode's unlock, which changes nothing more.
    if (normallevelIndex == 0) {
        if (menu) menu->UnlockAllMode1();
        store.SetInt("normalLevelAd", 1);
        if (menu) menu->CheckAdButton();
    }
    if (nightLevelIndex == 0) {
        if (menu) menu->UnlockAllMode2();
        store.SetInt("nightLevelAd", 1);
        if (menu) menu->CheckAdButton();
    }

    objectController = world().FindObjectOfType<ObjectController>();
    ObjectController* controller = objectController.get();
    if (!controller) return;
    for (const auto& element : controller->hitObject) {
        ObjectInfo* info = element ? element->GetComponent<ObjectInfo>() : nullptr;
        // An object whose name is one of the game's own keys has no stock to refill.
        if (!info || info->objectName != rewardKey || !ObjectInfo::IsStockKey(rewardKey)) continue;
        info->SetStock(3);
        if (controller->teaserRayController && controller->teaserRayController->rewardPanel)
            controller->teaserRayController->rewardPanel->SetActive(false);
    }
}
