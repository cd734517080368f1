#pragma once
// Where the test data and the nightlight binary of this build are. Only
// BuildPaths.cpp sees the checkout's absolute paths (see platform/app/BuildPaths.h).
namespace testsupport {
const char* TestDataDir();
const char* NightlightBinary();
}  // namespace testsupport
