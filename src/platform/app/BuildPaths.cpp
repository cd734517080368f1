/*
 * Hands out the assets path the build supplies as a macro.
 */
#include "platform/app/BuildPaths.h"

namespace platform::app {
const char* BuildAssetsDir() { return NL_ASSETS_DIR_PATH; }
}  // namespace platform::app
