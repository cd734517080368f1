/*
 * Decides when a cleaning job is finished by counting the pieces that are left. UpdateList starts
 * a routine that waits, prunes the list and compares its size with `dirtCount`; on a match it
 * hands over to the night manager, which drops the tool and shows the next dialogue.
 */
#include "night/DirtController.h"

#include <algorithm>

#include "night/NewModeManager.h"
#include "night/NightSwitches.h"
#include "platform/app/Log.h"
#include "platform/data/Registry.h"

NL_REGISTER_COMPONENT(DirtController) {
    t.Field("dirtObject", &DirtController::dirtObject);
    t.Field("newModeManager", &DirtController::newModeManager);
    t.Field("isBroom", &DirtController::isBroom);
    t.Field("isVacuum", &DirtController::isVacuum);
    t.Field("dirtCount", &DirtController::dirtCount);
    t.Method("UpdateListAfterTime", &DirtController::UpdateListAfterTime);
    t.Method("UpdateList", &DirtController::UpdateList);
}

platform::Routine DirtController::UpdateListAfterTime(float /*time*/) {
    co_await platform::Seconds{1};
    // Objects already marked for destruction go too, as they would otherwise still be counted.
    std::erase_if(dirtObject, [](const platform::Ref<platform::GameObject>& piece) {
        return piece.get() == nullptr || piece->destroyPending();
    });
    // With `dirtCount` 1, a list of 2 ends the routine here and a list of 1 goes on.
    if (static_cast<int>(dirtObject.size()) != dirtCount) co_return;
    // Pieces swept less than a second apart each run this routine; only the
    // first to find the group clean hands the task on.
    if (cleaned_) co_return;
    // Set before the manager is looked up, so a missing manager is logged once per group.
    cleaned_ = true;
    NewModeManager* manager = newModeManager.get();
    if (!manager) {
        platform::log::Error("DirtController on '{}': no night manager to hand the clean group to",
                             night::PathOf(gameObject()));
        co_return;
    }
    if (isBroom) {
        manager->DropBroom();
        night::SetShown(manager->broomButton, false);
        manager->ShowMyDialogue();
    }
    if (isVacuum) {
        manager->DropVacuum();
        night::SetShown(manager->vacuumButton, false);
        manager->ShowMyDialogue();
    }
}

void DirtController::UpdateList() { StartRoutine(UpdateListAfterTime(1)); }
