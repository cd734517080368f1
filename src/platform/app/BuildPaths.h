#pragma once
// The assets folder this build was configured with. Only BuildPaths.cpp sees
// the checkout's absolute path, so every other file compiles to the same
// object in any checkout and a compiler cache can share it.
namespace platform::app {
const char* BuildAssetsDir();
}  // namespace platform::app
