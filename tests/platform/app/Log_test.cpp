#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "support/TempFiles.h"
#include "platform/app/Log.h"

namespace {

std::string LogRead(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Each start of the game keeps the log of the one before as nightlight.log.1;
// a new world within the same run (the next level of an autoplay) writes on.
TEST(Log, ThePreviousRunsLogIsKeptAndTheSameRunWritesOn) {
    testsupport::TempFolder dir;
    const auto log = dir.path() / "nightlight.log";
    const auto previous = dir.path() / "nightlight.log.1";

    platform::log::Init(dir.path(), /*console=*/false);
    platform::log::Info("first run, first world");
    platform::log::Init(dir.path(), false);
    platform::log::Info("first run, second world");
    EXPECT_FALSE(std::filesystem::exists(previous));
    EXPECT_NE(LogRead(log).find("first run, first world"), std::string::npos);
    EXPECT_NE(LogRead(log).find("first run, second world"), std::string::npos);
    platform::log::Shutdown();

    for (const char* run : {"second run", "third run"}) {
        const std::string before = LogRead(log);
        platform::log::Init(dir.path(), false);
        platform::log::Info(run);
        platform::log::Shutdown();
        EXPECT_EQ(LogRead(previous), before) << run;
        EXPECT_NE(LogRead(log).find(run), std::string::npos);
        EXPECT_EQ(LogRead(log).find("first run"), std::string::npos) << run;
    }
}

}  // namespace
