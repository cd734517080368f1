#include "support/BuildPaths.h"

namespace testsupport {
const char* TestDataDir() { return NL_TEST_DATA_DIR_PATH; }
const char* NightlightBinary() { return NL_BINARY_PATH; }
}  // namespace testsupport
