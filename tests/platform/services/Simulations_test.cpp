// The simulated SDKs on their own, driven by a manual clock: what each
// operation reports, in which order, from which thread.
#include <algorithm>
#include <sstream>

#include <gtest/gtest.h>

#include "platform/app/Log.h"
#include "platform/scene/World.h"
#include "platform/services/Services.h"
#include "platform/services/ServicesTestSupport.h"

namespace ps = platform::services;
using servicestest::Record;

namespace {

// Each test gets its own folder, world and services, with the short latencies of the quick
// settings. Nothing is reported until a test calls Advance, which moves the service time and
// delivers the callbacks that fall due. The folder is declared before the world because the
// world's configuration needs its path, and the services come after the world they are added to.
struct Sim : ::testing::Test {
    servicestest::DataDir dir;
    platform::World world{servicestest::HeadlessConfig(dir.path())};
    ps::Services& services = world.AddSubsystem<ps::Services>(
        world, ps::Services::Options{.clock = nullptr,
                                     .advanceWithFrames = false,
                                     .settings = servicestest::QuickSettings()});
    Record record;

    // Builds a set of events that write to the shared record under a label, so that the lines of
    // several ads can be told apart. The label is captured by value because the callbacks run long
    // after this call has returned.
    ps::FullScreenEvents Recording(const std::string& who) {
        ps::FullScreenEvents e;
        e.opened = [this, who] { record.Add(who + " opened"); };
        e.closed = [this, who] { record.Add(who + " closed"); };
        e.impression = [this, who] { record.Add(who + " impression"); };
        e.clicked = [this, who] { record.Add(who + " clicked"); };
        e.showFailed = [this, who](const ps::AdError& error) {
            record.Add(who + " show failed: " + error.message);
        };
        e.paid = [this, who](const ps::AdValue& v) {
            record.Add(who + " paid " + v.currencyCode + " " + std::to_string(v.value));
        };
        return e;
    }

    // Runs a load to its end and returns the ad, or null if none came. The callback has three
    // outcomes, each with its own line in the record: an ad, an error, or neither of them.
    template <class Ad>
    std::shared_ptr<Ad> Loaded(std::function<void(ps::LoadCallback<Ad>)> load) {
        // The callback shares ownership of this slot, so it has a valid place to write to whenever
        // it runs, even after this function has returned.
        auto result = std::make_shared<std::shared_ptr<Ad>>();
        load([result, this](std::shared_ptr<Ad> ad, std::optional<ps::AdError> error) {
            *result = ad;
            record.Add(ad ? "loaded" : error ? "load error: " + error->message : "load empty");
        });
        // Matches the load latency of 0.2 in the quick settings; a shorter step would return
        // before the callback has run.
        services.Advance(0.2);
        return *result;
    }
};

}  // namespace

TEST_F(Sim, AnInterstitialLoadsShowsForItsTimeAndClosesOnce) {
    auto ad = Loaded<ps::InterstitialAd>(
        [&](auto cb) { services.firstNetwork().LoadInterstitial("unit", {}, cb); });
    ASSERT_TRUE(ad);
    EXPECT_TRUE(ad->CanShowAd());
    ad->SetEvents(Recording("ad"));
    ad->Show();
    EXPECT_FALSE(ad->CanShowAd()) << "an ad shows once";
    // The card is there directly after Show, without time having moved. The callbacks are only
    // checked after Advance.
    const auto card = services.screen().Card();
    ASSERT_TRUE(card);
    EXPECT_EQ(card->kind, ps::CardKind::Interstitial);
    EXPECT_EQ(card->adUnitId, "unit");
    // A step of zero delivers what is due now without using up any of the ad's time. The quick
    // settings give an ad 1 second, so it is still up at 0.99 and gone at 1.00.
    services.Advance(0);
    services.Advance(0.99);
    EXPECT_TRUE(services.screen().Card()) << "still playing";
    services.Advance(0.01);
    EXPECT_FALSE(services.screen().Card());
    EXPECT_EQ(record.lines(), (std::vector<std::string>{"loaded", "ad opened", "ad impression",
                                                        "ad paid USD 1000", "ad closed"}));
    EXPECT_FALSE(record.anyOnMainThread());

    record.Clear();
    // Showing a used ad does not fail at the call itself: the failure arrives through the ad's
    // show-failed event on the next step.
    ad->Show();  // used up
    services.Advance(0);
    EXPECT_EQ(record.lines(),
              std::vector<std::string>{"ad show failed: The ad has already been shown."});
}

TEST_F(Sim, ARewardedAdRewardsOnlyWhenPlayedToItsEnd) {
    for (const bool closeEarly : {false, true}) {
        record.Clear();
        auto ad = Loaded<ps::RewardedAd>(
            [&](auto cb) { services.firstNetwork().LoadRewarded("r", {}, cb); });
        ASSERT_TRUE(ad);
        ad->SetEvents(Recording("ad"));
        // The reward has its own callback, passed to Show, and writes to the same record as the
        // other events so that their order can be compared.
        ad->Show([this](const ps::Reward& r) {
            record.Add("reward " + r.type + " " + std::to_string(r.amount));
        });
        services.Advance(0.5);
        if (closeEarly) {
            EXPECT_TRUE(services.screen().Close());
        }
        // Together with the first half this makes the full second of the ad. In the round that
        // closes early it also gives a wrongly scheduled reward the time to turn up.
        services.Advance(0.5);
        const auto lines = record.lines();
        ASSERT_GE(lines.size(), 2u);
        EXPECT_EQ(lines.back(), "ad closed");
        // The amount reads 1.000000 because std::to_string prints a floating-point number with six
        // decimals.
        const bool rewarded =
            std::find(lines.begin(), lines.end(), "reward reward 1.000000") != lines.end();
        EXPECT_EQ(rewarded, !closeEarly) << "close early: " << closeEarly;
        if (rewarded) {
            EXPECT_EQ(lines[lines.size() - 2], "reward reward 1.000000")
                << "the reward comes before the close";
        }
    }
}

TEST_F(Sim, LoadsFollowTheSettingsOfTheirFormat) {
    // The settings are changed on services that already exist, and the loads that follow must use
    // the new values. Each format has its own: the interstitial fails with an error, the app-open
    // ad answers with neither ad nor error, and the rewarded ad, left alone, still loads.
    services.Configure([](ps::ServiceSettings& s) {
        s.first.interstitial.fill = false;
        s.first.interstitial.loadError = "No fill.";
        s.first.appOpen.emptyResponse = true;
    });
    EXPECT_FALSE(Loaded<ps::InterstitialAd>(
        [&](auto cb) { services.firstNetwork().LoadInterstitial("i", {}, cb); }));
    EXPECT_FALSE(Loaded<ps::AppOpenAd>([&](auto cb) {
        services.firstNetwork().LoadAppOpen("a", ps::ScreenOrientation::Landscape, {}, cb);
    }));
    EXPECT_TRUE(Loaded<ps::RewardedAd>(
        [&](auto cb) { services.firstNetwork().LoadRewarded("r", {}, cb); }));
    EXPECT_EQ(record.lines(),
              (std::vector<std::string>{"load error: No fill.", "load empty", "loaded"}));
}

TEST_F(Sim, ABannerIsOnScreenOnceLoadedUntilHiddenOrDestroyed) {
    auto view =
        services.firstNetwork().CreateBannerView("b", ps::AdSize::Banner(), ps::AdPosition::Top);
    ps::BannerEvents events;
    events.loaded = [this] { record.Add("loaded"); };
    events.opened = [this] { record.Add("opened"); };
    events.closed = [this] { record.Add("closed"); };
    events.paid = [this](const ps::AdValue&) { record.Add("paid"); };
    view->SetEvents(events);
    view->LoadAd({});
    // LoadAd only starts the load, so no banner is on screen until the latency of 0.2 has passed.
    // The banner then appears without a call to Show.
    EXPECT_TRUE(services.screen().Banners().empty());
    services.Advance(0.2);
    ASSERT_EQ(services.screen().Banners().size(), 1u);
    EXPECT_EQ(services.screen().Banners()[0].size, ps::AdSize::Banner());
    // A click counts as the banner opening and closing again, which gives the last two lines of
    // the record once the next step delivers them.
    EXPECT_TRUE(services.screen().ClickBanner(0));
    services.Advance(0);
    view->Hide();
    EXPECT_TRUE(services.screen().Banners().empty());
    // Show brings back the banner that Hide took away, without another load and without waiting
    // for time to pass.
    view->Show();
    EXPECT_EQ(services.screen().Banners().size(), 1u);
    view->LoadAd({});  // a refresh
    // The refresh is still on its way at this point. The step below would complete it, so a second
    // \"loaded\" in the record would mean that the destroyed view still reports.
    view->Destroy();
    EXPECT_TRUE(services.screen().Banners().empty());
    services.Advance(0.2);
    EXPECT_EQ(record.lines(), (std::vector<std::string>{"loaded", "paid", "opened", "closed"}))
        << "a destroyed view reports nothing";
}

// Two ads may be loaded at the same time, but the screen takes one. The later Show fails and must
// not replace or close the ad already there.
TEST_F(Sim, OneFullScreenAdAtATime) {
    auto first = Loaded<ps::InterstitialAd>(
        [&](auto cb) { services.firstNetwork().LoadInterstitial("1", {}, cb); });
    auto second = Loaded<ps::InterstitialAd>(
        [&](auto cb) { services.firstNetwork().LoadInterstitial("2", {}, cb); });
    first->SetEvents(Recording("first"));
    second->SetEvents(Recording("second"));
    first->Show();
    second->Show();
    services.Advance(0);
    const auto lines = record.lines();
    // The line is searched for anywhere in the record because the first ad's own events are
    // written to it too.
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "second show failed: Another full-screen ad is showing."),
              lines.end());
    EXPECT_EQ(services.screen().Card()->adUnitId, "1");
}

namespace {
// One object takes the callbacks of initialising, loading and showing, so the record gives their
// order across all three. It keeps only a reference to the record, which therefore has to outlive
// it. Messages are written out for a failed initialisation only; failed loads and shows are
// recorded by their error code.
struct VantaRecord : ps::InitializationListener, ps::LoadListener, ps::ShowListener {
    Record& record;
    explicit VantaRecord(Record& r) : record(r) {}
    void OnInitializationComplete() override { record.Add("init complete"); }
    void OnInitializationFailed(ps::InitializationError e, const std::string& m) override {
        record.Add(std::string("init failed ") + ps::ToString(e) + " " + m);
    }
    void OnAdLoaded(const std::string& p) override { record.Add("loaded " + p); }
    void OnAdFailedToLoad(const std::string& p, ps::LoadError e, const std::string&) override {
        record.Add("load failed " + p + " " + ps::ToString(e));
    }
    void OnShowStart(const std::string& p) override { record.Add("start " + p); }
    void OnShowClick(const std::string& p) override { record.Add("click " + p); }
    void OnShowComplete(const std::string& p, ps::ShowCompletionState s) override {
        record.Add("complete " + p + " " + ps::ToString(s));
    }
    void OnShowFailure(const std::string& p, ps::ShowError e, const std::string&) override {
        record.Add("show failed " + p + " " + ps::ToString(e));
    }
};
}  // namespace

TEST_F(Sim, TheSecondNetworkLoadsAndShowsNamedPlacements) {
    auto listener = std::make_shared<VantaRecord>(record);
    auto& vanta = services.secondNetwork();
    // Nothing has been initialised yet, so both calls are refused, and the refusals reach the
    // listener on the next step.
    vanta.Load("P", listener);
    vanta.Show("P", listener);
    services.Advance(0);
    // An empty game id makes the initialisation fail, but that is not final: the second attempt
    // with a valid id succeeds.
    vanta.Initialize("", false, listener);
    services.Advance(0.1);
    vanta.Initialize("game", true, listener);
    services.Advance(0.1);
    EXPECT_TRUE(vanta.isInitialized());
    EXPECT_EQ(services.secondNetworkGameId(), "game");
    EXPECT_TRUE(services.secondNetworkTestMode());
    // The network is ready now but the placement is not loaded, so this fails with NotReady. The
    // Load on the next line does not rescue it.
    vanta.Show("P", listener);
    vanta.Load("P", listener);
    services.Advance(0.2);
    vanta.Show("P", listener);
    services.Advance(0);
    EXPECT_TRUE(services.screen().Click());
    // Half of the ad's 1 second has passed when it is closed, so the listener gets Skipped. The
    // second showing runs for the whole second and gets Completed.
    services.Advance(0.5);
    EXPECT_TRUE(services.screen().Close());  // before the end: skipped
    services.Advance(0);
    vanta.Load("P", listener);
    services.Advance(0.2);
    vanta.Show("P", listener);
    services.Advance(1);
    EXPECT_EQ(record.lines(),
              (std::vector<std::string>{
                  "load failed P NotInitialized", "show failed P NotInitialized",
                  "init failed InvalidArgument The game id is empty.", "init complete",
                  "show failed P NotReady", "loaded P", "start P", "click P", "complete P Skipped",
                  "loaded P", "start P", "complete P Completed"}));
    EXPECT_FALSE(record.anyOnMainThread());
}

TEST_F(Sim, ConsentIsRequiredOrNotAsSetAndAnAnsweredFormObtainsIt) {
    for (const bool required : {false, true}) {
        // A fresh world for each round, because the first round ends with consent obtained and the
        // second has to begin from Unknown. It has no data folder.
        platform::World w{servicestest::HeadlessConfig()};
        ps::Services& s = w.AddSubsystem<ps::Services>(
            w, ps::Services::Options{.clock = nullptr,
                                     .advanceWithFrames = false,
                                     .settings = servicestest::QuickSettings()});
        s.Configure([&](ps::ServiceSettings& c) { c.consent.required = required; });
        ps::ConsentRequestParameters request;
        // The empty id is deliberate input: the request kept by the services must hold the list
        // exactly as it was given, which is compared further down.
        request.consentDebugSettings.testDeviceHashedIds = {"", "HASH"};
        s.consent().Update(
            request, [&](std::optional<ps::FormError> e) { record.Add(e ? "error" : "updated"); });
        // Update only sends the request. The status stays Unknown until the consent latency of 0.1
        // has passed.
        EXPECT_EQ(s.consent().consentStatus(), ps::ConsentStatus::Unknown);
        s.Advance(0.1);
        EXPECT_EQ(s.consent().consentStatus(),
                  required ? ps::ConsentStatus::Required : ps::ConsentStatus::NotRequired);
        EXPECT_EQ(s.lastConsentRequest()->consentDebugSettings.testDeviceHashedIds,
                  request.consentDebugSettings.testDeviceHashedIds);
        std::shared_ptr<ps::ConsentForm> form;
        s.consent().LoadConsentForm(
            [&](std::shared_ptr<ps::ConsentForm> f, std::optional<ps::FormError>) { form = f; });
        s.Advance(0.1);
        ASSERT_TRUE(form);
        form->Show(
            [&](std::optional<ps::FormError> e) { record.Add(e ? "show error" : "answered"); });
        EXPECT_TRUE(s.screen().ConsentCard());
        // Closing the card counts as answering the form, well before the 0.5 seconds the quick
        // settings allow for it.
        EXPECT_TRUE(s.screen().Close());
        s.Advance(0);
        EXPECT_FALSE(s.screen().ConsentCard());
        // The answer leads to Obtained in both rounds, so a form can also be loaded and answered
        // where consent was not required.
        EXPECT_EQ(s.consent().consentStatus(), ps::ConsentStatus::Obtained);
    }
    EXPECT_EQ(record.lines(),
              (std::vector<std::string>{"updated", "answered", "updated", "answered"}));
}

TEST_F(Sim, RemoteConfigServesTheOperatorsFileOrTheDataDirectorysReplacement) {
    // Fetches, waits out the latency of 0.1 and reads one switch. The default passed is false, so
    // a result of true can only come from the fetched configuration.
    const auto fetchAndRead = [&](const std::string& key) {
        services.remoteConfig().FetchConfigs(platform::data::Json::object(),
                                             platform::data::Json::object());
        services.Advance(0.1);
        return services.remoteConfig().GetBool(key, false);
    };
    int notified = 0;
    const int id = services.remoteConfig().SubscribeFetchCompleted(
        [&](const ps::ConfigResponse&) { ++notified; });
    EXPECT_FALSE(services.remoteConfig().GetBool("ads_first_network", false))
        << "nothing fetched yet";
    // The operator's file shipped with the game has every switch on.
    EXPECT_TRUE(fetchAndRead("ads_first_network"));
    EXPECT_TRUE(services.remoteConfig().GetBool("ads_second_network", false));
    EXPECT_TRUE(services.remoteConfig().GetBool("analytics", false));
    // The default is true here, the opposite of the other reads, to show that the caller's value
    // is returned and not a fixed false.
    EXPECT_TRUE(services.remoteConfig().GetBool("no such key", true))
        << "an absent key reads its default";

    // From now on the file in the data folder is served instead. It leaves out the second
    // network's switch and gives one value of the wrong type.
    dir.Write("remote-config.json", R"({"ads_first_network": false, "analytics": "on"})");
    platform::log::LogCapture log;
    EXPECT_FALSE(fetchAndRead("ads_first_network"));
    // This switch was true after the first fetch and is absent from the new file. Reading false
    // shows that the two files are not merged and that nothing is kept from the earlier fetch.
    EXPECT_FALSE(services.remoteConfig().GetBool("ads_second_network", false))
        << "the replacement stands alone";
    // The text \"on\" is not taken as true: the switch falls back to its default and the error
    // names the key.
    EXPECT_FALSE(services.remoteConfig().GetBool("analytics", false));
    EXPECT_TRUE(log.Contains(platform::log::Level::Error,
                             "remote-config.json: analytics: expected true or false"));

    // The broken word stands on the second line of the file, which is the line number the log has
    // to give.
    dir.Write("remote-config.json", "{\n  \"ads_first_network\": tru\n}");
    // Without this, errors from the previous fetch would still be in the capture when the log is
    // searched.
    log.Clear();
    EXPECT_FALSE(fetchAndRead("ads_first_network"));
    EXPECT_TRUE(log.Contains(platform::log::Level::Error, "every remote switch reads its default"));
    // The file and the place: its second line.
    EXPECT_TRUE(log.Contains((dir.path() / "remote-config.json").string() + ":2:"));

    services.remoteConfig().UnsubscribeFetchCompleted(id);
    fetchAndRead("x");
    // Three fetches ran while the subscription was active. The fourth came after it ended, so it
    // raises the number of fetches but not the number of notifications.
    EXPECT_EQ(notified, 3);
    EXPECT_EQ(services.remoteConfigFetches(), 4);
}

TEST_F(Sim, AnalyticsAppendsOneJsonLinePerEventOnceStarted) {
    platform::log::LogCapture log;
    // An event sent before Initialize is dropped with a warning and not held back for later: only
    // the two events that follow are counted below.
    services.analytics().NewDesignEvent("too early");
    EXPECT_TRUE(log.Contains(platform::log::Level::Warning, "not initialised"));
    services.analytics().Initialize();
    services.analytics().NewProgressionEvent(ps::ProgressionStatus::Start,
                                             "level mission0_started");
    services.Advance(1.25);
    services.analytics().NewDesignEvent("Dlevel_3");

    const auto events = services.analyticsEvents();
    ASSERT_EQ(events.size(), 2u);
    // The file is read while the services are still running, so each event has to be written out
    // as it happens and not at shutdown.
    const std::string text = dir.Read("analytics.jsonl");
    std::vector<platform::data::Json> lines;
    std::istringstream in(text);
    // Each line is parsed by itself, so an event spread over several lines would make the parser
    // throw.
    for (std::string line; std::getline(in, line);)
        lines.push_back(platform::data::Json::parse(line));
    ASSERT_EQ(lines.size(), 2u);
    // The comparison covers the whole object, so an extra or missing key fails it. The progression
    // event has a status, the design event has none. The times are taken from the list in memory,
    // which ties the file to it.
    EXPECT_EQ(lines[0], (platform::data::Json{{"kind", "progression"},
                                              {"status", "start"},
                                              {"name", "level mission0_started"},
                                              {"time", events[0].time}}));
    EXPECT_EQ(lines[1], (platform::data::Json{
                            {"kind", "design"}, {"name", "Dlevel_3"}, {"time", events[1].time}}));
    // ISO 8601 in UTC; the second event is 1.25 s of service time later.
    EXPECT_EQ(events[0].time.size(), std::string("2026-01-02T03:04:05.678Z").size());
    EXPECT_EQ(events[0].time.back(), 'Z');
    // The two stamps lie 1.25 seconds apart in service time, so they differ although the test
    // itself takes hardly any real time.
    EXPECT_NE(events[0].time, events[1].time);
}
