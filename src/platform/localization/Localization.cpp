/*
 * Loads the locale list and string tables on first need and answers lookups from them in the
 * selected locale. Public calls mostly pass through EnsureLoaded, while FrameBegin counts frames
 * until Complete marks the facility ready and announces the locale. Selection changes made before
 * that are recorded without a notification. Lookups degrade step by step, from the selected text
 * to the default locale's text to the key, and each kind of trouble is logged once until the next
 * Reload.
 */
#include "platform/localization/Localization.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "platform/app/Log.h"
#include "platform/data/Json.h"
#include "platform/scene/World.h"

namespace platform::localization {

namespace detail {
void LogSubscriberError(const char* what) { log::Error("A localisation listener failed: {}", what); }
}  // namespace detail

WaitUntil InitializationOperation::Wait() const {
    // The condition holds its own reference to the shared state, so it stays valid even if the
    // operation object is gone.
    std::shared_ptr<State> state = state_;
    return WaitUntil{[state] { return state->done; }};
}

void InitializationOperation::OnCompleted(std::function<void()> fn) {
    if (!fn) return;
    if (state_->done)
        fn();
    else
        state_->waiting.push_back(std::move(fn));
}

Localization::~Localization() = default;

Localization& Localization::Of(World& world) {
    Localization& l = world.Facility<Localization>();
    l.Bind(world);
    return l;
}

void Localization::Bind(World& world) {
    // Only the first bind counts: a later one would move the start frame and push readiness back.
    // A directory set beforehand is kept.
    if (world_) return;
    world_ = &world;
    boundAtFrame_ = world.time.frameCount;
    if (stringsDir_.empty()) stringsDir_ = world.assetsDir() / "strings";
}

void Localization::SetStringsDir(std::filesystem::path dir) {
    stringsDir_ = std::move(dir);
    if (loaded_) Reload();
}

void Localization::SetStartupLocale(std::string code) { startupLocale_ = std::move(code); }

// Zero or a negative count becomes 1, so readiness comes on a later frame than the bind.
void Localization::SetInitializationDelay(int frames) { delayFrames_ = std::max(1, frames); }

void Localization::FrameBegin(World& world) {
    Bind(world);
    // Bound at frame 10 with a delay of 1, this completes at the first FrameBegin that sees frame
    // 11 or later.
    if (!init_.isDone() && world.time.frameCount >= boundAtFrame_ + delayFrames_) Complete();
}

void Localization::Complete() {
    // Worlds that never show a text never read the tables.
    if (localeChanged_.count() > 0) EnsureLoaded();
    // Done is set before the callbacks run, so an OnCompleted call made inside one runs its
    // function at once. Moving the list out first also means nothing can change it during the
    // loop.
    init_.state_->done = true;
    auto waiting = std::exchange(init_.state_->waiting, {});
    for (auto& fn : waiting) {
        // A callback that throws a standard exception is logged and the remaining ones still run.
        try {
            fn();
        } catch (const std::exception& e) {
            detail::LogSubscriberError(e.what());
        }
    }
    // Gives subscribers that were waiting for readiness their first text. The tables may have been
    // loaded above, by an earlier lookup or by one of the callbacks.
    if (loaded_ && selected_ >= 0) localeChanged_.Emit(locales_[static_cast<std::size_t>(selected_)]);
}

void Localization::EnsureLoaded() {
    if (!loaded_) Load();
}

void Localization::Load() {
    // Set whatever the outcome, so a folder without tables is not read again on each lookup; after
    // this only Reload reads it.
    loaded_ = true;
    // The selection is remembered by code, since its index may differ in the newly read list.
    const std::string previous = selected_ >= 0 && selected_ < static_cast<int>(locales_.size())
                                     ? locales_[static_cast<std::size_t>(selected_)].code
                                     : std::string();
    locales_.clear();
    tables_.clear();
    problems_.clear();
    defaultLocale_.clear();
    selected_ = -1;
    // Applies when no World was bound and no directory was set; Bind fills in the World's own
    // otherwise.
    if (stringsDir_.empty()) stringsDir_ = std::filesystem::path(NL_ASSETS_DIR) / "strings";

    // The project's locales, in the order it lists them.
    bool listed = false;
    const auto localesFile = stringsDir_ / "locales.json";
    // With an error code the file system checks report failure as false instead of throwing.
    std::error_code ec;
    if (std::filesystem::exists(localesFile, ec)) {
        std::string error;
        auto json = data::ParseJsonFile(localesFile, error);
        auto problem = [&](const std::string& what) { problems_.push_back({localesFile.string(), 0, what}); };
        if (!json) {
            problems_.push_back({"", 0, error + "; the locales come from the table headers"});
        } else if (!json->is_object() || !json->contains("locales") || !(*json)["locales"].is_array()) {
            problem("expected {\"locales\": [...]}; the locales come from the table headers");
        } else {
            listed = true;
            for (const auto& item : (*json)["locales"]) {
                Locale l;
                if (item.is_string()) {
                    l.code = l.name = item.get<std::string>();
                } else if (item.is_object() && item.contains("code") && item["code"].is_string()) {
                    l.code = item["code"].get<std::string>();
                    l.name = item.contains("name") && item["name"].is_string() ? item["name"].get<std::string>() : l.code;
                } else {
                    problem("a locale must be a code or {\"code\": ..., \"name\": ...}; one was skipped");
                    continue;
                }
                // The first of two equal codes wins. The order kept here defines the indices that
                // SetSelectedLocale takes.
                if (l.code.empty() || std::any_of(locales_.begin(), locales_.end(), [&](const Locale& x) { return x.code == l.code; })) {
                    problem("locale '" + l.code + "' is empty or listed twice; skipped");
                    continue;
                }
                locales_.push_back(l);
            }
            if (json->contains("default") && (*json)["default"].is_string()) defaultLocale_ = (*json)["default"].get<std::string>();
        }
    }
    std::vector<std::string> known;
    for (const auto& l : locales_) known.push_back(l.code);

    // Every CSV file is a table named after the file.
    std::vector<std::filesystem::path> files;
    if (std::filesystem::is_directory(stringsDir_, ec))
        for (const auto& e : std::filesystem::directory_iterator(stringsDir_, ec))
            if (e.is_regular_file() && e.path().extension() == ".csv") files.push_back(e.path());
    // Directory order is unspecified; sorting makes the order of the reported problems repeatable.
    std::sort(files.begin(), files.end());
    if (files.empty()) problems_.push_back({stringsDir_.string(), 0, "no string tables (*.csv) here; texts show their keys"});
    for (const auto& f : files) {
        std::ifstream in(f, std::ios::binary);
        if (!in) {
            problems_.push_back({f.string(), 0, "cannot be read; its texts show their keys"});
            // The table is not added, so its lookups take the missing-table path and return the
            // key.
            continue;
        }
        std::ostringstream text;
        text << in.rdbuf();
        const std::string name = f.stem().string();
        tables_.emplace(name, StringTable::Parse(text.str(), f.string(), name, listed ? known : std::vector<std::string>{},
                                                 problems_));
    }
    if (!listed) {
        // No list: every code in a header, alphabetically.
        std::set<std::string> codes;
        for (const auto& [_, t] : tables_) codes.insert(t.locales().begin(), t.locales().end());
        // A header gives no display name, so the code serves as both.
        for (const auto& c : codes) locales_.push_back({c, c});
    }
    // Settles the default: the listed one if it exists, then "en", then the first locale, and
    // empty when there are none. Headers with only "pt" and "de" give "de", as they were sorted.
    if (defaultLocale_.empty() || LocaleIndex(defaultLocale_) < 0) {
        if (!defaultLocale_.empty())
            problems_.push_back({localesFile.string(), 0, "default locale '" + defaultLocale_ + "' is not in the list"});
        defaultLocale_ = LocaleIndex("en") >= 0 ? "en" : locales_.empty() ? std::string() : locales_[0].code;
    }
    // Tables without any locale column are passed over here; they would otherwise add one problem
    // per locale.
    for (const auto& [name, t] : tables_)
        for (const auto& l : locales_)
            if (!t.HasLocale(l.code) && !t.locales().empty())
                problems_.push_back({t.file, 1, "no column for locale '" + l.code + "'; its texts fall back to '" +
                                                    defaultLocale_ + "'"});
    for (const auto& p : problems_) log::Error("Strings: {}", p.ToString());

    // Order of choice: the selection before a reload, the start-up locale, the default. After a
    // switch to "pt", a reload keeps "pt" and does not consult the start-up locale. With no
    // locales the result is -1.
    int start = -1;
    if (!previous.empty()) start = LocaleIndex(previous);
    if (start < 0 && !startupLocale_.empty()) {
        start = LocaleIndex(startupLocale_);
        if (start < 0) log::Warning("Start-up locale '{}' is not available; using '{}'", startupLocale_, defaultLocale_);
    }
    if (start < 0) start = LocaleIndex(defaultLocale_);
    selected_ = start;
}

const std::vector<Locale>& Localization::availableLocales() {
    EnsureLoaded();
    return locales_;
}

int Localization::selectedLocaleIndex() {
    EnsureLoaded();
    return selected_;
}

const Locale* Localization::selectedLocale() {
    EnsureLoaded();
    // Points into the locale list, which Load clears; do not keep it across a Reload.
    return selected_ >= 0 ? &locales_[static_cast<std::size_t>(selected_)] : nullptr;
}

// Does not load by itself, because Load calls it halfway through; before the first load it finds
// nothing.
int Localization::LocaleIndex(std::string_view code) {
    for (std::size_t i = 0; i < locales_.size(); ++i)
        if (locales_[i].code == code) return static_cast<int>(i);
    return -1;
}

bool Localization::SetSelectedLocale(int index) {
    EnsureLoaded();
    if (index < 0 || index >= static_cast<int>(locales_.size())) return false;
    // Choosing the current locale succeeds without notifying anyone.
    if (index == selected_) return true;
    selected_ = index;
    // Before readiness the choice is only stored, and Complete announces it.
    if (isReady()) localeChanged_.Emit(locales_[static_cast<std::size_t>(index)]);
    return true;
}

bool Localization::SetSelectedLocale(std::string_view code) {
    EnsureLoaded();
    const int i = LocaleIndex(code);
    return i >= 0 && SetSelectedLocale(i);
}

Subscription Localization::OnSelectedLocaleChanged(std::function<void(const Locale&)> fn) {
    return localeChanged_.Subscribe(std::move(fn));
}

void Localization::WarnOnce(const std::string& what, const std::string& message) {
    // insert reports true just the first time, so `what` decides what counts as the same trouble.
    // Callers build it from a kind and names parted by line breaks.
    if (warned_.insert(what).second) log::Warning("{}", message);
}

std::string Localization::Lookup(std::string_view tableName, std::string_view key, bool& found) {
    EnsureLoaded();
    found = false;
    auto t = tables_.find(tableName);
    if (t == tables_.end()) {
        WarnOnce("table\n" + std::string(tableName),
                 "No string table '" + std::string(tableName) + "' in " + stringsDir_.string() + "; its texts show their keys");
        return std::string(key);
    }
    const StringTable& table = t->second;
    const std::string code = selected_ >= 0 ? locales_[static_cast<std::size_t>(selected_)].code : defaultLocale_;
    auto text = table.Find(key, code);
    // No value means the entry is missing, whereas an empty text is an existing entry with an
    // empty cell, handled below.
    if (!text) {
        WarnOnce("key\n" + std::string(tableName) + "\n" + std::string(key),
                 "String table '" + std::string(tableName) + "' has no entry '" + std::string(key) + "'; showing the key");
        return std::string(key);
    }
    found = true;
    // If the default text is empty as well, the result is an empty text with `found` true, not the
    // key.
    if (text->empty() && code != defaultLocale_) {
        auto fallback = table.Find(key, defaultLocale_);
        if (fallback && !fallback->empty()) {
            WarnOnce("empty\n" + std::string(tableName) + "\n" + std::string(key) + "\n" + code,
                     table.file + ":" + std::to_string(table.LineOf(key)) + ": '" + std::string(key) + "' has no text in '" +
                         code + "'; showing the '" + defaultLocale_ + "' text");
            return *fallback;
        }
    }
    return *text;
}

std::string Localization::GetString(std::string_view table, std::string_view key) {
    bool found;
    return Lookup(table, key, found);
}

std::string Localization::GetString(std::string_view table, std::string_view key, std::span<const FormatArg> args) {
    bool found;
    std::string text = Lookup(table, key, found);
    // A key shown in place of a text is not treated as a pattern. Without arguments the text is
    // not parsed either, so its braces stay as written.
    if (!found || args.empty()) return text;
    std::string out, error;
    if (FormatText(text, args, out, error)) return out;
    const StringTable* t = FindTable(table);
    const std::string code = selected_ >= 0 ? locales_[static_cast<std::size_t>(selected_)].code : defaultLocale_;
    // The locale is part of the warning's identity, so a bad pattern in another translation is
    // reported too.
    WarnOnce("format\n" + std::string(table) + "\n" + std::string(key) + "\n" + code,
             (t ? t->file + ":" + std::to_string(t->LineOf(key)) : std::string(table)) + ": '" + std::string(key) + "' in '" +
                 code + "': " + error + "; showing the text unformatted");
    return text;
}

bool Localization::HasEntry(std::string_view table, std::string_view key) {
    const StringTable* t = FindTable(table);
    return t && t->Contains(key);
}

const StringTable* Localization::FindTable(std::string_view name) {
    EnsureLoaded();
    auto it = tables_.find(name);
    // The pointer stays good until Reload, which clears the tables.
    return it == tables_.end() ? nullptr : &it->second;
}

std::vector<std::string> Localization::tableNames() {
    EnsureLoaded();
    std::vector<std::string> out;
    for (const auto& [name, _] : tables_) out.push_back(name);
    return out;
}

const std::vector<TableProblem>& Localization::problems() {
    EnsureLoaded();
    return problems_;
}

void Localization::Reload() {
    loaded_ = false;
    // Forgotten so that troubles still present after the reload are logged again.
    warned_.clear();
    Load();
    // Emitted even if the locale is the same, since the texts themselves may have changed.
    if (isReady() && selected_ >= 0) localeChanged_.Emit(locales_[static_cast<std::size_t>(selected_)]);
}

}  // namespace platform::localization
