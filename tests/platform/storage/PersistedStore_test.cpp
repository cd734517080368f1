/*
 * Exercises PersistedStore through its public calls and through the files it leaves on disk: typed
 * reads, reopening, crash recovery, damaged files, unopenable paths, a full disk and a read-only
 * directory. Tests of persistence drop one store and open another on the same path, so the second
 * sees only what reached the disk. Scenarios that need a crash, a resource limit or lost
 * privileges run in a forked child, whose failed expectations reach the parent through its exit
 * status. The damage, path and permission scenarios are tables of lambdas fed to parameterized
 * tests, and LogCapture shows what was reported along the way.
 */
#include "platform/storage/PersistedStore.h"

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <sstream>

#include "StoreTestSupport.h"
#include "platform/app/Log.h"
#include "platform/storage/PrefsTool.h"

namespace {

namespace fs = std::filesystem;
using platform::log::Level;
using platform::log::LogCapture;
using platform::storage::PersistedStore;
using storetest::ReadBytes;
using storetest::TempDir;
using storetest::WriteBytes;

// The copies the store made of corrupt files in `dir`.
std::vector<fs::path> CorruptCopies(const fs::path& dir) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(dir)) {
        // A backward search from position 0 can match only at the start of the name, so this is a
        // prefix test; prefs.sqlite3 and its -wal file do not pass.
        if (entry.path().filename().string().rfind("prefs.sqlite3.corrupt-", 0) == 0) {
            found.push_back(entry.path());
        }
    }
    // Directory iteration has no defined order, so sorting keeps indexes such as aside[0]
    // repeatable.
    std::sort(found.begin(), found.end());
    return found;
}

// "prefs.sqlite3.corrupt-" followed by exactly YYYYmmdd-HHMMSS.
bool HasTimestampName(const fs::path& copy) {
    const std::string name = copy.filename().string();
    // Expects a name found by CorruptCopies: substr throws if the name is shorter than the prefix.
    const std::string stamp = name.substr(std::string("prefs.sqlite3.corrupt-").size());
    // Eight date digits, a dash and six time digits make 15 characters, with the dash at index 8.
    // A name with anything appended is refused.
    if (stamp.size() != 15 || stamp[8] != '-') return false;
    for (std::size_t i = 0; i < stamp.size(); ++i) {
        if (i != 8 && !std::isdigit(static_cast<unsigned char>(stamp[i]))) return false;
    }
    return true;
}

// Runs SQL over a connection of its own, bypassing the store. A failed ASSERT here returns from
// this function only, so the caller has to check HasFatalFailure.
void Sql(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* message = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &message);
    EXPECT_EQ(rc, SQLITE_OK) << (message ? message : "");
    // SQLite allocated the message, so SQLite must free it; on success it is still null, which
    // sqlite3_free accepts.
    sqlite3_free(message);
    sqlite3_close(db);
}

// Ends a forked child the hard way, so that nothing it opened is closed cleanly. A failed
// expectation in the child makes it exit with 1 instead, which the parent reports.
[[noreturn]] void KillSelf() {
    // SIGKILL and _exit both discard buffered output, so the failure messages have to be flushed
    // first.
    std::fflush(stdout);
    if (::testing::Test::HasFailure()) _exit(1);
    // This signal cannot be caught, so no destructor runs and a store still open in the child is
    // never closed.
    raise(SIGKILL);
    _exit(2);
}

// Runs `body` in a forked child, which must end by calling KillSelf().
void RunInKilledChild(const std::function<void()>& body) {
    // Text still buffered at the fork would be copied into the child and printed twice.
    std::fflush(stdout);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        body();
        std::fflush(stdout);
        // Reached only if the body returned, for instance through a failed ASSERT. Both codes fail
        // the parent's check for SIGKILL, so a body that forgets KillSelf() cannot pass.
        _exit(::testing::Test::HasFailure() ? 1 : 3);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "child ended with status " << status << " (see its failures above)";
}

// Gives each test a directory of its own, so any log or corrupt copy found beside StoreFile() came
// from that test.
class PersistedStoreFileTest : public ::testing::Test {
protected:
    fs::path StoreFile() const { return dir_.path() / "prefs.sqlite3"; }
    TempDir dir_;
};

TEST(PersistedStoreTest, MissingKeysAndOtherKindsReadAsDefaults) {
    const auto store = PersistedStore::Open(":memory:");
    EXPECT_EQ(store->GetInt("LevelIndex"), 0);
    EXPECT_EQ(store->GetInt("LocaleKey", 1), 1);
    EXPECT_EQ(store->GetFloat("volume"), 0.0f);
    EXPECT_EQ(store->GetString("once"), "");
    EXPECT_EQ(store->GetString("once", "no"), "no");
    EXPECT_FALSE(store->HasKey("LevelIndex"));

    store->SetInt("int", 3);
    store->SetFloat("float", 0.5f);
    store->SetString("string", "12");  // looks like a number, still a string
    struct Case {
        const char* key;
        int asInt;
        float asFloat;
        const char* asString;
    };
    // The fallbacks differ from the stored values, which exposes silent conversion: reading 0.5 as
    // an integer must give the fallback -1, not 0, and reading the string "12" must give -1, not
    // 12.
    for (const Case& c : {Case{"int", 3, -1.0f, "-"}, Case{"float", -1, 0.5f, "-"},
                          Case{"string", -1, -1.0f, "12"}}) {
        SCOPED_TRACE(c.key);
        EXPECT_TRUE(store->HasKey(c.key));
        EXPECT_EQ(store->GetInt(c.key, -1), c.asInt);
        EXPECT_EQ(store->GetFloat(c.key, -1.0f), c.asFloat);
        EXPECT_EQ(store->GetString(c.key, "-"), c.asString);
    }

    // A key changes kind when written with another kind.
    store->SetString("int", "three");
    EXPECT_EQ(store->GetInt("int", -1), -1);
    EXPECT_EQ(store->GetString("int"), "three");

    {
        // An integer key holding something else is a hand-edited save: said once per key.
        store->SetString("Currency", "lots");
        store->SetFloat("LevelIndex", 2.5f);
        // Starts after the two writes, so the count below covers the reads alone.
        LogCapture capture;
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(store->GetInt("Currency"), 0);
            EXPECT_EQ(store->GetInt("LevelIndex"), 0);
        }
        // Six reads of two keys give two entries; a warning on every read would give six.
        EXPECT_EQ(capture.Entries().size(), 2u);
        EXPECT_TRUE(capture.Contains(Level::Warning, "\"Currency\" is a string, not an integer"));
        EXPECT_TRUE(capture.Contains(Level::Warning, "\"LevelIndex\" is a real number, not an integer"));
    }

    // NaN cannot be stored; the old value stays and the refusal is reported.
    LogCapture capture;
    store->SetFloat("float", std::nanf(""));
    EXPECT_EQ(store->GetFloat("float"), 0.5f);
    EXPECT_FALSE(store->lastError().empty());
    EXPECT_TRUE(capture.Contains(Level::Error, "\"float\""));
    // The next write that succeeds clears the error left by the refused one.
    store->SetInt("other", 1);
    EXPECT_TRUE(store->lastError().empty());
}

TEST_F(PersistedStoreFileTest, ValuesSurviveReopen) {
    // Pasted into SQL text, this key would close the quoted literal and run the DROP. Finding its
    // value again under the same key shows it was handled as data.
    const std::string injection = "x'); DROP TABLE prefs; --";
    // The explicit length keeps the NUL and the byte after it; without it the string would end at
    // "a".
    const std::string withNul("a\0b", 3);
    {
        const auto store = PersistedStore::Open(StoreFile());
        store->SetInt("LevelIndex", 12);
        store->SetInt("max", INT_MAX);
        store->SetInt("min", INT_MIN);
        store->SetFloat("volume", 0.1f);
        store->SetString("once", "true");
        store->SetString("empty", std::string_view{});
        store->SetInt(std::string_view{}, 5);  // a prank object left without a name
        store->SetString("unicode", "Ünïcødé ☾");
        store->SetString(injection, withNul);
        store->SetInt("gone", 1);
        store->DeleteKey("gone");
        store->SetInt("Currency", 200);
        store->SetInt("Currency", 400);
        EXPECT_TRUE(store->lastError().empty()) << store->lastError();
    }
    {
        const auto store = PersistedStore::Open(StoreFile());
        EXPECT_EQ(store->GetInt("LevelIndex"), 12);
        EXPECT_EQ(store->GetInt("max"), INT_MAX);
        EXPECT_EQ(store->GetInt("min"), INT_MIN);
        EXPECT_EQ(store->GetFloat("volume"), 0.1f);
        EXPECT_EQ(store->GetString("once"), "true");
        EXPECT_TRUE(store->HasKey("empty"));
        EXPECT_EQ(store->GetString("empty", "-"), "");
        EXPECT_EQ(store->GetInt(""), 5);
        EXPECT_EQ(store->GetString("unicode"), "Ünïcødé ☾");
        EXPECT_EQ(store->GetString(injection), withNul);
        EXPECT_FALSE(store->HasKey("gone"));
        EXPECT_EQ(store->GetInt("Currency"), 400);

        const auto all = store->All();
        std::vector<std::string> keys;
        for (const auto& entry : all) keys.push_back(entry.key);
        // std::string compares by byte, so uppercase names must come before lowercase ones.
        EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end()));
        // Twelve different names would be too many: "gone" was deleted, and the two writes of
        // "Currency" must leave one row.
        ASSERT_EQ(keys.size(), 10u);
        const auto volume =
            std::find_if(all.begin(), all.end(), [](const auto& e) { return e.key == "volume"; });
        EXPECT_EQ(volume->kind, PersistedStore::Entry::Kind::Float);
        // Narrowing back to float recovers exactly the value written, whereas 0.1f held as a
        // double is not equal to the double 0.1.
        EXPECT_EQ(static_cast<float>(volume->floatValue), 0.1f);

        store->DeleteAll();
        EXPECT_FALSE(store->HasKey("LevelIndex"));
    }
    // The store is a temporary that lives to the end of the statement. Opening the file again
    // shows that DeleteAll reached the disk and not just the previous store's memory.
    EXPECT_TRUE(PersistedStore::Open(StoreFile())->All().empty());
}

TEST_F(PersistedStoreFileTest, WritesSurviveAKilledProcess) {
    RunInKilledChild([&] {
        const auto store = PersistedStore::Open(StoreFile());
        store->SetInt("LevelIndex", 7);
        store->SetInt("Currency", 1400);
        store->SetString("once", "true");
        store->SetFloat("volume", 0.75f);
        store->Save();
        EXPECT_TRUE(store->lastError().empty()) << store->lastError();
        // Written through but never saved: a process crash must still keep it.
        store->SetInt("NightIndex", 2);
        // Called while the store is still in scope, so its destructor gets no chance to save or
        // close anything.
        KillSelf();
    });
    // Never closed, so the last write lives in the log only and must be recovered.
    ASSERT_TRUE(fs::exists(StoreFile().string() + "-wal"));

    LogCapture capture;
    const auto store = PersistedStore::Open(StoreFile());
    EXPECT_EQ(store->GetInt("LevelIndex"), 7);
    EXPECT_EQ(store->GetInt("Currency"), 1400);
    EXPECT_EQ(store->GetString("once"), "true");
    EXPECT_EQ(store->GetFloat("volume"), 0.75f);
    EXPECT_EQ(store->GetInt("NightIndex"), 2);
    EXPECT_FALSE(capture.Contains(Level::Error, ""));
}

// Each case leaves a damaged or foreign file at the store's path.
struct CorruptCase {
    // Used in the generated test name, so it must be unique in the table and hold no spaces or
    // punctuation.
    const char* name;
    // Gets a path in a fresh directory where nothing exists yet. It may use ASSERT macros, which
    // leave only the lambda; the test checks for that afterwards.
    std::function<void(const fs::path&)> damage;
};

// Writes 40,000 bytes of values, which need about ten pages of 4096 bytes, enough for the cases
// below to damage one in the middle. The store closes on return, and SQLite then folds the log
// into the main file, so ReadBytes sees the rows there.
void StoreWithManyRows(const fs::path& file) {
    const auto store = PersistedStore::Open(file);
    for (int i = 0; i < 400; ++i)
        store->SetString("key" + std::to_string(i), std::string(100, 'v'));
}

const CorruptCase kCorruptCases[] = {
    {"GarbageBytes",
     [](const fs::path& file) {
         std::string bytes;
         // A fixed pattern keeps the case repeatable. It starts 11, 48, 85, which is not how an
         // SQLite file begins.
         for (int i = 0; i < 3000; ++i) bytes.push_back(static_cast<char>((i * 37 + 11) % 256));
         WriteBytes(file, bytes);
     }},
    {"DamagedPage",
     [](const fs::path& file) {
         StoreWithManyRows(file);
         std::string bytes = ReadBytes(file);
         ASSERT_GT(bytes.size(), 4 * 4096u);
         // Overwrites bytes 12288 to 16383, the fourth page. The first page, with the file header,
         // stays intact, so the file still looks like a database when opened.
         std::fill(bytes.begin() + 3 * 4096, bytes.begin() + 4 * 4096, '\x5a');
         WriteBytes(file, bytes);
     }},
    {"DamagedFreeList",  // only the integrity check finds this: every row still reads
     [](const fs::path& file) {
         StoreWithManyRows(file);
         {
             const auto store = PersistedStore::Open(file);
             // Keeps only key0. SQLite puts the emptied pages on its free list, which gives the
             // next step a page to damage that holds no live row.
             for (int i = 1; i < 400; ++i) store->DeleteKey("key" + std::to_string(i));
         }
         std::string bytes = ReadBytes(file);
         // The header names the first free-list page at offset 32 (big-endian).
         std::size_t page = 0;
         // The bytes 0, 0, 0, 9 give page 9. The cast keeps bytes of 0x80 and above from being
         // added as negative numbers.
         for (int i = 32; i < 36; ++i) page = page * 256 + static_cast<unsigned char>(bytes[i]);
         // Zero would mean an empty free list, and page 1 holds the file header, which has to
         // survive for this case to test what it claims.
         ASSERT_GT(page, 1u);
         ASSERT_GE(bytes.size(), page * 4096);
         // Pages are numbered from 1, so page 9 covers bytes 32768 to 36863.
         std::fill(bytes.begin() + (page - 1) * 4096, bytes.begin() + page * 4096, '\x5a');
         WriteBytes(file, bytes);
     }},
    {"ForeignColumns",
     [](const fs::path& file) {
         // A well-formed database that has a prefs table and a version number but foreign columns.
         // Its LevelIndex of 3 must not show up in the new store.
         Sql(file,
             "CREATE TABLE prefs (key TEXT PRIMARY KEY, value INTEGER);"
             "INSERT INTO prefs VALUES ('LevelIndex', 3); PRAGMA user_version = 1;");
     }},
    {"UnrelatedDatabase",
     [](const fs::path& file) { Sql(file, "CREATE TABLE scores (name TEXT, points INTEGER);"); }},
    {"NewerFormat",
     [](const fs::path& file) {
         StoreWithManyRows(file);
         // Changes nothing but the version, so the 400 rows are sound. The test still expects an
         // empty store, with this file kept byte for byte under another name.
         Sql(file, "PRAGMA user_version = 2;");
     }},
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// CorruptCase. Without it a failure would print the raw bytes of the struct.
void PrintTo(const CorruptCase& c, std::ostream* os) {
    *os << c.name;
}

// Adds the parameter to the existing fixture. TestWithParam would not do here, as it brings in
// ::testing::Test as a second base.
class PersistedStoreCorruptTest : public PersistedStoreFileTest,
                                  public ::testing::WithParamInterface<CorruptCase> {};

TEST_P(PersistedStoreCorruptTest, IsMovedAsideAndAFreshStoreWorks) {
    GetParam().damage(StoreFile());
    // A fatal failure inside the damage lambda ends only the lambda, so without this check the
    // test would go on with a half-prepared file.
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    // Has to be read before Open, which puts a fresh store at this path.
    const std::string damaged = ReadBytes(StoreFile());

    LogCapture capture;
    {
        const auto store = PersistedStore::Open(StoreFile());
        EXPECT_TRUE(store->All().empty());
        store->SetInt("LevelIndex", 4);
        EXPECT_TRUE(store->lastError().empty()) << store->lastError();
    }
    const auto aside = CorruptCopies(dir_.path());
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_TRUE(HasTimestampName(aside[0])) << aside[0];
    // Compared inside EXPECT_TRUE because EXPECT_EQ would print both binary files in full on a
    // mismatch.
    EXPECT_TRUE(ReadBytes(aside[0]) == damaged) << "the copy differs from the damaged file";
    EXPECT_TRUE(capture.Contains(Level::Error, StoreFile().string()));
    EXPECT_TRUE(capture.Contains(Level::Error, aside[0].string()));

    capture.Clear();
    // A second open shows that the replacement was a real file and not a store kept in memory, and
    // that it is not itself taken for damaged.
    EXPECT_EQ(PersistedStore::Open(StoreFile())->GetInt("LevelIndex"), 4);
    EXPECT_FALSE(capture.Contains(Level::Error, ""));
}

INSTANTIATE_TEST_SUITE_P(Cases, PersistedStoreCorruptTest, ::testing::ValuesIn(kCorruptCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PersistedStoreFileTest, RepeatedCorruptionNeverOverwritesAnEarlierCopy) {
    // Both happen within the same second, so both want the same timestamped name.
    WriteBytes(StoreFile(), std::string(2048, 'A'));
    // The returned store is dropped at once, so it is closed before the next line writes over its
    // file.
    PersistedStore::Open(StoreFile());
    WriteBytes(StoreFile(), std::string(2048, 'B'));
    PersistedStore::Open(StoreFile());

    const auto aside = CorruptCopies(dir_.path());
    ASSERT_EQ(aside.size(), 2u);
    std::vector<std::string> contents{ReadBytes(aside[0]), ReadBytes(aside[1])};
    // The order of the two names need not follow the order of the copies, so the contents are
    // sorted before they are compared.
    std::sort(contents.begin(), contents.end());
    EXPECT_TRUE(contents[0] == std::string(2048, 'A'));
    EXPECT_TRUE(contents[1] == std::string(2048, 'B'));
}

// Locations the store can never open, even as root. The game must run on from memory
// and leave whatever is there untouched.
struct UnopenableCase {
    const char* name;
    // Prepares `dir` and returns the store path to use.
    std::function<fs::path(const fs::path& dir)> prepare;
    // Called while the store is still open, after a write and a Save, so files created only for
    // the session would be noticed too.
    std::function<void(const fs::path& dir)> expectUntouched;
};

const UnopenableCase kUnopenableCases[] = {
    {"ParentIsAFile",
     [](const fs::path& dir) {
         // A regular file in the middle of the path stops directories being created below it,
         // whatever the user's rights.
         WriteBytes(dir / "blocker", "not a directory");
         return dir / "blocker" / "nightlight" / "prefs.sqlite3";
     },
     [](const fs::path& dir) { EXPECT_EQ(ReadBytes(dir / "blocker"), "not a directory"); }},
    {"PathIsADirectory",
     [](const fs::path& dir) {
         fs::create_directory(dir / "prefs.sqlite3");
         WriteBytes(dir / "prefs.sqlite3" / "inside", "kept");
         return dir / "prefs.sqlite3";
     },
     [](const fs::path& dir) {
         EXPECT_EQ(ReadBytes(dir / "prefs.sqlite3" / "inside"), "kept");
         // Counts the entries: still one means that nothing was created next to "inside".
         EXPECT_EQ(
             std::distance(fs::directory_iterator(dir / "prefs.sqlite3"), fs::directory_iterator()),
             1);
     }},
};

void PrintTo(const UnopenableCase& c, std::ostream* os) {
    *os << c.name;
}

class PersistedStoreUnopenableTest : public ::testing::TestWithParam<UnopenableCase> {};

TEST_P(PersistedStoreUnopenableTest, KeepsValuesInMemory) {
    TempDir dir;
    const fs::path file = GetParam().prepare(dir.path());
    LogCapture capture;
    const auto store = PersistedStore::Open(file);
    // Open gives back a usable store even when the path is hopeless, so callers get an object to
    // work with in this case as well.
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(capture.Contains(Level::Error, file.string()));

    capture.Clear();
    store->SetInt("Currency", 600);
    EXPECT_EQ(store->GetInt("Currency"), 600);
    // The write counts as failed although the value can be read back: memory took it, the disk did
    // not.
    EXPECT_FALSE(store->lastError().empty());
    EXPECT_TRUE(capture.Contains(Level::Error, "\"Currency\""));
    store->Save();
    EXPECT_FALSE(store->lastError().empty());

    GetParam().expectUntouched(dir.path());
    // A path that cannot be opened is not treated as corruption, so nothing may be moved aside.
    EXPECT_TRUE(CorruptCopies(dir.path()).empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, PersistedStoreUnopenableTest, ::testing::ValuesIn(kUnopenableCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A full disk, made real with a file-size limit (which binds root too): every write past
// the limit fails in the kernel.
class PersistedStoreFullDiskTest : public PersistedStoreFileTest,
                                   public ::testing::WithParamInterface<bool> {};

TEST_P(PersistedStoreFullDiskTest, FailedWritesStayInMemoryAndNothingStoredIsLost) {
    const bool spaceComesBack = GetParam();
    // The file-size limit and the ignored signal apply to the whole process, so they are set in a
    // child and end with it.
    RunInKilledChild([&] {
        // By default this signal ends the process when a write passes the limit. Once it is
        // ignored, the write fails with an error that the store can handle.
        signal(SIGXFSZ, SIG_IGN);
        LogCapture capture;
        const auto store = PersistedStore::Open(StoreFile());
        // Done before the limit is set: it creates the log whose size is measured below, and it is
        // the stored value that must survive.
        store->SetInt("Currency", 200);
        ASSERT_TRUE(store->lastError().empty()) << store->lastError();

        rlimit original{};
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &original), 0);
        rlimit full = original;
        // Set to the log's present size, so the next append has no room at all. The hard limit is
        // left alone, which lets the child raise the soft one again later.
        full.rlim_cur = fs::file_size(StoreFile().string() + "-wal");
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &full), 0);

        store->SetInt("LevelIndex", 5);
        EXPECT_FALSE(store->lastError().empty());
        EXPECT_TRUE(capture.Contains(Level::Error, "\"LevelIndex\""));
        EXPECT_TRUE(capture.Contains(Level::Error, StoreFile().string()));
        // A second failed write, so that the later Save has more than one value to catch up on.
        store->SetString("once", "true");
        EXPECT_EQ(store->GetInt("LevelIndex"), 5);
        EXPECT_EQ(store->GetString("once"), "true");
        EXPECT_EQ(store->GetInt("Currency"), 200);
        store->Save();
        EXPECT_FALSE(store->lastError().empty());

        if (spaceComesBack) {
            ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &original), 0);
            // Must store every value that failed earlier: the parent looks for both LevelIndex and
            // once.
            store->Save();
            EXPECT_TRUE(store->lastError().empty()) << store->lastError();
        }
        // Killing the child rules out a last write while closing, so whatever the parent finds had
        // been stored by then.
        KillSelf();
    });

    LogCapture capture;
    const auto store = PersistedStore::Open(StoreFile());
    // A write cut short by the limit must not make the next open report an error or move the file
    // aside.
    EXPECT_FALSE(capture.Contains(Level::Error, ""));
    EXPECT_TRUE(CorruptCopies(dir_.path()).empty());
    EXPECT_EQ(store->GetInt("Currency"), 200);
    // With space back, LevelIndex is present and reads 5; with the disk still full it is absent
    // and reads 0. Currency is 200 either way.
    EXPECT_EQ(store->HasKey("LevelIndex"), spaceComesBack);
    EXPECT_EQ(store->GetInt("LevelIndex"), spaceComesBack ? 5 : 0);
    EXPECT_EQ(store->GetString("once"), spaceComesBack ? "true" : "");
}

INSTANTIATE_TEST_SUITE_P(Cases, PersistedStoreFullDiskTest, ::testing::Bool(),
                         [](const auto& info) {
                             return info.param ? std::string("SpaceComesBack")
                                               : std::string("StaysFull");
                         });

// A data directory this process cannot write to. As root, permissions bind nobody, so the
// child gives up root for an unprivileged user instead.
void LoseWriteAccess(const fs::path& dir) {
    if (geteuid() == 0) {
        // The group has to go first, since after the user change the process may no longer alter
        // it. Setting the real, effective and saved IDs together leaves no way back to root.
        ASSERT_EQ(setresgid(65534, 65534, 65534), 0);
        ASSERT_EQ(setresuid(65534, 65534, 65534), 0);
    } else {
        // Takes write permission from the owner as well, so no file can be created in the
        // directory, including the ones SQLite keeps beside a database.
        ASSERT_EQ(chmod(dir.c_str(), 0555), 0);
    }
}

struct ReadOnlyCase {
    const char* name;
    // Leaves a store in `dir`; returns whether its values should still be readable.
    std::function<bool(const fs::path& dir)> prepare;
};

const ReadOnlyCase kReadOnlyCases[] = {
    {"ClosedCleanly",
     [](const fs::path& dir) {
         // Closed when the lambda returns, which is before the test forks, so both values are in
         // the main file.
         const auto store = PersistedStore::Open(dir / "prefs.sqlite3");
         store->SetInt("LevelIndex", 5);
         store->SetInt("Currency", 900);
         return true;
     }},
    {"LogLeftByAKilledGame",
     [](const fs::path& dir) {
         RunInKilledChild([&] {
             const auto store = PersistedStore::Open(dir / "prefs.sqlite3");
             store->SetInt("LevelIndex", 5);
             store->SetInt("Currency", 900);
             KillSelf();
         });
         // The values may exist only in this log, so a reader that looked at the main file alone
         // could miss them.
         EXPECT_TRUE(fs::exists(dir / "prefs.sqlite3-wal"));
         return true;
     }},
    {"FileNotReadable",
     [](const fs::path& dir) {
         PersistedStore::Open(dir / "prefs.sqlite3")->SetInt("LevelIndex", 5);
         EXPECT_EQ(chmod((dir / "prefs.sqlite3").c_str(), 0), 0);
         return geteuid() != 0;  // only root's own files stay readable to root
     }},
};

void PrintTo(const ReadOnlyCase& c, std::ostream* os) {
    *os << c.name;
}

class PersistedStoreReadOnlyDirTest : public ::testing::TestWithParam<ReadOnlyCase> {};

TEST_P(PersistedStoreReadOnlyDirTest, ReadsTheSaveAndSaysItWillNotBeSaved) {
    TempDir temp;
    const fs::path dir = temp.path() / "nightlight";
    fs::create_directory(dir);
    // The child may become another user, who must be able to pass through this directory to reach
    // the one below.
    ASSERT_EQ(chmod(temp.path().c_str(), 0755), 0);
    const bool readable = GetParam().prepare(dir);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());

    // Flushes every open stream, so that the child does not inherit pending output and print it
    // again.
    std::fflush(nullptr);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // The lambda confines a failed ASSERT: it returns from here, and the child still reaches
        // _exit instead of carrying on with the parent's part of the test.
        [&] {
            LoseWriteAccess(dir);
            LogCapture capture;
            {
                const auto store = PersistedStore::Open(dir / "prefs.sqlite3");
                EXPECT_FALSE(store->writable());
                EXPECT_EQ(store->readable(), readable);
                EXPECT_EQ(store->GetInt("LevelIndex"), readable ? 5 : 0);
                EXPECT_EQ(store->GetInt("Currency"), readable ? 900 : 0);
                EXPECT_TRUE(capture.Contains(Level::Error, "progress will not be saved"));
                store->SetInt("Currency", 1100);  // the session keeps it in memory
                EXPECT_EQ(store->GetInt("Currency"), 1100);
                store->Save();
                EXPECT_FALSE(store->lastError().empty());
            }

            std::ostringstream out;
            std::ostringstream err;
            // The tool opens the store afresh, so it must list Currency as 900; the 1100 above
            // lived only in the memory of the store just closed.
            const int listed = platform::storage::RunPrefsTool(dir, {}, out, err);
            EXPECT_EQ(listed, readable ? 0 : 1) << err.str();
            if (readable) {
                EXPECT_NE(out.str().find("\"Currency\": 900"), std::string::npos) << out.str();
            } else {
                EXPECT_EQ(out.str(), "");
                EXPECT_NE(err.str().find("cannot read"), std::string::npos) << err.str();
            }
            // Both streams still hold the text of the earlier call, so only the exit code is
            // checked from here on.
            EXPECT_EQ(platform::storage::RunPrefsTool(dir, {"get", "LevelIndex"}, out, err),
                      readable ? 0 : 1);
            EXPECT_EQ(platform::storage::RunPrefsTool(dir, {"set", "Currency", "5"}, out, err), 1);
        }();
        std::fflush(nullptr);
        // _exit skips the destructors of objects copied by the fork, such as temp, which belong to
        // the parent.
        _exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    // Unlike RunInKilledChild, this expects the child to exit normally with 0.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "child ended with status " << status << " (see its failures above)";
    // Restores the permissions taken away above, so that the parent can open the store once more.
    chmod(dir.c_str(), 0755);
    chmod((dir / "prefs.sqlite3").c_str(), 0644);
    if (readable) {
        // Still 900: neither the child's 1100 nor the tool's 5 got through.
        EXPECT_EQ(PersistedStore::Open(dir / "prefs.sqlite3")->GetInt("Currency"), 900);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, PersistedStoreReadOnlyDirTest, ::testing::ValuesIn(kReadOnlyCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Sets or clears an environment variable for the life of the guard.
class EnvGuard {
public:
    EnvGuard(const char* name, const char* value) : name_(name) {
        // Copied into a string because a later setenv or unsetenv may invalidate the pointer that
        // getenv returned.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~EnvGuard() {
        // An empty optional means the variable was not set before, so it is removed again and not
        // left behind with a value.
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }

private:
    // Only the pointer is kept, so the name must outlive the guard; the string literals used below
    // do.
    const char* name_;
    std::optional<std::string> old_;
};

TEST(DefaultDataDirTest, FollowsXdgThenHome) {
    struct Case {
        const char* xdg;
        const char* expected;
    };
    // An absolute XDG value wins. "relative/dir" is ignored and gives the same HOME path as an
    // unset variable.
    for (const Case& c : {Case{"/data/xdg", "/data/xdg/nightlight"},
                          Case{nullptr, "/home/player/.local/share/nightlight"},
                          Case{"", "/home/player/.local/share/nightlight"},
                          Case{"relative/dir", "/home/player/.local/share/nightlight"}}) {
        SCOPED_TRACE(c.xdg ? c.xdg : "(unset)");
        // Both guards end with each pass of the loop, so every case starts from the original
        // environment.
        EnvGuard home("HOME", "/home/player");
        EnvGuard xdg("XDG_DATA_HOME", c.xdg);
        EXPECT_EQ(platform::storage::DefaultDataDir(), fs::path(c.expected));
    }
}

}  // namespace
