#pragma once
// Window tests need a display. Without one, the test re-runs itself under
// xvfb-run (Mesa's software GL) when that is installed, and is skipped when
// no display can be made at all.
#include <SDL.h>
#include <unistd.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace nltest {

enum class DisplayRun { Here, RanElsewhere, Skipped };

inline bool CanOpenVideo() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return true;
}

// Here: go on in this process. RanElsewhere: the test ran in a child under
// Xvfb and its result is already recorded. Skipped: GTEST_SKIP was given.
inline DisplayRun NeedDisplay(std::string& childOutput) {
    // A desktop session, or the child already under Xvfb: draw here.
    const bool haveDesktop = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
    if (haveDesktop || std::getenv("NL_XVFB_CHILD")) return CanOpenVideo() ? DisplayRun::Here : DisplayRun::Skipped;
    // Otherwise the X server CI uses; SDL's offscreen driver when there is none.
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0)
        return CanOpenVideo() ? DisplayRun::Here : DisplayRun::Skipped;
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string filter = std::string(info->test_suite_name()) + "." + info->name();
    char self[4096] = {};
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) return DisplayRun::Skipped;
    // The system's GL driver and D-Bus keep a few blocks until exit, in frames
    // a leak checker cannot name; sanitizer builds check our leaks elsewhere.
    const std::string cmd = "NL_XVFB_CHILD=1 ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\" "
                            "xvfb-run -a -s '-screen 0 1280x1024x24' '" + std::string(self) +
                            "' --gtest_filter='" + filter + "' 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return DisplayRun::Skipped;
    std::array<char, 4096> buf;
    while (std::fgets(buf.data(), buf.size(), p)) childOutput += buf.data();
    const int status = pclose(p);
    if (childOutput.find("[  SKIPPED ]") != std::string::npos) return DisplayRun::Skipped;
    EXPECT_EQ(status, 0) << childOutput;
    EXPECT_NE(childOutput.find("[  PASSED  ] 1 test"), std::string::npos) << childOutput;
    return DisplayRun::RanElsewhere;
}

}  // namespace nltest

#define NL_NEED_DISPLAY()                                                          \
    do {                                                                           \
        std::string nlChildOutput_;                                                \
        switch (::nltest::NeedDisplay(nlChildOutput_)) {                           \
            case ::nltest::DisplayRun::Here: break;                                \
            case ::nltest::DisplayRun::RanElsewhere: return;                       \
            case ::nltest::DisplayRun::Skipped: GTEST_SKIP() << "no display can be made"; \
        }                                                                          \
    } while (0)
