#pragma once
// The first network's consent-form service: update the consent information,
// load the form, show it while consent is required. Handlers arrive on the
// service thread.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::services {

enum class ConsentStatus { Unknown, NotRequired, Required, Obtained };
enum class DebugGeography { Disabled, EEA, NotEEA };

struct ConsentDebugSettings {
    DebugGeography debugGeography = DebugGeography::Disabled;
    std::vector<std::string> testDeviceHashedIds;
};

struct ConsentRequestParameters {
    bool tagForUnderAgeOfConsent = false;
    ConsentDebugSettings consentDebugSettings;
};

struct FormError {
    int errorCode = 0;
    std::string message;
};

using FormCallback = std::function<void(std::optional<FormError>)>;

class ConsentForm {
public:
    virtual ~ConsentForm() = default;
    // Shows the form until the player answers it; the handler then gets no error.
    virtual void Show(FormCallback onDismissed) = 0;
};

class ConsentService {
public:
    virtual ~ConsentService() = default;
    virtual void Update(const ConsentRequestParameters& parameters, FormCallback onUpdated) = 0;
    virtual bool IsConsentFormAvailable() const = 0;
    virtual void LoadConsentForm(
        std::function<void(std::shared_ptr<ConsentForm>, std::optional<FormError>)> onLoaded) = 0;
    virtual ConsentStatus consentStatus() const = 0;
};

}  // namespace platform::services
