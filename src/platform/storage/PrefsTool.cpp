/*
 * Implements a small command-line tool that lists, reads and changes the values in the store file
 * under a data directory. Listing and reading go through one path that takes the directory's lock,
 * opens the store and gives up if the file can't be read, while setting a value checks its
 * operands first and then locks, opens, writes and saves. Results go to the output stream and
 * problems to the error stream. The exit code is 0 on success, 1 when the lock, file, key or write
 * fails, and 2 for a malformed command line.
 */
#include "platform/storage/PrefsTool.h"

#include <charconv>
#include <chrono>
#include <system_error>

#include <nlohmann/json.hpp>

#include "platform/storage/DataDirLock.h"
#include "platform/storage/PersistedStore.h"

namespace platform::storage {
namespace {

constexpr const char* kStoreFileName = "prefs.sqlite3";
constexpr const char* kUsage =
    "usage: prefs                        print every key and value as JSON\n"
    "       prefs get KEY                print one value\n"
    "       prefs set KEY VALUE          store an integer\n"
    "       prefs set KEY VALUE --string store a string\n";

nlohmann::json ToJson(const PersistedStore::Entry& entry) {
    switch (entry.kind) {
        case PersistedStore::Entry::Kind::Int:
            return entry.intValue;
        case PersistedStore::Entry::Kind::Float:
            return entry.floatValue;
        case PersistedStore::Entry::Kind::String:
            return entry.stringValue;
    }
    // Reached only if the kind holds none of the enumerators; the entry then prints as JSON null.
    return nullptr;
}

// Keys and strings come from the game and may hold any bytes; bad UTF-8 is shown
// replaced instead of failing the listing.
std::string Dump(const nlohmann::json& value, int indent) {
    // The false leaves valid non-ASCII text unescaped. An indent of -1 puts the value on one line,
    // and 2 spreads the listing over several.
    return value.dump(indent, ' ', false, nlohmann::json::error_handler_t::replace);
}

// A game holds the data directory while it runs; the tool waits a moment for it to
// close rather than edit a save the game will write back over.
constexpr std::chrono::milliseconds kLockWait{1500};

bool LockDataDir(const std::filesystem::path& dataDir, std::unique_ptr<DataDirLock>& lock,
                 std::ostream& err) {
    std::string error;
    switch (DataDirLock::Acquire(dataDir, kLockWait, lock, error)) {
        case DataDirLock::Result::Held:
            return true;
        case DataDirLock::Result::Busy:
            err << "prefs: " << error << "; close the game and try again\n";
            return false;
        case DataDirLock::Result::Failed:
            err << "prefs: " << error << "\n";
            return false;
    }
    return false;
}

// Opens the store under the directory's lock. Null (with the reason on err) when the
// directory is in use or the file is there but cannot be read.
std::unique_ptr<PersistedStore> OpenForReading(const std::filesystem::path& dataDir,
                                               const std::filesystem::path& file,
                                               std::unique_ptr<DataDirLock>& lock,
                                               std::ostream& err) {
    // The lock comes before Open because opening can itself change the directory: it may create
    // the file or move a corrupt one aside.
    if (!LockDataDir(dataDir, lock, err)) return nullptr;
    auto store = PersistedStore::Open(file);
    if (!store->readable()) {
        err << "prefs: cannot read " << file.string() << ": " << store->openError() << "\n";
        return nullptr;
    }
    return store;
}

int Usage(std::ostream& err, std::string_view problem) {
    err << "prefs: " << problem << "\n" << kUsage;
    return 2;
}

}  // namespace

const char* PrefsUsage() { return kUsage; }

int RunPrefsTool(const std::filesystem::path& dataDir, const std::vector<std::string>& args,
                 std::ostream& out, std::ostream& err) {
    const std::filesystem::path file = dataDir / kStoreFileName;

    if (args.empty()) {
        // Looking must not create a data directory that was never there.
        std::error_code ec;
        if (!std::filesystem::exists(file, ec)) {
            out << "{}\n";
            return 0;
        }
        // Declared before the store so that it is destroyed after it: the file is closed before
        // the directory is released. The other commands keep the same order.
        std::unique_ptr<DataDirLock> lock;
        const auto store = OpenForReading(dataDir, file, lock, err);
        if (!store) return 1;
        // Starting from an explicit object makes an empty store print as {} instead of null.
        nlohmann::json all = nlohmann::json::object();
        for (const PersistedStore::Entry& entry : store->All()) all[entry.key] = ToJson(entry);
        out << Dump(all, 2) << "\n";
        return 0;
    }

    const std::string& command = args[0];
    if (command == "get") {
        if (args.size() != 2) return Usage(err, "get takes exactly one KEY");
        std::error_code ec;
        std::unique_ptr<DataDirLock> lock;
        // With no file, an empty in-memory store stands in, so the lookup ends in the ordinary "no
        // key" error and nothing is created on disk.
        const auto store = std::filesystem::exists(file, ec)
                               ? OpenForReading(dataDir, file, lock, err)
                               : PersistedStore::Open(":memory:");
        if (!store) return 1;
        // Scanning the entries finds the key whatever its kind; a typed getter would return its
        // default for a missing key or another kind.
        for (const PersistedStore::Entry& entry : store->All()) {
            if (entry.key == args[1]) {
                out << Dump(ToJson(entry), -1) << "\n";
                return 0;
            }
        }
        err << "prefs: no key " << Dump(args[1], -1) << " in " << file.string() << "\n";
        return 1;
    }

    if (command == "set") {
        std::vector<std::string> operands;
        bool asString = false;
        // The flag may stand anywhere after set, so "--string" itself can't be used as a key or
        // value.
        for (std::size_t i = 1; i < args.size(); ++i) {
            if (args[i] == "--string") {
                asString = true;
            } else {
                operands.push_back(args[i]);
            }
        }
        if (operands.size() != 2) return Usage(err, "set takes a KEY and a VALUE");
        const std::string& key = operands[0];
        const std::string& text = operands[1];
        int number = 0;
        if (!asString) {
            const char* end = text.data() + text.size();
            const auto [ptr, ec] = std::from_chars(text.data(), end, number);
            // from_chars moves ptr past all the digits even on overflow, so 99999999999 lands
            // here, while 99999999999x stops before the end and is reported as not an integer.
            if (ec == std::errc::result_out_of_range && ptr == end) {
                // A whole number, only too large: saying "not an integer" would mislead.
                return Usage(err, "VALUE " + text + " is out of range: an integer is from -2147483648 to 2147483647");
            }
            // Requiring ptr to reach the end rejects partly numeric text: 12x parses as 12 but
            // stops at the x.
            if (text.empty() || ec != std::errc() || ptr != end) {
                return Usage(
                    err, "VALUE \"" + text + "\" is not an integer (add --string to store text)");
            }
        }
        std::error_code ec;
        std::filesystem::create_directories(dataDir, ec);  // the store reports a failure
        std::unique_ptr<DataDirLock> lock;
        // Without a directory there is nothing to lock, so the lock is skipped and the store's own
        // error ends the command.
        if (!ec && !LockDataDir(dataDir, lock, err)) return 1;
        const auto store = PersistedStore::Open(file);
        if (asString) {
            store->SetString(key, text);
        } else {
            store->SetInt(key, number);
        }
        // Save runs only after a successful write, so an earlier error is kept for the message.
        // The check that follows also catches a failure in Save itself.
        if (store->lastError().empty()) store->Save();
        if (!store->lastError().empty()) {
            err << "prefs: " << store->lastError() << "\n";
            return 1;
        }
        return 0;
    }

    return Usage(err, "unknown command \"" + command + "\"");
}

}  // namespace platform::storage
