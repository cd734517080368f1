#pragma once
// Where the test data and the nightlight binary of this build are. Only
// BuildPaths.cpp sees the checkout's absolute paths (see platform/app/BuildPaths.h).
#include <filesystem>

namespace testsupport {
const char* TestDataDir();
const char* NightlightBinary();
// The game's assets folder as links, plus "testdata" linking the test data:
// for fixtures that point an asset path (which must stay inside the assets
// folder) at a file of the test data.
const std::filesystem::path& AssetsWithTestData();
}  // namespace testsupport
