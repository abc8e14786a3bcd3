// The store as the game sees it: values by key and type across restarts, the Prefs facade, batches
// of writes, and a write the disk refuses.
#include "platform/store/PrefsStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <algorithm>
#include <climits>
#include <functional>

#include <sqlite3.h>

#include "tests/store/StoreTestSupport.h"

namespace dh {
namespace {

namespace fs = std::filesystem;
using test::LogCapture;
using test::TempFolder;
using Entries = std::vector<std::pair<std::string, PrefsStore::Value>>;

constexpr int kNoInt = -7;
constexpr std::string_view kNoString = "none";

// What a reader observes of one key.
struct Seen {
    std::string key;
    int asInt;
    std::string asString;
    bool has;
};

void ExpectSeen(const PrefsStore& store, const std::vector<Seen>& table) {
    for (const Seen& s : table) {
        SCOPED_TRACE("key '" + s.key + "'");
        EXPECT_EQ(store.GetInt(s.key, kNoInt), s.asInt);
        EXPECT_EQ(store.GetString(s.key, kNoString), s.asString);
        EXPECT_EQ(store.HasKey(s.key), s.has);
    }
}

TEST(PrefsStoreTest, ValuesKeepTheirKeyAndTypeAcrossReopen) {
    TempFolder dir;
    const auto file = dir / "nested" / "data" / "prefs.db";  // folders that do not exist yet
    const std::string withNul("a\0b", 3);
    {
        LogCapture logs;
        auto store = PrefsStore::Open(file);
        EXPECT_TRUE(store->All().empty());
        EXPECT_EQ(store->GetInt("coins", 3), 3);
        EXPECT_EQ(store->GetString("name", "Rex"), "Rex");

        store->SetInt("coins", 120);
        store->SetInt("coins", 250);
        store->SetString("name", "Rex");
        store->SetString("empty", "");
        store->SetString("digits", "42");  // text that looks like a number stays text
        store->SetString("nul", withNul);
        store->SetInt("min", INT_MIN);
        store->SetInt("max", INT_MAX);
        store->SetString("flip", "text");
        store->SetInt("flip", 5);
        store->SetInt("flop", 9);
        store->SetString("flop", "nine");
        store->SetInt("gone", 1);
        store->DeleteKey("gone");
        store->DeleteKey("never");
        EXPECT_TRUE(logs.Errors().empty());
        EXPECT_EQ(store->File(), file);
    }

    const std::vector<Seen> seen = {
        {"coins", 250, std::string(kNoString), true},
        {"name", kNoInt, "Rex", true},
        {"empty", kNoInt, "", true},
        {"digits", kNoInt, "42", true},
        {"nul", kNoInt, withNul, true},
        {"min", INT_MIN, std::string(kNoString), true},
        {"max", INT_MAX, std::string(kNoString), true},
        {"flip", 5, std::string(kNoString), true},
        {"flop", kNoInt, "nine", true},
        {"gone", kNoInt, std::string(kNoString), false},
        {"never", kNoInt, std::string(kNoString), false},
    };
    const Entries all = {{"coins", 250},         {"digits", std::string("42")}, {"empty", std::string()},
                         {"flip", 5},            {"flop", std::string("nine")}, {"max", INT_MAX},
                         {"min", INT_MIN},       {"name", std::string("Rex")},  {"nul", withNul}};

    LogCapture logs;
    auto reopened = PrefsStore::Open(file);
    ExpectSeen(*reopened, seen);
    EXPECT_EQ(reopened->All(), all);
    EXPECT_TRUE(logs.Errors().empty());
    EXPECT_EQ(test::IntegrityCheck(file), "ok");
}

TEST(PrefsStoreTest, FacadeForwardsToTheCurrentStoreAndDropsWritesWithoutOne) {
    TempFolder dir;
    LogCapture logs;
    Prefs::SetCurrent(nullptr);
    EXPECT_EQ(Prefs::GetInt("coins", 4), 4);
    EXPECT_EQ(Prefs::GetString("name", "Rex"), "Rex");
    EXPECT_FALSE(Prefs::HasKey("coins"));
    Prefs::SetInt("coins", 10);
    Prefs::SetString("name", "Ann");
    ASSERT_EQ(logs.Errors().size(), 2u);
    EXPECT_NE(logs.Errors()[0].find("coins"), std::string::npos);
    EXPECT_NE(logs.Errors()[1].find("name"), std::string::npos);

    {
        auto store = PrefsStore::Open(dir / "prefs.db");
        Prefs::SetCurrent(store.get());
        EXPECT_EQ(Prefs::Current(), store.get());
        EXPECT_FALSE(Prefs::HasKey("coins"));  // the dropped writes went nowhere
        Prefs::SetInt("coins", 11);
        Prefs::SetString("name", "Bea");
        EXPECT_EQ(Prefs::GetInt("coins"), 11);
        EXPECT_EQ(Prefs::GetString("name"), "Bea");
        EXPECT_TRUE(Prefs::HasKey("name"));
        Prefs::SetCurrent(nullptr);
    }
    auto reopened = PrefsStore::Open(dir / "prefs.db");
    EXPECT_EQ(reopened->All(), (Entries{{"coins", 11}, {"name", std::string("Bea")}}));
    EXPECT_EQ(logs.Errors().size(), 2u);
}

// Caps the size any file of this process may grow to, the way a full disk would.
class FileSizeCap {
public:
    explicit FileSizeCap(rlim_t bytes) {
        previousHandler_ = signal(SIGXFSZ, SIG_IGN);  // the write fails with EFBIG instead of killing us
        getrlimit(RLIMIT_FSIZE, &previous_);
        rlimit capped = previous_;
        capped.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &capped);
    }
    ~FileSizeCap() {
        setrlimit(RLIMIT_FSIZE, &previous_);
        signal(SIGXFSZ, previousHandler_);
    }
    FileSizeCap(const FileSizeCap&) = delete;
    FileSizeCap& operator=(const FileSizeCap&) = delete;

private:
    rlimit previous_{};
    sighandler_t previousHandler_;
};

// Keys another reader of the file sees: what has been committed, nothing of a batch under way.
int CommittedKeys(const fs::path& file) {
    sqlite3* db = nullptr;
    int n = -1;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT count(*) FROM prefs", -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW)
            n = sqlite3_column_int(stmt, 0);
        sqlite3_finalize(stmt);
    }
    sqlite3_close_v2(db);
    return n;
}

TEST(PrefsStoreTest, ABatchReachesTheFileWholeInOneCommitWhenItEnds) {
    TempFolder dir;
    const auto file = dir / "prefs.db";
    auto store = PrefsStore::Open(file);
    const long before = store->commits();

    store->BeginBatch();
    store->SetInt("coins", 5);
    store->SetString("name", "rex");
    store->BeginBatch();  // nested: only the outermost commits
    store->SetInt("stars", 3);
    store->DeleteKey("name");
    store->CommitBatch();
    EXPECT_EQ(store->GetInt("coins"), 5);  // read at once
    EXPECT_FALSE(store->HasKey("name"));
    EXPECT_EQ(CommittedKeys(file), 0);
    EXPECT_EQ(store->commits(), before);
    store->CommitBatch();
    EXPECT_EQ(CommittedKeys(file), 2);
    EXPECT_EQ(store->commits(), before + 1);

    store->SetInt("coins", 6);  // outside a batch: committed on its own
    EXPECT_EQ(store->commits(), before + 2);
    store->CommitBatch();  // with none open: nothing to do
    EXPECT_EQ(store->commits(), before + 2);

    // A store that goes with a batch open commits it first.
    store->BeginBatch();
    store->SetInt("late", 1);
    store.reset();
    EXPECT_EQ(PrefsStore::Open(file)->All(), (Entries{{"coins", 6}, {"late", 1}, {"stars", 3}}));
}

TEST(PrefsStoreTest, AWriteTheDiskRefusesIsLoggedAndKeptInMemory) {
    TempFolder dir;
    const auto file = dir / "prefs.db";
    auto store = PrefsStore::Open(file);
    store->SetInt("coins", 1);

    LogCapture logs;
    const std::string big(1 << 20, 'x');
    {
        std::error_code ec;
        auto largest = std::max(fs::file_size(file, ec), fs::file_size(dir / "prefs.db-wal", ec));
        FileSizeCap cap(largest + 16 * 1024);
        store->SetString("big", big);
    }
    ASSERT_EQ(logs.Errors().size(), 1u);
    EXPECT_NE(logs.Errors()[0].find("big"), std::string::npos);
    EXPECT_NE(logs.Errors()[0].find(file.string()), std::string::npos);
    EXPECT_EQ(store->GetString("big"), big);

    store->SetInt("after", 2);  // the disk has room again
    EXPECT_EQ(logs.Errors().size(), 1u);
    store.reset();

    auto reopened = PrefsStore::Open(file);
    EXPECT_EQ(reopened->All(), (Entries{{"after", 2}, {"coins", 1}}));
    EXPECT_EQ(logs.Errors().size(), 1u);
}

// A batch the disk refuses (at a write or at its commit) may take all its writes with it: whatever
// did not reach the file is counted and logged, and the writes after it get there.
TEST(PrefsStoreTest, WritesABatchLosesToARefusingDiskAreCounted) {
    TempFolder dir;
    const auto file = dir / "prefs.db";
    auto store = PrefsStore::Open(file);
    store->SetInt("coins", 1);

    LogCapture logs;
    const std::string big(1 << 20, 'x');
    store->BeginBatch();
    store->SetInt("coins", 2);
    store->SetInt("stars", 3);
    {
        std::error_code ec;
        auto largest = std::max(fs::file_size(file, ec), fs::file_size(dir / "prefs.db-wal", ec));
        FileSizeCap cap(largest + 16 * 1024);
        store->SetString("big", big);
        store->CommitBatch();
    }
    store->SetInt("after", 4);  // the disk has room again
    EXPECT_FALSE(logs.Errors().empty());
    EXPECT_NE(logs.Errors()[0].find("big"), std::string::npos);
    EXPECT_EQ(store->GetString("big"), big);
    const long unsaved = store->unsavedWrites();
    store.reset();

    // Every write either is in the file or was counted as not saved.
    const Entries wanted{{"after", 4}, {"big", big}, {"coins", 2}, {"stars", 3}};
    const Entries found = PrefsStore::Open(file)->All();
    long missing = 0;
    for (const auto& entry : wanted) missing += std::find(found.begin(), found.end(), entry) == found.end();
    EXPECT_EQ(missing, unsaved);
    EXPECT_GE(missing, 1);
    EXPECT_NE(std::find(found.begin(), found.end(), Entries::value_type{"after", 4}), found.end());
}

}  // namespace
}  // namespace dh
