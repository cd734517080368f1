/*
 * Returns paths fixed at build time through macros, and on first use builds a per-process
 * temporary folder of links.
 */
#include "support/BuildPaths.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace testsupport {
const char* TestDataDir() { return NL_TEST_DATA_DIR_PATH; }
const char* NightlightBinary() { return NL_BINARY_PATH; }

const std::filesystem::path& AssetsWithTestData() {
    namespace fs = std::filesystem;
    // A function-local static, so the folder is built once and later calls return the same path;
    // the process id keeps parallel test processes apart.
    static const fs::path dir = [] {
        const fs::path d = fs::temp_directory_path() / ("nl-assets-" + std::to_string(::getpid()));
        std::error_code ec;
        fs::remove_all(d, ec);
        fs::create_directories(d, ec);
        for (const auto& entry : fs::directory_iterator(fs::path(NL_ASSETS_DIR), ec))
            fs::create_directory_symlink(entry.path(), d / entry.path().filename(), ec);
        fs::create_directory_symlink(fs::path(NL_TEST_DATA_DIR_PATH), d / "testdata", ec);
        // Captures nothing, since atexit takes a plain function pointer, so the path is worked out
        // again.
        std::atexit([] {
            std::error_code ignored;
            fs::remove_all(fs::temp_directory_path() / ("nl-assets-" + std::to_string(::getpid())), ignored);
        });
        return d;
    }();
    return dir;
}
}  // namespace testsupport
