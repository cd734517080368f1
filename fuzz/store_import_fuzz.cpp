// The saved data a replay carries, put into a store: rows that do not fit
// are left out with a warning; the store holds only what fits.
#include "FuzzSupport.h"
#include "frontend/headless/Replay.h"
#include "platform/data/Json.h"
#include "platform/storage/PersistedStore.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Scratch();
    std::string error;
    auto rows = platform::data::ParseJsonText(fuzz::Text(data, size), "fuzz.replay", error);
    if (!rows) return 0;
    auto store = platform::storage::PersistedStore::Open(":memory:");
    frontend::ImportStoreRows(*rows, *store, "fuzz.replay");
    store->Save();
    for (const auto& entry : store->All()) store->HasKey(entry.key);
    return 0;
}
