// Cost of the persisted store's writes: a plain write-through SetInt, and a SetInt
// followed by Save (the durable form the drop-down uses).
#include <stdlib.h>

#include <filesystem>
#include <string>

#include <benchmark/benchmark.h>

#include "platform/storage/PersistedStore.h"

namespace {

using platform::storage::PersistedStore;

class BenchDir {
public:
    BenchDir() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "nl-store-bench-XXXXXX").string();
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    ~BenchDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    std::filesystem::path File() const { return path_ / "prefs.sqlite3"; }

private:
    std::filesystem::path path_;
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

}  // namespace
