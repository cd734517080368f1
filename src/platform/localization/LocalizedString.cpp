/*
 * Resolves a table and entry pair to text and, while subscribed, pushes that text to one handler.
 * Reference changes, locale changes and explicit refreshes all go through RefreshString.
 */
#include "platform/localization/LocalizedString.h"

#include "platform/localization/Localization.h"

namespace platform::localization {

std::string LocalizedString::GetLocalizedString(Localization& facility) const {
    // An empty entry means no text, and skips the missing-key warning.
    if (entry.empty()) return {};
    return arguments.empty() ? facility.GetString(table, entry) : facility.GetString(table, entry, arguments);
}

void LocalizedString::SetReference(std::string tableName, std::string key) {
    table = std::move(tableName);
    entry = std::move(key);
    RefreshString();
}

void LocalizedString::Subscribe(Localization& facility, std::function<void(const std::string&)> handler) {
    Unsubscribe();
    if (!handler) return;
    facility_ = &facility;
    handler_ = std::move(handler);
    // The callback keeps `this`, so the object must stay in place while subscribed.
    subscription_ = facility.OnSelectedLocaleChanged([this](const Locale&) { RefreshString(); });
    RefreshString();
}

void LocalizedString::Unsubscribe() {
    subscription_.Reset();
    handler_ = nullptr;
    facility_ = nullptr;
}

void LocalizedString::RefreshString() {
    // Before readiness this does nothing; the facility's start-up notification calls it again.
    if (!handler_ || !facility_ || !facility_->isReady() || entry.empty()) return;
    // A copy: the handler may unsubscribe or re-point this string.
    auto handler = handler_;
    handler(GetLocalizedString(*facility_));
}

}  // namespace platform::localization
