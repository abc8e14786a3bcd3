// The program's store writes: each frame's (and the boot's) share one commit at its end, so every
// write is in the file before the next frame begins.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>

#include "app/Program.h"
#include "platform/runtime/GameObject.h"
#include "platform/store/PrefsStore.h"

namespace dh {
namespace {

// Keys a second reader of the file sees: what has been committed.
int CommittedKeys(const std::filesystem::path& file) {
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

// Writes two keys as it wakes and three in each of its first two frames.
class Writer : public Behaviour<Writer> {
public:
    int frames = 0;
    void Awake() override {
        Prefs::SetInt("awake1", 1);
        Prefs::SetInt("awake2", 2);
    }
    void Update() override {
        if (++frames > 2) return;
        for (const char* key : {"a", "b", "c"}) Prefs::SetInt(std::string(key) + std::to_string(frames), frames);
        // The file holds none of this frame's writes while the frame runs.
        committedDuringFrame = CommittedKeys(file);
    }
    std::filesystem::path file;
    int committedDuringFrame = -1;
};

Writer* g_writer = nullptr;

TEST(ProgramStoreTest, EachFramesWritesShareOneCommitAtItsEnd) {
    const auto dir = std::filesystem::temp_directory_path() / ("dh-program-store-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    ProgramOptions options;
    options.dataDir = dir;
    options.scenes = [] {
        return std::vector<SceneDef>{{"Only", [] {
                                          g_writer = &GameObject::Create("Writer")->AddComponent<Writer>();
                                      }}};
    };
    {
        Program program(options);
        const PrefsStore& store = program.store();
        const auto file = store.File();
        const long start = store.commits();
        program.Boot();
        EXPECT_EQ(store.commits(), start + 1);
        EXPECT_EQ(CommittedKeys(file), 2);
        g_writer->file = file;

        program.Frame(1.0 / 60);
        EXPECT_EQ(g_writer->committedDuringFrame, 2);
        EXPECT_EQ(store.commits(), start + 2);
        EXPECT_EQ(CommittedKeys(file), 5);
        program.Frame(1.0 / 60);
        program.Frame(1.0 / 60);  // writes nothing: no commit
        EXPECT_EQ(store.commits(), start + 3);
        EXPECT_EQ(CommittedKeys(file), 8);
        EXPECT_EQ(program.UnsavedWrites(), 0);
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace dh
