#pragma once
// The first ad network, as the game sees its SDK: banner views, interstitial,
// rewarded and app-open ads, and the application-state notifier. Every
// callback set here arrives on the service thread; hand it to the main thread
// (World::mainThread) before touching game state.
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace platform::services {

enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };
const char* ToString(AdPosition position);

// In the network's density-independent units.
struct AdSize {
    int width = 320;
    int height = 50;
    static constexpr AdSize Banner() { return {320, 50}; }
    static constexpr AdSize MediumRectangle() { return {300, 250}; }
    bool operator==(const AdSize&) const = default;
};

enum class ScreenOrientation { Portrait, Landscape };
enum class AppState { Background, Foreground };
const char* ToString(AppState state);  // "Background", "Foreground"

struct AdRequest {};
struct AdError {
    std::string message;
};
struct AdValue {
    std::string currencyCode;
    long long value = 0;
};
struct Reward {
    std::string type;
    double amount = 0;
};
struct InitializationStatus {};

struct BannerEvents {
    std::function<void()> loaded;  // on every load, including refreshes
    std::function<void(const AdError&)> loadFailed;
    std::function<void()> opened;  // the player tapped the banner and its page opened
    std::function<void()> closed;  // ... and closed again
    std::function<void(const AdValue&)> paid;
};

class BannerView {
public:
    virtual ~BannerView() = default;
    // Replaces the handlers; events already on their way use the new ones.
    virtual void SetEvents(BannerEvents events) = 0;
    // A loaded banner is on screen unless Hide() was called.
    virtual void LoadAd(const AdRequest& request) = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    // Off screen for good; no more events.
    virtual void Destroy() = 0;
    virtual std::string adUnitId() const = 0;
};

struct FullScreenEvents {
    std::function<void()> opened;
    std::function<void()> closed;
    std::function<void()> impression;
    std::function<void()> clicked;
    std::function<void(const AdError&)> showFailed;
    std::function<void(const AdValue&)> paid;
};

class FullScreenAd {
public:
    virtual ~FullScreenAd() = default;
    virtual void SetEvents(FullScreenEvents events) = 0;
    // Loaded, not yet shown and not destroyed. Each ad shows once.
    virtual bool CanShowAd() const = 0;
    virtual void Destroy() = 0;
    virtual std::string adUnitId() const = 0;
};

class InterstitialAd : public FullScreenAd {
public:
    virtual void Show() = 0;
};

class RewardedAd : public FullScreenAd {
public:
    // `onReward` comes once the ad has played to its end, before `closed`;
    // never for an ad closed early or one that failed to show.
    virtual void Show(std::function<void(const Reward&)> onReward) = 0;
};

class AppOpenAd : public FullScreenAd {
public:
    virtual void Show() = 0;
};

// Exactly one call per load request: an ad, or an error, or (rarely) neither.
template <class Ad>
using LoadCallback = std::function<void(std::shared_ptr<Ad>, std::optional<AdError>)>;

class FirstAdNetwork {
public:
    virtual ~FirstAdNetwork() = default;
    virtual void SetiOSAppPauseOnBackground(bool pause) = 0;
    virtual void Initialize(std::function<void(const InitializationStatus&)> onComplete) = 0;
    virtual std::shared_ptr<BannerView> CreateBannerView(const std::string& adUnitId, AdSize size,
                                                         AdPosition position) = 0;
    virtual void LoadInterstitial(const std::string& adUnitId, const AdRequest& request,
                                  LoadCallback<InterstitialAd> onLoaded) = 0;
    virtual void LoadRewarded(const std::string& adUnitId, const AdRequest& request,
                              LoadCallback<RewardedAd> onLoaded) = 0;
    virtual void LoadAppOpen(const std::string& adUnitId, ScreenOrientation orientation,
                             const AdRequest& request, LoadCallback<AppOpenAd> onLoaded) = 0;
    // Returns a subscription id for Unsubscribe.
    virtual int SubscribeAppStateChanged(std::function<void(AppState)> handler) = 0;
    virtual void UnsubscribeAppStateChanged(int subscription) = 0;
};

}  // namespace platform::services
