// The real game with its ads on (the shipped remote switches): from the
// start-up scene through the menu into story level 0, played to its end by the
// autoplay bot, watching the ad model every frame. And the menu's
// unlock-by-ads buttons, pressed in the real menu scene.
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ads/myAdManager.h"
#include "core/GameState.h"
#include "frontend/headless/AutoplayBot.h"
#include "frontend/headless/HeadlessRunner.h"
#include "menu/DynamicScore.h"
#include "menu/MenuManager.h"
#include "platform/app/Log.h"
#include "platform/scene/World.h"
#include "platform/services/Services.h"
#include "platform/storage/PersistedStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "support/TempFiles.h"

namespace ps = platform::services;

namespace {

// The bot and the world must be given the same step, or the bot's sense of time drifts from the
// game's.
constexpr float kStep = 1.0f / 60;

// Compares sizes only, so it cannot tell which screen asked for the strip; callers narrow that
// down by when they look.
bool HasStrip(const std::vector<ps::BannerStrip>& strips, const ps::AdSize& size) {
    for (const auto& s : strips)
        if (s.size == size) return true;
    return false;
}

// How many analytics events carry `name`.
int Events(const ps::Services& services, const std::string& name) {
    int n = 0;
    for (const auto& e : services.analyticsEvents())
        if (e.name == name) ++n;
    return n;
}

// Only the data folder is set; everything else keeps the runner's defaults. With a new temporary
// folder the game starts without saved progress.
std::unique_ptr<platform::World> StartGame(const std::filesystem::path& dataDir) {
    frontend::RunOptions options;
    options.dataDir = dataDir;
    return frontend::CreateGameWorld(options);
}

}  // namespace

// The ad model changes from frame to frame, so the run only takes copies at the moments of
// interest, and the checks on them follow once the bot has finished.
TEST(GameRun, StoryLevelZeroShowsItsAdsAndReportsItsStartAndCompletion) {
    testsupport::TempFolder dir;
    // Created before the world so that start-up lines are counted, and destroyed after it, as is
    // the folder, so both outlast the world's shutdown.
    platform::log::LogCapture log;
    auto world = StartGame(dir.path());
    ASSERT_TRUE(world);
    auto& services = ps::Services::Of(*world);

    // What the ad model showed at the moments that matter.
    bool bigBannerWhileLoading = false;  // the loading screen's big banner
    bool levelStarted = false;
    std::vector<ps::BannerStrip> atLevelStart;
    bool completed = false;
    std::optional<ps::AdCard> cardAtPanel;
    std::vector<ps::BannerStrip> atPanel;

    std::ostringstream out, err;
    frontend::AutoplayOptions autoplay;
    autoplay.firstLevel = autoplay.lastLevel = 0;
    autoplay.out = &out;
    autoplay.err = &err;
    // Copies the card and strips at the moment of completion, since later frames may change them.
    // The captured locals are declared before the bot and so outlive it.
    autoplay.onLevelComplete = [&](platform::World&, int, double) {
        completed = true;
        cardAtPanel = services.screen().Card();
        atPanel = services.screen().Banners();
    };
    frontend::AutoplayDriver bot(autoplay, kStep);
    auto state = frontend::AutoplayDriver::State::Running;
    // At most 36000 frames, or 600 s of game time: a bot that gets stuck leaves the state at
    // Running and fails the assertion below instead of hanging the test.
    for (long frame = 0; frame < 60L * 600; ++frame) {
        // The bot acts before the step, so its input counts for that same frame.
        state = bot.Tick(*world);
        if (state != frontend::AutoplayDriver::State::Running) break;
        world->Step(kStep);
        // The completion panel uses a banner of the same size, so only the menu scene before the
        // level's start may set this flag.
        if (!levelStarted && world->activeSceneBuildIndex() == game::scenes::Menu &&
            HasStrip(services.screen().Banners(), ps::AdSize::MediumRectangle()))
            bigBannerWhileLoading = true;
        // True for the first frame that has the event; levelStarted then keeps later frames from
        // overwriting the copy.
        if (!levelStarted && Events(services, "level mission0_started") > 0) {
            levelStarted = true;
            atLevelStart = services.screen().Banners();
        }
    }
    ASSERT_EQ(state, frontend::AutoplayDriver::State::Done) << bot.failure() << err.str();
    EXPECT_EQ(world->activeSceneBuildIndex(), game::scenes::Story);

    // The level starts: the banner is up, the loading screen's big banner gone.
    EXPECT_TRUE(bigBannerWhileLoading);
    ASSERT_TRUE(levelStarted);
    EXPECT_TRUE(HasStrip(atLevelStart, ps::AdSize::Banner()));
    EXPECT_FALSE(HasStrip(atLevelStart, ps::AdSize::MediumRectangle()));

    // The completion panel comes with an interstitial and the big banner.
    ASSERT_TRUE(completed);
    ASSERT_TRUE(cardAtPanel);
    EXPECT_EQ(cardAtPanel->kind, ps::CardKind::Interstitial);
    // The ad comes from the first network itself, not from the fallback.
    EXPECT_EQ(cardAtPanel->network, "first");
    EXPECT_EQ(cardAtPanel->adUnitId, "ca-app-pub-3940256099942544/1033173712");
    EXPECT_TRUE(HasStrip(atPanel, ps::AdSize::MediumRectangle()));
    EXPECT_TRUE(HasStrip(atPanel, ps::AdSize::Banner()));
    // Its notifications reach the main thread a frame or two later.
    for (int i = 0; i < 30; ++i) world->Step(kStep);

    // Each line must appear exactly once. The interstitial also counts 1 although it has been
    // shown, because its replacement is loaded only after it closes.
    for (const char* line :
         {"Initialization complete.", "Banner ad loaded.", "Big Banner ad loaded.",
          "Interstitial ad loaded.", "Rewarded ad loaded.",
          "App Open ad loaded. Please background the app and return.",
          "Vanta Ads initialization complete.", "Loading Ad: Android_Interstitial",
          "Interstitial ad opening.", "Interstitial ad recorded an impression."})
        EXPECT_EQ(log.Count(platform::log::Level::Info, line), 1) << line;

    // The level's two events, by their exact names, in the data folder.
    EXPECT_EQ(Events(services, "level mission0_started"), 1);
    EXPECT_EQ(Events(services, "level mission0_completed"), 1);
    // Read while the world is still open, so the events must reach the file without waiting for
    // shutdown.
    std::ifstream in(dir.path() / "analytics.jsonl");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    // Start-up and the menu send nothing: the level's two events are the whole file, in the order
    // they happened.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(
        lines[0].find(R"("kind":"progression","status":"start","name":"level mission0_started")"),
        std::string::npos)
        << lines[0];
    EXPECT_NE(lines[1].find(
                  R"("kind":"progression","status":"complete","name":"level mission0_completed")"),
              std::string::npos)
        << lines[1];
}

// Presses the real buttons three times per mode. Each reward lowers that mode's counter, and the
// third one stores the unlock flag and the progress, and hides the button.
TEST(GameRun, TheMenusUnlockByAdsButtonsPassTheirKeysAndThreeRewardsUnlockTheMode) {
    testsupport::TempFolder dir;
    platform::log::LogCapture log;
    auto world = StartGame(dir.path());
    ASSERT_TRUE(world);
    auto& services = ps::Services::Of(*world);
    MenuManager* menu = nullptr;
    // Waits up to 600 frames, 10 s of game time, for the menu scene to be active and its first
    // button to be set.
    for (int i = 0; i < 60 * 10 && !(menu && menu->mode1Button && world->time.frameCount > 0);
         ++i) {
        world->Step(kStep);
        if (world->activeSceneBuildIndex() == game::scenes::Menu)
            menu = world->FindObjectOfType<MenuManager>();
    }
    ASSERT_TRUE(menu);
    for (int i = 0; i < 60; ++i) world->Step(kStep);  // the first rewarded ad has loaded

    // Built only after the menu is found, because the buttons and the Night level count are read
    // from it.
    const struct {
        const char* key;
        const char* screen;  // where its button stands
        platform::GameObject* button;
        int* counter;
        const char* stored;
        const char* progress;
        // The value stored as progress is the index of the last level: for Night, one less than
        // the number of its buttons.
        int unlocked;
    } modes[] = {
        {"Normal", "StoryLevels", menu->mode1Button.get(), &myAdManager::normallevelIndex,
         "normalLevelAd", "LevelIndex", game::kLastStoryLevel},
        {"Night", "NightLevels", menu->mode2Button.get(), &myAdManager::nightLevelIndex,
         "nightLevelAd", "NightIndex", static_cast<int>(menu->nightButtons.size()) - 1},
    };
    for (const auto& m : modes) {
        ASSERT_TRUE(m.button) << m.key;
        auto* button = m.button->GetComponent<platform::ui::Button>();
        ASSERT_TRUE(button) << m.key;
        // The button is active in the hierarchy only while its own screen is open, so that screen
        // is opened before the first press.
        menu->SetMneu(m.screen);
        world->Step(kStep);
        for (int watched = 1; watched <= 3; ++watched) {
            EXPECT_TRUE(m.button->activeInHierarchy()) << m.key;
            button->Click();
            // Checked right after the click with no frame between, so the ad must already be
            // loaded when the button is pressed.
            ASSERT_TRUE(services.screen().Card()) << m.key << ": a rewarded ad is up";
            EXPECT_EQ(services.screen().Card()->kind, ps::CardKind::Rewarded);
            // Played to its end (it closes itself), then the next one loads.
            for (int i = 0; i < 60 * 7; ++i) world->Step(kStep);
            // The counter starts at 3 and goes 2, 1, 0 over the three rounds.
            EXPECT_EQ(*m.counter, 3 - watched) << m.key;
        }
        EXPECT_EQ(world->store().GetInt(m.stored), 1) << m.key;
        EXPECT_EQ(world->store().GetInt(m.progress), m.unlocked) << m.key;
        EXPECT_FALSE(m.button->activeInHierarchy()) << m.key << ": its button is gone";
    }
    // Two modes with three ads each make 6 rewards, so none was granted twice or lost.
    EXPECT_EQ(log.Count(platform::log::Level::Info, "you got a reward"), 6);
    EXPECT_EQ(log.Count(platform::log::Level::Info, "Rewarded ad granted a reward: 1"), 6);
}
