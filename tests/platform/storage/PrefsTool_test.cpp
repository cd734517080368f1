/*
 * Calls the preferences tool in-process and gathers its exit code, output and error text in one
 * Result. The calls within a test share a data directory but no open store, so a value set by one
 * call reaches the next only through the disk. Values the tests do not set through the tool, such
 * as floats and non-UTF-8 text, are written with PersistedStore directly. The expected codes are 0
 * for success, 1 for a well-formed request that failed and 2 for a malformed one.
 */
#include "platform/storage/PrefsTool.h"

#include <sstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "StoreTestSupport.h"
#include "platform/storage/PersistedStore.h"

namespace {

namespace fs = std::filesystem;
using platform::storage::PersistedStore;
using platform::storage::RunPrefsTool;

struct Result {
    int code;
    std::string out;
    std::string err;
};

class PrefsToolTest : public ::testing::Test {
protected:
    Result Run(const std::vector<std::string>& args) const { return RunIn(dataDir_, args); }
    static Result RunIn(const fs::path& dataDir, const std::vector<std::string>& args) {
        // Fresh streams for each call, so text from an earlier request cannot satisfy a later
        // check.
        std::ostringstream out;
        std::ostringstream err;
        const int code = RunPrefsTool(dataDir, args, out, err);
        return {code, out.str(), err.str()};
    }

    storetest::TempDir temp_;
    // Must stay below temp_: members are initialized in declaration order, and this one uses its
    // path. The directory itself is not created here.
    fs::path dataDir_ = temp_.path() / "nightlight";
};

TEST_F(PrefsToolTest, ListsGetsAndSetsKeys) {
    // Looking at a data directory that does not exist yet shows nothing and creates nothing.
    Result r = Run({});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out, "{}\n");
    EXPECT_FALSE(fs::exists(dataDir_));

    EXPECT_EQ(Run({"set", "Currency", "200"}).code, 0);
    EXPECT_EQ(Run({"set", "LevelIndex", "-3"}).code, 0);
    EXPECT_EQ(Run({"set", "once", "true", "--string"}).code, 0);
    // The flag is accepted before the key as well as after the value, and it keeps 42 from being
    // stored as a number.
    EXPECT_EQ(Run({"set", "--string", "LocaleText", "42"}).code, 0);
    PersistedStore::Open(dataDir_ / "prefs.sqlite3")->SetFloat("volume", 0.5f);

    r = Run({});
    EXPECT_EQ(r.code, 0);
    ASSERT_FALSE(r.out.empty());
    EXPECT_EQ(r.out.back(), '\n');
    // Comparing parsed JSON leaves spacing and key order open but still tells the string "42" from
    // the number 42.
    EXPECT_EQ(nlohmann::json::parse(r.out), nlohmann::json({{"Currency", 200},
                                                            {"LevelIndex", -3},
                                                            {"LocaleText", "42"},
                                                            {"once", "true"},
                                                            {"volume", 0.5}}));

    struct Get {
        const char* key;
        const char* printed;
    };
    for (const Get& g : {Get{"Currency", "200\n"}, Get{"once", "\"true\"\n"},
                         Get{"LocaleText", "\"42\"\n"}, Get{"volume", "0.5\n"}}) {
        SCOPED_TRACE(g.key);
        r = Run({"get", g.key});
        EXPECT_EQ(r.code, 0);
        EXPECT_EQ(r.out, g.printed);
        EXPECT_EQ(r.err, "");
    }

    // Keys and strings may hold bytes that are not UTF-8; the listing still works.
    PersistedStore::Open(dataDir_ / "prefs.sqlite3")->SetString("bad\xff", "\xfe");
    r = Run({});
    EXPECT_EQ(r.code, 0);
    // Five earlier keys and this one. The parser rejects invalid UTF-8, so the listing cannot
    // contain the raw bytes.
    EXPECT_EQ(nlohmann::json::parse(r.out).size(), 6u);
}

TEST_F(PrefsToolTest, RejectsBadRequests) {
    struct Case {
        std::vector<std::string> args;
        int code;
        const char* errFragment;
    };
    // 2147483647 and -2147483648 are the limits of a 32-bit int, so the two range cases lie
    // exactly one step outside.
    const Case cases[] = {
        {{"get", "missing"}, 1, "missing"},
        {{"set", "LevelIndex", "12x"}, 2, "12x"},
        {{"set", "LevelIndex", ""}, 2, "not an integer"},
        {{"set", "LevelIndex", "99999999999"}, 2, "99999999999"},
        {{"set", "LevelIndex", "2147483648"}, 2, "2147483648 is out of range"},
        {{"set", "LevelIndex", "-2147483649"}, 2, "-2147483649 is out of range"},
        {{"set", "LevelIndex", " 1"}, 2, "not an integer"},
        {{"set", "LevelIndex"}, 2, "usage"},
        {{"set", "a", "1", "2"}, 2, "usage"},
        {{"get"}, 2, "usage"},
        {{"delete", "LevelIndex"}, 2, "delete"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        const Result r = Run(c.args);
        EXPECT_EQ(r.code, c.code);
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find(c.errFragment), std::string::npos) << r.err;
    }
    // After all these refusals the listing is still empty, so none of them stored a value.
    EXPECT_EQ(Run({}).out, "{}\n");

    // A data directory that cannot hold the store: the write fails and says so.
    storetest::WriteBytes(temp_.path() / "file", "x");
    // The request is well formed, so the code is 1 and not 2: the failure lies in storing the
    // value.
    const Result r = RunIn(temp_.path() / "file", {"set", "Currency", "1"});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("Currency"), std::string::npos) << r.err;
}

}  // namespace
