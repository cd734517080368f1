#pragma once
// The three remote switches: first ad network, second ad network, analytics.
// Fetched from remote configuration at launch (or all on without asking), then
// the switched-on services are started, once per launch.
#include <string>

#include "platform/scene/Component.h"
#include "platform/services/RemoteConfig.h"

class AdsOnOff : public platform::Component {
public:
    // Passed, empty, to the fetch.
    struct userAttributes {};
    struct appAttributes {};

    bool UseThisPlugin = false;  // true: ask remote configuration; false: everything on
    std::string admobString = "ads_first_network";
    std::string vantaString = "ads_second_network";
    std::string gameanalyticsString = "analytics";

    // Process-wide, false at every launch; written on the main thread only.
    static bool admobAdsBool;
    static bool vantaAdsBool;
    static bool gameanalyticsAdsBool;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void SetAds(const platform::services::ConfigResponse& response);
    void SetInitializations();

    static void ResetProcessState();

private:
    // A copy on a holder that is going away must not start anything.
    bool OnLiveHolder() const;

    int subscription_ = 0;
    bool fetchHandled_ = false;
    bool initializationsDone_ = false;
};
