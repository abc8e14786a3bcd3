// The preferences store on SQLite: a WAL database with full sync, one autocommitted statement per
// write (or one transaction per batch of writes), and an in-memory copy of every key that serves
// all reads.
#include "platform/store/PrefsStore.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>
#ifdef __linux__
#include <linux/fs.h>
#endif

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <functional>
#include <limits>
#include <map>
#include <random>
#include <system_error>
#include <thread>

#include "platform/runtime/Log.h"

namespace dh {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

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

bool IsBusy(int code) { return (code & 0xff) == SQLITE_BUSY || (code & 0xff) == SQLITE_LOCKED; }

// What a read-only connection answers when the log's index cannot be made next to the file.
bool IsCantOpen(int code) { return (code & 0xff) == SQLITE_CANTOPEN || (code & 0xff) == SQLITE_READONLY; }

std::string Describe(sqlite3* db, int code) {
    std::string text = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    return text.empty() ? sqlite3_errstr(code) : text;
}

// How a connection waits for another process's lock: in short naps, so that processes meeting at
// start (each holds the lock for a moment) go on at once, until the time-out.
int WaitWhileBusy(void*, int count) {
    thread_local Clock::time_point since;
    if (count == 0) since = Clock::now();
    if (Clock::now() - since >= std::chrono::milliseconds(kBusyTimeoutMs)) return 0;
    std::this_thread::sleep_for(std::chrono::microseconds(count < 20 ? 100 * (count + 1) : 2000));
    return 1;
}

// Runs `step` (which returns an SQLite code) again while another process holds a lock, until
// `deadline`. The busy time-out covers most waits, but SQLite answers busy at once where waiting
// could deadlock: two processes making the same fresh file, or switching it to WAL, at once.
template <typename Step>
int Retrying(Clock::time_point deadline, Step&& step) {
    static thread_local std::minstd_rand jitter(static_cast<unsigned>(getpid()) ^
                                                static_cast<unsigned>(Clock::now().time_since_epoch().count()));
    for (int attempt = 0;; ++attempt) {
        int rc = step();
        if (!IsBusy(rc) || Clock::now() >= deadline) return rc;
        const int cap = 1 << std::min(attempt, 4);  // 1 … 16 ms, spread so peers do not meet again
        std::this_thread::sleep_for(std::chrono::microseconds(500 + jitter() % (cap * 1000)));
    }
}

bool Exec(sqlite3* db, const char* sql, Clock::time_point deadline, OpenFailure& failure) {
    int rc = Retrying(deadline, [&] { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); });
    if (rc == SQLITE_OK) return true;
    failure = {rc, Describe(db, rc)};
    return false;
}

// The file as a URI that opens it immutable: no locks, no log, nothing written next to it.
std::string ImmutableUri(const fs::path& file) {
    std::string uri = "file:";
    std::error_code ec;
    const fs::path whole = fs::absolute(file, ec);
    for (unsigned char c : (ec ? file : whole).string()) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            uri.push_back(static_cast<char>(c));
        } else {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            uri += hex;
        }
    }
    return uri + "?immutable=1";
}

bool MarkedImmutable(const fs::path& file) {
#if defined(__linux__) && defined(FS_IOC_GETFLAGS)
    int fd = open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    int flags = 0;
    bool immutable = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 && (flags & FS_IMMUTABLE_FL);
    close(fd);
    return immutable;
#else
    (void)file;
    return false;
#endif
}

// Why this process may not write the store file or the folder that holds it ("" when it may).
std::string WhyNotWritable(const fs::path& file) {
    if (faccessat(AT_FDCWD, file.c_str(), W_OK, AT_EACCESS) != 0 && errno != ENOENT) {
        const int err = errno;
        if (MarkedImmutable(file)) return "the file is marked immutable";
        return std::string("the file is not writable: ") + std::strerror(err);
    }
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    if (faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) != 0)
        return "its folder " + folder.string() + " is not writable: " + std::strerror(errno);
    return {};
}

StmtPtr Prepare(sqlite3* db, const char* sql, Clock::time_point deadline, OpenFailure& failure) {
    sqlite3_stmt* stmt = nullptr;
    // Reading the schema to prepare meets the same locks as a statement does.
    int rc = Retrying(deadline, [&] {
        sqlite3_finalize(stmt);
        stmt = nullptr;
        return sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
    });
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
    DbPtr db;            // null: not writing to a file (read-only or in memory)
    StmtPtr upsert;      // ?1 key, ?2 value (integer or text)
    StmtPtr remove;      // ?1 key
    std::map<std::string, Value, std::less<>> values;
    Saving saving = Saving::InMemoryOnly;
    long unsaved = 0;
    std::string problem;

    enum class Access { ReadWrite, ReadOnly, Immutable };
    // Opens `file`, checks it and loads every key; with ReadWrite also makes it our store (WAL, full
    // sync, the table) and keeps the connection for writes. On failure fills `failure`.
    bool TryOpen(Access access, Clock::time_point deadline, OpenFailure& failure);
    // The batch under way: how deep, whether its transaction is open, the writes it holds.
    int batchDepth = 0;
    bool inTransaction = false;
    WriteWatch watch;
    std::vector<std::pair<std::string, std::string>> batched;  // what and key, for the log if it fails
    long commits = 0;
    double writeSeconds = 0;

    // The one way a write reaches the file (or is counted as not reaching it): `bind` fills the
    // statement's values.
    template <typename Bind>
    void Write(sqlite3_stmt* stmt, std::string_view what, std::string_view key, const Value* value, Bind&& bind) {
        if (watch.asked) watch.asked(key, value);
        if (!db) {
            ++unsaved;  // said once, when the store opened
            Settle(Settled::Lost);
            return;
        }
        const auto start = Clock::now();
        bind(stmt);
        if (batchDepth > 0 && (inTransaction || Begin()))
            Step(stmt, what, key);
        else
            Commit(stmt, what, key);
        writeSeconds += std::chrono::duration<double>(Clock::now() - start).count();
    }
    void Commit(sqlite3_stmt* stmt, std::string_view what, std::string_view key);
    // Inside the batch's transaction.
    bool Begin();
    void Step(sqlite3_stmt* stmt, std::string_view what, std::string_view key);
    void CommitBatch();
    // The batch's writes that did not reach the file, and why.
    void LoseBatch(int rc);
    void Settle(Settled how) const {
        if (watch.settled) watch.settled(how);
    }
    std::string What(std::string_view what, std::string_view key) const {
        return std::string(what) + " of key '" + std::string(key) + "'";
    }
};

bool PrefsStore::Impl::TryOpen(Access access, Clock::time_point deadline, OpenFailure& failure) {
    std::string name = file.string();
    int flags = access == Access::ReadWrite ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE : SQLITE_OPEN_READONLY;
    if (access == Access::Immutable) {
        name = ImmutableUri(file);
        flags |= SQLITE_OPEN_URI;
    }
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(name.c_str(), &raw, flags, nullptr);
    DbPtr conn(raw);
    if (rc != SQLITE_OK) {
        failure = {rc, Describe(raw, rc)};
        return false;
    }
    // Before the first statement: every step below may meet another process's lock.
    sqlite3_extended_result_codes(conn.get(), 1);
    sqlite3_busy_handler(conn.get(), WaitWhileBusy, nullptr);
    if (access == Access::ReadWrite && sqlite3_db_readonly(conn.get(), "main") == 1) {
        failure = {SQLITE_READONLY, "the file is read-only"};
        return false;
    }

    // The check comes first: it is also the first read, so a file that is not a database fails here.
    StmtPtr check = Prepare(conn.get(), "PRAGMA integrity_check", deadline, failure);
    if (!check) return false;
    rc = Retrying(deadline, [&] {
        sqlite3_reset(check.get());
        return sqlite3_step(check.get());
    });
    if (rc != SQLITE_ROW) {
        failure = {rc, Describe(conn.get(), rc)};
        return false;
    }
    if (std::string_view first = ColumnText(check.get(), 0); first != "ok") {
        failure = {SQLITE_CORRUPT, "integrity check: " + std::string(first)};
        return false;
    }
    check.reset();

    // Ours holds one table, "prefs" (key, value). A database with any other is another program's:
    // it is neither read nor changed, not even switched to WAL, before it is known to be ours.
    StmtPtr tables = Prepare(conn.get(), "SELECT name FROM sqlite_schema WHERE type = 'table'", deadline, failure);
    if (!tables) return false;
    bool hasPrefs = false;
    std::string foreign;
    rc = Retrying(deadline, [&] {
        hasPrefs = false;
        foreign.clear();
        sqlite3_reset(tables.get());
        int step;
        while ((step = sqlite3_step(tables.get())) == SQLITE_ROW) {
            std::string_view table = ColumnText(tables.get(), 0);
            if (table == "prefs")
                hasPrefs = true;
            else if (foreign.empty() && table.substr(0, 7) != "sqlite_")
                foreign = table;
        }
        return step;
    });
    if (rc != SQLITE_DONE) {
        failure = {rc, Describe(conn.get(), rc)};
        return false;
    }
    tables.reset();
    if (!foreign.empty()) {
        failure = {SQLITE_NOTADB, "not a preferences store: it holds a table '" + foreign + "'"};
        return false;
    }
    StmtPtr load;
    auto prepareLoad = [&] {
        load = Prepare(conn.get(), "SELECT key, value FROM prefs", deadline, failure);
        if (!load && (failure.code & 0xff) == SQLITE_ERROR)
            failure = {SQLITE_NOTADB, "not a preferences store: its table 'prefs' is of another shape (" +
                                          failure.reason + ")"};
        return load != nullptr;
    };
    if (hasPrefs && !prepareLoad()) return false;

    if (access == Access::ReadWrite) {
        // Full sync in WAL mode: a commit is on disk before the write returns. Two processes making
        // the same fresh file may meet here; SQLite then answers busy at once, so these are retried.
        if (!Exec(conn.get(), "PRAGMA journal_mode=WAL", deadline, failure)) return false;
        if (!Exec(conn.get(), "PRAGMA synchronous=FULL", deadline, failure)) return false;
        if (!hasPrefs) {
            // No declared type: integers stay integers and text stays text, whatever it looks like.
            if (!Exec(conn.get(),
                      "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID",
                      deadline, failure) ||
                !prepareLoad())
                return false;
        }
        // A file that reads well may still refuse writes (its log or index belongs to someone else,
        // say): find out now, not at the player's first coin. A peer holding the lock just now says
        // nothing about that, so the probe does not wait for it.
        sqlite3_busy_handler(conn.get(), nullptr, nullptr);
        rc = sqlite3_exec(conn.get(), "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK) rc = sqlite3_exec(conn.get(), "COMMIT", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK && !IsBusy(rc)) {
            failure = {rc, Describe(conn.get(), rc)};
            return false;
        }
        if (!sqlite3_get_autocommit(conn.get())) sqlite3_exec(conn.get(), "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_busy_handler(conn.get(), WaitWhileBusy, nullptr);
    } else if (!hasPrefs) {
        values.clear();  // a sound database that never held a key (an empty file, say)
        return true;
    }

    std::map<std::string, Value, std::less<>> loaded;
    rc = Retrying(deadline, [&] {
        loaded.clear();
        sqlite3_reset(load.get());
        int step;
        while ((step = sqlite3_step(load.get())) == SQLITE_ROW) {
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
        return step;
    });
    if (rc != SQLITE_DONE) {
        failure = {rc, Describe(conn.get(), rc)};
        return false;
    }
    load.reset();

    if (access == Access::ReadWrite) {
        upsert = Prepare(
            conn.get(),
            "INSERT INTO prefs(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value",
            deadline, failure);
        remove = Prepare(conn.get(), "DELETE FROM prefs WHERE key = ?1", deadline, failure);
        if (!upsert || !remove) {
            upsert.reset();
            remove.reset();
            return false;
        }
        db = std::move(conn);
    }
    values = std::move(loaded);
    return true;
}

void PrefsStore::Impl::Commit(sqlite3_stmt* stmt, std::string_view what, std::string_view key) {
    int rc = sqlite3_step(stmt);
    if (rc != SQLITE_DONE) {
        ++unsaved;
        problem = "could not save " + What(what, key) + " to " + file.string() + ": " + Describe(db.get(), rc);
        LogError("PrefsStore: ", problem, "; the value is kept in memory only");
        Settle(Settled::Lost);
    } else {
        ++commits;
        Settle(Settled::Saved);
    }
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
}

bool PrefsStore::Impl::Begin() {
    // Immediate: the write lock is taken now (waiting for a peer as a write would), so the commit
    // at the end of the batch does not meet a peer's write half-way.
    if (sqlite3_exec(db.get(), "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
        if (!sqlite3_get_autocommit(db.get())) sqlite3_exec(db.get(), "ROLLBACK", nullptr, nullptr, nullptr);
        return false;  // this write is committed on its own, which reports what stands in the way
    }
    inTransaction = true;
    return true;
}

void PrefsStore::Impl::Step(sqlite3_stmt* stmt, std::string_view what, std::string_view key) {
    int rc = sqlite3_step(stmt);
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    if (rc == SQLITE_DONE) {
        batched.emplace_back(what, key);
        return;
    }
    ++unsaved;
    problem = "could not save " + What(what, key) + " to " + file.string() + ": " + Describe(db.get(), rc);
    LogError("PrefsStore: ", problem, "; the value is kept in memory only");
    // Some failures (a full disk, an I/O error) end the whole transaction: what it held is lost too.
    if (sqlite3_get_autocommit(db.get())) {
        inTransaction = false;
        LoseBatch(rc);
        Settle(Settled::Lost);
    } else {
        Settle(Settled::LastLost);
    }
}

void PrefsStore::Impl::LoseBatch(int rc) {
    if (batched.empty()) return;
    unsaved += static_cast<long>(batched.size());
    std::string which;
    if (batched.size() == 1) {
        which = What(batched.front().first, batched.front().second);
    } else {
        which = std::to_string(batched.size()) + " writes (of keys";
        for (std::size_t i = 0; i < batched.size(); ++i) which += (i ? ", '" : " '") + batched[i].second + "'";
        which += ")";
    }
    problem = "could not save " + which + " to " + file.string() + ": " + Describe(db.get(), rc);
    LogError("PrefsStore: ", problem, "; the values are kept in memory only");
    batched.clear();
}

void PrefsStore::Impl::CommitBatch() {
    if (!inTransaction) return;
    const auto start = Clock::now();
    inTransaction = false;
    int rc = sqlite3_exec(db.get(), "COMMIT", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) {
        ++commits;
        batched.clear();
        Settle(Settled::Saved);
    } else {
        if (!sqlite3_get_autocommit(db.get())) sqlite3_exec(db.get(), "ROLLBACK", nullptr, nullptr, nullptr);
        LoseBatch(rc);
        Settle(Settled::Lost);
    }
    writeSeconds += std::chrono::duration<double>(Clock::now() - start).count();
}

PrefsStore::PrefsStore(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
PrefsStore::~PrefsStore() {
    if (impl_->db) impl_->CommitBatch();
}

void PrefsStore::BeginBatch() { ++impl_->batchDepth; }

void PrefsStore::CommitBatch() {
    if (impl_->batchDepth == 0) return;
    if (--impl_->batchDepth == 0 && impl_->db) impl_->CommitBatch();
}

std::unique_ptr<PrefsStore> PrefsStore::Open(const fs::path& file) {
    using Access = Impl::Access;
    auto impl = std::make_unique<Impl>();
    impl->file = file;
    auto made = [&impl](Saving saving, std::string problem) {
        impl->saving = saving;
        impl->problem = std::move(problem);
        return std::unique_ptr<PrefsStore>(new PrefsStore(std::move(impl)));
    };
    const auto deadline = Clock::now() + std::chrono::milliseconds(kBusyTimeoutMs);

    std::error_code ec;
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);

    const bool existed = Exists(file);
    OpenFailure failure;
    if (impl->TryOpen(Access::ReadWrite, deadline, failure)) return made(Saving::ToFile, {});

    if (existed && !IsBusy(failure.code)) {
        // A sound file that we may not write: play on its values and leave it exactly as it is. A
        // log in WAL mode cannot be read without a folder that takes its index; the file alone
        // (all of it, after a clean close) then still can.
        OpenFailure readFailure;
        if (impl->TryOpen(Access::ReadOnly, deadline, readFailure) ||
            (IsCantOpen(readFailure.code) && impl->TryOpen(Access::Immutable, deadline, readFailure))) {
            std::string why = WhyNotWritable(file);
            if (why.empty()) why = failure.reason;
            LogError("PrefsStore: ", file.string(), " cannot be written (", why,
                     "); playing on its saved values, but progress will not be saved");
            return made(Saving::ReadOnly, file.string() + " cannot be written (" + why + ")");
        }
        if (BlamesTheFile(failure.code) || BlamesTheFile(readFailure.code)) {
            if (!BlamesTheFile(failure.code)) failure = readFailure;
            std::string moveError;
            fs::path aside = MoveAside(file, moveError);
            if (aside.empty()) {
                LogError("PrefsStore: ", file.string(), " is damaged (", failure.reason, ") and ", moveError,
                         "; keeping preferences in memory only, progress will not be saved");
                return made(Saving::InMemoryOnly,
                            file.string() + " is damaged (" + failure.reason + ") and " + moveError);
            }
            LogError("PrefsStore: ", file.string(), " is damaged (", failure.reason, "); moved it to ",
                     aside.string(), " and started an empty store");
            if (impl->TryOpen(Access::ReadWrite, deadline, failure)) return made(Saving::ToFile, {});
        }
    }
    std::string why = failure.reason;
    if (IsBusy(failure.code)) why += ": another process kept it locked";
    else if (std::string folder = WhyNotWritable(file); !existed && !folder.empty()) why += "; " + folder;
    LogError("PrefsStore: could not open ", file.string(), " (", why,
             "); keeping preferences in memory only, progress will not be saved");
    return made(Saving::InMemoryOnly, "could not open " + file.string() + " (" + why + ")");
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
    std::optional<Value> watched;  // a copy only while someone watches
    if (impl_->watch.asked) watched = value;
    impl_->Write(impl_->upsert.get(), "the integer", key, watched ? &*watched : nullptr, [&](sqlite3_stmt* stmt) {
        BindText(stmt, 1, key);
        sqlite3_bind_int(stmt, 2, value);
    });
}

void PrefsStore::SetString(std::string_view key, std::string_view value) {
    auto it = impl_->values.find(key);
    if (it == impl_->values.end())
        impl_->values.emplace(std::string(key), std::string(value));
    else
        it->second = std::string(value);
    std::optional<Value> watched;
    if (impl_->watch.asked) watched = std::string(value);
    impl_->Write(impl_->upsert.get(), "the string", key, watched ? &*watched : nullptr, [&](sqlite3_stmt* stmt) {
        BindText(stmt, 1, key);
        BindText(stmt, 2, value);
    });
}

void PrefsStore::DeleteKey(std::string_view key) {
    if (auto it = impl_->values.find(key); it != impl_->values.end()) impl_->values.erase(it);
    impl_->Write(impl_->remove.get(), "the deletion", key, nullptr, [&](sqlite3_stmt* stmt) { BindText(stmt, 1, key); });
}

std::vector<std::pair<std::string, PrefsStore::Value>> PrefsStore::All() const {
    return {impl_->values.begin(), impl_->values.end()};
}

const fs::path& PrefsStore::File() const { return impl_->file; }
void PrefsStore::SetWriteWatch(WriteWatch watch) { impl_->watch = std::move(watch); }
PrefsStore::Saving PrefsStore::saving() const { return impl_->saving; }
long PrefsStore::unsavedWrites() const { return impl_->unsaved; }
const std::string& PrefsStore::problem() const { return impl_->problem; }
long PrefsStore::commits() const { return impl_->commits; }
double PrefsStore::writeSeconds() const { return impl_->writeSeconds; }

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
