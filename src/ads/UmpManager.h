#pragma once
// The consent flow: update the consent information when the holder first
// runs, load the form if there is one, and show it while consent is required.
// It runs beside the ad start-up; ads never wait for it.
#include <memory>
#include <optional>

#include "platform/scene/Component.h"
#include "platform/services/ConsentService.h"

class UmpManager : public platform::Component {
public:
    void Start() override;

    void LoadForm();
    void OnConsentInfoUpdated(std::optional<platform::services::FormError> error);
    void OnLoadConsentForm(std::shared_ptr<platform::services::ConsentForm> consentForm,
                           std::optional<platform::services::FormError> error);
    void OnShowForm(std::optional<platform::services::FormError> error);

    std::shared_ptr<platform::services::ConsentForm> _consentForm;

private:
    // Each handler belongs to one request; a late or repeated answer is ignored.
    enum class Waiting { Nothing, Update, Load, Show } waiting_ = Waiting::Nothing;
    template <class F>
    auto Await(Waiting step, F handle);
};
