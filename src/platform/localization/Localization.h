#pragma once
// The localised-string facility: the string tables of assets/strings/, the
// ordered list of available locales, the selected locale and the
// notifications that make texts follow it.
//
// Start-up is asynchronous, as on the devices the game ships on: the
// facility is ready a frame after it was installed (initialization() can be
// awaited in a routine or polled). Tables are read on first need; texts
// bound before it is ready appear when it is. See docs/localization.md.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/localization/Format.h"
#include "platform/localization/Locale.h"
#include "platform/localization/Signal.h"
#include "platform/localization/StringTable.h"
#include "platform/scene/Subsystem.h"
#include "platform/time/Routine.h"

namespace platform {
class World;
}

namespace platform::localization {

// The facility's start-up, shared by everything that waits for it.
class InitializationOperation {
public:
    bool isDone() const { return state_->done; }
    // In a routine: co_await localization.initialization().Wait();
    WaitUntil Wait() const;
    // Runs `fn` once it is done (at once when it already is).
    void OnCompleted(std::function<void()> fn);

private:
    friend class Localization;
    struct State {
        bool done = false;
        std::vector<std::function<void()>> waiting;
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

class Localization : public Subsystem {
public:
    Localization() = default;
    ~Localization() override;

    // The World's facility, added on first use; its start-up begins then.
    static Localization& Of(World& world);

    // Where tables are read from; set before the first lookup. Default: the
    // World's assets/strings/.
    void SetStringsDir(std::filesystem::path dir);
    // The locale chosen at start-up instead of the project's default (the
    // command line's --lang). Unknown codes are reported and ignored.
    void SetStartupLocale(std::string code);
    // Frames between install and ready; at least 1.
    void SetInitializationDelay(int frames);

    InitializationOperation& initialization() { return init_; }
    bool isReady() const { return init_.isDone(); }

    // ---- locales -------------------------------------------------------------
    const std::vector<Locale>& availableLocales();
    // -1 until tables are loaded (or when the project has no locales).
    int selectedLocaleIndex();
    const Locale* selectedLocale();
    // Selects locale `index` of availableLocales(). False, with nothing
    // changed, for an index outside the list.
    bool SetSelectedLocale(int index);
    bool SetSelectedLocale(std::string_view code);
    int LocaleIndex(std::string_view code);
    // Called with the new locale whenever the selection changes, and once with
    // the start-up locale when the facility becomes ready.
    [[nodiscard]] Subscription OnSelectedLocaleChanged(std::function<void(const Locale&)> fn);

    // ---- strings ---------------------------------------------------------------
    // The entry's text in the selected locale (falling back to the default
    // locale's text when that cell is empty). A missing table or key shows
    // the key itself and logs one warning per key.
    std::string GetString(std::string_view table, std::string_view key);
    // The same with "{0}"-style arguments filled in; a bad pattern shows the
    // unformatted text and logs one warning per entry.
    std::string GetString(std::string_view table, std::string_view key, std::span<const FormatArg> args);
    bool HasEntry(std::string_view table, std::string_view key);
    const StringTable* FindTable(std::string_view name);
    std::vector<std::string> tableNames();
    // What loading reported (also written to the log).
    const std::vector<TableProblem>& problems();

    // Reads everything again (tools and tests); the selection is kept when
    // its locale still exists.
    void Reload();

    void FrameBegin(World& world) override;

private:
    void Bind(World& world);
    void EnsureLoaded();
    void Load();
    void Complete();
    std::string Lookup(std::string_view table, std::string_view key, bool& found);
    void WarnOnce(const std::string& what, const std::string& message);

    World* world_ = nullptr;
    std::filesystem::path stringsDir_;
    std::string startupLocale_;
    int delayFrames_ = 1;
    std::int64_t boundAtFrame_ = 0;

    bool loaded_ = false;
    std::vector<Locale> locales_;
    std::string defaultLocale_;
    int selected_ = -1;
    std::map<std::string, StringTable, std::less<>> tables_;
    std::vector<TableProblem> problems_;
    std::set<std::string> warned_;

    InitializationOperation init_;
    Signal<const Locale&> localeChanged_;
};

}  // namespace platform::localization
