#pragma once
// The simulated outside services of one World: both ad networks, the consent
// form, remote configuration and analytics, the service thread their callbacks
// come from, and the screen model of what they show.
//
// Installed by platform::InstallFacilities. Headless worlds get a manual clock
// that each frame moves on by the frame's real step (before the main-thread
// queue runs), so ads load, play and expire on the same frames every run.
// Windowed worlds run the services on the steady clock.
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/scene/Subsystem.h"
#include "platform/services/AdScreen.h"
#include "platform/services/Analytics.h"
#include "platform/services/Clock.h"
#include "platform/services/ConsentService.h"
#include "platform/services/FirstAdNetwork.h"
#include "platform/services/RemoteConfig.h"
#include "platform/services/SecondAdNetwork.h"
#include "platform/services/ServiceSettings.h"

namespace platform {
class World;
}

namespace platform::services {

namespace detail {
struct SimCore;
class SimFirstNetwork;
class SimSecondNetwork;
class SimConsent;
class SimRemoteConfig;
class SimAnalytics;
}  // namespace detail

class ServiceThread;

class Services final : public Subsystem {
public:
    struct Options {
        // Null: a manual clock in headless worlds, the steady clock otherwise.
        std::shared_ptr<Clock> clock;
        // A manual clock moves with the frames; false leaves it to Advance().
        bool advanceWithFrames = true;
        // Null: services.json from the data directory (defaults when absent).
        std::optional<ServiceSettings> settings;
    };

    explicit Services(World& world);
    Services(World& world, Options options);
    ~Services() override;
    Services(const Services&) = delete;
    Services& operator=(const Services&) = delete;

    // The World's services; added with default options if it has none yet
    // (add them up front: a facility must not be added in the middle of a frame).
    static Services& Of(World& world);

    FirstAdNetwork& firstNetwork();
    SecondAdNetwork& secondNetwork();
    ConsentService& consent();
    RemoteConfig& remoteConfig();
    Analytics& analytics();
    AdScreen& screen();
    const Clock& clock() const;
    ServiceThread& thread();

    ServiceSettings settings() const;
    // Changes the settings; operations started afterwards follow them.
    void Configure(const std::function<void(ServiceSettings&)>& change);

    // The application went to the background or came back to the foreground.
    void SetApplicationState(AppState state);

    // Moves a manual clock on by `seconds` and runs, on the service thread,
    // every callback due by then. Nothing for a real clock.
    void Advance(double seconds);
    bool advancesWithFrames() const { return advanceWithFrames_; }

    // What the simulations saw, for tests and tools.
    std::vector<AnalyticsEvent> analyticsEvents() const;
    bool analyticsInitialized() const;
    std::optional<ConsentRequestParameters> lastConsentRequest() const;
    int remoteConfigFetches() const;
    bool pauseOnBackground() const;
    std::string secondNetworkGameId() const;
    bool secondNetworkTestMode() const;

    void FrameBegin(World& world) override;

private:
    std::shared_ptr<detail::SimCore> core_;
    std::shared_ptr<detail::SimFirstNetwork> first_;
    std::shared_ptr<detail::SimSecondNetwork> second_;
    std::shared_ptr<detail::SimConsent> consent_;
    std::unique_ptr<detail::SimRemoteConfig> remote_;
    std::unique_ptr<detail::SimAnalytics> analytics_;
    bool advanceWithFrames_ = false;
};

}  // namespace platform::services
