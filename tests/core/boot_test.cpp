// Start-up delay, the loading screen's bar and its delayed activation.
#include <chrono>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "core/InitializeController.h"
#include "core/LoadingScreen.h"
#include "platform/Engine.h"
#include "platform/app/Log.h"
#include "platform/scene/World.h"
#include "support/TempFiles.h"

namespace {

std::string Data(const std::string& name) {
    return std::string(NL_TEST_DATA_DIR) + "/core/" + name;
}

struct StartupCase {
    float loadingTime;
    double earliest;  // game seconds at which the menu may first be there
    double latest;
    friend void PrintTo(const StartupCase& c, std::ostream* os) {
        *os << "loadingTime " << c.loadingTime;
    }
};

class StartupDelay : public ::testing::TestWithParam<StartupCase> {};

TEST_P(StartupDelay, MenuArrivesAfterLoadingTime) {
    const StartupCase c = GetParam();
    platform::World world;
    platform::InstallFacilities(world);
    world.SetBuildList({Data("startup_only.json"), Data("loader_target.json")});
    ASSERT_TRUE(world.LoadSceneIndexNow(0));
    world.FindObjectOfType<InitializeController>()->loadingTime = c.loadingTime;

    const float dt = 1.0f / 60;
    int frames = 0;
    while (world.activeSceneBuildIndex() == 0 && frames < 1000) {
        world.Step(dt);
        ++frames;
    }
    ASSERT_EQ(world.activeSceneBuildIndex(), 1);
    EXPECT_GE(world.time.time, c.earliest);
    EXPECT_LE(world.time.time, c.latest);
}

INSTANTIATE_TEST_SUITE_P(Boot, StartupDelay,
                         ::testing::Values(StartupCase{2.0f, 2.0, 2.0 + 2.5 / 60},
                                           // No delay still takes the one frame every wait lasts.
                                           StartupCase{0.0f, 1.5 / 60, 2.5 / 60}));

struct LoadRun {
    std::vector<std::string> shown;  // every distinct percentage, in order
    std::vector<float> fills;        // bar fill at each change of the text
    bool switchedBeforeFull = false;
    int frames = 0;
};

LoadRun RunLoad(float dt) {
    LoadRun run;
    platform::World world;
    platform::InstallFacilities(world);
    world.SetBuildList({Data("loader_menu.json"), Data("loader_target.json")});
    EXPECT_TRUE(world.LoadSceneIndexNow(0));
    auto* loader = world.FindObjectOfType<LoadingScreen>();
    platform::ui::Text* text = loader->progressText.get();
    platform::ui::Image* bar = loader->loadingBar.get();

    loader->LoadScene(1);
    EXPECT_TRUE(loader->loadingScreen->activeSelf());
    // Give the background read every chance to finish long before the bar.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    while (world.activeSceneBuildIndex() == 0 && run.frames < 2000) {
        if (run.shown.empty() || run.shown.back() != text->text) {
            run.shown.push_back(text->text);
            run.fills.push_back(bar->fillAmount);
        }
        world.Step(dt);
        ++run.frames;
        if (world.activeSceneBuildIndex() == 1 && run.shown.back() != "100%")
            run.switchedBeforeFull = true;
    }
    EXPECT_EQ(world.activeSceneBuildIndex(), 1);
    EXPECT_NE(world.Find("Arrived"), nullptr);
    return run;
}

class LoadingBar : public ::testing::TestWithParam<float> {};

TEST_P(LoadingBar, ShowsEveryPercentOnceThenSwitches) {
    const LoadRun run = RunLoad(GetParam());
    std::vector<std::string> expected;
    for (int i = 0; i <= 100; ++i) expected.push_back(std::to_string(i) + "%");
    EXPECT_EQ(run.shown, expected);
    EXPECT_FALSE(run.switchedBeforeFull);
    // 101 timed steps, each at least a frame, however fast the scene was read.
    EXPECT_GE(run.frames, 101);
    for (std::size_t i = 1; i < run.fills.size(); ++i) EXPECT_GT(run.fills[i], run.fills[i - 1]);
    EXPECT_NEAR(run.fills.back(), 1.0f, 1e-5f);
}

// One step per frame, and a frame rate at which a step spans two frames.
INSTANTIATE_TEST_SUITE_P(Boot, LoadingBar, ::testing::Values(1.0f / 60, 1.0f / 200));

// A scene file that cannot become a scene: broken when read, or when its objects are built.
struct BrokenScene {
    friend void PrintTo(const BrokenScene& c, std::ostream* os) { *os << c.name; }
    const char* name;
    const char* text;
    const char* place;  // what the error must name besides the file
};

class LoadingABrokenScene : public ::testing::TestWithParam<BrokenScene> {};

TEST_P(LoadingABrokenScene, TakesTheOverlayDownAndTheMenuStaysUsable) {
    testsupport::TempFolder temp;
    const auto broken = temp.Write("broken.json", GetParam().text);
    platform::log::LogCapture capture;
    platform::World world;
    platform::InstallFacilities(world);
    world.SetBuildList({Data("loader_menu.json"), broken.string(), Data("loader_target.json")});
    ASSERT_TRUE(world.LoadSceneIndexNow(0));
    auto* loader = world.FindObjectOfType<LoadingScreen>();

    loader->LoadScene(1);
    for (int frame = 0; frame < 200; ++frame) world.Step(1.0f / 60);
    EXPECT_EQ(world.activeSceneBuildIndex(), 0);
    EXPECT_FALSE(loader->loadingScreen->activeSelf()) << "the overlay stays up over the menu";
    EXPECT_TRUE(capture.Contains(platform::log::Level::Error, broken.string()));
    EXPECT_TRUE(capture.Contains(platform::log::Level::Error, GetParam().place));

    // The menu goes on: the next scene asked for loads as usual.
    loader->LoadScene(2);
    for (int frame = 0; frame < 200 && world.activeSceneBuildIndex() == 0; ++frame)
        world.Step(1.0f / 60);
    EXPECT_EQ(world.activeSceneBuildIndex(), 2);
    EXPECT_NE(world.Find("Arrived"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Boot, LoadingABrokenScene,
    ::testing::Values(BrokenScene{"NotJson", "{ \"name\": \"Broken\", \"objects\": [ {", "line"},
                      BrokenScene{"UnknownComponent",
                                  R"({ "name": "Broken", "objects": [ { "name": "Thing",
                                       "components": [ { "type": "NoSuchComponent" } ] } ] })",
                                  "Thing"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
