/*
 * Loads, shows and replaces the ads of two networks. The first network is tried first and the
 * second fills in when it has no ad ready. Start-up comes from outside through the two
 * initialization methods, after Awake has settled the ids; each completion then requests the first
 * ads. Network callbacks are handed to the main thread, where request numbers or a comparison with
 * the current ad weed out late and repeated answers. A closed full-screen ad is followed by a new
 * load, and rewards end in GiveReward, which reads rewardKey.
 */
#include "ads/myAdManager.h"

#include <algorithm>

#include <fmt/format.h>

#include "ads/AdsOnOff.h"
#include "ads/MainThreadHandoff.h"
#include "platform/app/Log.h"
#include "platform/data/Registry.h"
#include "platform/services/Services.h"

namespace ps = platform::services;
namespace plog = platform::log;

// Rewards still to be watched for each mode. GiveReward counts down by one and unlocks the mode at
// 0, so 3, 2, 1, 0 makes it the third reward. Being static, the counts outlive a scene change.
int myAdManager::normallevelIndex = 3;
int myAdManager::nightLevelIndex = 3;

// The banner-loaded handler calls hideBanner and hideBigBanner by name through Invoke, so a
// renamed method needs its string there changed as well.
NL_REGISTER_COMPONENT(myAdManager) {
    t.Field("admobTestBool", &myAdManager::admobTestBool);
    t.Field("vantaTestBool", &myAdManager::vantaTestBool);
    t.Field("useBanners", &myAdManager::useBanners);
    t.Field("bannerID", &myAdManager::bannerID);
    t.Field("bannerPosition", &myAdManager::bannerPosition);
    t.Field("bigBannerID", &myAdManager::bigBannerID);
    t.Field("bigBannerPosition", &myAdManager::bigBannerPosition);
    t.Field("useAppOpen", &myAdManager::useAppOpen);
    t.Field("appOpenId", &myAdManager::appOpenId);
    t.Field("interstitialID", &myAdManager::interstitialID);
    t.Field("rewardedVideoID", &myAdManager::rewardedVideoID);
    t.Field("_androidGameId", &myAdManager::_androidGameId);
    t.Field("_iOSGameId", &myAdManager::_iOSGameId);
    t.Method("showBanner", &myAdManager::showBanner);
    t.Method("hideBanner", &myAdManager::hideBanner);
    t.Method("showBigBanner", &myAdManager::showBigBanner);
    t.Method("hideBigBanner", &myAdManager::hideBigBanner);
    t.Method("showBothInterstitial", &myAdManager::showBothInterstitial);
    t.Method("AdmobInterstitialOnly", &myAdManager::AdmobInterstitialOnly);
    t.Method("showRewardedVideo", &myAdManager::showRewardedVideo);
    t.Method("ShowAppOpenAd", &myAdManager::ShowAppOpenAd);
    t.Method("AdmobInitialization", &myAdManager::AdmobInitialization);
    t.Method("VantaInitialization", &myAdManager::VantaInitialization);
}

namespace {

const char* Name(int format) {
    // Indexed by a Format cast to int, so the order must follow the enum, and a new format needs a
    // name here before it is loaded.
    static const char* const names[] = {"Interstitial ad", "Rewarded ad", "App open ad"};
    return names[format];
}

std::string PaidMessage(const char* what, const ps::AdValue& value) {
    return fmt::format("{0} (currency: {1}, value: {2}", what, value.currencyCode, value.value);
}

}  // namespace

// The second network's start-up listener: forwards to the manager on the main thread.
class myAdManager::VantaListener final : public ps::InitializationListener {
public:
    explicit VantaListener(myAdManager& manager) : handoff_(manager) {}
    void OnInitializationComplete() override {
        handoff_([](myAdManager& m) { m.OnInitializationComplete(); });
    }
    void OnInitializationFailed(ps::InitializationError error,
                                const std::string& message) override {
        handoff_([error, message](myAdManager& m) { m.OnInitializationFailed(error, message); });
    }

private:
    MainThreadHandoff<myAdManager> handoff_;
};

// Listens to one load request of the second network.
class myAdManager::VantaLoad final : public ps::LoadListener {
public:
    VantaLoad(myAdManager& manager, std::uint64_t request) : handoff_(manager), request_(request) {}
    void OnAdLoaded(const std::string& id) override {
        // The number is copied into the work because the listener itself may be gone when the main
        // thread gets to it. Erasing it succeeds once, so of several answers to one request,
        // loaded or failed, the first one counts.
        handoff_([r = request_, id](myAdManager& m) {
            if (m.vantaUnanswered_.erase(r)) m.OnVantaAdsAdLoaded(id);
        });
    }
    void OnAdFailedToLoad(const std::string& id, ps::LoadError error,
                          const std::string& message) override {
        handoff_([r = request_, id, error, message](myAdManager& m) {
            if (m.vantaUnanswered_.erase(r)) m.OnVantaAdsFailedToLoad(id, error, message);
        });
    }

private:
    MainThreadHandoff<myAdManager> handoff_;
    std::uint64_t request_;
};

// Listens to one show of the second network; a rewarded show carries its key.
class myAdManager::VantaShow final : public ps::ShowListener {
public:
    VantaShow(myAdManager& manager, std::uint64_t request, std::string key)
        : handoff_(manager), request_(request), key_(std::move(key)) {}
    void OnShowStart(const std::string& id) override {
        // A start does not finish the show, so it has a set of its own; taking it from
        // vantaUnanswered_ would make the later completion look like a repeat.
        handoff_([r = request_, id](myAdManager& m) {
            if (m.vantaStartsOwed_.erase(r)) m.OnVantaAdsShowStart(id);
        });
    }
    void OnShowClick(const std::string& id) override {
        // Clicks are not matched to a request, since one show may report several.
        handoff_([id](myAdManager& m) { m.OnVantaAdsShowClick(id); });
    }
    void OnShowComplete(const std::string& id, ps::ShowCompletionState state) override {
        handoff_([r = request_, key = key_, id, state](myAdManager& m) {
            if (!m.vantaUnanswered_.erase(r)) return;
            // A start that arrives after the end is dropped with this, and so cannot set off
            // another load.
            m.vantaStartsOwed_.erase(r);
            // The reward goes to the key of the show that played, even if
            // another request has been made meanwhile.
            if (id == m.vantaRewardedAdUnit) m.rewardKey = key;
            m.OnVantaAdsShowComplete(id, state);
        });
    }
    void OnShowFailure(const std::string& id, ps::ShowError error,
                       const std::string& message) override {
        handoff_([r = request_, id, error, message](myAdManager& m) {
            if (!m.vantaUnanswered_.erase(r)) return;
            // A failed show owes no start any more; rewardKey is left alone because nothing is
            // paid.
            m.vantaStartsOwed_.erase(r);
            m.OnVantaAdsShowFailure(id, error, message);
        });
    }

private:
    MainThreadHandoff<myAdManager> handoff_;
    std::uint64_t request_;
    std::string key_;
};

myAdManager::myAdManager() = default;
myAdManager::~myAdManager() = default;

void myAdManager::ResetProcessState() {
    normallevelIndex = 3;
    nightLevelIndex = 3;
}

ps::WallTime myAdManager::Now() const {
    return ps::Services::Of(world()).clock().LocalNow();
}

// The ad object goes (and its card or strip with it); the flags stay as they were.
template <class Ad>
void myAdManager::Release(std::shared_ptr<Ad>& ad) {
    if (ad) ad->Destroy();
    // Clearing the pointer also silences the old ad: its later events no longer match the current
    // one in forAd or forView and are dropped.
    ad = nullptr;
}

// Has to run before either network is started, because the start-up and load calls read these
// fields as they stand at that moment.
void myAdManager::Awake() {
    // Production identifiers are settings of the build, not scene data; an
    // empty setting leaves the scene's value.
    const ps::IdSettings ids = ps::Services::Of(world()).settings().ids;
    auto apply = [](std::string& field, const std::string& value) {
        if (!value.empty()) field = value;
    };
    apply(bannerID, ids.bannerID);
    apply(bigBannerID, ids.bigBannerID);
    apply(interstitialID, ids.interstitialID);
    apply(rewardedVideoID, ids.rewardedVideoID);
    apply(appOpenId, ids.appOpenId);
    apply(_androidGameId, ids.androidGameId);
    apply(_iOSGameId, ids.iOSGameId);
    apply(_androidInterstitialAdUnitId, ids.androidInterstitialAdUnitId);
    apply(_iOSInterstitialAdUnitId, ids.iOSInterstitialAdUnitId);
    apply(_androidRewardedAdUnitId, ids.androidRewardedAdUnitId);
    apply(_iOSRewardedAdUnitId, ids.iOSRewardedAdUnitId);
}

void myAdManager::OnDestroy() {
    // The subscription lives in the network, beyond this component, so it is taken back here.
    // Services may already be gone when the world is torn down, hence the lookup that can come
    // back empty.
    if (appStateSubscription_)
        if (auto* services = world().GetSubsystem<ps::Services>())
            services->firstNetwork().UnsubscribeAppStateChanged(appStateSubscription_);
    appStateSubscription_ = 0;
}

// ---- start-up ---------------------------------------------------------------

void myAdManager::AdmobInitialization() {
    if (admobStarted_) return;  // once per launch
    admobStarted_ = true;
    ps::Services::Of(world()).firstNetwork().SetiOSAppPauseOnBackground(true);
    // Test ids overwrite both the scene's values and those Awake took from the settings. This has
    // to come before admobInitialization, whose completion starts the loads that use them.
    if (admobTestBool) {
        bannerID = "ca-app-pub-3940256099942544/6300978111";
        bigBannerID = "ca-app-pub-3940256099942544/6300978111";
        interstitialID = "ca-app-pub-3940256099942544/1033173712";
        rewardedVideoID = "ca-app-pub-3940256099942544/5224354917";
        appOpenId = "ca-app-pub-3940256099942544/3419835294";
    }
    admobInitialization();
}

void myAdManager::admobInitialization() {
    auto& network = ps::Services::Of(world()).firstNetwork();
    // One handoff is copied into both callbacks. It holds a Ref, not a plain pointer, so a
    // callback that outlives the manager does nothing.
    MainThreadHandoff<myAdManager> handoff(*this);
    network.Initialize([handoff](const ps::InitializationStatus& status) {
        handoff([status](myAdManager& m) { m.HandleInitCompleteAction(status); });
    });
    // The id doubles as the mark that a subscription exists; a second one would run
    // OnAppStateChanged twice for one change.
    if (!appStateSubscription_)
        appStateSubscription_ = network.SubscribeAppStateChanged([handoff](ps::AppState state) {
            handoff([state](myAdManager& m) { m.OnAppStateChanged(state); });
        });
}

void myAdManager::HandleInitCompleteAction(const ps::InitializationStatus&) {
    if (admobReady_) return;  // a repeated completion must not request everything again
    admobReady_ = true;
    plog::Info("Initialization complete.");
    // Already on the main thread, but the loads are queued once more and so run later than this
    // handler. The manager may be destroyed in between, which is why the Ref is resolved again.
    world().mainThread.Post([self = platform::Ref<myAdManager>(this)] {
        myAdManager* m = self.get();
        if (!m) return;
        // useBanners decides whether banners are requested at all. The full-screen formats are
        // loaded regardless; useAppOpen is looked at only when an app open ad is to be shown.
        if (m->useBanners) {
            m->RequestBannerAd();
            m->RequestBigBannerAd();
        }
        m->RequestAndLoadInterstitialAd();
        m->RequestAndLoadRewardedAd();
        m->RequestAndLoadAppOpenAd();
    });
}

void myAdManager::OnAppStateChanged(ps::AppState state) {
    plog::Info(std::string("App State is ") + ps::ToString(state));
    world().mainThread.Post([self = platform::Ref<myAdManager>(this), state] {
        // Coming back to the foreground offers an app open ad; other states are only logged.
        // ShowAppOpenAd does its own checks, so nothing happens when no ad is ready.
        if (myAdManager* m = self.get(); m && state == ps::AppState::Foreground) m->ShowAppOpenAd();
    });
}

void myAdManager::vantaInitialization() {
    if (vantaStarted_) return;  // once per launch
    vantaStarted_ = true;
    // Every platform other than iPhone takes the Android ids, the editor or desktop included.
    const bool iOS = world().app.platform == platform::RuntimePlatform::IPhonePlayer;
    _gameId = iOS ? _iOSGameId : _androidGameId;
    if (!vantaListener_) vantaListener_ = std::make_shared<VantaListener>(*this);
    // The placements are chosen before the network can answer: its answer
    // comes through the main thread, after this returns.
    vantaInterstitialAdUnit = iOS ? _iOSInterstitialAdUnitId : _androidInterstitialAdUnitId;
    vantaRewardedAdUnit = iOS ? _iOSRewardedAdUnitId : _androidRewardedAdUnitId;
    ps::Services::Of(world()).secondNetwork().Initialize(_gameId, vantaTestBool, vantaListener_);
}

void myAdManager::VantaInitialization() {
    vantaInitialization();
}

void myAdManager::OnInitializationComplete() {
    // A repeated completion would otherwise load both placements a second time.
    if (vantaReady_) return;
    vantaReady_ = true;
    plog::Info("Vanta Ads initialization complete.");
    LoadVantaInterstitial();
    LoadVantaRewarded();
}

void myAdManager::OnInitializationFailed(ps::InitializationError error,
                                         const std::string& message) {
    // vantaReady_ stays false, so a completion that comes later is still accepted.
    plog::Info(std::string("Vanta Ads Initialization Failed: ") + ps::ToString(error) + " - " +
               message);
}

// ---- banners ----------------------------------------------------------------

myAdManager::BannerSlot myAdManager::Slot(bool big) {
    // The slot refers to the manager's own fields: callers replace the view and set the flags
    // through it, and the change must reach the members.
    if (big) return {bigBannerView, bigBannerLoaded, bigBannerShowing};
    return {bannerView, bannerLoaded, bannerShowing};
}

void myAdManager::RequestBanner(bool big) {
    BannerSlot slot = Slot(big);
    // The old view goes before the new one is made, so two views of one slot are not on screen
    // together.
    Release(slot.view);
    slot.view = ps::Services::Of(world()).firstNetwork().CreateBannerView(
        big ? bigBannerID : bannerID, big ? ps::AdSize::MediumRectangle() : ps::AdSize::Banner(),
        big ? bigBannerPosition : bannerPosition);
    // Order matters: the view must already be in its slot, because the events are tied to the view
    // found there, and they must be attached before LoadAd so that its answer is heard.
    AttachBannerEvents(big);
    slot.view->LoadAd(CreateAdRequest());
}

void myAdManager::RequestBannerAd() {
    RequestBanner(/*big=*/false);
}

void myAdManager::RequestBigBannerAd() {
    RequestBanner(/*big=*/true);
}

void myAdManager::AttachBannerEvents(bool big) {
    const std::shared_ptr<ps::BannerView>& view = big ? bigBannerView : bannerView;
    const std::string prefix = big ? "Big Banner ad" : "Banner ad";
    MainThreadHandoff<myAdManager> handoff(*this);
    // Events of a view that has since been replaced or released are ignored.
    auto forView = [handoff, weak = std::weak_ptr<ps::BannerView>(view), big](auto work) {
        handoff([weak, big, work](myAdManager& m) mutable {
            // Held weakly because these events are given to the view itself; a strong pointer
            // inside them could keep the view alive after its release.
            auto v = weak.lock();
            if (!v || v != m.Slot(big).view) return;
            work(m);
        });
    };
    ps::BannerEvents events;
    events.loaded = [forView, prefix, big] {
        forView([prefix, big](myAdManager& m) {
            plog::Info(prefix + " loaded.");
            // On screen as it loads, hidden a moment later until a caller asks for it.
            BannerSlot slot = m.Slot(big);
            slot.loaded = true;
            // Must be true for the hide that follows: SetBannerShown returns early when the state
            // already matches, so with false here the banner would stay on screen.
            slot.showing = true;
            // The hide goes through the public method and so through the checks in SetBannerShown:
            // useBanners and the first network's switch must both be on.
            m.Invoke(big ? "hideBigBanner" : "hideBanner", 0.01f);
        });
    };
    events.loadFailed = [forView, prefix](const ps::AdError& error) {
        forView([prefix, message = error.message](myAdManager&) {
            plog::Info(prefix + " failed to load with error: " + message);
        });
    };
    events.opened = [forView, prefix] {
        forView([prefix](myAdManager&) { plog::Info(prefix + " opening."); });
    };
    events.closed = [forView, prefix] {
        forView([prefix](myAdManager&) { plog::Info(prefix + " closed."); });
    };
    events.paid = [forView](const ps::AdValue& value) {
        // Both banners report with the same text.
        forView([value](myAdManager&) {
            plog::Info(PaidMessage("Banner ad received a paid event.", value));
        });
    };
    view->SetEvents(std::move(events));
}

// Shows or hides a loaded banner that is not already so; nothing without
// banners or the first network's switch.
void myAdManager::SetBannerShown(bool big, bool shown) {
    if (!useBanners || !AdsOnOff::admobAdsBool) return;
    BannerSlot slot = Slot(big);
    // A call made before the banner has loaded is dropped, not remembered; the caller has to ask
    // again. Asking twice for the same state reaches the view once.
    if (!slot.view || !slot.loaded || slot.showing == shown) return;
    slot.showing = shown;
    if (shown)
        slot.view->Show();
    else
        slot.view->Hide();
}

void myAdManager::showBanner() {
    SetBannerShown(/*big=*/false, true);
}

void myAdManager::hideBanner() {
    SetBannerShown(/*big=*/false, false);
}

void myAdManager::showBigBanner() {
    SetBannerShown(/*big=*/true, true);
}

void myAdManager::hideBigBanner() {
    SetBannerShown(/*big=*/true, false);
}

// ---- full-screen formats of the first network ---------------------------------

ps::AdRequest myAdManager::CreateAdRequest() {
    return ps::AdRequest{};
}

// Gives null while the format has no loaded ad, including the time a load is under way. Load
// answers and events are compared with this to tell the current ad from an old one.
std::shared_ptr<ps::FullScreenAd> myAdManager::Current(Format format) const {
    switch (format) {
        case Format::Interstitial:
            return interstitialAd;
        case Format::Rewarded:
            return rewardedAd;
        case Format::AppOpen:
            return appOpenAd;
    }
    return nullptr;
}

// Releases the format's ad and numbers a new load; the completion answers
// that number on the main thread.
template <class Ad>
std::function<void(std::shared_ptr<Ad>, std::optional<ps::AdError>)> myAdManager::BeginLoad(
    Format format) {
    // The old ad is released before the new load is numbered, so until the answer comes Current is
    // null and the show methods find nothing to show.
    switch (format) {
        case Format::Interstitial:
            DestroyInterstitialAd();
            break;
        case Format::Rewarded:
            DestroyRewardedAd();
            break;
        case Format::AppOpen:
            DestroyAppOpenAd();
            break;
    }
    // Both variables get the number before the increment. A newer load of the same format
    // overwrites the older number: after loads 5 and 8, the answer to 5 meets 8 and is turned
    // away.
    const std::uint64_t request = loadRequests_[format] = nextRequest_++;
    return [handoff = MainThreadHandoff<myAdManager>(*this), format, request](
               std::shared_ptr<Ad> ad, std::optional<ps::AdError> error) {
        handoff([format, request, ad, error](myAdManager& m) {
            m.OnFullScreenLoaded(format, request, ad, error);
        });
    };
}

void myAdManager::RequestAndLoadInterstitialAd() {
    auto done = BeginLoad<ps::InterstitialAd>(Format::Interstitial);
    ps::Services::Of(world()).firstNetwork().LoadInterstitial(interstitialID, CreateAdRequest(),
                                                              std::move(done));
}

void myAdManager::RequestAndLoadRewardedAd() {
    auto done = BeginLoad<ps::RewardedAd>(Format::Rewarded);
    ps::Services::Of(world()).firstNetwork().LoadRewarded(rewardedVideoID, CreateAdRequest(),
                                                          std::move(done));
}

void myAdManager::RequestAndLoadAppOpenAd() {
    auto done = BeginLoad<ps::AppOpenAd>(Format::AppOpen);
    const auto& app = world().app;
    // A square screen counts as landscape: 1080 by 1920 gives portrait, 1920 by 1080 and 1000 by
    // 1000 give landscape.
    const auto orientation = app.screenWidth >= app.screenHeight ? ps::ScreenOrientation::Landscape
                                                                 : ps::ScreenOrientation::Portrait;
    ps::Services::Of(world()).firstNetwork().LoadAppOpen(appOpenId, orientation, CreateAdRequest(),
                                                         std::move(done));
}

void myAdManager::OnFullScreenLoaded(Format format, std::uint64_t request,
                                     std::shared_ptr<ps::FullScreenAd> ad,
                                     std::optional<ps::AdError> error) {
    auto outstanding = loadRequests_.find(format);
    if (outstanding == loadRequests_.end() || outstanding->second != request) {
        // A superseded or repeated answer. An ad it brings that is not already
        // this format's ad is nobody's.
        if (ad && ad != Current(format)) ad->Destroy();
        return;
    }
    // Once erased, a second answer with the same number ends in the branch above instead of
    // replacing the ad.
    loadRequests_.erase(outstanding);
    const char* name = Name(static_cast<int>(format));
    // No error but no ad either is treated as a failure too, which keeps null away from the casts
    // and SetEvents below.
    if (error || !ad) {
        if (error)
            plog::Info(std::string(name) + " failed to load with error: " + error->message);
        else
            plog::Info(std::string(name) + " failed to load.");
        if (format == Format::Interstitial) InsterstitialAdBool = false;
        return;  // no retry: the format stays empty for this run
    }
    switch (format) {
        case Format::Interstitial:
            plog::Info("Interstitial ad loaded.");
            // The static cast relies on the request methods pairing each Format with its own ad
            // type in BeginLoad; a mismatch there would go unnoticed here.
            interstitialAd = std::static_pointer_cast<ps::InterstitialAd>(ad);
            InsterstitialAdBool = true;
            break;
        case Format::Rewarded:
            plog::Info("Rewarded ad loaded.");
            rewardedAd = std::static_pointer_cast<ps::RewardedAd>(ad);
            break;
        case Format::AppOpen:
            plog::Info("App Open ad loaded. Please background the app and return.");
            appOpenAd = std::static_pointer_cast<ps::AppOpenAd>(ad);
            // The lifetime is counted from the moment the answer is handled on the main thread,
            // not from the request.
            appOpenExpireTime = Now() + APPOPEN_TIMEOUT;
            break;
    }
    // Done after the ad is stored, because its events are accepted only while it is the format's
    // current ad.
    AttachFullScreenEvents(format, ad);
}

void myAdManager::AttachFullScreenEvents(Format format,
                                         const std::shared_ptr<ps::FullScreenAd>& ad) {
    const std::string name = Name(static_cast<int>(format));
    MainThreadHandoff<myAdManager> handoff(*this);
    // Events of an ad that is no longer this format's ad (closed, failed,
    // replaced) are late or repeated and change nothing.
    auto forAd = [handoff, weak = std::weak_ptr<ps::FullScreenAd>(ad), format](auto work) {
        handoff([weak, format, work](myAdManager& m) mutable {
            // Weak for the same reason as with banners: the ad is given these callbacks and should
            // not hold itself.
            auto a = weak.lock();
            if (!a || a != m.Current(format)) return;
            work(m);
        });
    };
    ps::FullScreenEvents events;
    events.opened = [forAd, name, format] {
        forAd([name, format](myAdManager&) {
            plog::Info(format == Format::AppOpen ? std::string("App open ad opened.")
                                                 : name + " opening.");
        });
    };
    events.closed = [forAd, name, format] {
        forAd([name, format](myAdManager& m) {
            plog::Info(name + " closed.");
            // The new load releases this ad, so a second close or a failure reported after the
            // close finds no match and does not load again.
            m.OnFullScreenClosedOrFailed(format);
        });
    };
    events.impression = [forAd, name] {
        forAd([name](myAdManager&) { plog::Info(name + " recorded an impression."); });
    };
    events.clicked = [forAd, name] {
        forAd([name](myAdManager&) { plog::Info(name + " recorded a click."); });
    };
    events.showFailed = [forAd, name, format](const ps::AdError& error) {
        forAd([name, format, message = error.message](myAdManager& m) {
            plog::Info(name + " failed to show with error: " + message);
            m.OnFullScreenClosedOrFailed(format);
        });
    };
    events.paid = [forAd, name](const ps::AdValue& value) {
        forAd([name, value](myAdManager&) {
            // The joined string is a temporary that lives until the call is over; PaidMessage has
            // copied it into its result by then.
            plog::Info(PaidMessage((name + " received a paid event.").c_str(), value));
        });
    };
    ad->SetEvents(std::move(events));
}

void myAdManager::OnFullScreenClosedOrFailed(Format format) {
    switch (format) {
        case Format::Interstitial:
            RequestAndLoadInterstitialAd();
            break;
        case Format::Rewarded:
            rewardShowPending_ = 0;  // closed before its reward: nothing is paid
            RequestAndLoadRewardedAd();
            break;
        case Format::AppOpen:
            RequestAndLoadAppOpenAd();
            break;
    }
}

bool myAdManager::ShowFirstNetworkInterstitial() {
    // The result says whether this network took the show, which showBothInterstitial uses to
    // decide on the second one.
    if (!interstitialAd || !interstitialAd->CanShowAd() || !AdsOnOff::admobAdsBool) return false;
    interstitialAd->Show();
    return true;
}

void myAdManager::showBothInterstitial() {
    // The second network is asked only when the first showed nothing and the second's switch is
    // on, so one call shows at most one interstitial.
    if (!ShowFirstNetworkInterstitial() && AdsOnOff::vantaAdsBool) ShowVantaInterstitial();
}

void myAdManager::AdmobInterstitialOnly() {
    ShowFirstNetworkInterstitial();
}

void myAdManager::showRewardedVideo(std::string key) {
    if (rewardedAd && rewardedAd->CanShowAd() && AdsOnOff::admobAdsBool) {
        // This number marks the show that may still pay; a newer show or a close replaces it. The
        // key travels in the callback, so a later request with another key cannot change what this
        // show pays.
        const std::uint64_t show = rewardShowPending_ = nextRequest_++;
        MainThreadHandoff<myAdManager> handoff(*this);
        rewardedAd->Show([handoff, show, key](const ps::Reward& reward) {
            handoff([show, key, reward](myAdManager& m) { m.OnRewardEarned(show, key, reward); });
        });
    } else if (AdsOnOff::vantaAdsBool) {
        // Set before ShowVantaRewarded, which reads it and passes it to the listener. The listener
        // puts it back on completion, in case it has changed by then.
        rewardKey = key;
        plog::Info("Rewarded ad is not ready yet.");
        ShowVantaRewarded();
    }
}

void myAdManager::OnRewardEarned(std::uint64_t show, const std::string& key,
                                 const ps::Reward& reward) {
    if (show != rewardShowPending_) return;  // a second report, or one after the ad closed
    // Cleared before paying, so a repeated report of the same show fails the test above. 0 means
    // that no show is waiting for a reward.
    rewardShowPending_ = 0;
    rewardKey = key;
    plog::Info(fmt::format("Rewarded ad granted a reward: {}", reward.amount));
    GiveReward();
}

bool myAdManager::IsAppOpenAdAvailable() const {
    // The comparison is strict: at the exact expiry time the ad is already too old.
    return appOpenAd && appOpenAd->CanShowAd() && Now() < appOpenExpireTime;
}

void myAdManager::ShowAppOpenAd() {
    if (AdsOnOff::admobAdsBool && useAppOpen && IsAppOpenAdAvailable()) appOpenAd->Show();
}

void myAdManager::DestroyBanner() {
    Release(bannerView);
}

void myAdManager::DestroyBigBanner() {
    Release(bigBannerView);
}

void myAdManager::DestroyInterstitialAd() {
    Release(interstitialAd);
}

void myAdManager::DestroyRewardedAd() {
    Release(rewardedAd);
}

void myAdManager::DestroyAppOpenAd() {
    Release(appOpenAd);
}

// ---- second network -------------------------------------------------------------

void myAdManager::LoadVanta(const std::string& placement, bool logged) {
    if (logged) plog::Info("Loading Ad: " + placement);
    const std::uint64_t request = nextRequest_++;
    // Entered before the load is asked for, because the listener throws away any answer whose
    // number is not in the set.
    vantaUnanswered_.insert(request);
    ps::Services::Of(world()).secondNetwork().Load(placement,
                                                   std::make_shared<VantaLoad>(*this, request));
}

void myAdManager::ShowVanta(const std::string& placement, const std::string& key) {
    plog::Info("Showing Ad: " + placement);
    const std::uint64_t request = nextRequest_++;
    vantaUnanswered_.insert(request);
    // Two entries for one show: the first is used up by completion or failure, the second by the
    // start or, failing that, by the end.
    vantaStartsOwed_.insert(request);
    ps::Services::Of(world()).secondNetwork().Show(
        placement, std::make_shared<VantaShow>(*this, request, key));
}

void myAdManager::LoadVantaInterstitial() {
    LoadVanta(vantaInterstitialAdUnit);
}

void myAdManager::LoadVantaRewarded() {
    LoadVanta(vantaRewardedAdUnit);
}

void myAdManager::ShowVantaInterstitial() {
    ShowVanta(vantaInterstitialAdUnit, std::string());
}

void myAdManager::ShowVantaRewarded() {
    ShowVanta(vantaRewardedAdUnit, rewardKey);
}

// Loads the next ad of whichever of the two placements `adUnitId` names.
void myAdManager::LoadAnotherVantaAd(const std::string& adUnitId) {
    // Two separate tests, not an else: should both placements have the same id, both are loaded,
    // and an id that is neither loads nothing.
    if (adUnitId == vantaInterstitialAdUnit) {
        LoadVantaInterstitial();
        plog::Info("Load another ad");
    }
    if (adUnitId == vantaRewardedAdUnit) {
        LoadVantaRewarded();
        plog::Info("Load another ad");
    }
}

void myAdManager::OnVantaAdsAdLoaded(const std::string& adUnitId) {
    const auto it = vantaRetries_.find(adUnitId);
    if (it == vantaRetries_.end()) return;
    if (it->second.failures > 1)
        plog::Info("Ad Unit " + adUnitId + " loaded after " + std::to_string(it->second.failures) +
                   " failed loads");
    // Success wipes the count, so the next failure begins again with the one-second delay. A
    // single failure before the success is not mentioned in the log.
    vantaRetries_.erase(it);
}

void myAdManager::OnVantaAdsFailedToLoad(const std::string& adUnitId, ps::LoadError error,
                                         const std::string& message) {
    // The first retry waits a second, each further one twice as long, up to a minute.
    constexpr float kFirstRetryDelay = 1.0f;
    constexpr float kLongestRetryDelay = 60.0f;
    VantaRetry& retry = vantaRetries_[adUnitId];
    ++retry.failures;
    const std::string failure = std::string(ps::ToString(error)) + " - " + message;
    // The same failure repeated is logged once. The first one counts as changed, since the text
    // contains at least the dash and cannot equal an empty lastFailure.
    const bool changed = failure != retry.lastFailure;
    if (changed) {
        plog::Info("Error loading Ad Unit: " + adUnitId + " - " + failure);
        retry.lastFailure = failure;
    }
    // Failures of other ids are counted and logged but not retried.
    if (adUnitId != vantaInterstitialAdUnit && adUnitId != vantaRewardedAdUnit) return;
    // Real time, as the networks' own latency: a paused game still gets its ads.
    const double now = world().time.unscaledTime;
    if (retry.retryAt > now) return;  // one retry waiting is enough
    // Failures 1, 2 and 4 wait 1, 2 and 8 seconds; the 7th would give 64 and is cut to 60.
    // Limiting the exponent to 16 keeps the shift within the integer's width however long the
    // failures go on.
    const float delay = std::min(
        kLongestRetryDelay,
        kFirstRetryDelay * static_cast<float>(1u << std::min(retry.failures - 1, 16)));
    retry.retryAt = now + delay;
    if (changed) plog::Info("Load another ad");
    StartRoutine(RetryVantaLoad(adUnitId, delay, changed));
}

platform::Routine myAdManager::RetryVantaLoad(std::string adUnitId, float delay, bool logged) {
    // The id is taken by value because the routine goes on after its caller has returned.
    co_await platform::RealSeconds{delay};
    // Marks that no retry is waiting, so a failure of this load can schedule the next. The lookup
    // makes a new entry if a success has removed the old one meanwhile.
    vantaRetries_[adUnitId].retryAt = -1;
    LoadVanta(adUnitId, logged);
}

int myAdManager::vantaFailedLoads(const std::string& adUnitId) const {
    // Looked up with find, so that asking about an unknown id adds no entry.
    const auto it = vantaRetries_.find(adUnitId);
    return it == vantaRetries_.end() ? 0 : it->second.failures;
}

void myAdManager::OnVantaAdsShowStart(const std::string& adUnitId) {
    // The next ad of the placement loads while this one plays.
    LoadAnotherVantaAd(adUnitId);
}

void myAdManager::OnVantaAdsShowClick(const std::string&) {}

void myAdManager::OnVantaAdsShowComplete(const std::string& adUnitId,
                                         ps::ShowCompletionState showCompletionState) {
    // An ad that ended in any other state pays nothing. The listener has set rewardKey just before
    // this call, and GiveReward depends on it.
    if (adUnitId == vantaRewardedAdUnit &&
        showCompletionState == ps::ShowCompletionState::Completed)
        GiveReward();
}

void myAdManager::OnVantaAdsShowFailure(const std::string& adUnitId, ps::ShowError error,
                                        const std::string& message) {
    // The listener has already dropped both numbers of this show, so a later completion cannot pay
    // for it.
    plog::Info("Error showing Ad Unit " + adUnitId + ": " + ps::ToString(error) + " - " + message);
}
