#include "ads/UmpManager.h"

#include "ads/MainThreadHandoff.h"
#include "platform/app/Log.h"
#include "platform/data/Registry.h"
#include "platform/services/Services.h"

using platform::services::ConsentForm;
using platform::services::FormError;

NL_REGISTER_COMPONENT(UmpManager) {
    t.Method("LoadForm", &UmpManager::LoadForm);
}

namespace {

// Every consent error is logged as an error and ends the flow.
bool Failed(const std::optional<FormError>& error) {
    if (error) platform::log::Error("{}", error->message);
    return error.has_value();
}

}  // namespace

// The handler of the request about to be made: it answers on the main thread,
// once, and only while that request is the one outstanding.
template <class F>
auto UmpManager::Await(Waiting step, F handle) {
    waiting_ = step;
    return [handoff = MainThreadHandoff<UmpManager>(*this), step, handle](auto... answer) {
        handoff([step, handle, answer...](UmpManager& self) {
            if (self.waiting_ != step) return;
            self.waiting_ = Waiting::Nothing;
            handle(self, answer...);
        });
    };
}

void UmpManager::Start() {
    if (gameObject().destroyPending()) return;  // a second holder that is removing itself
    auto& services = platform::services::Services::Of(world());
    platform::services::ConsentRequestParameters request;
    request.tagForUnderAgeOfConsent = false;
    request.consentDebugSettings.debugGeography = platform::services::DebugGeography::EEA;
    // The device hash is a build setting, kept with the services' settings.
    request.consentDebugSettings.testDeviceHashedIds = {"",
                                                        services.settings().consent.testDeviceHash};
    services.consent().Update(
        request, Await(Waiting::Update, [](UmpManager& self, std::optional<FormError> error) {
            self.OnConsentInfoUpdated(error);
        }));
}

void UmpManager::OnConsentInfoUpdated(std::optional<FormError> error) {
    if (Failed(error)) return;
    if (platform::services::Services::Of(world()).consent().IsConsentFormAvailable()) LoadForm();
}

void UmpManager::LoadForm() {
    platform::services::Services::Of(world()).consent().LoadConsentForm(
        Await(Waiting::Load,
              [](UmpManager& self, std::shared_ptr<ConsentForm> form,
                 std::optional<FormError> error) { self.OnLoadConsentForm(form, error); }));
}

void UmpManager::OnLoadConsentForm(std::shared_ptr<ConsentForm> consentForm,
                                   std::optional<FormError> error) {
    if (Failed(error)) return;
    _consentForm = consentForm;
    if (!_consentForm) return;
    if (platform::services::Services::Of(world()).consent().consentStatus() !=
        platform::services::ConsentStatus::Required)
        return;
    _consentForm->Show(Await(
        Waiting::Show,
        [](UmpManager& self, std::optional<FormError> showError) { self.OnShowForm(showError); }));
}

void UmpManager::OnShowForm(std::optional<FormError> error) {
    if (Failed(error)) return;
    LoadForm();
}
