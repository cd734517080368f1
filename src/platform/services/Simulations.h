/*
 * Declares a shared core, with a clock, a service thread, an ad screen and the settings, and the
 * simulated ad networks, consent, remote configuration and analytics built on it. Each simulation
 * holds the core by shared pointer, so they all work with the same time, settings and screen. In
 * the second network and the remote configuration, a request reads its settings under the mutex
 * and posts a task with After. That task updates the object's state first and then passes the
 * result to the game through Deliver. Deliver takes the mutex itself, so it must be called with
 * the mutex released.
 */
#pragma once
// The in-process stand-ins for the SDKs. Private to the services folder: the
// game sees only the interfaces and Services.
//
// One mutex (SimCore::mutex) guards the settings and every simulated object;
// it is taken before the screen's own lock, never after. Handlers are copied
// under it and called outside it, always from the service thread.
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

#include "platform/data/Json.h"
#include "platform/services/AdScreen.h"
#include "platform/services/Analytics.h"
#include "platform/services/Clock.h"
#include "platform/services/ConsentService.h"
#include "platform/services/FirstAdNetwork.h"
#include "platform/services/RemoteConfig.h"
#include "platform/services/SecondAdNetwork.h"
#include "platform/services/ServiceSettings.h"
#include "platform/services/ServiceThread.h"

namespace platform::services::detail {

// The state that the simulations share. Tasks queued on the thread should refer to it weakly where
// they can, because the core owns the thread and a queued strong reference would point back at its
// own owner.
struct SimCore {
    // Members are initialised in the order they are declared, so clock has to stay above thread,
    // which is built from it. By then c has been moved from, which is why thread uses the member.
    // The clock must not be null.
    SimCore(std::shared_ptr<Clock> c, ServiceSettings s)
        : clock(std::move(c)), thread(*clock), settings(std::move(s)) {}

    std::shared_ptr<Clock> clock;
    ServiceThread thread;
    AdScreen screen;
    mutable std::mutex mutex;
    ServiceSettings settings;
    std::uint64_t nextViewId = 1;

    // Runs `task` on the service thread after `delay` seconds.
    void After(double delay, std::function<void()> task) { thread.Post(delay, std::move(task)); }

    // Makes one callback to the game, on the service thread, outside the
    // lock; again later when the fault settings ask for repeats.
    void Deliver(const std::function<void()>& call) {
        // Calling an empty std::function would throw, so an empty call is dropped here, before a
        // repeat can be queued.
        if (!call) return;
        double repeat;
        {
            // The lock covers only the read of the setting. Holding it during call() would
            // deadlock as soon as a listener called back into a service that locks the same mutex.
            std::lock_guard lock(mutex);
            repeat = settings.faults.repeatCallbacksAfter;
        }
        // A negative value turns repeats off. With 0.5 the call is made now and once more half a
        // second later; 0 also repeats, without added delay. The repeat is queued as the bare call
        // and not through Deliver, so it does not repeat again.
        if (repeat >= 0) After(repeat, call);
        call();
    }
};

class SimFirstNetwork final : public FirstAdNetwork {
public:
    explicit SimFirstNetwork(std::shared_ptr<SimCore> core) : core_(std::move(core)) {}
    void SetiOSAppPauseOnBackground(bool pause) override;
    void Initialize(std::function<void(const InitializationStatus&)> onComplete) override;
    std::shared_ptr<BannerView> CreateBannerView(const std::string& adUnitId, AdSize size,
                                                 AdPosition position) override;
    void LoadInterstitial(const std::string& adUnitId, const AdRequest& request,
                          LoadCallback<InterstitialAd> onLoaded) override;
    void LoadRewarded(const std::string& adUnitId, const AdRequest& request,
                      LoadCallback<RewardedAd> onLoaded) override;
    void LoadAppOpen(const std::string& adUnitId, ScreenOrientation orientation,
                     const AdRequest& request, LoadCallback<AppOpenAd> onLoaded) override;
    int SubscribeAppStateChanged(std::function<void(AppState)> handler) override;
    void UnsubscribeAppStateChanged(int subscription) override;

    void NotifyAppState(AppState state);
    bool pauseOnBackground() const;

private:
    std::shared_ptr<SimCore> core_;
    std::map<int, std::function<void(AppState)>> appStateHandlers_;
    int nextSubscription_ = 1;
    bool pauseOnBackground_ = false;
};

// Has to be owned by a shared_ptr: its tasks and card actions use weak_from_this, which is empty
// otherwise, and then successful loads and initialisations would end without a word to the
// listener.
class SimSecondNetwork final : public SecondAdNetwork,
                               public std::enable_shared_from_this<SimSecondNetwork> {
public:
    explicit SimSecondNetwork(std::shared_ptr<SimCore> core) : core_(std::move(core)) {}
    void Initialize(const std::string& gameId, bool testMode,
                    std::shared_ptr<InitializationListener> listener) override;
    bool isInitialized() const override;
    void Load(const std::string& placementId, std::shared_ptr<LoadListener> listener) override;
    void Show(const std::string& placementId, std::shared_ptr<ShowListener> listener) override;

    std::string gameId() const;
    bool testMode() const;

private:
    // Takes the card's serial rather than assuming the current card, so a late timer or a second
    // close cannot end a newer ad.
    void Finish(std::uint64_t card, bool watched);

    std::shared_ptr<SimCore> core_;
    // Set by the task of a successful Initialize, not by the call itself, so a Load made during
    // the latency still fails.
    bool initialized_ = false;
    std::string gameId_;
    bool testMode_ = false;
    // Placements that are loaded and not yet used: Load's task adds one, and Show removes it once
    // its card has opened.
    std::set<std::string> ready_;
    // What Finish needs after Show has returned: the serial to match, the end time to judge by,
    // and the listener, kept alive until it has its result.
    struct Showing {
        std::uint64_t card = 0;
        std::string placementId;
        double endsAt = 0;
        std::shared_ptr<ShowListener> listener;
    };
    // Empty while this network shows nothing, which limits it to one ad at a time.
    std::optional<Showing> showing_;
};

class SimConsent final : public ConsentService, public std::enable_shared_from_this<SimConsent> {
public:
    explicit SimConsent(std::shared_ptr<SimCore> core) : core_(std::move(core)) {}
    void Update(const ConsentRequestParameters& parameters, FormCallback onUpdated) override;
    bool IsConsentFormAvailable() const override;
    void LoadConsentForm(std::function<void(std::shared_ptr<ConsentForm>, std::optional<FormError>)>
                             onLoaded) override;
    ConsentStatus consentStatus() const override;

    std::optional<ConsentRequestParameters> lastRequest() const;
    // Used by the forms this service hands out.
    void Answered();
    // Returns a reference to the member, so a caller that may outlive this service has to copy the
    // pointer.
    const std::shared_ptr<SimCore>& core() const { return core_; }

private:
    std::shared_ptr<SimCore> core_;
    ConsentStatus status_ = ConsentStatus::Unknown;
    bool formAvailable_ = false;
    std::optional<ConsentRequestParameters> lastRequest_;
};

class SimRemoteConfig final : public RemoteConfig {
public:
    // Either path may be empty: without an override the operator's file is used, and without both
    // Served gives an empty object. The files are looked up again at each fetch, not here.
    SimRemoteConfig(std::shared_ptr<SimCore> core, std::filesystem::path operatorFile,
                    std::filesystem::path overrideFile)
        : core_(std::move(core)),
          operatorFile_(std::move(operatorFile)),
          overrideFile_(std::move(overrideFile)) {}
    int SubscribeFetchCompleted(std::function<void(const ConfigResponse&)> handler) override;
    void UnsubscribeFetchCompleted(int subscription) override;
    void FetchConfigs(const data::Json& userAttributes, const data::Json& appAttributes) override;
    bool GetBool(const std::string& key, bool defaultValue) const override;

    int fetches() const;
    // What a fetch now would serve (the override file when present, else the
    // operator's file); an empty object, with an error logged, for a broken file.
    data::Json Served() const;

private:
    std::shared_ptr<SimCore> core_;
    std::filesystem::path operatorFile_;
    std::filesystem::path overrideFile_;
    // Ordered by id, and ids only rise, so handlers are called in the order they subscribed.
    std::map<int, std::function<void(const ConfigResponse&)>> handlers_;
    int nextSubscription_ = 1;
    // The result of the last completed fetch. It starts as an empty object, so until then GetBool
    // returns the caller's default.
    data::Json values_ = data::Json::object();
    int fetches_ = 0;
};

class SimAnalytics final : public Analytics {
public:
    // Only keeps the path; constructing the service does not touch the file.
    SimAnalytics(std::shared_ptr<SimCore> core, std::filesystem::path file)
        : core_(std::move(core)), file_(std::move(file)) {}
    void Initialize() override;
    void NewProgressionEvent(ProgressionStatus status, const std::string& name) override;
    void NewDesignEvent(const std::string& name) override;

    bool initialized() const;
    std::vector<AnalyticsEvent> events() const;

private:
    void Append(AnalyticsEvent event);

    std::shared_ptr<SimCore> core_;
    std::filesystem::path file_;
    bool initialized_ = false;
    bool writeFailed_ = false;
    std::vector<AnalyticsEvent> events_;
};

// "2026-01-02T03:04:05.678Z"
std::string FormatUtc(WallTime time);

}  // namespace platform::services::detail
