/*
 * Turns one night index into a prepared scene in a single pass. The index picks an entry from each
 * of three parallel lists: content, start position and camera angles. Entry checks the bounds for
 * all three, so a list that is too short costs an error and its own step, not the others. The
 * player is reached through the night manager; without it the content is still enabled and the
 * start still reported, but nothing is placed or aimed.
 */
#include "night/NewModeLevelController.h"

#include <cstddef>

#include "core/Services.h"
#include "night/NewModeManager.h"
#include "platform/app/Log.h"
#include "platform/data/Registry.h"
#include "platform/physics/CharacterController.h"
#include "player/ThirdPersonController.h"
#include "story/GameManager.h"

NL_REGISTER_COMPONENT(NewModeLevelController) {
    t.Field("testLevelBool", &NewModeLevelController::testLevelBool);
    t.Field("testLevelIndex", &NewModeLevelController::testLevelIndex);
    t.Field("levelIndex", &NewModeLevelController::levelIndex);
    t.Field("levels", &NewModeLevelController::levels);
    t.Field("playerPositions", &NewModeLevelController::playerPositions);
    t.Field("playerRotations", &NewModeLevelController::playerRotations);
    t.Field("newModeManager", &NewModeLevelController::newModeManager);
}

namespace {

// Entry `index` of a per-night list, or null after one error naming the list.
template <class T>
const T* Entry(const std::vector<T>& list, int index, const char* name,
               const platform::GameObject& owner) {
    // The sign is tested before the cast, so a negative index is refused without becoming a huge
    // unsigned number. With 3 entries, 0 to 2 return a pointer into the list and 3 goes on to the
    // error.
    if (index >= 0 && static_cast<std::size_t>(index) < list.size()) return &list[static_cast<std::size_t>(index)];
    platform::log::Error("NewModeLevelController on '{}': {} has no entry for night {} ({} entries)",
                         owner.name, name, index, list.size());
    return nullptr;
}

}  // namespace

void NewModeLevelController::Awake() {
    // A test night changes only levelIndex; GameManager::nightIndex keeps the menu's choice.
    levelIndex = testLevelBool ? testLevelIndex : GameManager::nightIndex;

    // Only the chosen root is switched on and no other is switched off, so the scene has to keep
    // the other nights inactive.
    if (const auto* content = Entry(levels, levelIndex, "levels", gameObject())) {
        if (platform::GameObject* root = content->get()) root->SetActive(true);
        else platform::log::Error("NewModeLevelController on '{}': the content of night {} is not wired",
                                  gameObject().name, levelIndex);
    }

    // The start event names the night the menu chose, also when testing another one.
    if (GA_Manager* analytics = game::Analytics())
        analytics->TriggerMissionStart("Night", GameManager::nightIndex);

    ThirdPersonController* player = newModeManager ? newModeManager->thirdPersonController.get() : nullptr;
    if (!player) {
        platform::log::Error("NewModeLevelController on '{}': no night manager with a player to place",
                             gameObject().name);
        return;
    }
    if (const auto* start = Entry(playerPositions, levelIndex, "playerPositions", gameObject())) {
        if (platform::Transform* marker = start->get()) {
            // The mover would undo a placement by hand, so it is off while the player jumps there.
            auto* mover = player->GetComponent<platform::CharacterController>();
            if (mover) mover->SetEnabled(false);
            // Local is copied to local, so marker and player need parents with the same frame for
            // the two to coincide.
            player->transform().SetLocalPosition(marker->localPosition());
            if (mover) mover->SetEnabled(true);
        } else {
            platform::log::Error("NewModeLevelController on '{}': the start of night {} is not wired",
                                 gameObject().name, levelIndex);
        }
    }
    // Applied even when the start position was missing: the two lists are independent.
    if (const auto* look = Entry(playerRotations, levelIndex, "playerRotations", gameObject())) {
        player->_camrigTargetYaw = look->x;
        player->_camrigTargetPitch = look->y;
    }
}
