/*
 * Keeps the banners, the ad card and the consent form behind one mutex, each with the actions
 * supplied when it was put up. Readers get copies, so nothing they hold changes under them. A
 * press picks its action under the lock and runs it after release, because the action may call
 * back into this object and the mutex is not recursive. Closing clears no slot here: that takes
 * RemoveCard with the serial OpenCard returned.
 */
#include "platform/services/AdScreen.h"

namespace platform::services {

const char* ToString(CardKind kind) {
    switch (kind) {
        case CardKind::Interstitial:
            return "interstitial";
        case CardKind::Rewarded:
            return "rewarded";
        case CardKind::AppOpen:
            return "app-open";
        case CardKind::ConsentForm:
            return "consent form";
    }
    return "?";
}

std::vector<BannerStrip> AdScreen::Banners() const {
    std::lock_guard lock(mutex_);
    std::vector<BannerStrip> out;
    for (const auto& [id, strip] : banners_) out.push_back(strip.strip);
    return out;
}

std::optional<AdCard> AdScreen::Card() const {
    std::lock_guard lock(mutex_);
    if (!card_) return std::nullopt;
    return card_->card;
}

std::optional<AdCard> AdScreen::ConsentCard() const {
    std::lock_guard lock(mutex_);
    if (!consent_) return std::nullopt;
    return consent_->card;
}

// True means something was up, even if its close action is empty.
bool AdScreen::Close() {
    std::function<void()> close;
    {
        std::lock_guard lock(mutex_);
        if (consent_)
            close = consent_->actions.close;
        else if (card_)
            close = card_->actions.close;
        else
            return false;
    }
    // Outside the lock: the action takes the card down itself.
    if (close) close();
    return true;
}

bool AdScreen::Click() {
    // A copy, so the action stays callable if another thread removes the card once the lock is
    // released.
    std::function<void()> click;
    {
        std::lock_guard lock(mutex_);
        if (consent_ || !card_) return false;  // the form covers the ad
        click = card_->actions.click;
    }
    if (click) click();
    return true;
}

bool AdScreen::ClickBanner(std::size_t index) {
    std::function<void()> click;
    {
        std::lock_guard lock(mutex_);
        if (consent_ || card_ || index >= banners_.size()) return false;
        // Walks the map in the same id order that Banners() lists, so the indices agree.
        auto it = banners_.begin();
        std::advance(it, static_cast<std::ptrdiff_t>(index));
        click = it->second.actions.click;
    }
    if (click) click();
    return true;
}

std::uint64_t AdScreen::OpenCard(AdCard card, Actions actions) {
    std::lock_guard lock(mutex_);
    // The form has its own slot and can open over a running ad.
    std::optional<Slot>& slot = card.kind == CardKind::ConsentForm ? consent_ : card_;
    if (slot) return 0;
    // Overwrites any serial the caller set; counting starts at 1, leaving 0 to mean refused.
    card.serial = nextSerial_++;
    slot = Slot{card, std::move(actions)};
    return card.serial;
}

void AdScreen::RemoveCard(std::uint64_t serial) {
    std::optional<Slot> gone;  // declared before the lock, so dropped after it is released
    std::lock_guard lock(mutex_);
    // Both slots draw from one counter, so a serial matches at most one, and an outdated serial
    // removes nothing.
    for (std::optional<Slot>* slot : {&card_, &consent_})
        if (*slot && (*slot)->card.serial == serial) {
            gone = std::move(*slot);
            // Moving out of an optional leaves it engaged; without the reset the slot would still
            // count as taken.
            slot->reset();
        }
}

// Setting a known id again replaces its strip and actions but keeps its place in the order;
// removing an unknown id does nothing.
void AdScreen::SetBanner(std::uint64_t viewId, std::optional<BannerStrip> strip, Actions actions) {
    std::lock_guard lock(mutex_);
    if (strip)
        banners_[viewId] = Strip{*strip, std::move(actions)};
    else
        banners_.erase(viewId);
}

}  // namespace platform::services
