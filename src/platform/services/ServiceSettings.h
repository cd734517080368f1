#pragma once
// How the simulated services behave, and the identifiers the game uses with
// them. Read from services.json in the data directory; tests set them in code.
// The file format is in docs/services.md.
#include <filesystem>
#include <map>
#include <string>

#include "platform/data/Json.h"

namespace platform::services {

// One ad format of the first network, or one placement of the second.
struct AdBehaviour {
    bool fill = true;            // false: every load fails with `loadError`
    bool emptyResponse = false;  // the load completes with neither an ad nor an error
    double latency = 0.5;        // seconds from a load request to its result
    std::string loadError = "No fill.";
    bool showFailure = false;  // every show fails with `showError`
    std::string showError = "The ad could not be shown.";
};

struct FirstNetworkSettings {
    double initLatency = 0.2;
    AdBehaviour banner, bigBanner, interstitial, rewarded, appOpen;
    double rewardAmount = 1;  // what a watched rewarded ad grants
    std::string rewardType = "reward";
    std::string paidCurrency = "USD";  // every impression reports this paid event
    long long paidValue = 1000;
};

struct SecondNetworkSettings {
    double initLatency = 0.2;
    bool initFailure = false;
    std::string initError = "The game id was not accepted.";
    AdBehaviour placement;                          // every placement ...
    std::map<std::string, AdBehaviour> placements;  // ... unless named here
    const AdBehaviour& For(const std::string& placementId) const;
};

struct ConsentSettings {
    bool required = false;       // the player must answer the consent form
    bool formAvailable = true;   // a form is configured for this game
    double latency = 0.2;        // for the information update and each form load
    std::string updateError;     // non-empty: the update fails with this message
    std::string loadError;       // non-empty: loading the form fails
    std::string showError;       // non-empty: showing the form fails
    std::string testDeviceHash;  // 32 upper-case hex digits, or empty
};

struct RemoteConfigSettings {
    double latency = 0.3;
    bool respond = true;  // false: a fetch never completes
};

struct DisplaySettings {
    double adSeconds = 5;       // how long a full-screen ad plays; a rewarded ad rewards at its end
    bool autoClose = true;      // close at the end by itself (headless); else wait for Close()
    double consentSeconds = 1;  // the consent form answers itself after this long; < 0: never
};

// Faults of real networks, for tests of the game's guards.
struct FaultSettings {
    // >= 0: every callback is delivered a second time this many seconds after
    // the first (a network that repeats itself, or answers late). < 0: off.
    double repeatCallbacksAfter = -1;
};

// The game's production identifiers. Empty: the scene's own value stands.
struct IdSettings {
    std::string bannerID, bigBannerID, interstitialID, rewardedVideoID, appOpenId;
    std::string androidGameId, iOSGameId;
    std::string androidInterstitialAdUnitId, iOSInterstitialAdUnitId;
    std::string androidRewardedAdUnitId, iOSRewardedAdUnitId;
};

struct ServiceSettings {
    FirstNetworkSettings first;
    SecondNetworkSettings second;
    ConsentSettings consent;
    RemoteConfigSettings remoteConfig;
    DisplaySettings display;
    FaultSettings faults;
    IdSettings ids;
};

// Fills `out` from a parsed settings object; keys left out keep their values.
// False with `error` naming the key path ("firstNetwork.banner.fill: ...") for
// a wrong type, an unknown key or a value out of range; `out` is then untouched.
bool ParseServiceSettings(const data::Json& json, ServiceSettings& out, std::string& error);

// The settings in `file`. A missing file gives the defaults quietly; a broken
// one gives the defaults with an error in the log naming the file and the place.
ServiceSettings LoadServiceSettings(const std::filesystem::path& file);

}  // namespace platform::services
