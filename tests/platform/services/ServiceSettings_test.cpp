/*
 * Checks how the services' JSON settings are read, through two entry points. The parser takes an
 * already parsed document and reports failure with a message that gives the dotted path of the bad
 * value. The loader starts from a file path and returns usable settings in each case tested here,
 * logging one error if the file is broken and nothing if it is absent. Tests that load a file
 * write it into their own folder and open the log capture before loading, so that the captured
 * entries belong to that load.
 */
#include "platform/services/ServiceSettings.h"

#include <gtest/gtest.h>

#include "platform/app/Log.h"
#include "platform/services/ServicesTestSupport.h"

using platform::data::Json;
using platform::services::LoadServiceSettings;
using platform::services::ParseServiceSettings;
using platform::services::ServiceSettings;

TEST(ServiceSettings, AFileSetsWhatItNamesAndLeavesTheRestAtTheDefaults) {
    servicestest::DataDir dir;
    const auto file = dir.Write("services.json", R"({
        // comments are allowed, as in every data file of the game
        "firstNetwork": { "interstitial": { "fill": false, "loadError": "Nothing to show." },
                          "rewarded": { "latency": 2.5, "showFailure": true },
                          "rewardAmount": 10, "paidValue": 250 },
        "secondNetwork": { "initFailure": true,
                           "placement": { "latency": 1 },
                           "placements": { "Android_Rewarded": { "fill": false } } },
        "consent": { "required": true, "testDeviceHash": "0123456789ABCDEF0123456789ABCDEF" },
        "remoteConfig": { "respond": false },
        "display": { "adSeconds": 30, "autoClose": false, "consentSeconds": -1 },
        "ids": { "bannerID": "prod-banner", "androidGameId": "1234567" }
    })");
    platform::log::LogCapture log;
    const ServiceSettings s = LoadServiceSettings(file);
    EXPECT_TRUE(log.Entries().empty());

    // A default-constructed object serves as the reference, so the comparison below holds even if
    // the default latency changes.
    const ServiceSettings defaults;
    EXPECT_FALSE(s.first.interstitial.fill);
    EXPECT_EQ(s.first.interstitial.loadError, "Nothing to show.");
    // The file names two other fields of the same interstitial object, so a partly filled object
    // must keep its remaining defaults.
    EXPECT_EQ(s.first.interstitial.latency, defaults.first.interstitial.latency);
    EXPECT_DOUBLE_EQ(s.first.rewarded.latency, 2.5);
    EXPECT_TRUE(s.first.rewarded.showFailure);
    EXPECT_TRUE(s.first.banner.fill);
    EXPECT_DOUBLE_EQ(s.first.rewardAmount, 10);
    EXPECT_EQ(s.first.paidValue, 250);
    EXPECT_TRUE(s.second.initFailure);
    // A named placement starts from the common placement settings.
    EXPECT_FALSE(s.second.For("Android_Rewarded").fill);
    // The latency of 1 comes from the common \"placement\" object, while the fill of false comes
    // from the placement's own entry. A placement without an entry, as below, gets the common
    // settings, where fill is still true.
    EXPECT_DOUBLE_EQ(s.second.For("Android_Rewarded").latency, 1);
    EXPECT_TRUE(s.second.For("Android_Interstitial").fill);
    EXPECT_TRUE(s.consent.required);
    EXPECT_EQ(s.consent.testDeviceHash, "0123456789ABCDEF0123456789ABCDEF");
    EXPECT_FALSE(s.remoteConfig.respond);
    EXPECT_DOUBLE_EQ(s.display.adSeconds, 30);
    EXPECT_FALSE(s.display.autoClose);
    // A negative number is accepted here, whereas a negative latency is refused in the next test.
    EXPECT_DOUBLE_EQ(s.display.consentSeconds, -1);
    EXPECT_EQ(s.ids.bannerID, "prod-banner");
    EXPECT_EQ(s.ids.androidGameId, "1234567");
    // An id the file does not mention stays empty, even though its neighbours in the same object
    // are set.
    EXPECT_TRUE(s.ids.interstitialID.empty());
}

TEST(ServiceSettings, BadValuesAreRefusedWithTheirPlace) {
    // The expected texts carry the full path from the top of the document, such as
    // firstNetwork.banner.fill. Misspelt keys count as errors too, at the top level as well as
    // deep inside.
    const struct {
        const char* json;
        const char* error;
    } cases[] = {
        {R"([1, 2])", "expected an object, got a list"},
        {R"({"firstNetwork": {"banner": {"fill": "yes"}}})",
         "firstNetwork.banner.fill: expected true or false"},
        {R"({"firstNetwork": {"banner": {"latency": -1}}})",
         "firstNetwork.banner.latency: expected a number of seconds"},
        {R"({"firstNetwork": {"paidValue": 2.5}})",
         "firstNetwork.paidValue: expected a whole number"},
        {R"({"firstNetwork": {"interstitial": {"fil": false}}})",
         "firstNetwork.interstitial.fil: unknown setting"},
        {R"({"secondNetwork": {"placements": {"Android_Rewarded": {"showFailure": 1}}}})",
         "secondNetwork.placements.Android_Rewarded.showFailure: expected true or false"},
        {R"({"consent": {"testDeviceHash": "abc"}})",
         "consent.testDeviceHash: expected 32 upper-case hexadecimal digits"},
        {R"({"ids": {"bannerID": 7}})", "ids.bannerID: expected a string"},
        {R"({"display": "fast"})", "display: expected an object"},
        {R"({"adverts": {}})", "adverts: unknown setting"},
    };
    for (const auto& c : cases) {
        ServiceSettings s;
        // The value differs from anything in the cases, so finding 42 afterwards shows that a
        // refused document left the caller's settings as they were.
        s.first.banner.latency = 42;  // must survive a refused file
        std::string error;
        EXPECT_FALSE(ParseServiceSettings(Json::parse(c.json), s, error)) << c.json;
        // Searches for the expected text instead of comparing the whole message, so the parser may
        // add words around it.
        EXPECT_NE(error.find(c.error), std::string::npos) << c.json << " gave: " << error;
        EXPECT_EQ(s.first.banner.latency, 42) << c.json;
    }
}

TEST(ServiceSettings, ABrokenFileGivesTheDefaultsAndAnErrorNamingIt) {
    servicestest::DataDir dir;
    // Two kinds of broken file: one is not valid JSON and is located by its position in the text,
    // the other parses but holds a wrong value and is located by its path.
    const struct {
        const char* text;
        const char* place;
    } cases[] = {
        {"{ \"firstNetwork\": { \"banner\": ", ":1:"},  // cut short: line and column
        {R"({"consent": {"required": "sometimes"}})", "consent.required"},
    };
    for (const auto& c : cases) {
        const auto file = dir.Write("services.json", c.text);
        // A new capture for each round, so the count of one below covers this load alone.
        platform::log::LogCapture log;
        const ServiceSettings s = LoadServiceSettings(file);
        EXPECT_FALSE(s.consent.required) << c.text;
        // An assertion that stops the test, because the next line reads the first entry and must
        // not do so on an empty list.
        ASSERT_EQ(log.Entries().size(), 1u) << c.text;
        const auto entry = log.Entries()[0];
        EXPECT_EQ(entry.level, platform::log::Level::Error);
        EXPECT_NE(entry.message.find(file.string()), std::string::npos) << entry.message;
        EXPECT_NE(entry.message.find(c.place), std::string::npos) << entry.message;
        EXPECT_NE(entry.message.find("the services use their defaults"), std::string::npos)
            << entry.message;
    }
}

TEST(ServiceSettings, NoFileMeansTheDefaultsQuietly) {
    servicestest::DataDir dir;
    platform::log::LogCapture log;
    // The folder is new and nothing was written to it, so the path leads to no file. That counts
    // as a normal case: defaults and not a single log entry, unlike a file that exists but cannot
    // be read as settings.
    const ServiceSettings s = LoadServiceSettings(dir.path() / "services.json");
    EXPECT_TRUE(s.first.interstitial.fill);
    EXPECT_TRUE(s.display.autoClose);
    EXPECT_TRUE(log.Entries().empty());
}
