/*
 * Builds the simulated services of one World around a shared SimCore and gives the game their
 * interfaces. The core holds the clock, settings, mutex, screen model and service thread, and each
 * simulation gets a pointer to it. On every frame, FrameBegin may move a manual clock on through
 * Advance, which then pumps the thread so that due callbacks run. The destructor stops the thread
 * before the members go.
 */
#include "platform/services/Services.h"

#include "platform/scene/World.h"
#include "platform/services/Simulations.h"

namespace platform::services {

Services::Services(World& world) : Services(world, Options{}) {}

Services::Services(World& world, Options options) {
    std::shared_ptr<Clock> clock = options.clock;
    if (!clock) {
        if (world.app.headless)
            clock = std::make_shared<ManualClock>();
        else
            clock = std::make_shared<SteadyClock>();
    }
    // Read here because the clock is moved into the core below. With a real clock the result is
    // false whatever the option says.
    advanceWithFrames_ = clock->manual() && options.advanceWithFrames;
    const auto& dataDir = world.app.dataDir;
    // Settings given in the options replace services.json completely: the file is then not read or
    // merged. An empty data directory gives an empty path here and for the two files below.
    ServiceSettings settings =
        options.settings ? *options.settings
                         : LoadServiceSettings(dataDir.empty() ? std::filesystem::path()
                                                               : dataDir / "services.json");
    core_ = std::make_shared<detail::SimCore>(std::move(clock), std::move(settings));
    first_ = std::make_shared<detail::SimFirstNetwork>(core_);
    second_ = std::make_shared<detail::SimSecondNetwork>(core_);
    consent_ = std::make_shared<detail::SimConsent>(core_);
    remote_ = std::make_unique<detail::SimRemoteConfig>(
        core_, world.app.assetsDir / "config" / "remote-config.json",
        dataDir.empty() ? std::filesystem::path() : dataDir / "remote-config.json");
    analytics_ = std::make_unique<detail::SimAnalytics>(
        core_, dataDir.empty() ? std::filesystem::path() : dataDir / "analytics.jsonl");
}

Services::~Services() {
    // No callback may run once the services it belongs to are going.
    core_->thread.Stop();
}

Services& Services::Of(World& world) {
    if (Services* s = world.GetSubsystem<Services>()) return *s;
    return world.AddSubsystem<Services>(world);
}

FirstAdNetwork& Services::firstNetwork() {
    return *first_;
}
SecondAdNetwork& Services::secondNetwork() {
    return *second_;
}
ConsentService& Services::consent() {
    return *consent_;
}
RemoteConfig& Services::remoteConfig() {
    return *remote_;
}
Analytics& Services::analytics() {
    return *analytics_;
}
AdScreen& Services::screen() {
    return core_->screen;
}
const Clock& Services::clock() const {
    return *core_->clock;
}
ServiceThread& Services::thread() {
    return core_->thread;
}

ServiceSettings Services::settings() const {
    std::lock_guard lock(core_->mutex);
    return core_->settings;
}

// The change runs with the core's mutex held, so it should be short and stay off methods that take
// that mutex.
void Services::Configure(const std::function<void(ServiceSettings&)>& change) {
    std::lock_guard lock(core_->mutex);
    change(core_->settings);
}

void Services::SetApplicationState(AppState state) {
    first_->NotifyAppState(state);
}

void Services::Advance(double seconds) {
    if (auto* manual = dynamic_cast<ManualClock*>(core_->clock.get())) {
        // The clock moves before the pump: at 10.0, Advance(0.5) makes it 10.5 first, so a
        // callback due at 10.3 runs in this call.
        manual->Advance(seconds);
        core_->thread.Pump();
    }
}

void Services::FrameBegin(World& world) {
    if (advanceWithFrames_) Advance(world.time.unscaledDeltaTime);
}

std::vector<AnalyticsEvent> Services::analyticsEvents() const {
    return analytics_->events();
}
bool Services::analyticsInitialized() const {
    return analytics_->initialized();
}
std::optional<ConsentRequestParameters> Services::lastConsentRequest() const {
    return consent_->lastRequest();
}
int Services::remoteConfigFetches() const {
    return remote_->fetches();
}
bool Services::pauseOnBackground() const {
    return first_->pauseOnBackground();
}
std::string Services::secondNetworkGameId() const {
    return second_->gameId();
}
bool Services::secondNetworkTestMode() const {
    return second_->testMode();
}

}  // namespace platform::services
