// What the preferences store costs: a durable write against the bare SQLite upsert it is built on
// (same file system, same pragmas, same statement), and a read from memory.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/store/PrefsStore.h"

namespace {

namespace fs = std::filesystem;

// A fresh folder under $TMPDIR (or /tmp) for one benchmark, removed afterwards.
class BenchFolder {
public:
    BenchFolder() {
        std::string pattern = (fs::temp_directory_path() / "dh-store-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
    }
    ~BenchFolder() {
        std::error_code ec;
        if (!path_.empty()) fs::remove_all(path_, ec);
    }
    BenchFolder(const BenchFolder&) = delete;
    BenchFolder& operator=(const BenchFolder&) = delete;
    bool Ok() const { return !path_.empty(); }
    fs::path operator/(const char* name) const { return path_ / name; }

private:
    fs::path path_;
};

void BM_StoreSetInt(benchmark::State& state) {
    BenchFolder dir;
    if (!dir.Ok()) return state.SkipWithError("no temporary folder");
    auto store = dh::PrefsStore::Open(dir / "prefs.db");
    int value = 0;
    for (auto _ : state) store->SetInt("coins", ++value);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_StoreSetInt)->UseRealTime();

// The floor the store is measured against: one connection, one prepared upsert, autocommit.
void BM_BareSqliteUpsert(benchmark::State& state) {
    BenchFolder dir;
    if (!dir.Ok()) return state.SkipWithError("no temporary folder");
    sqlite3* db = nullptr;
    sqlite3_stmt* upsert = nullptr;
    const std::string file = (dir / "bare.db").string();
    bool ok = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK &&
              sqlite3_busy_timeout(db, 5000) == SQLITE_OK &&
              sqlite3_exec(db,
                           "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;"
                           "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID",
                           nullptr, nullptr, nullptr) == SQLITE_OK &&
              sqlite3_prepare_v3(db,
                                 "INSERT INTO prefs(key, value) VALUES(?1, ?2) "
                                 "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                                 -1, SQLITE_PREPARE_PERSISTENT, &upsert, nullptr) == SQLITE_OK;
    if (ok) {
        int value = 0;
        for (auto _ : state) {
            sqlite3_bind_text(upsert, 1, "coins", 5, SQLITE_STATIC);
            sqlite3_bind_int(upsert, 2, ++value);
            if (sqlite3_step(upsert) != SQLITE_DONE) {
                state.SkipWithError(sqlite3_errmsg(db));
                break;
            }
            sqlite3_reset(upsert);
        }
        state.SetItemsProcessed(state.iterations());
    } else {
        state.SkipWithError(sqlite3_errmsg(db));
    }
    sqlite3_finalize(upsert);
    sqlite3_close_v2(db);
}
BENCHMARK(BM_BareSqliteUpsert)->UseRealTime();

void BM_StoreGetInt(benchmark::State& state) {
    BenchFolder dir;
    if (!dir.Ok()) return state.SkipWithError("no temporary folder");
    auto store = dh::PrefsStore::Open(dir / "prefs.db");
    // A realistic number of keys, so the lookup walks a tree of game-sized depth.
    for (int i = 0; i < 64; ++i) store->SetInt("Level" + std::to_string(i) + "Stars", i % 4);
    store->SetInt("coins", 1234);
    for (auto _ : state) benchmark::DoNotOptimize(store->GetInt("coins"));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_StoreGetInt);

}  // namespace

BENCHMARK_MAIN();
