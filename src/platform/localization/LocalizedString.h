#pragma once
// A reference to one string-table entry (table + key) with an argument list
// for its "{0}"-style placeholders. Subscribed, it delivers its text in the
// selected locale now (once the facility is ready) and again whenever the
// locale changes, the reference changes or RefreshString() is called.
// Copies carry the reference and arguments, never the subscription.
#include <functional>
#include <string>
#include <vector>

#include "platform/localization/Format.h"
#include "platform/localization/Signal.h"

namespace platform::localization {

class Localization;

class LocalizedString {
public:
    std::string table;  // the string table's name ("Game")
    std::string entry;  // the entry's key
    std::vector<FormatArg> arguments;

    LocalizedString() = default;
    LocalizedString(std::string tableName, std::string key) : table(std::move(tableName)), entry(std::move(key)) {}
    LocalizedString(const LocalizedString& o) : table(o.table), entry(o.entry), arguments(o.arguments) {}
    LocalizedString& operator=(const LocalizedString& o) {
        table = o.table;
        entry = o.entry;
        arguments = o.arguments;
        return *this;
    }
    ~LocalizedString() = default;

    bool IsEmpty() const { return entry.empty(); }
    // Points at another entry; a subscriber gets the new text at once.
    void SetReference(std::string tableName, std::string key);

    // The text now, with the arguments filled in (the key itself when missing).
    std::string GetLocalizedString(Localization& facility) const;

    // The text-changed notification. One handler at a time; subscribing again replaces it.
    void Subscribe(Localization& facility, std::function<void(const std::string&)> handler);
    void Unsubscribe();
    bool subscribed() const { return static_cast<bool>(handler_); }
    // Delivers the text again (after the arguments changed).
    void RefreshString();

    static void Reflect(data::StructFields<LocalizedString>& s) {
        s.Field("table", &LocalizedString::table);
        s.Field("entry", &LocalizedString::entry);
        s.Field("arguments", &LocalizedString::arguments);
    }

private:
    Localization* facility_ = nullptr;
    std::function<void(const std::string&)> handler_;
    Subscription subscription_;
};

}  // namespace platform::localization
