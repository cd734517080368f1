/*
 * Drives Localization through a World using small sets of string tables on disk, from loading and
 * choosing a locale to lookups, notifications and LocalizedString subscriptions. Lookups and
 * locale changes work as soon as the fixture has set its folder, while readiness and the start-up
 * notification come only when the world is stepped. Tests that count notifications therefore run a
 * frame before they subscribe. Several tests capture the log as well, because bad data is reported
 * there while the caller still gets some text to show.
 */
#include <gtest/gtest.h>

#include "platform/app/Log.h"
#include "platform/localization/Localization.h"
#include "platform/localization/LocalizedString.h"
#include "platform/scene/World.h"

namespace {

using platform::localization::FormatArg;
using platform::localization::Localization;
using platform::localization::LocalizedString;
using platform::log::Level;

constexpr float kLocalizationFrame = 1.0f / 60.0f;

std::string LocalizationData(const char* dir) { return std::string(NL_TEST_DATA_DIR) + "/localization/" + dir; }

// A world with its Localization pointed at one test folder. `world` must stay declared before
// `loc`, since members are initialised in that order and `loc` is obtained from the world. No
// frame is run here, so a new fixture is not ready yet.
struct LocalizationFixture {
    explicit LocalizationFixture(const char* dir = "good") { loc.SetStringsDir(LocalizationData(dir)); }
    platform::World world;
    Localization& loc = Localization::Of(world);
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Step(kLocalizationFrame);
    }
};

// Keeps the order of availableLocales(), so the tests can check the order as well as the contents.
std::vector<std::string> Codes(Localization& loc) {
    std::vector<std::string> out;
    for (const auto& l : loc.availableLocales()) out.push_back(l.code);
    return out;
}

TEST(Localization, LocalesInTheProjectsOrderWithItsDefault) {
    LocalizationFixture f;
    EXPECT_EQ(Codes(f.loc), (std::vector<std::string>{"de", "en", "fr"}));
    EXPECT_EQ(f.loc.availableLocales()[2].name, "Français");
    // Index 1 is "en" in the list de, en, fr, so the default locale need not be the first one.
    EXPECT_EQ(f.loc.selectedLocaleIndex(), 1);
    EXPECT_EQ(f.loc.GetString("Game", "greeting"), "Hello");
    EXPECT_TRUE(f.loc.problems().empty());

    // Without a list, every header's codes in alphabetical order.
    LocalizationFixture g("unlisted");
    EXPECT_EQ(Codes(g.loc), (std::vector<std::string>{"en", "es", "ru"}));
    EXPECT_EQ(g.loc.selectedLocale()->code, "en");
    // A table without a column for a locale falls back to the default's text.
    ASSERT_TRUE(g.loc.SetSelectedLocale("ru"));
    EXPECT_EQ(g.loc.GetString("A", "hi"), "Hi");
    EXPECT_EQ(g.loc.GetString("B", "hi"), "Привет");
}

TEST(Localization, ReadyOnALaterFrameAndAwaitable) {
    LocalizationFixture f;
    // Set before the first step. With a delay of 3 the first two frames leave it unready and the
    // third completes it, so both kinds of waiter below must record frame 3.
    f.loc.SetInitializationDelay(3);
    std::vector<std::int64_t> doneAt;
    f.loc.initialization().OnCompleted([&] { doneAt.push_back(f.world.time.frameCount); });
    std::vector<std::string> changes;
    auto sub = f.loc.OnSelectedLocaleChanged([&](const auto& l) { changes.push_back(l.code); });

    struct Waiter : platform::Component {
        Localization* loc = nullptr;
        std::int64_t resumedAt = -1;
        // The routine suspends here until initialization completes and must resume in that same
        // frame, not one later, which is why its recorded frame is compared with the callback's.
        platform::Routine WaitForIt() {
            co_await loc->initialization().Wait();
            resumedAt = world().time.frameCount;
        }
    };
    auto* w = f.world.CreateObject("W")->AddComponent<Waiter>();
    w->loc = &f.loc;
    w->StartRoutine(w->WaitForIt());

    EXPECT_FALSE(f.loc.isReady());
    f.Frames(2);
    EXPECT_FALSE(f.loc.isReady());
    EXPECT_TRUE(doneAt.empty());
    f.Frames(1);
    EXPECT_TRUE(f.loc.isReady());
    EXPECT_EQ(doneAt, std::vector<std::int64_t>{3});
    EXPECT_EQ(w->resumedAt, 3);
    EXPECT_EQ(changes, std::vector<std::string>{"en"});  // the start-up locale, once
    bool late = false;
    // Registering after completion runs the callback inside the call itself: no frame is stepped
    // before `late` is checked.
    f.loc.initialization().OnCompleted([&] { late = true; });
    EXPECT_TRUE(late);
}

TEST(Localization, SelectingLocalesAndTheirNotifications) {
    LocalizationFixture f;
    // Lets the start-up notification for "en" go by before the listener exists, so `changes` holds
    // just the selections made below.
    f.Frames(1);
    std::vector<std::string> changes;
    auto sub = f.loc.OnSelectedLocaleChanged([&](const auto& l) { changes.push_back(l.code); });
    EXPECT_TRUE(f.loc.SetSelectedLocale(0));
    EXPECT_EQ(f.loc.GetString("Game", "greeting"), "Hallo");
    EXPECT_TRUE(f.loc.SetSelectedLocale(0));  // no change, no notification
    // Valid indices are 0 to 2. A refused index or code returns false and leaves the earlier
    // selection, 0, in place.
    EXPECT_FALSE(f.loc.SetSelectedLocale(3));
    EXPECT_FALSE(f.loc.SetSelectedLocale(-1));
    EXPECT_FALSE(f.loc.SetSelectedLocale("xx"));
    EXPECT_EQ(f.loc.selectedLocaleIndex(), 0);
    EXPECT_TRUE(f.loc.SetSelectedLocale("fr"));
    EXPECT_EQ(changes, (std::vector<std::string>{"de", "fr"}));
    // After the reset the switch to "en" still happens, but the list keeps its two entries.
    sub.Reset();
    f.loc.SetSelectedLocale(1);
    EXPECT_EQ(changes.size(), 2u);

    // A startup choice (the command line's --lang) wins over the default.
    LocalizationFixture g;
    // Given before the first lookup; no frame is needed for it to take effect.
    g.loc.SetStartupLocale("fr");
    EXPECT_EQ(g.loc.GetString("UI", "play"), "Jouer");
}

TEST(Localization, TextsFromTheTables) {
    LocalizationFixture f;
    f.loc.SetSelectedLocale("de");
    EXPECT_EQ(f.loc.GetString("Game", "quote"), "Sag \"Hallo\"");
    EXPECT_EQ(f.loc.GetString("Game", "lines"), "Zeile 1\nZeile 2");
    EXPECT_EQ(f.loc.GetString("UI", "comma, key"), "Eins");
    // Surplus arguments are not an error: "score" uses both values, while "level" uses {0} alone
    // and ignores the 10.
    const FormatArg args[] = {3, 10};
    EXPECT_EQ(f.loc.GetString("Game", "score", args), "3 von 10");
    EXPECT_EQ(f.loc.GetString("Game", "level", args), "Level 3");
    // Plain lookups show the text as written, braces and all.
    EXPECT_EQ(f.loc.GetString("Game", "level"), "Level {0}");
    EXPECT_FALSE(f.loc.HasEntry("UI", "# the menu's buttons"));
}

TEST(Localization, MissingKeysAndBadPatternsShowTextAndWarnOnce) {
    LocalizationFixture f;
    f.loc.SetSelectedLocale("de");
    // Starts after the locale is chosen, so the count below covers only what the lookups log.
    platform::log::LogCapture log;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(f.loc.GetString("Game", "no_such_key"), "no_such_key");
        EXPECT_EQ(f.loc.GetString("Nowhere", "menu_title"), "menu_title");
        const FormatArg one[] = {5};
        EXPECT_EQ(f.loc.GetString("Game", "broken_de", one), "Stufe {x}");  // raw, not half-filled
        EXPECT_EQ(f.loc.GetString("Game", "missing_with_args", one), "missing_with_args");
        // An empty cell shows the default locale's text.
        EXPECT_EQ(f.loc.GetString("Game", "only_en"), "Only English");
    }
    // Five different faults are each met three times: two missing keys, one missing table, one bad
    // pattern and one empty cell. Fifteen lookups must leave five warnings, or text drawn every
    // frame would flood the log.
    EXPECT_EQ(log.Entries().size(), 5u);
    for (const auto& e : log.Entries()) EXPECT_EQ(e.level, Level::Warning);
    EXPECT_TRUE(log.Contains("has no entry 'no_such_key'"));
    EXPECT_TRUE(log.Contains("No string table 'Nowhere'"));
    EXPECT_TRUE(log.Contains("Game.csv:11: 'broken_de' in 'de': bad placeholder '{x}'"));
    EXPECT_TRUE(log.Contains("Game.csv:10: 'only_en' has no text in 'de'"));
    // The same pattern is fine in another locale.
    f.loc.SetSelectedLocale("en");
    const FormatArg one[] = {5};
    EXPECT_EQ(f.loc.GetString("Game", "broken_de", one), "Level 5");
}

TEST(Localization, BrokenTablesReportFileAndLineAndKeepTheRest) {
    // Created before the fixture so that errors logged while the tables load are captured,
    // whenever that loading happens.
    platform::log::LogCapture log;
    LocalizationFixture f("broken");
    EXPECT_EQ(f.loc.GetString("Bad", "ok"), "Good");  // the first definition is kept
    // Rows with the wrong number of fields are dropped whole, so the lookup finds no entry and
    // returns the key itself.
    EXPECT_EQ(f.loc.GetString("Bad", "short"), "short");
    EXPECT_EQ(f.loc.GetString("Bad", "long"), "long");
    struct Expected {
        int line;
        const char* what;
    } expected[] = {
        {1, "unknown locale 'xx' in column 4"},
        {3, "2 fields where the header has 4; the row 'short' was left out"},
        {4, "5 fields where the header has 4"},
        {5, "key 'ok' is already on line 2"},
        {6, "a row without a key"},
        {7, "a quoted field is never closed"},
    };
    const auto& problems = f.loc.problems();
    for (const auto& e : expected) {
        SCOPED_TRACE(e.what);
        // Matches on line and message together, so the order in which problems are stored does not
        // matter.
        const auto it = std::find_if(problems.begin(), problems.end(), [&](const auto& p) {
            return p.line == e.line && p.message.find(e.what) != std::string::npos;
        });
        // Must stop the test on failure, because the iterator is dereferenced next.
        ASSERT_NE(it, problems.end());
        EXPECT_NE(it->file.find("Bad.csv"), std::string::npos);
        EXPECT_TRUE(log.Contains(Level::Error, "Bad.csv:" + std::to_string(e.line) + ": "));
    }
    // Rules out extra reports, such as one bad row causing a second problem.
    EXPECT_EQ(problems.size(), std::size(expected));
}

TEST(LocalizedString, DeliversWhenReadyOnChangesAndOnRefresh) {
    LocalizationFixture f;
    std::vector<std::string> texts;
    LocalizedString s("Game", "level");
    s.arguments = {0};
    s.Subscribe(f.loc, [&](const std::string& t) { texts.push_back(t); });
    EXPECT_TRUE(texts.empty());  // not ready yet
    f.Frames(1);
    EXPECT_EQ(texts, std::vector<std::string>{"Level 0"});
    // Changing an argument sends nothing by itself; RefreshString delivers "Level 4". The locale
    // change then reuses the 4 for "Niveau 4", and SetReference delivers the new entry at once.
    s.arguments[0] = 4;
    s.RefreshString();
    f.loc.SetSelectedLocale("fr");
    s.SetReference("Game", "greeting");
    EXPECT_EQ(texts, (std::vector<std::string>{"Level 0", "Level 4", "Niveau 4", "Bonjour"}));

    // A copy has the reference, not the subscription.
    LocalizedString copy = s;
    EXPECT_FALSE(copy.subscribed());
    EXPECT_EQ(copy.GetLocalizedString(f.loc), "Bonjour");

    {
        LocalizedString gone("Game", "greeting");
        gone.Subscribe(f.loc, [&](const std::string& t) { texts.push_back("gone:" + t); });
    }
    // Drops anything `gone` delivered while it was alive, so a single "Hallo" proves that its
    // destruction ended the subscription.
    texts.clear();
    f.loc.SetSelectedLocale("de");  // `gone` no longer hears it
    EXPECT_EQ(texts, std::vector<std::string>{"Hallo"});
    s.Unsubscribe();
    f.loc.SetSelectedLocale("en");
    EXPECT_EQ(texts.size(), 1u);
}

TEST(Localization, AThrowingListenerDoesNotStopTheOthers) {
    LocalizationFixture f;
    f.Frames(1);
    platform::log::LogCapture log;
    int heard = 0;
    // The throwing listener is registered before the counting one, so `heard` reaches 1 only if
    // the exception is caught around that listener and logged.
    auto a = f.loc.OnSelectedLocaleChanged([](const auto&) { throw std::runtime_error("boom"); });
    auto b = f.loc.OnSelectedLocaleChanged([&](const auto&) { ++heard; });
    f.loc.SetSelectedLocale(0);
    EXPECT_EQ(heard, 1);
    EXPECT_TRUE(log.Contains(Level::Error, "boom"));
}

}  // namespace
