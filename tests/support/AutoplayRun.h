#pragma once
// A mode's autoplay bot on the save in a test's data folder (fresh unless the
// test wrote one first), through the same entry point as
// `nightlight --headless --autoplay MODE`: the exit code, what the bot printed
// and what it reported as wrong.
#include <filesystem>
#include <sstream>
#include <string>

#include "frontend/headless/AutoplayBot.h"
#include "frontend/headless/HeadlessRunner.h"

namespace testsupport {

struct AutoplayRun {
    int code = -1;
    std::string out, err;
};

// `timeLimit` is the bot's allowance in seconds of game time.
inline AutoplayRun RunModeAutoplay(const std::filesystem::path& dataDir, const std::string& mode,
                                   double timeLimit) {
    frontend::RunOptions options;
    options.dataDir = dataDir;
    frontend::AutoplayOptions autoplay;
    autoplay.mode = mode;
    autoplay.timeLimit = timeLimit;
    std::ostringstream out, err;
    autoplay.out = &out;
    autoplay.err = &err;
    AutoplayRun run;
    run.code = frontend::RunAutoplay(options, autoplay);
    run.out = out.str();
    run.err = err.str();
    return run;
}

}  // namespace testsupport
