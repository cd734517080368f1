// The menu's links reach the desktop's opener as one argument, never through
// a shell, and the opener is reaped once it is done; only web links go, and a
// headless run only writes them to the log.
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "menu/MenuManager.h"
#include "platform/app/Log.h"
#include "platform/scene/World.h"
#include "support/TempFiles.h"

namespace {

// A file that cannot be opened gives an empty string. Children() relies on this for entries
// without a stat file and for processes that end during the scan.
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
        // The command name stands in parentheses and may itself hold spaces or a ')', so the
        // search is for the last one. From "42 (a) b) S 7", skipping two characters leaves "S 7":
        // state S, parent 7.
        const auto close = stat.rfind(')');
        if (close == std::string::npos) continue;
        std::istringstream rest(stat.substr(close + 2));
        std::string state, parent;
        rest >> state >> parent;
        // The state is read only to get past it; a finished child that has not been reaped still
        // counts.
        if (parent == me) ++count;
    }
    return count;
}

// Polls every 10 ms for about five seconds, with one last look after the final sleep. The
// condition is called repeatedly, so it must bear being asked again.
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
    // The script notes its argument count and first argument in a .part file, then renames it. The
    // final name therefore appears only once the contents are complete.
    const auto opener = dir.Write("bin/xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '" +
                                                      out.string() + ".part'\nmv '" + out.string() +
                                                      ".part' '" + out.string() + "'\n");
    ASSERT_EQ(chmod(opener.c_str(), 0755), 0);
    const std::string oldPath = getenv("PATH") ? getenv("PATH") : "";
    // The folder goes in front so this xdg-open is found first; the old entries stay because the
    // script needs mv.
    setenv("PATH", ((dir.path() / "bin").string() + ":" + oldPath).c_str(), 1);

    platform::World world;
    // A headless world would only log the link, so no process would start.
    world.app.headless = false;
    auto* menu = world.CreateObject("MenuManager")->AddComponent<MenuManager>();
    // The link is full of shell syntax: a shell would run the $(...) part and create the file
    // "pwned".
    const std::string link = "https://nightlight-game.example/a?b=1&c=$(id>" +
                             (dir.path() / "pwned").string() + ");d='x'|cat";
    menu->OpenLink(link);
    const bool opened = WaitFor([&] { return std::filesystem::exists(out); });
    // A separate wait, since the output file appears before the script has exited. It expects the
    // test process to have no other children.
    const bool reaped = WaitFor([] { return Children() == 0; });
    // PATH is restored before the assertions, because a failing ASSERT leaves the test at once.
    setenv("PATH", oldPath.c_str(), 1);

    ASSERT_TRUE(opened);
    // The "1" is the argument count, and the link must come back unchanged, character for
    // character.
    EXPECT_EQ(Read(out), "1\n" + link + "\n");
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "pwned")) << "no shell saw the link";
    EXPECT_TRUE(reaped) << "the opener is waited for";
}

// An address and whether it should be handed on.
struct LinkCase {
    const char* url;
    bool opened;
};

TEST(MenuLink, OnlyWebLinksWithAHostAreHandedOn) {
    const LinkCase cases[] = {
        {"https://nightlight-game.example/privacy", true},
        {"http://nightlight-game.example", true},
        {"https://nightlight-game.example/a?b=1&c=%20#top", true},
        {"", false},
        {"https://", false},
        {"https:///etc/passwd", false},
        {"https://-n", false},  // nothing that reads as an option
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"mailto:someone@example.com", false},
        {"ftp://example.com/", false},
        {"intent://scan/#Intent;end", false},
        {"--help", false},
        {"nightlight-game.example", false},
        {" https://nightlight-game.example", false},
        {"https://nightlight-game.example/ a", false},
        {"https://nightlight-game.example/\nrm", false},
    };
    // Each address is tried on the check itself and through OpenLink, so the two cannot drift
    // apart unnoticed.
    for (const LinkCase& c : cases) {
        SCOPED_TRACE(c.url);
        std::string url = c.url;
        EXPECT_EQ(platform::IsSafeWebLink(url), c.opened);

        platform::World world;
        std::vector<std::string> opened;
        // The hook records links instead of starting a program. World, list and log are new for
        // each case, so nothing carries over.
        world.app.urlOpener = [&](const std::string& u) { opened.push_back(u); };
        platform::log::LogCapture log;
        world.CreateObject("MenuManager")->AddComponent<MenuManager>()->OpenLink(url);
        EXPECT_EQ(opened.size(), c.opened ? 1u : 0u);
        // A refusal has to leave an error in the log, and an accepted link must not.
        EXPECT_EQ(log.Contains(platform::log::Level::Error, "OpenURL refused"), !c.opened);
    }
}

TEST(MenuLink, AHeadlessRunOnlyLogsTheLinkAndStartsNothing) {
    testsupport::TempFolder dir;
    const auto ran = dir.path() / "ran.txt";
    // This opener does nothing but create a file, so the file's absence shows that it never ran.
    const auto opener = dir.Write("bin/xdg-open", "#!/bin/sh\ntouch '" + ran.string() + "'\n");
    ASSERT_EQ(chmod(opener.c_str(), 0755), 0);
    const std::string oldPath = getenv("PATH") ? getenv("PATH") : "";
    setenv("PATH", ((dir.path() / "bin").string() + ":" + oldPath).c_str(), 1);

    platform::log::LogCapture log;
    {
        platform::World world;
        ASSERT_TRUE(world.app.headless);
        auto* menu = world.CreateObject("MenuManager")->AddComponent<MenuManager>();
        menu->OpenLink("https://nightlight-game.example/store");
        // A windowed run with a link of another kind starts nothing either.
        world.app.headless = false;
        // With headless off, only the kind of link can stop this one.
        menu->OpenLink("file:///etc/passwd");
    }
    // Give a wrongly started opener the time it would need.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    // WaitFor returns at once when there are no children, so it cannot replace the fixed pause
    // above.
    const bool childless = WaitFor([] { return Children() == 0; });
    setenv("PATH", oldPath.c_str(), 1);

    EXPECT_EQ(log.Count(platform::log::Level::Info, "OpenURL https://nightlight-game.example/store"),
              1);
    // The refused address itself appears in the error.
    EXPECT_TRUE(log.Contains(platform::log::Level::Error, "file:///etc/passwd"));
    EXPECT_FALSE(std::filesystem::exists(ran));
    EXPECT_TRUE(childless);
}

}  // namespace
