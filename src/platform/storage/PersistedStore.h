#pragma once
// The persisted key-value store: ints, floats and strings under text keys, kept in one
// SQLite file. Every write goes through to the file at once (or, inside a batch, at the
// batch's end), so a process crash loses nothing; Save() additionally makes the file safe
// against a power cut. Reads come from an in-memory copy, so the game keeps running (and
// keeps its values for the session) when the disk is full or read-only.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace platform::storage {

class DataDirLock;

class PersistedStore {
public:
    // Opens or creates the store file (parent directories created). The special path
    // ":memory:" keeps it in memory. A corrupt file is moved aside to
    // "<name>.corrupt-YYYYmmdd-HHMMSS" (never deleted or overwritten), an error naming
    // the file is logged, and a fresh store is used. A file that cannot be opened at
    // all is left alone; its values (if readable) are kept in memory for the session.
    static std::unique_ptr<PersistedStore> Open(const std::filesystem::path& file);
    ~PersistedStore();
    PersistedStore(const PersistedStore&) = delete;
    PersistedStore& operator=(const PersistedStore&) = delete;

    // A missing key, or a key holding another kind of value, reads as the default.
    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = "") const;
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();
    // Durable from the moment it returns (survives a process kill and a power cut).
    // Also retries writes that failed earlier.
    void Save();

    // Writes between BeginBatch and EndBatch reach the file together, in one transaction,
    // at EndBatch (or at a Save in between). The game wraps each frame in a batch, so the
    // writes of one moment (a level's progress and its coins) land together or not at all.
    void BeginBatch();
    void EndBatch();

    // False when the file could only be read, or not opened at all: changes then live in
    // memory for the session and progress is not saved.
    bool writable() const { return writable_; }
    // False when a store file is there but its values could not be read.
    bool readable() const { return readable_; }
    // Why the file could not be opened for writing (or reading); empty when it was.
    const std::string& openError() const { return openError_; }

    // Keeps the data directory's lock for as long as the store is open.
    void HoldLock(std::unique_ptr<DataDirLock> lock);
    // Called after each row is written to the database, before its transaction commits.
    // Lets a test stop the process between two writes of one moment.
    void SetRowWrittenHook(std::function<void(std::string_view key)> hook) {
        rowWritten_ = std::move(hook);
    }

    struct Entry {
        std::string key;
        enum class Kind { Int, Float, String } kind;
        long long intValue;
        double floatValue;
        std::string stringValue;
    };
    std::vector<Entry> All() const;  // sorted by key
    const std::filesystem::path& path() const { return path_; }
    // Last write error text, empty when the last write succeeded.
    const std::string& lastError() const { return lastError_; }

private:
    using Value = std::variant<long long, double, std::string>;
    // Keys whose stored value GetInt could not use, logged once each.
    mutable std::set<std::string, std::less<>> notIntLogged_;
    enum class OpenResult { Ok, Corrupt, Failed };
    // Immutable reads a file whose directory cannot even hold the log's index.
    enum class Mode { Write, Read, Immutable };

    explicit PersistedStore(std::filesystem::path file);
    OpenResult OpenDatabase(Mode mode, std::string& reason);
    OpenResult InspectFile(bool& hasPrefs, std::string& reason);
    OpenResult LoadRows(std::string& reason);
    OpenResult PrepareForWriting(bool hasPrefs, std::string& reason);
    OpenResult Fail(int code, std::string& reason) const;
    void CloseDatabase();
    void OpenFile();
    void Write(std::string_view key, const Value* value);
    bool WriteRow(std::string_view key, const Value* value, std::string& error);
    bool FlushPending(std::string& error);
    bool SyncToDisk(std::string& error);
    bool SyncLog(std::string& error);
    void CheckpointIfLarge();
    void WriteFailed(std::string_view what, const std::string& error);
    std::string NotOpenError() const;

    std::filesystem::path path_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    bool inMemory_ = false;
    bool walMode_ = false;
    bool dirSynced_ = false;
    bool writable_ = true;
    bool readable_ = true;
    std::string openError_;
    bool batching_ = false;
    bool batchWrote_ = false;
    int logPages_ = 0;  // pages in the log, as SQLite reports after each commit
    std::function<void(std::string_view)> rowWritten_;
    std::vector<std::filesystem::path> createdDirs_;
    std::map<std::string, Value, std::less<>> values_;
    // Keys whose row on disk may differ from values_ after a failed write.
    std::set<std::string, std::less<>> pending_;
    bool pendingClear_ = false;
    std::string lastError_;
    std::unique_ptr<DataDirLock> lock_;  // released after the destructor closes the file
};

// The user's data directory: $XDG_DATA_HOME/nightlight, else $HOME/.local/share/nightlight.
std::filesystem::path DefaultDataDir();

}  // namespace platform::storage
