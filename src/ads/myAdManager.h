#pragma once
// The ad manager: starts both ad networks, keeps one ad of each format of the
// first network loaded, shows and hides them when the game asks, falls back to
// the second network for interstitials and rewarded ads, and pays out rewards.
// Kept alive across scenes by the persistent holder; every operation runs on
// the main thread and every network callback is handed to it first.
//
// The callers never learn whether an ad was shown: each operation checks its
// own switch and load state and otherwise does nothing.
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "platform/data/FieldCodec.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "platform/services/Clock.h"
#include "platform/services/FirstAdNetwork.h"
#include "platform/services/SecondAdNetwork.h"

class ObjectController;

class myAdManager : public platform::Component {
public:
    // ---- configuration (scene) -------------------------------------------
    bool admobTestBool = false;  // use the first network's published test units
    bool vantaTestBool = false;  // start the second network in test mode
    bool useBanners = false;
    std::string bannerID;
    platform::services::AdPosition bannerPosition = platform::services::AdPosition::Top;
    std::string bigBannerID;
    platform::services::AdPosition bigBannerPosition = platform::services::AdPosition::Bottom;
    bool useAppOpen = false;
    std::string appOpenId;
    std::string interstitialID;
    std::string rewardedVideoID;
    static constexpr std::chrono::hours APPOPEN_TIMEOUT{4};
    std::string _androidGameId;
    std::string _iOSGameId;
    std::string _gameId;
    std::string _androidInterstitialAdUnitId = "Android_Interstitial";
    std::string _iOSInterstitialAdUnitId = "iOS_Interstitial";
    std::string vantaInterstitialAdUnit;
    std::string _androidRewardedAdUnitId = "Android_Rewarded";
    std::string _iOSRewardedAdUnitId = "iOS_Rewarded";
    std::string vantaRewardedAdUnit;

    // ---- runtime state -----------------------------------------------------
    std::shared_ptr<platform::services::BannerView> bannerView;
    bool bannerLoaded = false;
    bool bannerShowing = false;
    std::shared_ptr<platform::services::BannerView> bigBannerView;
    bool bigBannerLoaded = false;
    bool bigBannerShowing = false;
    std::shared_ptr<platform::services::InterstitialAd> interstitialAd;
    bool InsterstitialAdBool =
        false;  // a first-network interstitial has loaded (the night mode reads it)
    std::shared_ptr<platform::services::RewardedAd> rewardedAd;
    std::shared_ptr<platform::services::AppOpenAd> appOpenAd;
    platform::services::WallTime appOpenExpireTime{};
    std::string rewardKey;
    platform::Ref<ObjectController> objectController;

    // Rewarded ads still to watch in this run to unlock all story levels / all
    // nights. 3 at every launch, never saved.
    static int normallevelIndex;
    static int nightLevelIndex;

    myAdManager();
    ~myAdManager() override;

    void Awake() override;
    void OnDestroy() override;

    // ---- start-up -----------------------------------------------------------
    void AdmobInitialization();
    void admobInitialization();
    void HandleInitCompleteAction(const platform::services::InitializationStatus& initstatus);
    void OnAppStateChanged(platform::services::AppState state);
    void vantaInitialization();
    void VantaInitialization();
    void OnInitializationComplete();
    void OnInitializationFailed(platform::services::InitializationError error,
                                const std::string& message);

    // ---- what the game calls --------------------------------------------------
    void showBanner();
    void hideBanner();
    void showBigBanner();
    void hideBigBanner();
    void showBothInterstitial();
    void AdmobInterstitialOnly();
    void showRewardedVideo(std::string key);
    void ShowAppOpenAd();
    bool IsAppOpenAdAvailable() const;

    // ---- loading and releasing ------------------------------------------------
    void RequestBannerAd();
    void RequestBigBannerAd();
    void RequestAndLoadInterstitialAd();
    void RequestAndLoadRewardedAd();
    void RequestAndLoadAppOpenAd();
    platform::services::AdRequest CreateAdRequest();
    void DestroyBanner();
    void DestroyBigBanner();
    void DestroyInterstitialAd();
    void DestroyRewardedAd();
    void DestroyAppOpenAd();

    // ---- second network -------------------------------------------------------
    void LoadVantaInterstitial();
    void LoadVantaRewarded();
    void ShowVantaInterstitial();
    void ShowVantaRewarded();
    void OnVantaAdsAdLoaded(const std::string& adUnitId);
    void OnVantaAdsFailedToLoad(const std::string& adUnitId, platform::services::LoadError error,
                                const std::string& message);
    void OnVantaAdsShowStart(const std::string& adUnitId);
    void OnVantaAdsShowClick(const std::string& adUnitId);
    void OnVantaAdsShowComplete(const std::string& adUnitId,
                                platform::services::ShowCompletionState showCompletionState);
    void OnVantaAdsShowFailure(const std::string& adUnitId, platform::services::ShowError error,
                               const std::string& message);
    // Failed loads in a row of a second-network placement (0 once one loads).
    int vantaFailedLoads(const std::string& adUnitId) const;

    // ---- rewards --------------------------------------------------------------
    void GiveReward();

    static void ResetProcessState();

private:
    class VantaListener;
    class VantaLoad;
    class VantaShow;
    enum class Format { Interstitial, Rewarded, AppOpen };

    // One banner's view and flags, so both banners share their code.
    struct BannerSlot {
        std::shared_ptr<platform::services::BannerView>& view;
        bool& loaded;
        bool& showing;
    };
    BannerSlot Slot(bool big);
    void RequestBanner(bool big);
    void SetBannerShown(bool big, bool shown);
    void AttachBannerEvents(bool big);
    template <class Ad>
    std::function<void(std::shared_ptr<Ad>, std::optional<platform::services::AdError>)> BeginLoad(
        Format format);
    template <class Ad>
    static void Release(std::shared_ptr<Ad>& ad);
    bool ShowFirstNetworkInterstitial();
    void LoadVanta(const std::string& placement, bool logged = true);
    platform::Routine RetryVantaLoad(std::string adUnitId, float delay, bool logged);
    void ShowVanta(const std::string& placement, const std::string& key);
    void LoadAnotherVantaAd(const std::string& adUnitId);
    void OnFullScreenLoaded(Format format, std::uint64_t request,
                            std::shared_ptr<platform::services::FullScreenAd> ad,
                            std::optional<platform::services::AdError> error);
    void AttachFullScreenEvents(Format format,
                                const std::shared_ptr<platform::services::FullScreenAd>& ad);
    void OnFullScreenClosedOrFailed(Format format);
    std::shared_ptr<platform::services::FullScreenAd> Current(Format format) const;
    void OnRewardEarned(std::uint64_t show, const std::string& key,
                        const platform::services::Reward& reward);
    platform::services::WallTime Now() const;

    // Guards against callbacks that come twice, late or out of order: each
    // load request and each show has a number, and only the outstanding one
    // is answered.
    std::uint64_t nextRequest_ = 1;
    std::map<Format, std::uint64_t> loadRequests_;  // the outstanding load of each format
    std::uint64_t rewardShowPending_ = 0;           // the rewarded show that may still reward
    bool admobStarted_ = false;
    bool admobReady_ = false;
    bool vantaStarted_ = false;
    bool vantaReady_ = false;
    int appStateSubscription_ = 0;
    std::shared_ptr<VantaListener> vantaListener_;
    // The second network names only the placement in its answers, so each
    // load and show gets a listener of its own that knows which request it
    // answers; a request is answered once.
    std::set<std::uint64_t> vantaUnanswered_;
    std::set<std::uint64_t> vantaStartsOwed_;
    // A placement that keeps failing is asked again later and later, and each kind of
    // failure is logged once, so a network that fails at once does not flood the log.
    struct VantaRetry {
        int failures = 0;         // failed loads in a row
        std::string lastFailure;  // the failure last logged
        double retryAt = -1;      // real time of the retry waiting, if later than now
    };
    std::map<std::string, VantaRetry> vantaRetries_;
};

namespace platform::data {
template <>
struct EnumNames<platform::services::AdPosition> {
    static constexpr std::array<const char*, 7> names{
        "Top", "Bottom", "TopLeft", "TopRight", "BottomLeft", "BottomRight", "Center"};
};
}  // namespace platform::data
