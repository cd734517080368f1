/*
 * Writes the launch values into static fields, which outlive any single scene.
 */
#include "core/ProcessState.h"

#include "menu/MenuManager.h"
#include "story/GameManager.h"

void ResetCoreProcessState() {
    GameManager::levelIndex = 0;
    GameManager::nightIndex = 0;
    MenuManager::NightLevelMenuIndex = 0;
    MenuManager::soundBool = true;
}
