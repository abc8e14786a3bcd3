// The store as a game start finds it: a saved file that may not be written, damaged files, a stray
// log, and several processes making the same fresh file at once. What the player keeps (the values),
// what they are told (one error line, and the store's own verdict a host shows), and what becomes
// of the file.
#include "platform/store/PrefsStore.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#ifdef __linux__
#include <linux/fs.h>
#endif

#include <functional>
#include <map>
#include <optional>
#include <regex>
#include <sstream>

#include "tests/store/StoreTestSupport.h"

namespace dh {
namespace {

namespace fs = std::filesystem;
using test::LogCapture;
using test::TempFolder;
using Entries = std::vector<std::pair<std::string, PrefsStore::Value>>;
using Saving = PrefsStore::Saving;

const Entries kSaved = {{"CarsUnlocked", std::string("1100000000")}, {"TotalCoins", 2500}, {"UnlockedLevels", 4}};

constexpr uid_t kNobody = 65534;
bool IsRoot() { return geteuid() == 0; }

void WriteSavedGame(const fs::path& file) {
    auto store = PrefsStore::Open(file);
    for (const auto& [key, value] : kSaved) {
        if (const int* i = std::get_if<int>(&value))
            store->SetInt(key, *i);
        else
            store->SetString(key, std::get<std::string>(value));
    }
}

// What one process saw: the store's verdict, its values before and after the player earns coins,
// and the error lines of the whole run.
struct Seen {
    int saving = -1;
    long unsavedAfterWrite = -1;
    bool problemSaid = false;
    Entries atOpen;
    int coinsAfterWrite = 0;
    std::vector<std::string> errors;
};

std::string Encode(const Seen& s) {
    std::ostringstream out;
    out << s.saving << '\n' << s.unsavedAfterWrite << '\n' << s.problemSaid << '\n' << s.coinsAfterWrite << '\n';
    out << s.atOpen.size() << '\n';
    for (const auto& [k, v] : s.atOpen) {
        if (const int* i = std::get_if<int>(&v))
            out << k << "\ni\n" << *i << '\n';
        else
            out << k << "\ns\n" << std::get<std::string>(v) << '\n';
    }
    for (const auto& e : s.errors) out << e << '\n';
    return out.str();
}

Seen Decode(const std::string& text) {
    std::istringstream in(text);
    Seen s;
    std::size_t n = 0;
    in >> s.saving >> s.unsavedAfterWrite >> s.problemSaid >> s.coinsAfterWrite >> n;
    in.ignore();
    for (std::size_t i = 0; i < n; ++i) {
        std::string key, kind, value;
        std::getline(in, key);
        std::getline(in, kind);
        std::getline(in, value);
        if (kind == "i")
            s.atOpen.emplace_back(key, std::stoi(value));
        else
            s.atOpen.emplace_back(key, value);
    }
    for (std::string line; std::getline(in, line);) s.errors.push_back(line);
    return s;
}

// Starts the game's store on `file` in a child process, as another user when `asNobody` (a file's
// mode means nothing to root), earns the player 100 coins, and reports what it saw.
Seen OpenAndPlay(const fs::path& file, bool asNobody) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) {
        ADD_FAILURE() << "pipe";
        return {};
    }
    pid_t child = fork();
    if (child == 0) {
        close(pipeFds[0]);
        if (asNobody && (setgid(kNobody) != 0 || setuid(kNobody) != 0)) _exit(3);
        Seen s;
        {
            LogCapture logs;
            auto store = PrefsStore::Open(file);
            s.saving = static_cast<int>(store->saving());
            s.atOpen = store->All();
            store->SetInt("TotalCoins", store->GetInt("TotalCoins") + 100);
            s.coinsAfterWrite = store->GetInt("TotalCoins");
            s.unsavedAfterWrite = store->unsavedWrites();
            s.problemSaid = !store->problem().empty();
            store.reset();
            s.errors = logs.Errors();
        }
        const std::string report = Encode(s);
        bool sent = write(pipeFds[1], report.data(), report.size()) == static_cast<ssize_t>(report.size());
        _exit(sent ? 0 : 4);
    }
    close(pipeFds[1]);
    std::string report;
    char buf[4096];
    for (ssize_t got; (got = read(pipeFds[0], buf, sizeof buf)) > 0;) report.append(buf, static_cast<size_t>(got));
    close(pipeFds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child ended with " << status;
    return Decode(report);
}

std::vector<fs::path> MovedAside(const fs::path& dir) {
    static const std::regex name(R"(prefs\.db\.damaged-\d{8}-\d{6}(-\d+)?)");
    std::vector<fs::path> out;
    for (const auto& entry : fs::directory_iterator(dir))
        if (std::regex_match(entry.path().filename().string(), name)) out.push_back(entry.path());
    return out;
}

// Sets the file's immutable flag while it lives (which needs the right to, and a file system that
// has the flag); clears it again so that the folder can go.
class Immutable {
public:
    explicit Immutable(const fs::path& file) : file_(file) { ok_ = Set(true); }
    ~Immutable() {
        if (ok_) Set(false);
    }
    bool ok() const { return ok_; }

private:
    bool Set(bool on) {
#if defined(__linux__) && defined(FS_IOC_SETFLAGS)
        int fd = open(file_.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return false;
        int flags = 0;
        bool done = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
        done = done && ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        close(fd);
        return done;
#else
        (void)on;
        return false;
#endif
    }
    fs::path file_;
    bool ok_ = false;
};

TEST(PrefsStoreStartTest, WhatThePlayerKeepsAndIsToldForEachKindOfFile) {
    struct Case {
        std::string name;
        // Prepares the folder holding a saved game; returns false when this machine cannot.
        std::function<bool(const fs::path& dir, const fs::path& file)> setup;
        bool asNobody;
        Saving saving;
        bool keepsValues;
        std::string told;  // in the one error line; empty: nothing is said
        bool movedAside;
    };
    std::optional<Immutable> immutable;
    const Case cases[] = {
        {"a read-only file of another user",
         [](const fs::path& dir, const fs::path& file) {
             fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
             // The folder is open to all, so the file could be moved: it must not be.
             if (IsRoot()) fs::permissions(dir, fs::perms::all);
             return true;
         },
         IsRoot(), Saving::ReadOnly, true, "the file is not writable: Permission denied", false},
        {"an immutable file",
         [&immutable](const fs::path&, const fs::path& file) {
             immutable.emplace(file);
             return immutable->ok();
         },
         false, Saving::ReadOnly, true, "the file is marked immutable", false},
        {"a read-only folder",
         [](const fs::path& dir, const fs::path& file) {
             if (IsRoot()) {
                 // The file is the player's own and writable; only its folder is not.
                 if (chown(file.c_str(), kNobody, kNobody) != 0) return false;
                 fs::permissions(dir, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                          fs::perms::others_read | fs::perms::others_exec);
             } else {
                 fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
             }
             return true;
         },
         IsRoot(), Saving::ReadOnly, true, "is not writable: Permission denied", false},
        {"another program's database",
         [](const fs::path&, const fs::path& file) {
             fs::remove(file);
             sqlite3* db = nullptr;
             sqlite3_open(file.c_str(), &db);
             bool ok = sqlite3_exec(db, "CREATE TABLE prefs(id INTEGER PRIMARY KEY, score REAL); INSERT INTO prefs VALUES(1, 2.5)",
                                    nullptr, nullptr, nullptr) == SQLITE_OK;
             sqlite3_close(db);
             return ok;
         },
         false, Saving::ToFile, false, "is damaged (not a preferences store", true},
        {"a truncated file",
         [](const fs::path&, const fs::path& file) {
             std::string bytes = test::ReadBytes(file);
             test::WriteBytes(file, bytes.substr(0, bytes.size() / 2));
             return true;
         },
         false, Saving::ToFile, false, "is damaged", true},
        {"a zeroed file",
         [](const fs::path&, const fs::path& file) {
             test::WriteBytes(file, std::string(fs::file_size(file), '\0'));
             return true;
         },
         false, Saving::ToFile, false, "is damaged", true},
        {"a damaged file in a read-only folder",
         [](const fs::path& dir, const fs::path& file) {
             test::WriteBytes(file, std::string(fs::file_size(file), '\0'));
             if (IsRoot()) {
                 if (chown(file.c_str(), kNobody, kNobody) != 0) return false;
                 fs::permissions(dir, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                          fs::perms::others_read | fs::perms::others_exec);
             } else {
                 fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
             }
             return true;
         },
         IsRoot(), Saving::InMemoryOnly, false, "progress will not be saved", false},
        {"a stray log of junk next to a sound file",
         [](const fs::path&, const fs::path& file) {
             std::string junk(64 * 1024, '\0');
             for (std::size_t i = 0; i < junk.size(); ++i) junk[i] = static_cast<char>(i * 131 + 7);
             test::WriteBytes(fs::path(file.string() + "-wal"), junk);
             return true;
         },
         false, Saving::ToFile, true, "", false},
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder root;
        fs::permissions(root.Path(), fs::perms::owner_all | fs::perms::others_exec | fs::perms::group_exec);
        const fs::path dir = root / "data";
        const fs::path file = dir / "prefs.db";
        WriteSavedGame(file);  // closed cleanly: the file alone, no log or index beside it
        if (!c.setup(dir, file)) {
            std::cout << "[  NOTE    ] " << c.name << ": not possible on this machine, left out\n";
            immutable.reset();
            continue;
        }
        const std::string bytesBefore = test::ReadBytes(file);

        const Seen seen = OpenAndPlay(file, c.asNobody);

        EXPECT_EQ(seen.saving, static_cast<int>(c.saving));
        EXPECT_EQ(seen.atOpen, c.keepsValues ? kSaved : Entries{});
        EXPECT_EQ(seen.coinsAfterWrite, (c.keepsValues ? 2500 : 0) + 100) << "the game plays on in memory";
        const bool saves = c.saving == Saving::ToFile;
        EXPECT_EQ(seen.unsavedAfterWrite, saves ? 0 : 1);
        EXPECT_EQ(seen.problemSaid, !saves) << "the verdict a host shows";
        if (c.told.empty()) {
            EXPECT_TRUE(seen.errors.empty()) << seen.errors.front();
        } else {
            ASSERT_EQ(seen.errors.size(), 1u) << "said once, not per write";
            EXPECT_NE(seen.errors[0].find(c.told), std::string::npos) << seen.errors[0];
            EXPECT_NE(seen.errors[0].find(file.string()), std::string::npos) << seen.errors[0];
            if (!saves) {
                EXPECT_NE(seen.errors[0].find("progress will not be saved"), std::string::npos) << seen.errors[0];
            }
        }

        const auto aside = MovedAside(dir);
        if (c.movedAside) {
            ASSERT_EQ(aside.size(), 1u);
            EXPECT_TRUE(test::ReadBytes(aside[0]) == bytesBefore) << "kept intact for a look";
        } else {
            EXPECT_TRUE(aside.empty());
            if (!saves) {
                EXPECT_TRUE(test::ReadBytes(file) == bytesBefore) << "neither replaced nor written";
            }
        }
        immutable.reset();
        fs::permissions(dir, fs::perms::owner_all);

        // The next start, on a file it may write again, finds what the last one saved.
        LogCapture quiet;  // a damaged file left in place is moved aside now
        Entries next = PrefsStore::Open(file)->All();
        if (c.keepsValues) {
            Entries expected = kSaved;
            if (saves) expected[1].second = 2600;
            EXPECT_EQ(next, expected);
        } else {
            const Entries fresh = saves ? Entries{{"TotalCoins", 100}} : Entries{};
            EXPECT_EQ(next, fresh);
        }
    }
}

// Processes that start together on a fresh folder (a player who double-clicks, a script that starts
// two runs) each make the file; every one of them must end up saving, none silently in memory.
TEST(PrefsStoreStartTest, ProcessesStartingTogetherOnAFreshFolderAllSave) {
    constexpr int kRounds = 12;
    constexpr int kProcesses = 6;
    TempFolder root;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const fs::path file = root / std::to_string(round) / "prefs.db";
        int gate[2];
        ASSERT_EQ(pipe(gate), 0);
        std::vector<pid_t> children;
        for (int p = 0; p < kProcesses; ++p) {
            pid_t child = fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                close(gate[1]);
                char byte;
                (void)!read(gate[0], &byte, 1);  // returns when the parent lets them all go
                test::ErrorCapture errors;
                auto store = PrefsStore::Open(file);
                store->SetInt(std::to_string(p), p);
                bool saved = store->saving() == Saving::ToFile && store->unsavedWrites() == 0 && errors.lines.empty();
                _exit(saved ? 0 : 1);
            }
            children.push_back(child);
        }
        close(gate[0]);
        close(gate[1]);
        int unsaved = 0;
        for (pid_t child : children) {
            int status = 0;
            waitpid(child, &status, 0);
            if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) ++unsaved;
        }
        EXPECT_EQ(unsaved, 0);
        EXPECT_EQ(PrefsStore::Open(file)->All().size(), static_cast<std::size_t>(kProcesses));
    }
}

}  // namespace
}  // namespace dh
