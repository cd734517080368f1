// The consent-form service's simulation.
#include "platform/services/Simulations.h"

namespace platform::services::detail {

namespace {

class SimConsentForm final : public ConsentForm,
                             public std::enable_shared_from_this<SimConsentForm> {
public:
    explicit SimConsentForm(std::weak_ptr<SimConsent> service) : service_(std::move(service)) {}

    // Returns at once. Errors and the final answer arrive later through the service thread, and
    // every error is posted while the mutex is still held.
    void Show(FormCallback onDismissed) override {
        auto service = service_.lock();
        if (!service) return;
        const auto& core = service->core();
        std::lock_guard lock(core->mutex);
        auto fail = [&](int code, std::string message) {
            // The task holds the core, not the form, so the error is delivered even if the caller
            // has let go of the form.
            core->After(0, [weak = std::weak_ptr<SimCore>(core), onDismissed, code, message] {
                if (auto c = weak.lock(); c && onDismissed)
                    c->Deliver([onDismissed, code, message] {
                        onDismissed(FormError{code, message});
                    });
            });
        };
        if (!core->settings.consent.showError.empty())
            return fail(4, core->settings.consent.showError);
        if (shown_) return fail(5, "This consent form has already been shown.");
        // Set before the card opens, so a form refused by a busy screen counts as shown and its
        // next Show gives code 5. The configured error above leaves it unset.
        shown_ = true;
        AdCard card;
        card.kind = CardKind::ConsentForm;
        card.network = "consent";
        card.shownAt = card.endsAt = core->clock->Now();
        AdScreen::Actions actions;
        // The screen and the timer hold the form weakly, so the caller must keep it until it is
        // dismissed for the answer to arrive.
        actions.close = [weak = weak_from_this()] {
            if (auto form = weak.lock()) form->Answer();
        };
        card_ = core->screen.OpenCard(card, std::move(actions));
        if (!card_) return fail(6, "A consent form is already showing.");
        // Moved only now, because fail() above still needs the callback.
        onDismissed_ = std::move(onDismissed);
        const double after = core->settings.display.consentSeconds;
        // A negative time means no timer: the form then waits for its close action.
        if (after >= 0)
            core->After(after, [weak = weak_from_this()] {
                if (auto form = weak.lock()) form->Answer();
            });
    }

private:
    // The player has answered: consent is obtained and the form goes away.
    void Answer() {
        auto service = service_.lock();
        if (!service) return;
        const auto& core = service->core();
        FormCallback done;
        {
            std::lock_guard lock(core->mutex);
            // The close action and the timer can both get here; the first one wins and the
            // callback runs once.
            if (!card_ || answered_) return;
            answered_ = true;
            core->screen.RemoveCard(card_);
            done = std::move(onDismissed_);
        }
        // Called outside the block because Answered() takes the same mutex, and before the
        // callback is posted so that the callback finds the status Obtained.
        service->Answered();
        core->After(0, [weak = std::weak_ptr<SimCore>(core), done] {
            if (auto c = weak.lock(); c && done) c->Deliver([done] { done(std::nullopt); });
        });
    }

    std::weak_ptr<SimConsent> service_;
    FormCallback onDismissed_;
    std::uint64_t card_ = 0;
    bool shown_ = false;
    bool answered_ = false;
};

}  // namespace

// The settings are copied now, so a change during the latency does not affect this request. A
// configured error leaves status and form availability as they were.
void SimConsent::Update(const ConsentRequestParameters& parameters, FormCallback onUpdated) {
    std::lock_guard lock(core_->mutex);
    lastRequest_ = parameters;
    const ConsentSettings c = core_->settings.consent;
    core_->After(c.latency, [weak = weak_from_this(), c, onUpdated] {
        auto self = weak.lock();
        if (!self) return;
        if (!onUpdated) return;
        if (!c.updateError.empty())
            return self->core_->Deliver([onUpdated, c] { onUpdated(FormError{1, c.updateError}); });
        {
            std::lock_guard lock(self->core_->mutex);
            // Consent once obtained is kept: a later update cannot turn it back to Required.
            if (self->status_ != ConsentStatus::Obtained)
                self->status_ = c.required ? ConsentStatus::Required : ConsentStatus::NotRequired;
            self->formAvailable_ = c.formAvailable;
        }
        self->core_->Deliver([onUpdated] { onUpdated(std::nullopt); });
    });
}

bool SimConsent::IsConsentFormAvailable() const {
    std::lock_guard lock(core_->mutex);
    return formAvailable_;
}

void SimConsent::LoadConsentForm(
    std::function<void(std::shared_ptr<ConsentForm>, std::optional<FormError>)> onLoaded) {
    std::lock_guard lock(core_->mutex);
    const ConsentSettings c = core_->settings.consent;
    // Availability is taken at the time of the call, not when the load ends. A load started before
    // the first Update has finished gives error 3, even if the form becomes available meanwhile.
    const bool available = formAvailable_;
    core_->After(c.latency, [weak = weak_from_this(), c, available, onLoaded] {
        auto self = weak.lock();
        if (!self || !onLoaded) return;
        std::shared_ptr<ConsentForm> form;
        std::optional<FormError> error;
        if (!c.loadError.empty())
            error = FormError{2, c.loadError};
        else if (!available)
            error = FormError{3, "No consent form is available."};
        else
            form = std::make_shared<SimConsentForm>(weak);
        // Exactly one of form and error is set. A configured load error goes before the missing
        // form.
        self->core_->Deliver([onLoaded, form, error] { onLoaded(form, error); });
    });
}

ConsentStatus SimConsent::consentStatus() const {
    std::lock_guard lock(core_->mutex);
    return status_;
}

std::optional<ConsentRequestParameters> SimConsent::lastRequest() const {
    std::lock_guard lock(core_->mutex);
    return lastRequest_;
}

void SimConsent::Answered() {
    std::lock_guard lock(core_->mutex);
    status_ = ConsentStatus::Obtained;
}

}  // namespace platform::services::detail
