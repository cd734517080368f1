#pragma once
// Runs this build's nightlight binary the way a player's shell would, for the
// tests of its command line: exit status and what it said on stderr.
#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "support/BuildPaths.h"

namespace testsupport {

struct CliRun {
    bool exited = false;  // false when it died by a signal
    int status = -1;      // the exit status when it exited
    std::string said;     // stderr (stdout is dropped)
};

// `args` is appended to the binary's path as a shell would read it: quote paths.
inline CliRun RunNightlight(const std::string& args) {
    CliRun run;
    const std::string command = std::string(NightlightBinary()) + " " + args + " 2>&1 >/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) run.said.append(buffer, n);
    const int status = pclose(pipe);
    run.exited = WIFEXITED(status);
    if (run.exited) run.status = WEXITSTATUS(status);
    return run;
}

}  // namespace testsupport
