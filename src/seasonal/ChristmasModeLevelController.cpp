/*
 * Switches on one chosen layout for a trial run and leaves the others as the scene has them.
 */
#include "seasonal/ChristmasModeLevelController.h"

#include "platform/app/Log.h"
#include "platform/data/Registry.h"

NL_REGISTER_COMPONENT(ChristmasModeLevelController) {
    t.Field("testLevelBool", &ChristmasModeLevelController::testLevelBool);
    t.Field("testLevelIndex", &ChristmasModeLevelController::testLevelIndex);
    t.Field("levels", &ChristmasModeLevelController::levels);
}

void ChristmasModeLevelController::Awake() {
    if (!testLevelBool) return;
    // The range is tested before the entry is read, so a bad index never reaches the list: with 3
    // layouts, 0 to 2 pass and 3 is logged, as is an empty entry.
    if (testLevelIndex < 0 || testLevelIndex >= static_cast<int>(levels.size()) ||
        !levels[static_cast<std::size_t>(testLevelIndex)]) {
        platform::log::Error(
            "ChristmasModeLevelController on '{}': testLevelIndex {} is not one of the {} layouts",
            gameObject().name, testLevelIndex, levels.size());
        return;
    }
    levels[static_cast<std::size_t>(testLevelIndex)]->SetActive(true);
}
