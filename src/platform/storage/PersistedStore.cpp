#include "platform/storage/PersistedStore.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <optional>

#include <sqlite3.h>

#include "platform/app/Log.h"
#include "platform/storage/DataDirLock.h"

namespace platform::storage {
namespace {

namespace fs = std::filesystem;

constexpr int kFormatVersion = 1;

// The value column has no declared type on purpose: without a type affinity SQLite keeps
// each value's own kind (a string "12" stays a string), and the CHECK keeps out anything
// but the three kinds the game stores.
// Run inside the transaction that found no table, so a store another process has just
// created is never created twice.
constexpr const char* kCreateSchema = R"sql(
CREATE TABLE IF NOT EXISTS prefs (
    key   TEXT PRIMARY KEY NOT NULL,
    value NOT NULL CHECK (typeof(value) IN ('integer', 'real', 'text'))
) WITHOUT ROWID;
PRAGMA user_version = 1;
)sql";

// SQLite checkpoints on its own once the log holds this many pages; the store does the
// same, but at the end of a batch or a lone write, never inside Save().
constexpr int kCheckpointPages = 1000;

// A file: URI for the path, for the open flags that only URIs can carry.
std::string FileUri(const fs::path& path, std::string_view query) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string uri = "file:";
    for (const unsigned char c : path.string()) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            uri.push_back(static_cast<char>(c));
        } else {
            uri.push_back('%');
            uri.push_back(kHex[c >> 4]);
            uri.push_back(kHex[c & 15]);
        }
    }
    uri += "?";
    uri += query;
    return uri;
}

bool IsCorruption(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// SQLite's reports may span lines; a log line must not.
std::string OneLine(std::string text) {
    std::replace(text.begin(), text.end(), '\n', ' ');
    return text;
}

// Text of a column as a std::string; keeps embedded NUL bytes.
std::string ColumnText(sqlite3_stmt* stmt, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    const int bytes = sqlite3_column_bytes(stmt, column);
    return text ? std::string(text, static_cast<std::size_t>(bytes)) : std::string();
}

// SQLite binds a null pointer as SQL NULL, so an empty view must still point somewhere.
int BindText(sqlite3_stmt* stmt, int index, std::string_view text) {
    return sqlite3_bind_text64(stmt, index, text.empty() ? "" : text.data(), text.size(),
                               SQLITE_TRANSIENT, SQLITE_UTF8);
}

class Statement {
public:
    Statement(sqlite3* db, const char* sql) {
        rc_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr);
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    bool ok() const { return rc_ == SQLITE_OK; }
    int rc() const { return rc_; }
    // SQLITE_ROW, SQLITE_DONE or an error code (also kept in rc()).
    int Step() {
        const int rc = sqlite3_step(stmt_);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) rc_ = rc;
        return rc;
    }
    sqlite3_stmt* get() const { return stmt_; }

private:
    sqlite3_stmt* stmt_ = nullptr;
    int rc_ = SQLITE_OK;
};

// Renames without ever replacing an existing file.
int RenameNoReplace(const fs::path& from, const fs::path& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return -1;
    // The file system cannot do it atomically; only this process is meant to touch the
    // data directory, so a check before the rename is enough.
    std::error_code ec;
    if (fs::exists(to, ec) || ec) {
        errno = EEXIST;
        return -1;
    }
    return ::rename(from.c_str(), to.c_str());
}

std::string Timestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

fs::path WithSuffix(const fs::path& file, std::string_view suffix) {
    fs::path result = file;
    result += std::string(suffix);
    return result;
}

// Moves a corrupt store (and its journal files, which belong to it) to a timestamped
// name beside it. Returns the new name, or nothing with `error` set.
std::optional<fs::path> MoveAside(const fs::path& file, std::string& error) {
    const std::string base = file.filename().string() + ".corrupt-" + Timestamp();
    for (int attempt = 0; attempt < 1000; ++attempt) {
        const std::string name = attempt == 0 ? base : base + "-" + std::to_string(attempt);
        const fs::path target = file.parent_path() / name;
        if (RenameNoReplace(file, target) != 0) {
            if (errno == EEXIST) continue;
            error = std::strerror(errno);
            return std::nullopt;
        }
        // A stale write-ahead log left beside a fresh file would be replayed into it.
        for (const char* suffix : {"-wal", "-shm"}) {
            const fs::path from = WithSuffix(file, suffix);
            std::error_code ec;
            if (!fs::exists(from, ec)) continue;
            if (RenameNoReplace(from, WithSuffix(target, suffix)) != 0) {
                error = "moved the file to " + target.string() + " but not " + from.string() +
                        ": " + std::strerror(errno);
                return std::nullopt;
            }
        }
        return target;
    }
    error = "too many earlier corrupt copies named " + base;
    return std::nullopt;
}

// fsync of a file or directory; a missing file is not an error.
bool SyncPath(const fs::path& path, bool directory, std::string& error) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | (directory ? O_DIRECTORY : 0));
    if (fd < 0) {
        if (errno == ENOENT) return true;
        error = "cannot open " + path.string() + " to sync it: " + std::strerror(errno);
        return false;
    }
    const bool ok = ::fsync(fd) == 0;
    if (!ok) error = "cannot sync " + path.string() + ": " + std::strerror(errno);
    ::close(fd);
    return ok;
}

}  // namespace

PersistedStore::PersistedStore(std::filesystem::path file) : path_(std::move(file)) {}

PersistedStore::~PersistedStore() {
    // A batch still open holds writes that only exist in memory.
    if (batching_) EndBatch();
    CloseDatabase();
}

std::unique_ptr<PersistedStore> PersistedStore::Open(const std::filesystem::path& file) {
    std::unique_ptr<PersistedStore> store(new PersistedStore(file));
    if (file == ":memory:") {
        store->inMemory_ = true;
        std::string reason;
        if (store->OpenDatabase(Mode::Write, reason) != OpenResult::Ok) {
            store->CloseDatabase();
            log::Error("Cannot create an in-memory store: {}", reason);
        }
        return store;
    }
    store->OpenFile();
    return store;
}

void PersistedStore::OpenFile() {
    const fs::path parent = path_.parent_path();
    if (!parent.empty()) {
        std::error_code ec;
        std::vector<fs::path> missing;
        for (fs::path dir = parent; !dir.empty() && !fs::exists(dir, ec); dir = dir.parent_path()) {
            missing.push_back(dir);
            if (dir == dir.parent_path()) break;
        }
        fs::create_directories(parent, ec);
        if (ec) {
            writable_ = false;
            openError_ = "cannot create the directory " + parent.string() + ": " + ec.message();
            log::Error(
                "Cannot create the directory {} for store file {}: {}; values are kept in "
                "memory only, progress will not be saved",
                parent.string(), path_.string(), ec.message());
            return;
        }
        createdDirs_ = std::move(missing);
    }

    std::string reason;
    OpenResult result = OpenDatabase(Mode::Write, reason);
    if (result == OpenResult::Corrupt) {
        CloseDatabase();
        std::string error;
        const std::optional<fs::path> aside = MoveAside(path_, error);
        if (!aside) {
            values_.clear();
            writable_ = false;
            readable_ = false;
            openError_ = "the file is corrupt (" + reason + ") and could not be moved aside (" +
                         error + ")";
            log::Error(
                "Store file {} is corrupt ({}) and could not be moved aside ({}); values "
                "are kept in memory only, progress will not be saved",
                path_.string(), reason, error);
            return;
        }
        log::Error("Store file {} is corrupt ({}); moved it to {} and started a fresh store",
                   path_.string(), reason, aside->string());
        dirSynced_ = false;
        result = OpenDatabase(Mode::Write, reason);
        if (result != OpenResult::Ok) {
            CloseDatabase();
            writable_ = false;
            openError_ = reason;
            log::Error(
                "Cannot create a fresh store file {}: {}; values are kept in memory only, "
                "progress will not be saved",
                path_.string(), reason);
        }
        return;
    }
    if (result == OpenResult::Failed) {
        CloseDatabase();
        writable_ = false;
        openError_ = reason;
        // Keep what the player has even when the file cannot be written (read-only disk or
        // folder): read it once, then run from memory. A folder that cannot hold the log's
        // index file can still be read with the file taken as unchanging.
        std::error_code ec;
        if (!fs::exists(path_, ec)) {
            log::Error(
                "Cannot create store file {} ({}); values are kept in memory only, progress "
                "will not be saved",
                path_.string(), reason);
            return;
        }
        std::string readReason;
        bool read = fs::is_regular_file(path_, ec) &&
                    OpenDatabase(Mode::Read, readReason) == OpenResult::Ok;
        bool immutable = false;
        if (!read && fs::is_regular_file(path_, ec)) {
            CloseDatabase();
            read = OpenDatabase(Mode::Immutable, readReason) == OpenResult::Ok;
            immutable = read;
        }
        CloseDatabase();
        if (read) {
            log::Error(
                "Cannot open store file {} for writing ({}); its values were read, but "
                "progress will not be saved this session",
                path_.string(), reason);
            const fs::path log = WithSuffix(path_, "-wal");
            if (immutable && fs::file_size(log, ec) > 0 && !ec) {
                log::Warning(
                    "Store file {}: its log {} could not be read, so changes made after the "
                    "last save may be missing",
                    path_.string(), log.string());
            }
        } else {
            values_.clear();
            readable_ = false;
            openError_ = reason + "; reading it failed too: " + readReason;
            log::Error(
                "Cannot open store file {} ({}; reading it failed too: {}); values are kept "
                "in memory only, progress will not be saved",
                path_.string(), reason, readReason);
        }
        return;
    }
    log::Info("Opened store file {} ({} keys)", path_.string(), values_.size());
}

PersistedStore::OpenResult PersistedStore::OpenDatabase(Mode mode, std::string& reason) {
    values_.clear();
    int rc = SQLITE_OK;
    if (mode == Mode::Immutable) {
        rc = sqlite3_open_v2(FileUri(path_, "immutable=1").c_str(), &db_,
                             SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    } else {
        const int flags = mode == Mode::Read ? SQLITE_OPEN_READONLY
                                             : (SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        rc = sqlite3_open_v2(path_.c_str(), &db_, flags, nullptr);
    }
    if (rc != SQLITE_OK) return Fail(rc, reason);
    sqlite3_extended_result_codes(db_, 1);
    // Another process (one that started before the directory's lock existed) may hold a
    // lock briefly.
    sqlite3_busy_timeout(db_, 2000);
    if (mode == Mode::Write && sqlite3_db_readonly(db_, "main") == 1) {
        reason = "the file is read-only";
        return OpenResult::Failed;
    }

    bool hasPrefs = false;
    OpenResult result = InspectFile(hasPrefs, reason);
    if (result == OpenResult::Ok && hasPrefs) result = LoadRows(reason);
    if (result == OpenResult::Ok && mode == Mode::Write) result = PrepareForWriting(hasPrefs, reason);
    return result;
}

// Decides whether the file is a sound store without changing a byte of it.
PersistedStore::OpenResult PersistedStore::InspectFile(bool& hasPrefs, std::string& reason) {
    {
        Statement check(db_, "PRAGMA quick_check");
        const int step = check.ok() ? check.Step() : check.rc();
        if (step != SQLITE_ROW) return Fail(step, reason);
        const std::string verdict = ColumnText(check.get(), 0);
        if (verdict != "ok") {
            reason = "integrity check failed: " + OneLine(verdict);
            return OpenResult::Corrupt;
        }
    }

    std::vector<std::string> tables;
    {
        Statement list(db_,
                       "SELECT name FROM sqlite_schema WHERE type = 'table' "
                       "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY name");
        if (!list.ok()) return Fail(list.rc(), reason);
        while (list.Step() == SQLITE_ROW) tables.push_back(ColumnText(list.get(), 0));
        if (list.rc() != SQLITE_OK) return Fail(list.rc(), reason);
    }
    int version = 0;
    {
        Statement pragma(db_, "PRAGMA user_version");
        const int step = pragma.ok() ? pragma.Step() : pragma.rc();
        if (step != SQLITE_ROW) return Fail(step, reason);
        version = sqlite3_column_int(pragma.get(), 0);
    }

    hasPrefs = std::find(tables.begin(), tables.end(), "prefs") != tables.end();
    if (!hasPrefs) {
        if (!tables.empty()) {
            reason = "unexpected tables, no table prefs (first: " + tables.front() + ")";
            return OpenResult::Corrupt;
        }
        if (version != 0) {
            reason = "format version " + std::to_string(version) + " without a table prefs";
            return OpenResult::Corrupt;
        }
    } else {
        if (version != kFormatVersion) {
            reason = "format version " + std::to_string(version) + ", expected " +
                     std::to_string(kFormatVersion);
            return OpenResult::Corrupt;
        }
        Statement columns(db_,
                          "SELECT name, type, pk FROM pragma_table_info('prefs') ORDER BY cid");
        if (!columns.ok()) return Fail(columns.rc(), reason);
        std::string shape;
        while (columns.Step() == SQLITE_ROW) {
            shape += ColumnText(columns.get(), 0) + ":" + ColumnText(columns.get(), 1) + ":" +
                     std::to_string(sqlite3_column_int(columns.get(), 2)) + ";";
        }
        if (columns.rc() != SQLITE_OK) return Fail(columns.rc(), reason);
        if (shape != "key:TEXT:1;value::0;") {
            reason = "table prefs has unexpected columns";
            return OpenResult::Corrupt;
        }
    }
    return OpenResult::Ok;
}

PersistedStore::OpenResult PersistedStore::LoadRows(std::string& reason) {
    Statement rows(db_, "SELECT key, value FROM prefs");
    if (!rows.ok()) return Fail(rows.rc(), reason);
    while (rows.Step() == SQLITE_ROW) {
        std::string key = ColumnText(rows.get(), 0);
        switch (sqlite3_column_type(rows.get(), 1)) {
            case SQLITE_INTEGER: {
                const long long value = sqlite3_column_int64(rows.get(), 1);
                if (value < INT_MIN || value > INT_MAX) {
                    log::Warning(
                        "Store file {}: key \"{}\" holds {}, outside the int range; "
                        "int reads give the default",
                        path_.string(), key, value);
                }
                values_.emplace(std::move(key), value);
                break;
            }
            case SQLITE_FLOAT:
                values_.emplace(std::move(key), sqlite3_column_double(rows.get(), 1));
                break;
            case SQLITE_TEXT:
                values_.emplace(std::move(key), ColumnText(rows.get(), 1));
                break;
            default:
                log::Error(
                    "Store file {}: key \"{}\" holds neither a number nor a string; "
                    "it is ignored",
                    path_.string(), key);
                break;
        }
    }
    if (rows.rc() != SQLITE_OK) return Fail(rows.rc(), reason);
    return OpenResult::Ok;
}

// Switches a sound file to the write-ahead log, creates the table if the file is new and
// prepares the statements that every write uses.
PersistedStore::OpenResult PersistedStore::PrepareForWriting(bool hasPrefs, std::string& reason) {
    int rc = SQLITE_OK;
    if (!inMemory_) {
        Statement journal(db_, "PRAGMA journal_mode = WAL");
        const int step = journal.ok() ? journal.Step() : journal.rc();
        if (step != SQLITE_ROW) return Fail(step, reason);
        walMode_ = ColumnText(journal.get(), 0) == "wal";
        // In WAL mode NORMAL keeps every commit across a process crash and never corrupts;
        // Save() adds the sync that power loss needs. Without WAL, sync every commit.
        const char* sync = walMode_ ? "PRAGMA synchronous = NORMAL" : "PRAGMA synchronous = FULL";
        rc = sqlite3_exec(db_, sync, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) return Fail(rc, reason);
        if (!walMode_) {
            log::Warning("Store file {} cannot use a write-ahead log; every write is synced",
                         path_.string());
        }
    }

    if (!hasPrefs) {
        // Look again under the write lock: another process may have created the table
        // since the first look, and then its rows are the store's.
        rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        OpenResult result = rc == SQLITE_OK ? InspectFile(hasPrefs, reason) : Fail(rc, reason);
        if (result == OpenResult::Ok && hasPrefs) result = LoadRows(reason);
        if (result == OpenResult::Ok && !hasPrefs) {
            rc = sqlite3_exec(db_, kCreateSchema, nullptr, nullptr, nullptr);
            if (rc != SQLITE_OK) result = Fail(rc, reason);
        }
        if (result == OpenResult::Ok) {
            rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
            if (rc != SQLITE_OK) result = Fail(rc, reason);
        }
        if (result != OpenResult::Ok) {
            if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            return result;
        }
    }

    if (walMode_) {
        // The store checkpoints at its own quiet moments (see CheckpointIfLarge); the hook
        // replaces SQLite's automatic checkpoint, which would run inside a commit.
        sqlite3_wal_hook(
            db_,
            [](void* self, sqlite3*, const char*, int pages) {
                static_cast<PersistedStore*>(self)->logPages_ = pages;
                return SQLITE_OK;
            },
            this);
    }

    // The table's CHECK on the value's kind is coded as a look-up in a temporary b-tree,
    // which SQLite sets up and tears down on every write: most of a lone write's cost.
    // This connection binds nothing but integers, reals (never NaN) and non-null text, so
    // the check can never fail here; it stays in the schema for any other writer.
    rc = sqlite3_exec(db_, "PRAGMA ignore_check_constraints = ON", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return Fail(rc, reason);
    rc = sqlite3_prepare_v3(db_,
                            "INSERT INTO prefs (key, value) VALUES (?1, ?2) "
                            "ON CONFLICT (key) DO UPDATE SET value = excluded.value",
                            -1, SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_prepare_v3(db_, "DELETE FROM prefs WHERE key = ?1", -1,
                                SQLITE_PREPARE_PERSISTENT, &delete_, nullptr);
    }
    if (rc != SQLITE_OK) return Fail(rc, reason);
    return OpenResult::Ok;
}

PersistedStore::OpenResult PersistedStore::Fail(int code, std::string& reason) const {
    reason = OneLine(sqlite3_errmsg(db_));
    return IsCorruption(code) ? OpenResult::Corrupt : OpenResult::Failed;
}

void PersistedStore::CloseDatabase() {
    sqlite3_finalize(upsert_);
    sqlite3_finalize(delete_);
    upsert_ = nullptr;
    delete_ = nullptr;
    // Closing the last connection checkpoints the log into the file and syncs it.
    sqlite3_close(db_);
    db_ = nullptr;
    walMode_ = false;
    logPages_ = 0;
}

std::string PersistedStore::NotOpenError() const {
    return openError_.empty() ? "the file is not open" : "the file is not open (" + openError_ + ")";
}

void PersistedStore::HoldLock(std::unique_ptr<DataDirLock> lock) {
    lock_ = std::move(lock);
}

int PersistedStore::GetInt(std::string_view key, int defaultValue) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const auto* value = std::get_if<long long>(&it->second);
    if (!value || *value < INT_MIN || *value > INT_MAX) {
        // A hand-edited or foreign save: say so once rather than read 0 without a word.
        if (notIntLogged_.insert(std::string(key)).second)
            log::Warning("Stored value of \"{}\" is {}, not an integer; it reads as {}", key,
                         !value                                      ? (std::holds_alternative<double>(it->second)
                                                                            ? "a real number"
                                                                            : "a string")
                                                                     : "out of an integer's range",
                         defaultValue);
        return defaultValue;
    }
    return static_cast<int>(*value);
}

float PersistedStore::GetFloat(std::string_view key, float defaultValue) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const auto* value = std::get_if<double>(&it->second);
    return value ? static_cast<float>(*value) : defaultValue;
}

std::string PersistedStore::GetString(std::string_view key, std::string_view defaultValue) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return std::string(defaultValue);
    const auto* value = std::get_if<std::string>(&it->second);
    return value ? *value : std::string(defaultValue);
}

bool PersistedStore::HasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

void PersistedStore::SetInt(std::string_view key, int value) {
    const Value v = static_cast<long long>(value);
    Write(key, &v);
}

void PersistedStore::SetFloat(std::string_view key, float value) {
    if (std::isnan(value)) {
        // SQLite would store NaN as NULL; refuse it rather than keep a write that can
        // never succeed.
        lastError_ = "key \"" + std::string(key) + "\": not a number cannot be stored";
        log::Error("Cannot write key \"{}\" to store file {}: not a number; the old value stays",
                   key, path_.string());
        return;
    }
    const Value v = static_cast<double>(value);
    Write(key, &v);
}

void PersistedStore::SetString(std::string_view key, std::string_view value) {
    const Value v = std::string(value);
    Write(key, &v);
}

void PersistedStore::DeleteKey(std::string_view key) {
    Write(key, nullptr);
}

void PersistedStore::DeleteAll() {
    values_.clear();
    pending_.clear();
    pendingClear_ = true;
    if (batching_) {
        batchWrote_ = true;
        return;
    }
    std::string error;
    if (FlushPending(error)) {
        lastError_.clear();
        CheckpointIfLarge();
    } else {
        WriteFailed("the removal of every key", error);
    }
}

void PersistedStore::Write(std::string_view key, const Value* value) {
    if (value) {
        auto it = values_.find(key);
        if (it == values_.end()) {
            values_.emplace(std::string(key), *value);
        } else {
            it->second = *value;
        }
    } else {
        const auto it = values_.find(key);
        if (it != values_.end()) values_.erase(it);
    }

    if (batching_) {
        // Written with the rest of the batch at its end.
        pending_.emplace(key);
        batchWrote_ = true;
        return;
    }
    std::string error;
    if (WriteRow(key, value, error)) {
        const auto it = pending_.find(key);
        if (it != pending_.end()) pending_.erase(it);
        lastError_.clear();
        CheckpointIfLarge();
        return;
    }
    pending_.emplace(key);
    WriteFailed("key \"" + std::string(key) + "\"", error);
}

void PersistedStore::BeginBatch() {
    batching_ = true;
}

void PersistedStore::EndBatch() {
    if (!batching_) return;
    batching_ = false;
    if (!batchWrote_) return;
    batchWrote_ = false;
    std::string error;
    if (FlushPending(error)) {
        lastError_.clear();
        CheckpointIfLarge();
        return;
    }
    std::string keys;
    for (const std::string& key : pending_) keys += (keys.empty() ? "\"" : ", \"") + key + "\"";
    WriteFailed(pendingClear_ ? std::string("the removal of every key")
                              : (pending_.size() == 1 ? "key " : "keys ") + keys,
                error);
}

bool PersistedStore::WriteRow(std::string_view key, const Value* value, std::string& error) {
    if (!db_) {
        error = NotOpenError();
        return false;
    }
    sqlite3_stmt* stmt = value ? upsert_ : delete_;
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    int rc = BindText(stmt, 1, key);
    if (rc == SQLITE_OK && value) {
        if (const auto* i = std::get_if<long long>(value)) {
            rc = sqlite3_bind_int64(stmt, 2, *i);
        } else if (const auto* d = std::get_if<double>(value)) {
            rc = sqlite3_bind_double(stmt, 2, *d);
        } else {
            rc = BindText(stmt, 2, std::get<std::string>(*value));
        }
    }
    if (rc == SQLITE_OK) rc = sqlite3_step(stmt);
    const bool ok = rc == SQLITE_DONE;
    if (!ok) error = sqlite3_errmsg(db_);
    sqlite3_reset(stmt);
    if (ok && rowWritten_) rowWritten_(key);
    return ok;
}

bool PersistedStore::FlushPending(std::string& error) {
    if (pending_.empty() && !pendingClear_) return true;
    if (!db_) {
        error = NotOpenError();
        return false;
    }
    auto exec = [&](const char* sql) {
        if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK) return true;
        error = sqlite3_errmsg(db_);
        return false;
    };
    bool ok = exec("BEGIN IMMEDIATE");
    if (ok && pendingClear_) {
        ok = exec("DELETE FROM prefs");
        for (auto it = values_.begin(); ok && it != values_.end(); ++it) {
            ok = WriteRow(it->first, &it->second, error);
        }
    } else {
        for (auto it = pending_.begin(); ok && it != pending_.end(); ++it) {
            const auto value = values_.find(*it);
            ok = WriteRow(*it, value == values_.end() ? nullptr : &value->second, error);
        }
    }
    if (ok) ok = exec("COMMIT");
    if (!ok) {
        if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    }
    pending_.clear();
    pendingClear_ = false;
    return true;
}

bool PersistedStore::SyncToDisk(std::string& error) {
    if (inMemory_) return true;
    // In the write-ahead log every commit is already in the log file; syncing that file
    // makes them all durable, as SQLite's own synchronous=FULL commit does. Copying the log
    // into the main file waits for a quiet moment (CheckpointIfLarge). Without a log every
    // commit is synced already.
    if (walMode_ && !SyncLog(error)) return false;
    // New files and directories only survive a power cut once their directory entries
    // are synced too.
    if (!dirSynced_) {
        if (!SyncPath(path_.parent_path().empty() ? fs::path(".") : path_.parent_path(), true,
                      error)) {
            return false;
        }
        for (const fs::path& dir : createdDirs_) {
            const fs::path parent = dir.parent_path().empty() ? fs::path(".") : dir.parent_path();
            if (!SyncPath(parent, true, error)) return false;
        }
        createdDirs_.clear();
        dirSynced_ = true;
    }
    return true;
}

bool PersistedStore::SyncLog(std::string& error) {
    // Synced through SQLite's own handle of the log: no look-up of the file by name on every
    // save (which cost as much again as the sync's own wait), always the file SQLite writes
    // to, and SQLite syncs the log's directory entry the first time after creating it.
    sqlite3_file* log = nullptr;
    if (sqlite3_file_control(db_, "main", SQLITE_FCNTL_JOURNAL_POINTER, &log) != SQLITE_OK ||
        !log || !log->pMethods) {
        // No log open: nothing was written since the last checkpoint synced the main file.
        return true;
    }
    errno = 0;
    const int rc = log->pMethods->xSync(log, SQLITE_SYNC_NORMAL);
    if (rc != SQLITE_OK) {
        const int code = errno;
        error = "cannot sync " + WithSuffix(path_, "-wal").string() + ": " + sqlite3_errstr(rc) +
                (code ? std::string(" (") + std::strerror(code) + ")" : std::string());
        return false;
    }
    return true;
}

void PersistedStore::CheckpointIfLarge() {
    if (!walMode_ || logPages_ < kCheckpointPages) return;
    // A passive checkpoint syncs the log, copies it into the main file and syncs that, so
    // the log can start over; it never waits for another connection.
    const int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr,
                                             nullptr);
    if (rc != SQLITE_OK && (rc & 0xff) != SQLITE_BUSY) {
        log::Warning("Store file {}: checkpoint failed: {}", path_.string(),
                     OneLine(sqlite3_errmsg(db_)));
    }
    logPages_ = 0;
}

void PersistedStore::Save() {
    std::string error;
    if (!db_) {
        error = NotOpenError();
    } else if (FlushPending(error) && SyncToDisk(error)) {
        lastError_.clear();
        return;
    }
    lastError_ = "cannot save " + path_.string() + ": " + error;
    log::Error("Cannot save store file {}: {}; values are kept in memory", path_.string(), error);
}

void PersistedStore::WriteFailed(std::string_view what, const std::string& error) {
    lastError_ = "cannot write " + std::string(what) + " to " + path_.string() + ": " + error;
    log::Error("Cannot write {} to store file {}: {}; the value is kept in memory", what,
               path_.string(), error);
}

std::vector<PersistedStore::Entry> PersistedStore::All() const {
    std::vector<Entry> entries;
    entries.reserve(values_.size());
    for (const auto& [key, value] : values_) {
        Entry entry{key, Entry::Kind::Int, 0, 0.0, {}};
        if (const auto* i = std::get_if<long long>(&value)) {
            entry.intValue = *i;
        } else if (const auto* d = std::get_if<double>(&value)) {
            entry.kind = Entry::Kind::Float;
            entry.floatValue = *d;
        } else {
            entry.kind = Entry::Kind::String;
            entry.stringValue = std::get<std::string>(value);
        }
        entries.push_back(std::move(entry));
    }
    return entries;
}

std::filesystem::path DefaultDataDir() {
    // Relative values are ignored, as the XDG base-directory rules ask.
    if (const char* xdg = std::getenv("XDG_DATA_HOME");
        xdg && *xdg && fs::path(xdg).is_absolute()) {
        return fs::path(xdg) / "nightlight";
    }
    fs::path home;
    if (const char* env = std::getenv("HOME"); env && *env) {
        home = env;
    } else {
        passwd entry{};
        passwd* found = nullptr;
        char buffer[4096];
        if (getpwuid_r(getuid(), &entry, buffer, sizeof buffer, &found) == 0 && found &&
            found->pw_dir && *found->pw_dir) {
            home = found->pw_dir;
        }
    }
    if (home.empty()) {
        log::Warning(
            "Neither XDG_DATA_HOME nor a home directory is known; data goes to "
            "./nightlight-data");
        return fs::path("nightlight-data");
    }
    return home / ".local" / "share" / "nightlight";
}

}  // namespace platform::storage
