// Each format's load, show, close and reload, its failure paths, and the
// fallback to the second network.
#include "ads/AdsTestSupport.h"

using adstest::AdsFixture;
using adstest::HolderSetup;
namespace ps = platform::services;

namespace {
// Counts the standard and the big banner together, so an expected count of 1 also shows that the
// other one is hidden.
std::size_t Strips(ps::Services& s) {
    return s.screen().Banners().size();
}
}  // namespace

// Takes both banners through loading, the brief automatic showing and the hiding after it, then
// through explicit show and hide calls, and ends with a tap.
TEST_F(AdsFixture, ALoadedBannerIsUpForAMomentThenWaitsForShowBanner) {
    Start();
    ads->showBanner();  // before anything has loaded: nothing, and not remembered
    Run(0.33);
    ASSERT_TRUE(ads->bannerView);
    EXPECT_FALSE(ads->bannerLoaded);
    // Frame by frame until the load is handled: then it is on screen...
    for (int i = 0; i < 64 && !ads->bannerLoaded; ++i) Frames(1);
    // The loop above gives up after 64 frames, so a load that never arrives fails here instead of
    // hanging the test.
    ASSERT_TRUE(ads->bannerLoaded);
    EXPECT_EQ(Logged("Banner ad loaded."), 1);
    EXPECT_TRUE(ads->bannerShowing);
    // The big banner may or may not have loaded by this frame, so the expected count follows its
    // flag.
    EXPECT_EQ(Strips(*services), ads->bigBannerLoaded ? 2u : 1u);
    // ... and 0.01 s of game time later hidden again.
    Frames(2);
    EXPECT_FALSE(ads->bannerShowing);
    // Long enough for the big banner to have had its own moment on screen too, so no strip is left
    // afterwards.
    Run(0.2);
    EXPECT_EQ(Strips(*services), 0u);
    EXPECT_EQ(Logged("Banner ad received a paid event. (currency: USD, value: 1000"), 2)
        << "both banners";
    EXPECT_EQ(Logged("Big Banner ad loaded."), 1);

    // Repeated calls must not stack: two shows leave one strip, and two hides leave none and do no
    // harm.
    ads->showBanner();
    ads->showBanner();
    ASSERT_EQ(Strips(*services), 1u);
    const auto strip = services->screen().Banners()[0];
    EXPECT_EQ(strip.size, ps::AdSize::Banner());
    EXPECT_EQ(strip.position, ps::AdPosition::Top);
    EXPECT_EQ(strip.adUnitId, "ca-app-pub-3940256099942544/6300978111");
    ads->hideBanner();
    ads->hideBanner();
    EXPECT_FALSE(ads->bannerShowing);
    EXPECT_EQ(Strips(*services), 0u);

    ads->showBigBanner();
    ASSERT_EQ(Strips(*services), 1u);
    EXPECT_EQ(services->screen().Banners()[0].size, ps::AdSize::MediumRectangle());
    EXPECT_EQ(services->screen().Banners()[0].position, ads->bigBannerPosition);
    ads->hideBigBanner();
    EXPECT_EQ(Strips(*services), 0u);

    // A tapped banner opens its page and comes back.
    ads->showBanner();
    // The big banner was hidden above, so index 0 can only be the standard one.
    EXPECT_TRUE(services->screen().ClickBanner(0));
    Frames(2);
    EXPECT_EQ(Logged("Banner ad opening."), 1);
    EXPECT_EQ(Logged("Banner ad closed."), 1);
}

TEST_F(AdsFixture, WithoutBannersNoViewIsMadeAndTheOtherFormatsCarryOn) {
    HolderSetup setup;
    setup.useBanners = false;
    StartAndSettle(setup);
    EXPECT_FALSE(ads->bannerView);
    EXPECT_FALSE(ads->bigBannerView);
    // Both calls run with no view behind them and must simply do nothing. The interstitial checked
    // below shows that the rest of the start-up does not depend on banners.
    ads->showBanner();
    ads->showBigBanner();
    EXPECT_EQ(Strips(*services), 0u);
    EXPECT_TRUE(ads->interstitialAd);
}

TEST_F(AdsFixture, BannerOperationsWaitForTheFirstNetworksSwitch) {
    HolderSetup setup;
    StartAndSettle(setup);
    // Switched off after everything has settled, so it is the show calls themselves that must look
    // at the switch, not just the start-up.
    AdsOnOff::admobAdsBool = false;
    ads->showBanner();
    ads->showBigBanner();
    EXPECT_EQ(Strips(*services), 0u);
}

TEST_F(AdsFixture, ABannerThatFailsToLoadIsLoggedAndNotRetried) {
    HolderSetup setup;
    setup.settings.first.banner.fill = false;
    setup.settings.first.banner.loadError = "No fill.";
    StartAndSettle(setup);
    // Two more seconds give a retry the time to happen. The error still being logged once shows
    // that there was none.
    Run(2);
    EXPECT_EQ(Logged("Banner ad failed to load with error: No fill."), 1);
    EXPECT_FALSE(ads->bannerLoaded);
    ads->showBanner();
    EXPECT_EQ(Strips(*services), 0u);
}

TEST_F(AdsFixture, AnInterstitialLoadsShowsClosesAndIsReplaced) {
    StartAndSettle();
    ASSERT_TRUE(ads->interstitialAd);
    EXPECT_EQ(Logged("Interstitial ad loaded."), 1);
    EXPECT_TRUE(ads->InsterstitialAdBool);

    // Both networks may be asked here. With a first-network ad ready, that one must be chosen.
    ads->showBothInterstitial();
    ASSERT_TRUE(services->screen().Card());
    EXPECT_EQ(services->screen().Card()->kind, ps::CardKind::Interstitial);
    EXPECT_EQ(services->screen().Card()->network, "first");
    Frames(2);
    EXPECT_TRUE(services->screen().Click());
    // No Close call is made: the card is gone by the end of this second, and the whole sequence of
    // events has been logged once.
    Run(1);
    EXPECT_FALSE(services->screen().Card());
    for (const char* line : {"Interstitial ad opening.", "Interstitial ad recorded an impression.",
                             "Interstitial ad received a paid event. (currency: USD, value: 1000",
                             "Interstitial ad recorded a click.", "Interstitial ad closed."})
        EXPECT_EQ(Logged(line), 1) << line;
    // Closed: released and reloading, while the flag still says loaded.
    EXPECT_FALSE(ads->interstitialAd);
    EXPECT_TRUE(ads->InsterstitialAdBool);
    ads->AdmobInterstitialOnly();
    EXPECT_FALSE(services->screen().Card()) << "the flag alone shows nothing";
    // Nothing in the test asks for a load, so the second "loaded" line must come from the closing
    // of the first ad.
    Run(0.3);
    EXPECT_EQ(Logged("Interstitial ad loaded."), 2);
    ASSERT_TRUE(ads->interstitialAd);
    ads->AdmobInterstitialOnly();
    EXPECT_TRUE(services->screen().Card());
}

// Covers two ways a load can fail, an error with a message and an answer that holds no ad, for the
// three full-screen formats together.
TEST_F(AdsFixture, FullScreenLoadFailuresAreLoggedAndNeverRetried) {
    const struct {
        const char* name;
        bool error;  // else an empty answer
        const char* interstitial;
        const char* rewarded;
        const char* appOpen;
    } cases[] = {
        {"error", true, "Interstitial ad failed to load with error: Nothing.",
         "Rewarded ad failed to load with error: Nothing.",
         "App open ad failed to load with error: Nothing."},
        {"empty", false, "Interstitial ad failed to load.", "Rewarded ad failed to load.",
         "App open ad failed to load."},
    };
    for (const auto& c : cases) {
        HolderSetup setup;
        for (auto* b : {&setup.settings.first.interstitial, &setup.settings.first.rewarded,
                        &setup.settings.first.appOpen}) {
            // In the "error" case fill is false, so loadError is reported. In the "empty" case
            // fill is true but emptyResponse is set as well, and the expected log lines carry no
            // error text although loadError is filled in.
            b->fill = !c.error;
            b->emptyResponse = !c.error;
            b->loadError = "Nothing.";
        }
        StartAndSettle(setup);
        // Time for a retry to show itself. A second attempt would fail in the same way and raise
        // the counts below to 2.
        Run(3);
        EXPECT_EQ(Logged(c.interstitial), 1) << c.name;
        EXPECT_EQ(Logged(c.rewarded), 1) << c.name;
        EXPECT_EQ(Logged(c.appOpen), 1) << c.name;
        EXPECT_FALSE(ads->InsterstitialAdBool);
        EXPECT_FALSE(ads->interstitialAd || ads->rewardedAd || ads->appOpenAd);
        // The next round counts its log lines from zero and starts a new manager, so the log and
        // the process-wide ad state are both cleared.
        log.Clear();
        ResetAdsProcessState();
    }
}

TEST_F(AdsFixture, AFullScreenAdThatFailsToShowIsReplaced) {
    const struct {
        const char* format;
        // Captureless lambdas convert to this plain function pointer, which lets one loop drive
        // three different show calls.
        void (*show)(myAdManager&);
        const char* failed;
        const char* loaded;
    } cases[] = {
        {"interstitial", [](myAdManager& m) { m.showBothInterstitial(); },
         "Interstitial ad failed to show with error: Broken.", "Interstitial ad loaded."},
        {"rewarded", [](myAdManager& m) { m.showRewardedVideo("Normal"); },
         "Rewarded ad failed to show with error: Broken.", "Rewarded ad loaded."},
        {"app-open", [](myAdManager& m) { m.ShowAppOpenAd(); },
         "App open ad failed to show with error: Broken.",
         "App Open ad loaded. Please background the app and return."},
    };
    for (const auto& c : cases) {
        HolderSetup setup;
        for (auto* b : {&setup.settings.first.interstitial, &setup.settings.first.rewarded,
                        &setup.settings.first.appOpen}) {
            // Loading still works and only showing fails. The two "loaded" lines expected further
            // down are therefore the first load and its replacement.
            b->showFailure = true;
            b->showError = "Broken.";
        }
        StartAndSettle(setup);
        c.show(*ads);
        Frames(2);
        EXPECT_EQ(Logged(c.failed), 1) << c.format;
        EXPECT_FALSE(services->screen().Card());
        Run(0.3);
        EXPECT_EQ(Logged(c.loaded), 2) << c.format << " is loaded again";
        // Checked for the rewarded row above all: an ad that could not be shown must not pay.
        EXPECT_EQ(Logged("you got a reward"), 0);
        log.Clear();
        ResetAdsProcessState();
    }
}

TEST_F(AdsFixture, WithoutAFirstNetworkInterstitialTheSecondNetworkStepsIn) {
    HolderSetup setup;
    setup.settings.first.interstitial.fill = false;
    StartAndSettle(setup);
    // The first network has nothing to show, and this call must not fall back, unlike
    // showBothInterstitial below.
    ads->AdmobInterstitialOnly();
    EXPECT_EQ(Logged("Showing Ad: Android_Interstitial"), 0) << "never the second network";
    EXPECT_FALSE(services->screen().Card());

    ads->showBothInterstitial();
    EXPECT_EQ(Logged("Showing Ad: Android_Interstitial"), 1);
    Frames(2);
    ASSERT_TRUE(services->screen().Card());
    EXPECT_EQ(services->screen().Card()->network, "second");
    // Its next ad loads while this one plays.
    EXPECT_EQ(Logged("Loading Ad: Android_Interstitial"), 2);
    EXPECT_EQ(Logged("Load another ad"), 1);
    Run(1.5);
    EXPECT_EQ(Logged("you got a reward"), 0) << "a completed interstitial placement pays nothing";

    // With the second network switched off and the first one empty, nobody can answer the request,
    // so the count of shown ads stays at 1.
    AdsOnOff::vantaAdsBool = false;
    ads->showBothInterstitial();
    EXPECT_EQ(Logged("Showing Ad: Android_Interstitial"), 1);
}

TEST_F(AdsFixture, ARewardedAdWatchedToItsEndRewardsOnceAndIsReplaced) {
    StartAndSettle();
    ads->showRewardedVideo("Night");
    // Enough time for the ad to play to its end, pay and close without a Close call.
    Run(1.1);
    EXPECT_EQ(Logged("Rewarded ad opening."), 1);
    EXPECT_EQ(Logged("Rewarded ad recorded an impression."), 1);
    EXPECT_EQ(Logged("Rewarded ad granted a reward: 1"), 1);
    EXPECT_EQ(Logged("you got a reward"), 1);
    EXPECT_EQ(Logged("Rewarded ad closed."), 1);
    EXPECT_EQ(ads->rewardKey, "Night");
    // One paid reward leaves the index at 2. The tests here that ask for an ad and are paid
    // nothing expect 3.
    EXPECT_EQ(myAdManager::nightLevelIndex, 2);
    Run(0.3);
    EXPECT_EQ(Logged("Rewarded ad loaded."), 2);

    // Closed before its end: no reward.
    ads->showRewardedVideo("Normal");
    // Half a second is short of the ad's end, so the Close that follows counts as leaving early.
    Run(0.5);
    EXPECT_TRUE(services->screen().Close());
    Run(0.5);
    EXPECT_EQ(Logged("Rewarded ad closed."), 2);
    EXPECT_EQ(Logged("you got a reward"), 1);
    EXPECT_EQ(myAdManager::normallevelIndex, 3);
    // On the first network the key changes when the reward is paid, so the unpaid "Normal" request
    // leaves "Night" in place. The second network's path sets it on asking, as the next test
    // checks.
    EXPECT_EQ(ads->rewardKey, "Night");
}

TEST_F(AdsFixture, WithoutAFirstNetworkRewardedAdTheSecondNetworkDecidesTheReward) {
    HolderSetup setup;
    setup.settings.first.rewarded.fill = false;
    StartAndSettle(setup);

    // With neither network able to serve the request, the call must leave no trace: no key, no log
    // line.
    AdsOnOff::vantaAdsBool = false;
    ads->showRewardedVideo("Normal");
    EXPECT_EQ(ads->rewardKey, "") << "nothing asked, nothing kept";
    EXPECT_EQ(Logged("Rewarded ad is not ready yet."), 0);
    AdsOnOff::vantaAdsBool = true;

    const struct {
        bool closeEarly;
        // A running total, since the log is not cleared between rounds: the ad watched to its end
        // brings it to 1, and the skipped one leaves it there.
        int rewards;
    } cases[] = {{false, 1}, {true, 1}};
    for (const auto& c : cases) {
        ads->showRewardedVideo("Normal");
        EXPECT_EQ(ads->rewardKey, "Normal");
        // The card needs these frames to come up, otherwise the early Close would find nothing to
        // close.
        Frames(2);
        if (c.closeEarly) {
            EXPECT_TRUE(services->screen().Close());  // skipped
        }
        Run(1.2);
        EXPECT_EQ(Logged("you got a reward"), c.rewards) << "close early: " << c.closeEarly;
        Run(0.3);  // the placement has reloaded
    }
    // One line for each of the two rounds that fell back to the second network. The earlier call
    // with that network switched off added none.
    EXPECT_EQ(Logged("Rewarded ad is not ready yet."), 2);
    EXPECT_EQ(Logged("Showing Ad: Android_Rewarded"), 2);
    EXPECT_EQ(myAdManager::normallevelIndex, 2);
}

TEST_F(AdsFixture, TheSecondNetworkIsAskedForARewardedAdEvenWithNoneReady) {
    HolderSetup setup;
    setup.settings.first.rewarded.fill = false;
    setup.settings.second.placements["Android_Rewarded"].fill = false;
    StartAndSettle(setup);
    ads->showRewardedVideo("Night");
    // The key is stored as soon as the second network is asked. The show then fails, no reward is
    // paid, and the index checked at the end is still 3.
    EXPECT_EQ(ads->rewardKey, "Night");
    Frames(2);
    EXPECT_EQ(Logged("Error showing Ad Unit Android_Rewarded: NotReady - The placement "
                     "Android_Rewarded is not ready."),
              1);
    EXPECT_EQ(myAdManager::nightLevelIndex, 3);
}

TEST_F(AdsFixture, ASecondNetworkPlacementThatKeepsFailingIsAskedAgainLaterAndLogsEachChangeOnce) {
    // The common start of the failure lines; the tests below append the error text the network
    // reports.
    const std::string error = "Error loading Ad Unit: Android_Interstitial - NoFill - ";
    HolderSetup setup;
    setup.settings.second.placements["Android_Interstitial"].fill = false;
    setup.settings.second.placements["Android_Interstitial"].loadError = "No fill.";
    setup.settings.second.placements["Android_Interstitial"].latency = 0.25;
    Start(setup);
    Run(0.5);
    EXPECT_EQ(ads->vantaFailedLoads("Android_Interstitial"), 1);
    // The first failure comes at 0.25 s at the earliest. A one-second wait and another 0.25 s of
    // latency put the second at 1.5 s or later, so at 1.1 s the count must still be 1.
    Run(0.6);
    EXPECT_EQ(ads->vantaFailedLoads("Android_Interstitial"), 1) << "the first retry waits a second";

    // Two minutes of a network that fails at once: a handful of tries, one log line each.
    Run(120);
    const int failures = ads->vantaFailedLoads("Android_Interstitial");
    // A fixed one-second wait plus 0.25 s of latency would give about 96 failures in 120 s. A
    // count between 6 and 9 shows that the wait gets longer from try to try.
    EXPECT_GE(failures, 6);
    EXPECT_LE(failures, 9) << "the delay grows";
    EXPECT_EQ(Logged(error + "No fill."), 1);
    EXPECT_EQ(Logged("Load another ad"), 1);
    // Six or more failures but two "Loading" lines: the later retries happen without being logged,
    // which keeps a long outage from filling the log.
    EXPECT_EQ(Logged("Loading Ad: Android_Interstitial"), 2);
    EXPECT_EQ(Logged("Loading Ad: Android_Rewarded"), 1) << "the other placement loaded once";
    Run(120);
    const int later = ads->vantaFailedLoads("Android_Interstitial");
    // With waits capped at a minute, 120 s must hold at least one more failure. More than three
    // would mean the wait had become short again.
    EXPECT_GE(later, failures + 1);
    EXPECT_LE(later, failures + 3) << "at most a minute apart, not more often";

    // Another failure is news once; a load that works ends the streak.
    services->Configure([](ps::ServiceSettings& s) {
        s.second.placements["Android_Interstitial"].loadError = "Server down.";
    });
    // Just over the longest wait plus the latency (60.25 s), so at least one retry falls inside
    // this span and meets the new setting.
    Run(61);
    EXPECT_EQ(Logged(error + "Server down."), 1);
    services->Configure([](ps::ServiceSettings& s) {
        s.second.placements["Android_Interstitial"].fill = true;
    });
    Run(61);
    // A single successful load clears the whole count instead of lowering it by one.
    EXPECT_EQ(ads->vantaFailedLoads("Android_Interstitial"), 0);
    EXPECT_EQ(LoggedContaining(platform::log::Level::Info,
                               "Ad Unit Android_Interstitial loaded after"),
              1);
}

namespace {
// One age of a loaded app-open ad, and whether it may still be shown at that age.
struct ExpiryCase {
    const char* name;
    double afterLoad;  // seconds after the load was handled
    bool shown;
};
class AppOpenExpiry : public AdsFixture, public ::testing::WithParamInterface<ExpiryCase> {};
}  // namespace

TEST_P(AppOpenExpiry, AnAppOpenAdIsShownOnlyWithinFourHoursOfLoading) {
    const ExpiryCase& c = GetParam();
    Start();
    while (!ads->appOpenAd) Frames(1);
    // Stepping one frame at a time stops on the frame in which the load was handled, so this is
    // the very time the expiry is counted from and the difference can be compared exactly.
    const auto loadedAt = services->clock().LocalNow();
    EXPECT_EQ(ads->appOpenExpireTime - loadedAt, std::chrono::hours(4));
    EXPECT_EQ(Logged("App Open ad loaded. Please background the app and return."), 1);

    services->SetApplicationState(ps::AppState::Foreground);
    world->Step(static_cast<float>(c.afterLoad));  // one long real-time step: the app was away
    EXPECT_EQ(ads->IsAppOpenAdAvailable(), c.shown);
    // A step of zero length does not move the clock, so the ad is still judged at exactly
    // afterLoad seconds.
    world->Step(0);  // the foreground hook runs the frame after its notification
    EXPECT_EQ(Logged("App State is Foreground"), 1);
    EXPECT_EQ(services->screen().Card().has_value(), c.shown);
    EXPECT_TRUE(ads->appOpenAd) << "an expired ad is not replaced";
    EXPECT_EQ(Logged("App Open ad loaded. Please background the app and return."), 1);
}

// The limit itself is already too late. 1/64 s is a binary fraction, so 14399.984375 survives the
// cast to float exactly, while a much smaller margin such as 0.0001 s would round up to 14400.
INSTANTIATE_TEST_SUITE_P(Table, AppOpenExpiry,
                         ::testing::Values(ExpiryCase{"JustBefore", 4 * 3600.0 - 1.0 / 64, true},
                                           ExpiryCase{"Exactly", 4 * 3600.0, false},
                                           ExpiryCase{"Later", 5 * 3600.0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdsFixture, AnAppOpenAdExpiresFourHoursAfterItsLoadOnTheInjectedClockNotTheFrames) {
    // A wall time that is not now, so the expiry cannot come from the system clock.
    const ps::WallTime wallStart = ps::WallTime{} + std::chrono::hours(24 * 365 * 40);
    HolderSetup setup;
    setup.clock = std::make_shared<ps::ManualClock>(wallStart);
    Start(setup);
    for (int i = 0; i < 128 && !ads->appOpenAd; ++i) {
        // Services time and frames are separate in this test, so each round moves both by one
        // frame.
        services->Advance(kFrame);
        Frames(1);
    }
    ASSERT_TRUE(ads->appOpenAd);
    const ps::WallTime loadedAt = services->clock().LocalNow();
    // The load took less than a second on this clock, which ties loadedAt to the chosen wall time
    // and not to today's.
    EXPECT_LT(loadedAt - wallStart, std::chrono::seconds(1));
    EXPECT_EQ(ads->appOpenExpireTime, loadedAt + myAdManager::APPOPEN_TIMEOUT);

    // Hours of frames while the services' clock stands still change nothing.
    for (int i = 0; i < 3; ++i) world->Step(2 * 3600.0f);
    // Six hours of frames have passed, more than the four allowed, so an expiry counted in frames
    // would have failed here.
    EXPECT_TRUE(ads->IsAppOpenAdAvailable());
    // Leaves the ad its last half second: 14399.5 s have passed since the load, and the next 0.5 s
    // reaches 14400 exactly.
    services->Advance(4 * 3600.0 - 0.5);
    EXPECT_TRUE(ads->IsAppOpenAdAvailable());
    services->Advance(0.5);
    EXPECT_FALSE(ads->IsAppOpenAdAvailable()) << "at the expiry time itself it is gone";
    services->SetApplicationState(ps::AppState::Foreground);
    services->Advance(kFrame);
    Frames(2);
    // The return to the foreground is still noticed and logged; it is the expired ad that keeps
    // the card away.
    EXPECT_EQ(Logged("App State is Foreground"), 1);
    EXPECT_FALSE(services->screen().Card());
}

TEST_F(AdsFixture, AnAppOpenAdNeedsItsSwitchAndUseAppOpen) {
    for (const bool useAppOpen : {false, true}) {
        HolderSetup setup;
        setup.useAppOpen = useAppOpen;
        StartAndSettle(setup);
        // Holds in both rounds, so useAppOpen set to false stops the showing and not the loading.
        ASSERT_TRUE(ads->IsAppOpenAdAvailable());
        AdsOnOff::admobAdsBool = false;
        ads->ShowAppOpenAd();
        EXPECT_FALSE(services->screen().Card());
        // With the switch on again the outcome rests on useAppOpen alone: no card in the first
        // round, one in the second.
        AdsOnOff::admobAdsBool = true;
        ads->ShowAppOpenAd();
        EXPECT_EQ(services->screen().Card().has_value(), useAppOpen);
        // Ends the round with clean process-wide state, so the second holder starts as the first
        // one did.
        ResetAdsProcessState();
    }
}
