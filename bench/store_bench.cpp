// Cost of the persisted store's writes: a plain write-through SetInt, and a SetInt
// followed by Save (the durable form the drop-down uses), beside SQLite's own durable
// commit (WAL, synchronous=FULL) on the same kind of table in the same run.
#include <filesystem>
#include <string>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include "platform/storage/PersistedStore.h"

#include "support/TempFiles.h"

namespace {

using platform::storage::PersistedStore;

// A store file in a temporary folder of its own.
struct BenchDir : testsupport::TempFolder {
    std::filesystem::path File() const { return path() / "prefs.sqlite3"; }
};

void BM_SetInt(benchmark::State& state) {
    BenchDir dir;
    const auto store = PersistedStore::Open(dir.File());
    int value = 0;
    for (auto _ : state) store->SetInt("Currency", ++value);
    if (!store->lastError().empty()) state.SkipWithError(store->lastError().c_str());
}
BENCHMARK(BM_SetInt);

void BM_SetIntSave(benchmark::State& state) {
    BenchDir dir;
    const auto store = PersistedStore::Open(dir.File());
    int value = 0;
    for (auto _ : state) {
        store->SetInt("optionValue", ++value);
        store->Save();
    }
    if (!store->lastError().empty()) state.SkipWithError(store->lastError().c_str());
}
BENCHMARK(BM_SetIntSave)->Unit(benchmark::kMicrosecond);

// The floor for a durable write: one upsert committed by SQLite with the log synced.
void BM_RawSqliteWalFullCommit(benchmark::State& state) {
    BenchDir dir;
    sqlite3* db = nullptr;
    if (sqlite3_open(dir.File().c_str(), &db) != SQLITE_OK) {
        state.SkipWithError("cannot open the database");
        sqlite3_close(db);
        return;
    }
    sqlite3_exec(db,
                 "PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL;"
                 "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID;",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* upsert = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO prefs (key, value) VALUES ('optionValue', ?1) "
                       "ON CONFLICT (key) DO UPDATE SET value = excluded.value",
                       -1, &upsert, nullptr);
    int value = 0;
    for (auto _ : state) {
        sqlite3_bind_int(upsert, 1, ++value);
        if (sqlite3_step(upsert) != SQLITE_DONE) {
            state.SkipWithError(sqlite3_errmsg(db));
            break;
        }
        sqlite3_reset(upsert);
    }
    sqlite3_finalize(upsert);
    sqlite3_close(db);
}
BENCHMARK(BM_RawSqliteWalFullCommit)->Unit(benchmark::kMicrosecond);

}  // namespace
