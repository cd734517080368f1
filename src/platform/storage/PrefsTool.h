#pragma once
// The save inspector behind `nightlight prefs`: lists, reads and writes the persisted
// keys of a data directory.
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace platform::storage {

// args empty: every key and value as one JSON object. "get KEY": one JSON value.
// "set KEY VALUE [--string]": stores an int (or a string) and saves. Returns the process
// exit code (0 success, 1 missing key or failed write, 2 bad arguments); writes to out/err.
// The usage text printed with a bad-arguments error.
const char* PrefsUsage();

int RunPrefsTool(const std::filesystem::path& dataDir, const std::vector<std::string>& args,
                 std::ostream& out, std::ostream& err);

}  // namespace platform::storage
