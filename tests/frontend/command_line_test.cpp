// The command line refuses what it cannot do, in a line a person can read,
// with the exit status the README gives.
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/storage/PersistedStore.h"
#include "support/BuildPaths.h"
#include "support/TempFiles.h"

namespace {

namespace fs = std::filesystem;

struct Ran {
    // Stays -1 when there is no exit code to report: the pipe could not be opened, or the program
    // was ended by a signal.
    int status = -1;
    std::string out;  // stdout and stderr together
};

// The arguments go through the shell as text, so any path in them has to pass through Quoted
// first.
Ran Nightlight(const std::string& args) {
    const std::string command = std::string(testsupport::NightlightBinary()) + " " + args + " 2>&1";
    Ran ran;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return ran;
    // Reading goes on until fread returns 0, which drains the pipe before pclose. Closing it
    // earlier could make the program's remaining writes fail and change the status under test.
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) ran.out.append(buffer, n);
    const int status = pclose(pipe);
    // pclose gives a wait status, not the exit code: on Linux an exit with 2 arrives as 512, and
    // WEXITSTATUS turns it back into 2.
    ran.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return ran;
}

// Single quotes keep spaces and shell characters literal; the path itself must not contain one.
std::string Quoted(const fs::path& p) { return fmt::format("'{}'", p.string()); }

// The search resumes one character after each hit, so overlapping matches count too: "aa" is found
// twice in "aaa".
std::size_t Count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

TEST(CommandLine, RefusesWhatItCannotDoInOneShortLine) {
    testsupport::TempFolder dir;
    // Every run gets the temporary folder as its data folder, which keeps the tests away from a
    // player's own saved game.
    const std::string data = " --data-dir " + Quoted(dir.path());
    const struct {
        std::string args;
        bool refused;        // exit status not 0 (CLI11's own, or 2)
        const char* says;
    } cases[] = {
        {"--headless --fps 0", true, "0 is not a whole number from 1 to 1000"},
        {"--headless --fps -3", true, "-3 is not a whole number from 1 to 1000"},
        {"--headless --frames -5", true, "-5 is not a whole number from 0 to"},
        {"--headless --scene -1", true, "-1 is not a whole number from 0 to 1000"},
        {"--headless --autoplay story --time-limit 0", true, "0 is not a number of seconds above 0"},
        {"--headless --frames 3 --screenshot shot.png", true, "--screenshot needs the window"},
        {"--screenshot shot.png", true, "--screenshot needs --frames N"},
        {"--headless --frames 0", false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        const Ran ran = Nightlight(c.args + data);
        EXPECT_EQ(ran.status != 0, c.refused) << ran.out;
        EXPECT_NE(ran.out.find(c.says), std::string::npos) << ran.out;
        // The limit covers both streams together and applies to the accepted run as well, so that
        // one has to be brief too.
        EXPECT_LT(ran.out.size(), 400u) << "no 309-digit bounds";
    }
    // The path is relative and the program inherits this process's working directory, so a picture
    // from a refused run would turn up here.
    EXPECT_FALSE(fs::exists("shot.png"));
}

TEST(CommandLine, PrefsTakesNegativeValuesAfterDashesAndSaysWhatIsWrongWithTheRest) {
    testsupport::TempFolder dir;
    const std::string prefs = "prefs --data-dir " + Quoted(dir.path()) + " ";
    // After "--" nothing is read as an option, so -5 is a value; -7 has to be taken without that
    // help. 2147483648 is one more than the largest 32-bit int.
    const struct {
        const char* args;
        int status;
        const char* says;
    } cases[] = {
        {"set -- Currency -5", 0, ""},
        {"set Level -7", 0, ""},
        {"set Currency 2147483648", 2, "2147483648 is out of range"},
        {"set --bogus Currency 1", 2, "usage"},
        {"set -- Currency", 2, "usage"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        const Ran ran = Nightlight(prefs + c.args);
        // Unlike the test above, the exact code counts here: 2 for a value or a usage that is
        // refused.
        EXPECT_EQ(ran.status, c.status) << ran.out;
        EXPECT_NE(ran.out.find(c.says), std::string::npos) << ran.out;
    }
    // Opened once the runs are over. The refused commands came after -5 was stored, so finding it
    // here also shows that none of them wrote to Currency.
    const auto store = platform::storage::PersistedStore::Open(dir.path() / "prefs.sqlite3");
    EXPECT_EQ(store->GetInt("Currency"), -5);
    EXPECT_EQ(store->GetInt("Level"), -7);
}

TEST(CommandLine, AReplayPrintsItsHashOnceAndWarnsWhenAnotherBuildRecordedIt) {
    testsupport::TempFolder dir;
    // The third header takes NL_VERSION in by joining string literals, so its build matches and
    // only the content is left to warn about.
    const struct {
        const char* header;
        const char* warns;  // nullptr: no warning
    } cases[] = {
        {R"({"replay": 1, "scene": 0, "build": "0.0.0-elsewhere"})", "recorded by nightlight 0.0.0-elsewhere"},
        {R"({"replay": 1, "scene": 0})", "does not say which build recorded it"},
        {R"({"replay": 1, "scene": 0, "build": ")" NL_VERSION R"(", "content": "0000000000000000"})",
         "recorded with other game content"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.header);
        // The header line is followed by one line per frame; the two dt lines are the 2 frames the
        // output must report.
        const auto file = dir.Write("run.replay", std::string(c.header) + "\n{\"dt\": 0.02}\n{\"dt\": 0.02}\n");
        const Ran ran = Nightlight("--headless --replay " + Quoted(file));
        // A mismatch only warns: the replay still runs to its end and exits with 0.
        EXPECT_EQ(ran.status, 0) << ran.out;
        EXPECT_EQ(Count(ran.out, "world hash "), 1u) << ran.out;
        EXPECT_NE(ran.out.find("after 2 frames"), std::string::npos) << ran.out;
        EXPECT_NE(ran.out.find(c.warns), std::string::npos) << ran.out;
    }
}

}  // namespace
