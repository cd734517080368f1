/*
 * Decides at launch which of three services may run, then starts those. With UseThisPlugin set,
 * Awake subscribes and asks for the remote values; the answer reaches SetAds on the main thread,
 * which fills the static switches and starts the services. Without it, Awake turns the switches on
 * and Start does the starting. Both paths end in SetInitializations, which needs
 * Instance::instance and its ad manager to be set by then.
 */
#include "ads/AdsOnOff.h"

#include "ads/MainThreadHandoff.h"
#include "ads/myAdManager.h"
#include "core/Instance.h"
#include "platform/app/Log.h"
#include "platform/data/Registry.h"
#include "platform/services/Services.h"

bool AdsOnOff::admobAdsBool = false;
bool AdsOnOff::vantaAdsBool = false;
bool AdsOnOff::gameanalyticsAdsBool = false;

NL_REGISTER_COMPONENT(AdsOnOff) {
    t.Field("UseThisPlugin", &AdsOnOff::UseThisPlugin);
    t.Field("admobString", &AdsOnOff::admobString);
    t.Field("vantaString", &AdsOnOff::vantaString);
    t.Field("gameanalyticsString", &AdsOnOff::gameanalyticsString);
    t.Method("SetInitializations", &AdsOnOff::SetInitializations);
}

void AdsOnOff::ResetProcessState() {
    admobAdsBool = false;
    vantaAdsBool = false;
    gameanalyticsAdsBool = false;
}

bool AdsOnOff::OnLiveHolder() const {
    if (gameObject().destroyPending()) return false;
    // A holder without an Instance, or a moment when Instance::instance is still empty, counts as
    // live; otherwise this holder must be the registered one.
    const Instance* holder = GetComponent<Instance>();
    return !holder || !Instance::instance || Instance::instance.get() == holder;
}

void AdsOnOff::Awake() {
    if (!OnLiveHolder()) return;
    if (UseThisPlugin) {
        auto& remote = platform::services::Services::Of(world()).remoteConfig();
        // Subscribed before the fetch is asked for, so that a quick answer still finds its
        // handler.
        subscription_ =
            remote.SubscribeFetchCompleted([handoff = MainThreadHandoff<AdsOnOff>(*this)](
                                               const platform::services::ConfigResponse& response) {
                handoff([response](AdsOnOff& self) { self.SetAds(response); });
            });
        remote.FetchConfigs(platform::data::Json::object(), platform::data::Json::object());
    } else {
        admobAdsBool = true;
        vantaAdsBool = true;
        gameanalyticsAdsBool = true;
    }
}

void AdsOnOff::Start() {
    if (!OnLiveHolder()) return;
    if (!UseThisPlugin) SetInitializations();
}

void AdsOnOff::OnDestroy() {
    if (!subscription_) return;
    if (auto* services = world().GetSubsystem<platform::services::Services>())
        services->remoteConfig().UnsubscribeFetchCompleted(subscription_);
    subscription_ = 0;
}

void AdsOnOff::SetAds(const platform::services::ConfigResponse&) {
    // One answer per launch: a repeated notification must not start anything twice.
    if (fetchHandled_) return;
    fetchHandled_ = true;
    const auto& remote = platform::services::Services::Of(world()).remoteConfig();
    // False is the fallback handed to each lookup.
    admobAdsBool = remote.GetBool(admobString, false);
    vantaAdsBool = remote.GetBool(vantaString, false);
    gameanalyticsAdsBool = remote.GetBool(gameanalyticsString, false);
    SetInitializations();
}

void AdsOnOff::SetInitializations() {
    if (initializationsDone_) return;
    // Set before the switches are looked at, so a call with all of them off also uses up the one
    // run.
    initializationsDone_ = true;
    if (admobAdsBool) Instance::instance->my_AdManager->AdmobInitialization();
    if (vantaAdsBool) Instance::instance->my_AdManager->vantaInitialization();
    if (gameanalyticsAdsBool) platform::services::Services::Of(world()).analytics().Initialize();
}
