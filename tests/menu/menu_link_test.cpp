// The menu's links reach the desktop's opener as one argument, never through
// a shell, and the opener is reaped once it is done.
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "menu/MenuManager.h"
#include "platform/scene/World.h"
#include "support/TempFiles.h"

namespace {

std::string Read(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Children of this process that still have an entry (running or not yet reaped).
int Children() {
    int count = 0;
    const std::string me = std::to_string(getpid());
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string stat = Read(entry.path() / "stat");
        const auto close = stat.rfind(')');
        if (close == std::string::npos) continue;
        std::istringstream rest(stat.substr(close + 2));
        std::string state, parent;
        rest >> state >> parent;
        if (parent == me) ++count;
    }
    return count;
}

template <class F>
bool WaitFor(F done) {
    for (int i = 0; i < 500; ++i) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return done();
}

TEST(MenuLink, GoesToTheOpenerAsOneArgumentAndLeavesNoZombie) {
    testsupport::TempFolder dir;
    const auto out = dir.path() / "opened.txt";
    const auto opener = dir.Write("bin/xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '" +
                                                      out.string() + ".part'\nmv '" + out.string() +
                                                      ".part' '" + out.string() + "'\n");
    ASSERT_EQ(chmod(opener.c_str(), 0755), 0);
    const std::string oldPath = getenv("PATH") ? getenv("PATH") : "";
    setenv("PATH", ((dir.path() / "bin").string() + ":" + oldPath).c_str(), 1);

    platform::World world;
    world.app.headless = false;
    auto* menu = world.CreateObject("MenuManager")->AddComponent<MenuManager>();
    const std::string link = "https://nightlight-game.example/a?b=1&c=$(id>" +
                             (dir.path() / "pwned").string() + ");d='x'|cat";
    menu->OpenLink(link);
    const bool opened = WaitFor([&] { return std::filesystem::exists(out); });
    const bool reaped = WaitFor([] { return Children() == 0; });
    setenv("PATH", oldPath.c_str(), 1);

    ASSERT_TRUE(opened);
    EXPECT_EQ(Read(out), "1\n" + link + "\n");
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "pwned")) << "no shell saw the link";
    EXPECT_TRUE(reaped) << "the opener is waited for";
}

}  // namespace
