// The preferences store on SQLite: a WAL database with full sync, one autocommitted statement per
// write, and an in-memory copy of every key that serves all reads.
#include "platform/store/PrefsStore.h"

#include <sqlite3.h>

#include <fcntl.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <functional>
#include <limits>
#include <map>
#include <system_error>

#include "platform/runtime/Log.h"

namespace dh {
namespace {

namespace fs = std::filesystem;

// Long enough for another process to finish a burst of writes, short enough that a stuck peer
// shows up as a logged failure rather than a hung game.
constexpr int kBusyTimeoutMs = 5000;

struct DbCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct StmtFinalizer {
    void operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }
};
using DbPtr = std::unique_ptr<sqlite3, DbCloser>;
using StmtPtr = std::unique_ptr<sqlite3_stmt, StmtFinalizer>;

// Why opening a file failed, and whether the file itself is to blame.
struct OpenFailure {
    int code = SQLITE_OK;
    std::string reason;
};

// Failures that mean the file is not a usable store of ours. Anything else (a busy peer, a full or
// failing disk, no memory) may pass, so the file is left where it is.
bool BlamesTheFile(int code) {
    switch (code & 0xff) {
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
        case SQLITE_CANTOPEN:
        case SQLITE_READONLY:
        case SQLITE_FORMAT:
        case SQLITE_ERROR:  // our table exists with another shape: someone else's database
            return true;
        default:
            return false;
    }
}

std::string Describe(sqlite3* db, int code) {
    std::string text = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    return text.empty() ? sqlite3_errstr(code) : text;
}

bool Exec(sqlite3* db, const char* sql, OpenFailure& failure) {
    int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) return true;
    failure = {rc, Describe(db, rc)};
    return false;
}

StmtPtr Prepare(sqlite3* db, const char* sql, OpenFailure& failure) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
    if (rc != SQLITE_OK) {
        failure = {rc, Describe(db, rc)};
        sqlite3_finalize(stmt);
        return nullptr;
    }
    return StmtPtr(stmt);
}

// An empty view may have no data pointer, which SQLite would store as NULL instead of ''.
void BindText(sqlite3_stmt* stmt, int index, std::string_view text) {
    sqlite3_bind_text(stmt, index, text.empty() ? "" : text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
}

std::string_view ColumnText(sqlite3_stmt* stmt, int col) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, col));
    return text ? std::string_view(text, static_cast<size_t>(sqlite3_column_bytes(stmt, col))) : std::string_view();
}

std::string Timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &local);
    return buf;
}

fs::path WithSuffix(const fs::path& file, std::string_view suffix) {
    fs::path out = file;
    out += std::string(suffix);
    return out;
}

// The companions SQLite keeps next to the file. The write-ahead log and the rollback journal hold
// part of the damaged file's content, so they travel with it to be examined together; the
// shared-memory index is rebuilt from the log and is simply dropped. (SQLite ignores a log or
// journal next to an empty database, so one left behind cannot leak into the fresh file.)
constexpr std::string_view kCarriedSidecars[] = {"-wal", "-journal"};

bool Exists(const fs::path& p) {
    std::error_code ec;
    return fs::symlink_status(p, ec).type() != fs::file_type::not_found && !ec;
}

// Moves `from` to `to` unless `to` exists; a concurrent mover cannot make us overwrite its file.
bool RenameNoReplace(const fs::path& from, const fs::path& to, int& err) {
#ifdef RENAME_NOREPLACE
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    err = errno;
    if (err != EINVAL && err != ENOSYS) return false;  // else: a file system without the flag
#endif
    if (Exists(to)) {
        err = EEXIST;
        return false;
    }
    if (std::rename(from.c_str(), to.c_str()) == 0) return true;
    err = errno;
    return false;
}

// Moves the damaged file (and its journal or log) to <file>.damaged-<time>[-<n>]. Returns the new
// name, or empty with `error` set if the file could not be moved.
fs::path MoveAside(const fs::path& file, std::string& error) {
    const std::string stem = file.string() + ".damaged-" + Timestamp();
    fs::path aside;
    for (int n = 1;; ++n) {
        aside = n == 1 ? fs::path(stem) : fs::path(stem + "-" + std::to_string(n));
        bool free = !Exists(aside);
        for (std::string_view s : kCarriedSidecars) free = free && !Exists(WithSuffix(aside, s));
        if (!free) continue;
        int err = 0;
        if (RenameNoReplace(file, aside, err)) break;
        if (err == EEXIST) continue;
        error = "could not move it aside to " + aside.string() + ": " + std::strerror(err);
        return {};
    }
    std::error_code ec;
    for (std::string_view s : kCarriedSidecars) {
        fs::path side = WithSuffix(file, s);
        int err = 0;
        if (Exists(side) && !RenameNoReplace(side, WithSuffix(aside, s), err)) fs::remove(side, ec);
    }
    fs::remove(WithSuffix(file, "-shm"), ec);
    return aside;
}

}  // namespace

struct PrefsStore::Impl {
    fs::path file;
    DbPtr db;            // null: working in memory only
    StmtPtr upsert;      // ?1 key, ?2 value (integer or text)
    StmtPtr remove;      // ?1 key
    std::map<std::string, Value, std::less<>> values;

    // Opens `file`, checks it and loads every key. On failure leaves db null and fills `failure`.
    bool TryOpen(OpenFailure& failure);
    void Run(sqlite3_stmt* stmt, std::string_view what, std::string_view key);
};

bool PrefsStore::Impl::TryOpen(OpenFailure& failure) {
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    DbPtr conn(raw);
    if (rc != SQLITE_OK) {
        failure = {rc, Describe(raw, rc)};
        return false;
    }
    sqlite3_extended_result_codes(conn.get(), 1);
    sqlite3_busy_timeout(conn.get(), kBusyTimeoutMs);
    if (sqlite3_db_readonly(conn.get(), "main") == 1) {
        failure = {SQLITE_READONLY, "the file is read-only"};
        return false;
    }

    // The check comes first: it is also the first read, so a file that is not a database fails here.
    StmtPtr check = Prepare(conn.get(), "PRAGMA integrity_check", failure);
    if (!check) return false;
    rc = sqlite3_step(check.get());
    if (rc != SQLITE_ROW) {
        failure = {rc, Describe(conn.get(), rc)};
        return false;
    }
    if (std::string_view first = ColumnText(check.get(), 0); first != "ok") {
        failure = {SQLITE_CORRUPT, "integrity check: " + std::string(first)};
        return false;
    }
    check.reset();

    // Full sync in WAL mode: a commit is on disk before the write returns.
    if (!Exec(conn.get(), "PRAGMA journal_mode=WAL", failure)) return false;
    if (!Exec(conn.get(), "PRAGMA synchronous=FULL", failure)) return false;
    // No declared type: integers stay integers and text stays text, whatever it looks like.
    if (!Exec(conn.get(), "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID",
              failure))
        return false;

    StmtPtr load = Prepare(conn.get(), "SELECT key, value FROM prefs", failure);
    if (!load) return false;
    std::map<std::string, Value, std::less<>> loaded;
    while ((rc = sqlite3_step(load.get())) == SQLITE_ROW) {
        std::string key(ColumnText(load.get(), 0));
        switch (sqlite3_column_type(load.get(), 1)) {
            case SQLITE_INTEGER: {
                sqlite3_int64 v = sqlite3_column_int64(load.get(), 1);
                if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max())
                    loaded.emplace(std::move(key), static_cast<int>(v));
                break;
            }
            case SQLITE_TEXT:
                loaded.emplace(std::move(key), std::string(ColumnText(load.get(), 1)));
                break;
            default:  // a value a tool wrote that the game cannot read; left in the file untouched
                break;
        }
    }
    if (rc != SQLITE_DONE) {
        failure = {rc, Describe(conn.get(), rc)};
        return false;
    }
    load.reset();

    upsert = Prepare(conn.get(),
                     "INSERT INTO prefs(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                     failure);
    remove = Prepare(conn.get(), "DELETE FROM prefs WHERE key = ?1", failure);
    if (!upsert || !remove) {
        upsert.reset();
        remove.reset();
        return false;
    }
    values = std::move(loaded);
    db = std::move(conn);
    return true;
}

void PrefsStore::Impl::Run(sqlite3_stmt* stmt, std::string_view what, std::string_view key) {
    int rc = sqlite3_step(stmt);
    if (rc != SQLITE_DONE)
        LogError("PrefsStore: could not save ", what, " of key '", key, "' to ", file.string(), ": ",
                 Describe(db.get(), rc), "; the value is kept in memory only");
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
}

PrefsStore::PrefsStore(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
PrefsStore::~PrefsStore() = default;

std::unique_ptr<PrefsStore> PrefsStore::Open(const fs::path& file) {
    auto impl = std::make_unique<Impl>();
    impl->file = file;

    std::error_code ec;
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);

    const bool existed = Exists(file);
    OpenFailure failure;
    if (impl->TryOpen(failure)) return std::unique_ptr<PrefsStore>(new PrefsStore(std::move(impl)));

    if (existed && BlamesTheFile(failure.code)) {
        std::string moveError;
        fs::path aside = MoveAside(file, moveError);
        if (aside.empty()) {
            LogError("PrefsStore: ", file.string(), " is damaged (", failure.reason, ") and ", moveError,
                     "; keeping preferences in memory only");
            return std::unique_ptr<PrefsStore>(new PrefsStore(std::move(impl)));
        }
        LogError("PrefsStore: ", file.string(), " is damaged (", failure.reason, "); moved it to ", aside.string(),
                 " and started an empty store");
        if (impl->TryOpen(failure)) return std::unique_ptr<PrefsStore>(new PrefsStore(std::move(impl)));
    }
    LogError("PrefsStore: could not open ", file.string(), " (", failure.reason,
             "); keeping preferences in memory only");
    return std::unique_ptr<PrefsStore>(new PrefsStore(std::move(impl)));
}

int PrefsStore::GetInt(std::string_view key, int defaultValue) const {
    auto it = impl_->values.find(key);
    if (it == impl_->values.end()) return defaultValue;
    const int* v = std::get_if<int>(&it->second);
    return v ? *v : defaultValue;
}

std::string PrefsStore::GetString(std::string_view key, std::string_view defaultValue) const {
    auto it = impl_->values.find(key);
    if (it != impl_->values.end())
        if (const std::string* v = std::get_if<std::string>(&it->second)) return *v;
    return std::string(defaultValue);
}

bool PrefsStore::HasKey(std::string_view key) const { return impl_->values.find(key) != impl_->values.end(); }

void PrefsStore::SetInt(std::string_view key, int value) {
    auto it = impl_->values.find(key);
    if (it == impl_->values.end())
        impl_->values.emplace(std::string(key), value);
    else
        it->second = value;
    if (!impl_->db) return;
    sqlite3_stmt* stmt = impl_->upsert.get();
    BindText(stmt, 1, key);
    sqlite3_bind_int(stmt, 2, value);
    impl_->Run(stmt, "the integer", key);
}

void PrefsStore::SetString(std::string_view key, std::string_view value) {
    auto it = impl_->values.find(key);
    if (it == impl_->values.end())
        impl_->values.emplace(std::string(key), std::string(value));
    else
        it->second = std::string(value);
    if (!impl_->db) return;
    sqlite3_stmt* stmt = impl_->upsert.get();
    BindText(stmt, 1, key);
    BindText(stmt, 2, value);
    impl_->Run(stmt, "the string", key);
}

void PrefsStore::DeleteKey(std::string_view key) {
    if (auto it = impl_->values.find(key); it != impl_->values.end()) impl_->values.erase(it);
    if (!impl_->db) return;
    sqlite3_stmt* stmt = impl_->remove.get();
    BindText(stmt, 1, key);
    impl_->Run(stmt, "the deletion", key);
}

std::vector<std::pair<std::string, PrefsStore::Value>> PrefsStore::All() const {
    return {impl_->values.begin(), impl_->values.end()};
}

const fs::path& PrefsStore::File() const { return impl_->file; }

namespace Prefs {
namespace {
PrefsStore* current = nullptr;

void Dropped(std::string_view call, std::string_view key) {
    LogError("Prefs: no store is set; dropped ", call, " of key '", key, "'");
}
}  // namespace

void SetCurrent(PrefsStore* store) { current = store; }
PrefsStore* Current() { return current; }

int GetInt(std::string_view key, int defaultValue) { return current ? current->GetInt(key, defaultValue) : defaultValue; }

std::string GetString(std::string_view key, std::string_view defaultValue) {
    return current ? current->GetString(key, defaultValue) : std::string(defaultValue);
}

bool HasKey(std::string_view key) { return current && current->HasKey(key); }

void SetInt(std::string_view key, int value) {
    if (current)
        current->SetInt(key, value);
    else
        Dropped("SetInt", key);
}

void SetString(std::string_view key, std::string_view value) {
    if (current)
        current->SetString(key, value);
    else
        Dropped("SetString", key);
}
}  // namespace Prefs

}  // namespace dh
