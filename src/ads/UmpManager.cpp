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

void UmpManager::Start() {
    if (gameObject().destroyPending()) return;  // a second holder that is removing itself
    auto& services = platform::services::Services::Of(world());
    platform::services::ConsentRequestParameters request;
    request.tagForUnderAgeOfConsent = false;
    request.consentDebugSettings.debugGeography = platform::services::DebugGeography::EEA;
    // The device hash is a build setting, kept with the services' settings.
    request.consentDebugSettings.testDeviceHashedIds = {"",
                                                        services.settings().consent.testDeviceHash};
    waiting_ = Waiting::Update;
    services.consent().Update(
        request, [handoff = MainThreadHandoff<UmpManager>(*this)](std::optional<FormError> error) {
            handoff([error](UmpManager& self) {
                if (self.waiting_ != Waiting::Update) return;
                self.waiting_ = Waiting::Nothing;
                self.OnConsentInfoUpdated(error);
            });
        });
}

void UmpManager::OnConsentInfoUpdated(std::optional<FormError> error) {
    if (error) {
        platform::log::Error("{}", error->message);
        return;
    }
    if (platform::services::Services::Of(world()).consent().IsConsentFormAvailable()) LoadForm();
}

void UmpManager::LoadForm() {
    waiting_ = Waiting::Load;
    platform::services::Services::Of(world()).consent().LoadConsentForm(
        [handoff = MainThreadHandoff<UmpManager>(*this)](std::shared_ptr<ConsentForm> form,
                                                         std::optional<FormError> error) {
            handoff([form, error](UmpManager& self) {
                if (self.waiting_ != Waiting::Load) return;
                self.waiting_ = Waiting::Nothing;
                self.OnLoadConsentForm(form, error);
            });
        });
}

void UmpManager::OnLoadConsentForm(std::shared_ptr<ConsentForm> consentForm,
                                   std::optional<FormError> error) {
    if (error) {
        platform::log::Error("{}", error->message);
        return;
    }
    _consentForm = consentForm;
    if (!_consentForm) return;
    if (platform::services::Services::Of(world()).consent().consentStatus() !=
        platform::services::ConsentStatus::Required)
        return;
    waiting_ = Waiting::Show;
    _consentForm->Show(
        [handoff = MainThreadHandoff<UmpManager>(*this)](std::optional<FormError> showError) {
            handoff([showError](UmpManager& self) {
                if (self.waiting_ != Waiting::Show) return;
                self.waiting_ = Waiting::Nothing;
                self.OnShowForm(showError);
            });
        });
}

void UmpManager::OnShowForm(std::optional<FormError> error) {
    if (error) {
        platform::log::Error("{}", error->message);
        return;
    }
    LoadForm();
}
