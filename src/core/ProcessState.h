#pragma once
// Puts the game-flow fields back to their launch values: level 0, night 0,
// the menu opening on its main screen, sound on.
void ResetCoreProcessState();
