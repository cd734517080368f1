/*
 * Checks the real string tables instead of test data: it loads them through a World, then walks
 * every table, key and locale and compares each translation with the English text. A last part
 * looks up keys by name, which the walk cannot do, since it sees only keys that exist.
 */
#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "platform/localization/Localization.h"
#include "platform/scene/World.h"

namespace {

using platform::localization::Localization;

// Returns a set, so word order and repeats do not count: "{1} of {0}" and "{0}, {1}, {0}" both
// give {0} and {1}. A translation may move a placeholder but not lose or add one.
std::set<std::string> Placeholders(const std::string& text) {
    std::set<std::string> out;
    static const std::regex placeholder(R"(\{\d+\})");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), placeholder); it != std::sregex_iterator(); ++it)
        out.insert(it->str());
    return out;
}

// The game's own tables: they load cleanly, list the six locales with English
// second, give every key a text in every locale, and keep each entry's
// placeholders the same across translations.
TEST(ShippedStrings, CompleteInEveryLocale) {
    platform::World world;
    // No strings folder is set, so the default one is read.
    Localization& loc = Localization::Of(world);
    for (const auto& p : loc.problems()) ADD_FAILURE() << p.ToString();
    std::vector<std::string> codes;
    for (const auto& l : loc.availableLocales()) codes.push_back(l.code);
    EXPECT_EQ(codes, (std::vector<std::string>{"de", "en", "es", "fr", "pt", "ru"}));
    EXPECT_EQ(loc.selectedLocaleIndex(), 1);

    // With no tables the loops below would check nothing and pass.
    ASSERT_FALSE(loc.tableNames().empty());
    for (const auto& name : loc.tableNames()) {
        const auto* table = loc.FindTable(name);
        for (const auto& key : table->keys()) {
            const auto english = Placeholders(*table->Find(key, "en"));
            for (const auto& code : codes) {
                // Reads the cell from the table directly, because GetString would fill an empty
                // one with the default locale's text and hide the gap.
                const std::string text = *table->Find(key, code);
                EXPECT_FALSE(text.empty()) << name << ": '" << key << "' has no text in " << code;
                EXPECT_EQ(Placeholders(text), english) << name << ": '" << key << "' in " << code;
            }
        }
    }
    // Keys the game builds from numbers.
    for (int level = 0; level <= 12; ++level)
        EXPECT_TRUE(loc.HasEntry("Game", "cutscene_" + std::to_string(level))) << level;
    EXPECT_TRUE(loc.HasEntry("Game", "Goto the TV launch and watch TV"));
    for (const char* key : {"level_title", "night_title"}) EXPECT_TRUE(loc.HasEntry("Game", key)) << key;
    for (const char* key : {"night_0_0", "night_1_0", "night_2_0", "night_3_0", "night_title"})
        EXPECT_TRUE(loc.HasEntry("Night", key)) << key;
}

}  // namespace
