// Which services start for which switches, once per launch, and what the
// start-up passes to them.
#include <optional>

#include "ads/AdsTestSupport.h"

using adstest::AdsFixture;
using adstest::HolderSetup;
namespace ps = platform::services;

namespace {

// One row of the table: what the launch is given, then the state each switch must end in. The
// expected values also decide which log lines and analytics events the test looks for.
struct SwitchCase {
    // Used as the suffix of the generated test's name, so it must be unique in the table and made
    // of letters, digits or underscores.
    const char* name;
    // When false the switches come on without a fetch, so served and respond have no bearing on
    // the row.
    bool useThisPlugin;
    // No value and an empty JSON object are different inputs: the first leaves the data folder
    // without a file, the second serves a configuration that names no switch, which leaves all
    // three off.
    std::optional<std::string>
        served;    // remote-config.json in the data dir; none: the operator's file
    bool respond;  // the fetch comes back
    bool first, second, analytics;
};

class AdSwitches : public AdsFixture, public ::testing::WithParamInterface<SwitchCase> {};

}  // namespace

// Runs one launch per row and checks each switch twice: by its flag, and by what the network or
// analytics behind it did or did not do.
TEST_P(AdSwitches, DecideWhichNetworksStartAndWhetherAnalyticsSends) {
    const SwitchCase& c = GetParam();
    // Written before the start, so the file is in place whenever the fetch reads it.
    if (c.served) dir.Write("remote-config.json", *c.served);
    HolderSetup setup;
    setup.useThisPlugin = c.useThisPlugin;
    setup.settings.remoteConfig.respond = c.respond;
    setup.settings.first.interstitial.fill = false;  // so a show has to decide about the fallback
    StartAndSettle(setup);

    // Counts requests, not answers: the row whose fetch never returns still expects 1.
    EXPECT_EQ(services->remoteConfigFetches(), c.useThisPlugin ? 1 : 0);
    // The switches are static and outlive a world, so a row expecting false relies on the
    // fixture's reset before each test to clear what an earlier row turned on.
    EXPECT_EQ(AdsOnOff::admobAdsBool, c.first);
    EXPECT_EQ(AdsOnOff::vantaAdsBool, c.second);
    EXPECT_EQ(AdsOnOff::gameanalyticsAdsBool, c.analytics);
    EXPECT_EQ(Logged("Initialization complete."), c.first ? 1 : 0);
    EXPECT_EQ(Logged("Rewarded ad loaded."), c.first ? 1 : 0);
    EXPECT_EQ(Logged("Vanta Ads initialization complete."), c.second ? 1 : 0);
    EXPECT_EQ(Logged("Loading Ad: Android_Interstitial"), c.second ? 1 : 0);
    EXPECT_EQ(services->analyticsInitialized(), c.analytics);

    ads->showBothInterstitial();  // the first network has none: only the second may step in
    // No frame runs between the call and this check, so the choice of network has to be made
    // inside showBothInterstitial itself.
    EXPECT_EQ(Logged("Showing Ad: Android_Interstitial"), c.second ? 1 : 0);
    ga->TriggerMissionStart("level", 0);
    EXPECT_EQ(services->analyticsEvents().size(), c.analytics ? 1u : 0u);
}

// A key that is absent counts as off: the row naming only ads_first_network expects false for the
// other two. A text that cannot be parsed turns everything off, including a value that stands
// before the error, as in the two rows where ads_first_network is true but first is expected
// false.
INSTANTIATE_TEST_SUITE_P(
    Table, AdSwitches,
    ::testing::Values(
        SwitchCase{"NotAskedAllOn", false, std::nullopt, true, true, true, true},
        SwitchCase{"OperatorsValuesAllOn", true, std::nullopt, true, true, true, true},
        SwitchCase{"FirstNetworkOnly", true, R"({"ads_first_network": true})", true, true, false,
                   false},
        SwitchCase{"SecondNetworkAndAnalytics", true,
                   R"({"ads_second_network": true, "analytics": true})", true, false, true, true},
        SwitchCase{"AnalyticsOnly", true, R"({"ads_first_network": false, "analytics": true})",
                   true, false, false, true},
        SwitchCase{"EmptyConfiguration", true, R"({})", true, false, false, false},
        SwitchCase{"BrokenConfiguration", true, R"({"ads_first_network": true,)", true, false,
                   false, false},
        // The library's out-of-range error, not its syntax error: caught all the same.
        SwitchCase{"OverflowingNumber", true, R"({"ads_first_network": true, "analytics": 1e400})", true,
                   false, false, false},
        SwitchCase{"FetchNeverReturns", true, std::nullopt, false, false, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The file is well-formed JSON with a number where a boolean belongs, so the error has to come
// from reading the setting, and has to give both the file and the dotted path to the value.
TEST_F(AdsFixture, ABrokenSettingsFileIsNamedWithItsPlaceAndTheAdsRunOnTheDefaults) {
    const auto file =
        dir.Write("services.json", "{\n  \"firstNetwork\": {\"banner\": {\"fill\": 1}}\n}");
    HolderSetup setup;
    // Makes Start pass no settings to the services, which then read services.json; setup.settings
    // is ignored.
    setup.settingsFromFile = true;
    Start(setup);
    EXPECT_EQ(LoggedContaining(platform::log::Level::Error, file.string()), 1);
    EXPECT_EQ(LoggedContaining(platform::log::Level::Error, "firstNetwork.banner.fill"), 1);
    // Compared with a default-constructed ServiceSettings, because the quick test settings are not
    // in force here.
    EXPECT_EQ(services->settings().display.adSeconds, ps::ServiceSettings{}.display.adSeconds);
    // 2 s is 128 frames of 1/64 s, twice what StartAndSettle gives, since the loads run on the
    // default timings.
    Run(2);
    EXPECT_EQ(Logged("Banner ad loaded."), 1) << "the default banner fills";
    EXPECT_EQ(Logged("Interstitial ad loaded."), 1);
}

TEST_F(AdsFixture, WithoutAskingEverythingStartsAtTheFirstFrameInOrder) {
    Start();
    EXPECT_TRUE(AdsOnOff::admobAdsBool && AdsOnOff::vantaAdsBool && AdsOnOff::gameanalyticsAdsBool)
        << "decided when created";
    // Start wakes the components but steps no frame, so this sees the state between waking and
    // first running.
    EXPECT_FALSE(services->analyticsInitialized()) << "started when it first runs";
    Frames(1);
    EXPECT_TRUE(services->pauseOnBackground());
    EXPECT_EQ(services->secondNetworkGameId(), "android-game");
    EXPECT_TRUE(services->analyticsInitialized());
}

TEST_F(AdsFixture, AHolderInASceneLoadedAgainRemovesItselfAndNothingStartsTwice) {
    StartAndSettle();
    // Kept so that the check at the end can tell the same ad object from a newly loaded one.
    const auto loaded = ads->interstitialAd;
    ASSERT_TRUE(loaded);
    // The start-up scene again, with its own holder.
    ASSERT_TRUE(world->LoadSceneFile(std::string(NL_TEST_DATA_DIR) + "/ads/holder.json"));
    // Gives the second holder time to remove itself, and a wrongly repeated start-up time to show
    // in the log.
    Run(1);
    EXPECT_EQ(world->FindObjectsOfType<Instance>().size(), 1u);
    // One holder left is not enough: it must be the original, which the other components already
    // refer to.
    EXPECT_EQ(Instance::instance.get(), holder);
    // The count covers the whole test, so 1 is the first launch's line and the second scene added
    // none.
    EXPECT_EQ(Logged("Initialization complete."), 1);
    EXPECT_EQ(Logged("Vanta Ads initialization complete."), 1);
    EXPECT_EQ(ads->interstitialAd, loaded) << "the ad manager keeps its loaded ads";
}

TEST_F(AdsFixture, TheHolderReadsItsFieldsFromASceneFile) {
    // Start is not used because it builds the holder in code. The fixture's holder and ads
    // pointers therefore stay null, and everything below is reached through Instance::instance.
    world = std::make_unique<platform::World>(servicestest::HeadlessConfig(dir.path()));
    world->AddSubsystem<adstest::ps::Services>(
        *world, adstest::ps::Services::Options{.clock = nullptr,
                                               .advanceWithFrames = true,
                                               .settings = servicestest::QuickSettings()});
    ASSERT_TRUE(world->LoadSceneFile(std::string(NL_TEST_DATA_DIR) + "/ads/holder.json"));
    ASSERT_TRUE(Instance::instance);
    myAdManager& m = *Instance::instance->my_AdManager;
    EXPECT_TRUE(m.useBanners);
    EXPECT_EQ(m.bigBannerPosition, adstest::ps::AdPosition::Center);
    EXPECT_EQ(m.bannerID, "scene-banner");
    EXPECT_TRUE(Instance::instance->ads_OnOff->UseThisPlugin);
    EXPECT_EQ(Instance::instance->ads_OnOff->admobString, "ads_first_network");
    EXPECT_TRUE(Instance::instance->ga_Manager);
}

TEST_F(AdsFixture, TestUnitsReplaceTheIdentifiersAndProductionIdsComeFromTheSettings) {
    for (const bool test : {true, false}) {
        HolderSetup setup;
        setup.admobTestBool = test;
        setup.settings.ids.interstitialID = "prod-interstitial";
        setup.settings.ids.androidGameId = "prod-game";
        Start(setup);
        Frames(1);
        if (test) {
            EXPECT_EQ(ads->bannerID, "ca-app-pub-3940256099942544/6300978111");
            EXPECT_EQ(ads->bigBannerID, "ca-app-pub-3940256099942544/6300978111");
            EXPECT_EQ(ads->interstitialID, "ca-app-pub-3940256099942544/1033173712");
            EXPECT_EQ(ads->rewardedVideoID, "ca-app-pub-3940256099942544/5224354917");
            EXPECT_EQ(ads->appOpenId, "ca-app-pub-3940256099942544/3419835294");
        } else {
            EXPECT_EQ(ads->interstitialID, "prod-interstitial");
            EXPECT_EQ(ads->bannerID, "") << "no setting: the scene's value stands";
        }
        // Holds in both passes: the setting wins over the "android-game" that Start puts in the
        // component, and the test-unit flag does not touch it.
        EXPECT_EQ(services->secondNetworkGameId(), "prod-game");
        // SetUp runs once per test, not once per pass, so the static state has to be cleared here
        // before the next Start.
        ResetAdsProcessState();
    }
}

TEST_F(AdsFixture, EachPlatformUsesItsOwnGameIdAndPlacements) {
    const struct {
        platform::RuntimePlatform platform;
        const char* game;
        const char* interstitial;
        const char* rewarded;
    } cases[] = {
        {platform::RuntimePlatform::IPhonePlayer, "ios-game", "iOS_Interstitial", "iOS_Rewarded"},
        {platform::RuntimePlatform::Android, "android-game", "Android_Interstitial",
         "Android_Rewarded"},
        {platform::RuntimePlatform::Desktop, "android-game", "Android_Interstitial",
         "Android_Rewarded"},
    };
    for (const auto& c : cases) {
        HolderSetup setup;
        setup.platform = c.platform;
        Start(setup);
        Run(0.5);
        EXPECT_EQ(services->secondNetworkGameId(), c.game);
        EXPECT_EQ(ads->vantaInterstitialAdUnit, c.interstitial);
        EXPECT_EQ(ads->vantaRewardedAdUnit, c.rewarded);
        EXPECT_EQ(Logged(std::string("Loading Ad: ") + c.interstitial), 1);
        EXPECT_EQ(Logged(std::string("Loading Ad: ") + c.rewarded), 1);
        // Android and Desktop expect the same lines; without clearing, the Desktop pass would
        // count 2 instead of 1.
        log.Clear();
        ResetAdsProcessState();
    }
}

TEST_F(AdsFixture, ASecondNetworkThatFailsToStartIsOnlyLogged) {
    HolderSetup setup;
    setup.settings.second.initFailure = true;
    setup.settings.second.initError = "Bad game.";
    StartAndSettle(setup);
    EXPECT_EQ(Logged("Vanta Ads Initialization Failed: InternalError - Bad game."), 1);
    // Loading follows a successful initialization, so a failed one must leave no load request
    // behind.
    EXPECT_EQ(Logged("Loading Ad: Android_Interstitial"), 0);
    EXPECT_TRUE(AdsOnOff::vantaAdsBool) << "its switch stays on";
}

TEST_F(AdsFixture, AppStateChangesAreLoggedAndOnlyTheForegroundShowsAnAppOpenAd) {
    HolderSetup setup;
    // StartAndSettle runs for 1 s, so the ad is still 4 s away at the first change to the
    // foreground. The later Run(5) takes the clock past 6 s, when it has arrived.
    setup.settings.first.appOpen.latency = 5;  // not loaded yet
    StartAndSettle(setup);
    services->SetApplicationState(adstest::ps::AppState::Foreground);
    // A state change reaches the ad manager through the service thread and the main thread queue,
    // so it needs a few frames before its effect can be checked.
    Frames(3);
    EXPECT_EQ(Logged("App State is Foreground"), 1);
    EXPECT_FALSE(services->screen().Card()) << "nothing loaded, nothing shown";
    Run(5);
    ASSERT_TRUE(ads->appOpenAd);
    services->SetApplicationState(adstest::ps::AppState::Background);
    Frames(3);
    EXPECT_EQ(Logged("App State is Background"), 1);
    // The ad is loaded by now, so an empty screen shows that going to the background is what holds
    // it back.
    EXPECT_FALSE(services->screen().Card());
    services->SetApplicationState(adstest::ps::AppState::Foreground);
    Frames(3);
    ASSERT_TRUE(services->screen().Card());
    EXPECT_EQ(services->screen().Card()->kind, adstest::ps::CardKind::AppOpen);
}
