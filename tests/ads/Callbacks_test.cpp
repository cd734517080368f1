// Callbacks that come twice, late, out of order, or after their component is
// gone. Everything runs through the real service thread (run these under
// ThreadSanitizer too).
#include "ads/AdsTestSupport.h"

using adstest::AdsFixture;
using adstest::HolderSetup;
namespace ps = platform::services;

namespace {

struct RepeatCase {
    const char* name;
    double after;  // every callback comes again this long after the first
};
class RepeatedCallbacks : public AdsFixture, public ::testing::WithParamInterface<RepeatCase> {};

}  // namespace

TEST_P(RepeatedCallbacks, ChangeNothingTheFirstDidNot) {
    HolderSetup setup;
    setup.settings.faults.repeatCallbacksAfter = GetParam().after;
    StartAndSettle(setup);
    EXPECT_EQ(Logged("Initialization complete."), 1);
    EXPECT_EQ(Logged("Vanta Ads initialization complete."), 1);
    EXPECT_EQ(Logged("Interstitial ad loaded."), 1);
    EXPECT_EQ(Logged("Loading Ad: Android_Interstitial"), 1);

    // First network: one reward per rewarded ad, one reload per close.
    ads->showRewardedVideo("Normal");
    Run(1.5);
    EXPECT_EQ(myAdManager::normallevelIndex, 2);
    EXPECT_EQ(Logged("you got a reward"), 1);
    EXPECT_EQ(Logged("Rewarded ad loaded."), 2);
    ASSERT_TRUE(ads->rewardedAd);
    EXPECT_TRUE(ads->rewardedAd->CanShowAd()) << "a repeated answer must not release the new ad";

    ads->showBothInterstitial();
    Run(1.5);
    EXPECT_EQ(Logged("Interstitial ad closed."), 1);
    EXPECT_EQ(Logged("Interstitial ad loaded."), 2);
    ASSERT_TRUE(ads->interstitialAd);
    EXPECT_TRUE(ads->interstitialAd->CanShowAd());

    // Second network: one reward per completed show, one reload per start.
    AdsOnOff::admobAdsBool = false;
    ads->showRewardedVideo("Night");
    Run(1.5);
    EXPECT_EQ(myAdManager::nightLevelIndex, 2);
    EXPECT_EQ(Logged("you got a reward"), 2);
    EXPECT_EQ(Logged("Load another ad"), 1);
    EXPECT_EQ(Logged("Loading Ad: Android_Rewarded"), 2);
}

INSTANTIATE_TEST_SUITE_P(Table, RepeatedCallbacks,
                         ::testing::Values(RepeatCase{"AtOnce", 0}, RepeatCase{"Late", 0.3}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdsFixture, ALoadAnsweringAgainAfterAFailedShowLeavesTheNewAdAlone) {
    HolderSetup setup;
    setup.settings.faults.repeatCallbacksAfter = 0.3;
    setup.settings.first.interstitial.showFailure = true;
    Start(setup);
    while (!ads->interstitialAd) Frames(1);
    // Shown at once and failing: the reload is under way when the first load answers again.
    ads->showBothInterstitial();
    Run(0.6);
    EXPECT_EQ(Logged("Interstitial ad failed to show with error: The ad could not be shown."), 1);
    EXPECT_EQ(Logged("Interstitial ad loaded."), 2);
    ASSERT_TRUE(ads->interstitialAd);
    EXPECT_TRUE(ads->interstitialAd->CanShowAd());
}

TEST_F(AdsFixture, ASecondNetworkFailureRepeatedDoesNotStartASecondChainOfRetries) {
    HolderSetup setup;
    setup.settings.faults.repeatCallbacksAfter = 0;
    setup.settings.second.placements["Android_Rewarded"].fill = false;
    setup.settings.second.placements["Android_Rewarded"].latency = 0.25;
    Start(setup);
    Run(20);
    // Each failure comes twice but answers one request: one retry each, at 1, 2, 4, 8 s.
    EXPECT_EQ(Logged("Error loading Ad Unit: Android_Rewarded - NoFill - No fill."), 1);
    EXPECT_EQ(Logged("Load another ad"), 1);
    EXPECT_GE(ads->vantaFailedLoads("Android_Rewarded"), 4);
    EXPECT_LE(ads->vantaFailedLoads("Android_Rewarded"), 5) << "one chain of retries";
}

TEST_F(AdsFixture, AnAdManagerGoneWhileItsAdPlaysGetsNothingAndNothingBreaks) {
    StartAndSettle();
    ads->showRewardedVideo("Normal");
    Run(0.5);
    world->Destroy(holderObject);
    Frames(1);
    EXPECT_FALSE(Instance::instance);
    Run(2);
    EXPECT_EQ(Logged("you got a reward"), 0);
    EXPECT_EQ(myAdManager::normallevelIndex, 3);
    EXPECT_FALSE(services->screen().Card()) << "its card goes with it";
}

TEST_F(AdsFixture, SwitchesFetchedForAHolderThatIsGoneStartNothing) {
    HolderSetup setup;
    setup.useThisPlugin = true;
    Start(setup);
    world->Destroy(holderObject);
    Frames(1);
    Run(1);
    EXPECT_FALSE(AdsOnOff::admobAdsBool);
    EXPECT_EQ(Logged("Initialization complete."), 0);
}

TEST_F(AdsFixture, AWorldClosingWithCallbacksOnTheirWayShutsDownCleanly) {
    StartAndSettle();
    ads->showRewardedVideo("Normal");
    ads->RequestAndLoadInterstitialAd();
    services->SetApplicationState(ps::AppState::Foreground);
    Frames(1);
    world.reset();  // the service thread stops with tasks pending and posts queued
    EXPECT_FALSE(Instance::instance);
}
