// Event names exactly as the callers build them, and the switch that drops them.
#include "ads/AdsTestSupport.h"
#include "ads/TestCalling.h"

using adstest::AdsFixture;
namespace ps = platform::services;

// Calls each trigger directly or through the button component and checks the event it adds. A
// progression name is the mode, " mission", the number and a suffix: "Night" and 3 give "Night
// mission3_started". The button calls have an empty mode, so their names begin with a space that
// must be kept.
TEST_F(AdsFixture, ProgressionAndDesignEventsCarryTheirExactNames) {
    StartAndSettle();
    auto* buttons = world->CreateObject("Buttons")->AddComponent<TestCalling>();
    const struct {
        // The lambdas capture by reference, so they are only valid while this test's locals live.
        std::function<void()> call;
        const char* kind;
        const char* status;
        const char* name;
    } cases[] = {
        {[&] { ga->TriggerMissionStart("level", 0); }, "progression", "start",
         "level mission0_started"},
        {[&] { ga->TriggerMissionComplete("level", 12); }, "progression", "complete",
         "level mission12_completed"},
        {[&] { ga->TriggerMissionStart("Night", 3); }, "progression", "start",
         "Night mission3_started"},
        {[&] { ga->TriggerMissionComplete("Night", 0); }, "progression", "complete",
         "Night mission0_completed"},
        {[&] { ga->TriggerMissionFailed("Night", 2); }, "progression", "fail",
         "Night mission2_failed"},
        {[&] { buttons->LevelStart(7); }, "progression", "start", " mission7_started"},
        {[&] { buttons->LevelWin(5); }, "progression", "complete", " mission5_completed"},
        {[&] { buttons->LevelFail(4); }, "progression", "fail", " mission4_failed"},
        {[&] { ga->TriggerDesignEvent("Dlevel_3"); }, "design", "", "Dlevel_3"},
        {[&] { buttons->ClickButton("Shop"); }, "design", "", "Shop"},
    };
    for (const auto& c : cases) {
        // Counting before and after shows that each call adds exactly one event, and adds it
        // without a frame being run.
        const std::size_t before = services->analyticsEvents().size();
        c.call();
        const auto events = services->analyticsEvents();
        // Stops the test here on a mismatch, so back() is not read from an empty list.
        ASSERT_EQ(events.size(), before + 1) << c.name;
        EXPECT_EQ(events.back().kind, c.kind);
        EXPECT_EQ(events.back().status, c.status);
        EXPECT_EQ(events.back().name, c.name);
    }
    // One JSON line per event in the data directory.
    const std::string text = dir.Read("analytics.jsonl");
    // Ten rows, ten newlines: the last line is terminated too, and start-up wrote no event of its
    // own.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 10);
    EXPECT_NE(text.find(R"("kind":"progression","status":"fail","name":" mission4_failed")"),
              std::string::npos)
        << text;
}

TEST_F(AdsFixture, WithAnalyticsSwitchedOffNothingIsSent) {
    dir.Write("remote-config.json", R"({"ads_first_network": true, "analytics": false})");
    adstest::HolderSetup setup;
    setup.useThisPlugin = true;
    StartAndSettle(setup);
    ga->TriggerMissionStart("level", 0);
    ga->TriggerMissionFailed("level", 0);
    ga->TriggerDesignEvent("Dlevel_1");
    EXPECT_TRUE(services->analyticsEvents().empty());
    // Not even an empty file may appear, so neither start-up nor a dropped event may create it.
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "analytics.jsonl"));
    // The empty fragment is found in every message, so this counts all warnings.
    EXPECT_EQ(LoggedContaining(platform::log::Level::Warning, ""), 0) << "dropped without a word";
}
