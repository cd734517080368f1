// The picture quality: read from the save ("frontend.quality") or given for
// one run with --quality; a bad value in the save is reported with the key
// and the value and medium is used (the save is left as it is), a bad value
// on the command line stops the run with a message naming the choices, and
// a window follows the save when a settings screen changes it.
// Built only with the windowed front end.
#if defined(NL_HAVE_SDL)
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "frontend/headless/HeadlessRunner.h"
#include "frontend/sdl/DisplaySupport.h"
#include "frontend/sdl/GameSession.h"
#include "frontend/sdl/RenderQuality.h"
#include "frontend/sdl/SceneRenderer.h"
#include "frontend/sdl/TestWindow.h"
#include "frontend/sdl/Window.h"
#include "platform/app/Log.h"
#include "platform/scene/World.h"
#include "platform/storage/PersistedStore.h"
#include "support/RunCli.h"
#include "support/TempFiles.h"

namespace frontend::sdl {
namespace {

using platform::log::Level;

struct SavedCase {
    const char* name;
    std::optional<std::string> text;  // saved as a string
    std::optional<int> number;        // saved as a number
    std::optional<Quality> commandLine;
    Quality expected;
    const char* error;  // part of the one error line; null: none
};

TEST(RenderQuality, TheSaveChoosesUnlessTheCommandLineDoesAndBadValuesAreRefused) {
    const SavedCase cases[] = {
        {"nothing saved", std::nullopt, std::nullopt, std::nullopt, Quality::Medium, nullptr},
        {"low", "low", std::nullopt, std::nullopt, Quality::Low, nullptr},
        {"medium", "medium", std::nullopt, std::nullopt, Quality::Medium, nullptr},
        {"high", "high", std::nullopt, std::nullopt, Quality::High, nullptr},
        {"command line over the save", "high", std::nullopt, Quality::Low, Quality::Low, nullptr},
        {"command line over a bad save", "ultra", std::nullopt, Quality::High, Quality::High, nullptr},
        {"unknown word", "ultra", std::nullopt, std::nullopt, Quality::Medium, "\"ultra\""},
        {"wrong case", "High", std::nullopt, std::nullopt, Quality::Medium, "\"High\""},
        {"empty", "", std::nullopt, std::nullopt, Quality::Medium, "\"\""},
        {"a number", std::nullopt, 2, std::nullopt, Quality::Medium, "holds a number"},
    };
    for (const SavedCase& c : cases) {
        SCOPED_TRACE(c.name);
        platform::World world;
        if (c.text) world.store().SetString(kQualityKey, *c.text);
        if (c.number) world.store().SetInt(kQualityKey, *c.number);
        platform::log::LogCapture log;
        EXPECT_EQ(ChooseQuality(world, c.commandLine), c.expected);
        if (c.error) {
            ASSERT_EQ(log.Entries().size(), 1u);
            EXPECT_EQ(log.Entries()[0].level, Level::Error);
            EXPECT_NE(log.Entries()[0].message.find("frontend.quality"), std::string::npos) << log.Entries()[0].message;
            EXPECT_NE(log.Entries()[0].message.find(c.error), std::string::npos) << log.Entries()[0].message;
        } else {
            EXPECT_TRUE(log.Entries().empty());
        }
        // A bad value is reported, never replaced: the player's save stays as it was.
        if (c.text) {
            EXPECT_EQ(world.store().GetString(kQualityKey), *c.text);
        }
        if (c.number) {
            EXPECT_EQ(world.store().GetInt(kQualityKey), *c.number);
        }
    }
}

TEST(RenderQuality, TheCommandLineRefusesAnythingButLowMediumOrHigh) {
    testsupport::TempFolder dir;
    const std::string data = " --data-dir '" + dir.path().string() + "'";
    for (const char* bad : {"ultra", "High", "2", "''"}) {
        SCOPED_TRACE(bad);
        const auto run = testsupport::RunNightlight(std::string("--quality ") + bad + data + " --frames 1");
        ASSERT_TRUE(run.exited);
        EXPECT_NE(run.status, 0);
        EXPECT_NE(run.said.find("--quality"), std::string::npos) << run.said;
        EXPECT_NE(run.said.find("low"), std::string::npos) << run.said;
    }
    // A good value is taken (headless runs draw nothing and ignore it).
    const auto run = testsupport::RunNightlight("--headless --quality low" + data + " --frames 1");
    ASSERT_TRUE(run.exited);
    EXPECT_EQ(run.status, 0) << run.said;
}

TEST(RenderQuality, AWindowFollowsTheSaveWhileItRunsUnlessTheCommandLineChose) {
    NL_NEED_DISPLAY();
    platform::World world;
    world.store().SetString(kQualityKey, "low");
    std::string error;
    auto window = nltest::OpenTestWindow(320, 180, error);
    ASSERT_NE(window, nullptr) << error;
    GameSession session(world, *window);
    ASSERT_TRUE(session.Init(error)) << error;
    EXPECT_EQ(session.view().scene().quality().quality, Quality::Low);
    // A settings screen writes the key: the next frame draws at the new quality.
    world.store().SetString(kQualityKey, "high");
    session.Frame(1.0f / 60);
    EXPECT_EQ(session.view().scene().quality().quality, Quality::High);
    // A bad value falls back to medium (and is reported once, not every frame).
    platform::log::LogCapture log;
    world.store().SetString(kQualityKey, "best");
    for (int i = 0; i < 3; ++i) session.Frame(1.0f / 60);
    EXPECT_EQ(session.view().scene().quality().quality, Quality::Medium);
    int errors = 0;
    for (const auto& e : log.Entries()) errors += e.level == Level::Error;
    EXPECT_EQ(errors, 1);
    // --quality holds for the whole run, whatever the save says.
    session.SetQualityOverride(Quality::Low);
    world.store().SetString(kQualityKey, "high");
    session.Frame(1.0f / 60);
    EXPECT_EQ(session.view().scene().quality().quality, Quality::Low);
}

}  // namespace
}  // namespace frontend::sdl

#endif  // NL_HAVE_SDL
