// The store when its file is not what it should be or not where it can be: damaged files moved
// aside, a folder that cannot hold a file, and another process holding the write lock.
#include "platform/store/PrefsStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <map>
#include <random>
#include <regex>
#include <thread>

#include "tests/store/StoreTestSupport.h"

namespace dh {
namespace {

namespace fs = std::filesystem;
using test::LogCapture;
using test::TempFolder;
using Entries = std::vector<std::pair<std::string, PrefsStore::Value>>;

std::string Garbage(unsigned seed, size_t size) {
    std::mt19937 rng(seed);
    std::string bytes(size, '\0');
    for (char& c : bytes) c = static_cast<char>(rng());
    return bytes;
}

// A real store file, many pages long, cut in half.
std::string TruncatedDatabase(const fs::path& scratch) {
    {
        auto store = PrefsStore::Open(scratch);
        for (int i = 0; i < 120; ++i)
            store->SetString("key" + std::to_string(i), std::string(1000, static_cast<char>('a' + i % 26)));
    }
    std::string bytes = test::ReadBytes(scratch);
    bytes.resize(bytes.size() / 2);
    return bytes;
}

std::map<fs::path, std::string> MovedAside(const fs::path& dir) {
    static const std::regex name(R"(prefs\.db\.damaged-\d{8}-\d{6}(-\d+)?)");
    std::map<fs::path, std::string> out;
    for (const auto& entry : fs::directory_iterator(dir))
        if (std::regex_match(entry.path().filename().string(), name))
            out.emplace(entry.path(), test::ReadBytes(entry.path()));
    return out;
}

TEST(PrefsStoreRecoveryTest, DamagedFileIsMovedAsideIntactAndTheStoreStartsEmpty) {
    TempFolder dir;
    const auto file = dir / "prefs.db";
    const std::string truncated = TruncatedDatabase(dir / "scratch" / "full.db");
    const fs::path truncatedCopy = dir / "scratch" / "truncated.db";
    test::WriteBytes(truncatedCopy, truncated);
    ASSERT_NE(test::IntegrityCheck(truncatedCopy), "ok");

    // Run one after the other in the same folder, usually within the same second: a later damaged
    // file must never take the name of an earlier one.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"garbage", Garbage(1, 8192)},
        {"truncated database", truncated},
        {"more garbage", Garbage(2, 100)},
    };
    std::map<fs::path, std::string> expectedAside;
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        test::WriteBytes(file, bytes);
        LogCapture logs;
        auto store = PrefsStore::Open(file);
        EXPECT_TRUE(store->All().empty());

        auto aside = MovedAside(dir.Path());
        ASSERT_EQ(aside.size(), expectedAside.size() + 1);
        fs::path newName;
        for (const auto& [path, content] : aside)
            if (!expectedAside.count(path)) newName = path;
        EXPECT_EQ(aside[newName], bytes);
        expectedAside.emplace(newName, bytes);
        EXPECT_EQ(aside, expectedAside);

        ASSERT_EQ(logs.Errors().size(), 1u);
        EXPECT_NE(logs.Errors()[0].find(file.string() + " "), std::string::npos) << logs.Errors()[0];
        EXPECT_NE(logs.Errors()[0].find(newName.string()), std::string::npos) << logs.Errors()[0];

        store->SetInt("coins", 5);  // the fresh file works
        store.reset();
        EXPECT_EQ(PrefsStore::Open(file)->All(), (Entries{{"coins", 5}}));
        EXPECT_EQ(logs.Errors().size(), 1u);
    }
}

TEST(PrefsStoreRecoveryTest, WithoutAPlaceForTheFileTheStoreWorksInMemory) {
    TempFolder dir;
    test::WriteBytes(dir / "blocker", "a file where a folder should be");
    const auto file = dir / "blocker" / "prefs.db";

    LogCapture logs;
    auto store = PrefsStore::Open(file);
    ASSERT_NE(store, nullptr);
    ASSERT_EQ(logs.Errors().size(), 1u);
    EXPECT_NE(logs.Errors()[0].find(file.string()), std::string::npos);

    store->SetInt("coins", 9);
    store->SetString("name", "Rex");
    EXPECT_EQ(store->GetInt("coins"), 9);
    EXPECT_EQ(store->All(), (Entries{{"coins", 9}, {"name", std::string("Rex")}}));
    EXPECT_EQ(logs.Errors().size(), 1u);  // one line at open, not one per write
    EXPECT_EQ(test::ReadBytes(dir / "blocker"), "a file where a folder should be");
}

TEST(PrefsStoreRecoveryTest, AWriteWaitsForAnotherProcessHoldingTheLock) {
    TempFolder dir;
    const auto file = dir / "prefs.db";
    PrefsStore::Open(file)->SetInt("coins", 1);  // the file exists, in its final shape

    constexpr auto kHeld = std::chrono::milliseconds(400);
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t peer = fork();
    ASSERT_GE(peer, 0);
    if (peer == 0) {
        // The other process: take the write lock, say so, hold it a while, commit.
        sqlite3* db = nullptr;
        bool ok = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
                  sqlite3_exec(db, "BEGIN IMMEDIATE; INSERT INTO prefs VALUES('peer', 1)", nullptr, nullptr,
                               nullptr) == SQLITE_OK;
        char byte = ok ? 'y' : 'n';
        (void)!write(ready[1], &byte, 1);
        std::this_thread::sleep_for(kHeld);
        ok = ok && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
        sqlite3_close_v2(db);
        _exit(ok ? 0 : 1);
    }
    close(ready[1]);
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    close(ready[0]);
    ASSERT_EQ(byte, 'y');

    LogCapture logs;
    auto store = PrefsStore::Open(file);
    auto start = std::chrono::steady_clock::now();
    store->SetInt("coins", 2);
    auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_GE(waited, kHeld / 2);
    EXPECT_TRUE(logs.Errors().empty());

    int status = 0;
    ASSERT_EQ(waitpid(peer, &status, 0), peer);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    store.reset();
    EXPECT_EQ(PrefsStore::Open(file)->All(), (Entries{{"coins", 2}, {"peer", 1}}));
    EXPECT_TRUE(logs.Errors().empty());
}

}  // namespace
}  // namespace dh
