// One program on a data folder at a time: a second one is refused with a message naming the
// folder and the holder, the lock goes with its holder however it ends, and a folder that cannot
// hold a file is said to be unusable.
#include "app/DataFolderLock.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace dh {
namespace {

namespace fs = std::filesystem;
using Result = DataFolderLock::Result;

// Gives each test an empty folder of its own, named by process id and test name, and removes it
// afterwards.
class DataFolderLockTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("dh-lock-" + std::to_string(::getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids are reused, so a run that ended early may have left a folder of the same
        // name behind.
        fs::remove_all(root_);
        fs::create_directories(root_);
    }
    void TearDown() override { fs::remove_all(root_); }
    fs::path root_;
};

// Both attempts come from this one process, so the lock has to hold between two takers in the same
// program too, and the refusal names this process as the holder.
TEST_F(DataFolderLockTest, ASecondHolderIsRefusedUntilTheFirstLetsGo) {
    const fs::path folder = root_ / "data" / "nested";  // made when missing
    Result result;
    std::string message;
    auto first = DataFolderLock::Take(folder, result, message);
    ASSERT_TRUE(first) << message;
    EXPECT_EQ(result, Result::Locked);
    EXPECT_TRUE(fs::exists(folder / DataFolderLock::kFileName));

    EXPECT_FALSE(DataFolderLock::Take(folder, result, message));
    EXPECT_EQ(result, Result::InUse);
    EXPECT_NE(message.find("the data folder '" + folder.string() + "' is in use by another DinoHaul (process " +
                           std::to_string(::getpid()) + ")"),
              std::string::npos)
        << message;

    // Letting go of the object is what frees the folder; the next attempt succeeds only after
    // this.
    first.reset();
    EXPECT_TRUE(DataFolderLock::Take(folder, result, message)) << message;
}

// A forked child takes the lock and is killed outright, so no destructor of its gets to release
// anything.
TEST_F(DataFolderLockTest, AKilledHolderLeavesTheFolderFree) {
    // The child reports through this pipe once it has tried the lock; without that wait the parent
    // could take the folder first.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t holder = fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
        Result r;
        std::string m;
        auto lock = DataFolderLock::Take(root_, r, m);
        const char byte = lock ? 1 : 0;
        if (write(ready[1], &byte, 1) != 1) _exit(3);
        // A handled signal makes pause return, so the loop keeps the child alive, and the lock
        // with it, until it is killed.
        for (;;) pause();
    }
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    ASSERT_EQ(byte, 1);
    Result result;
    std::string message;
    EXPECT_FALSE(DataFolderLock::Take(root_, result, message));
    EXPECT_EQ(result, Result::InUse);
    EXPECT_NE(message.find("(process " + std::to_string(holder) + ")"), std::string::npos) << message;
    kill(holder, SIGKILL);
    // kill only sends the signal. Waiting makes sure the child has ended, and its open files with
    // it, before the folder is tried again.
    waitpid(holder, nullptr, 0);
    EXPECT_TRUE(DataFolderLock::Take(root_, result, message)) << message;
    close(ready[0]);
    close(ready[1]);
}

// A regular file stands where a parent folder would have to be, which stops even root from making
// the path.
TEST_F(DataFolderLockTest, AFolderThatCannotBeMadeIsUnusable) {
    std::ofstream(root_ / "file") << "x";
    Result result;
    std::string message;
    EXPECT_FALSE(DataFolderLock::Take(root_ / "file" / "data", result, message));
    EXPECT_EQ(result, Result::Unusable);
    EXPECT_NE(message.find("the data folder '" + (root_ / "file" / "data").string() + "' cannot be made"),
              std::string::npos)
        << message;
}

TEST_F(DataFolderLockTest, AFolderNoFileCanBeWrittenInIsUnusable) {
    // Root writes anywhere, so as root the folder is another user's: a child takes nobody's rights.
    const fs::path folder = root_ / "theirs";
    fs::create_directories(folder);
    // No one gets write permission, the owner included, so the refusal also holds when the tests
    // run as an ordinary user.
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    // Giving up root cannot be undone within a process, so a child does it and the parent keeps
    // its rights for the clean-up.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The group goes first, because after setuid the process may no longer change it.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(3);
        Result r;
        std::string m;
        const bool refused = !DataFolderLock::Take(folder, r, m) && r == Result::Unusable &&
                             m.find("the data folder '" + folder.string() + "' is not writable: Permission denied") !=
                                 std::string::npos;
        // A failed expectation in the child would not reach the parent's results, so the verdict
        // travels as the exit code: 0 refused as expected, 1 not, 3 rights not dropped.
        _exit(refused ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    fs::permissions(folder, fs::perms::owner_all);
    // The exit code means something only if the child ended normally, hence the first test. The
    // number printed is the raw status, where exit code 1 shows as 256 on Linux.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child ended with " << status;
}

}  // namespace
}  // namespace dh
