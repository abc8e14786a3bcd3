// Fixtures shared by the store's tests: a fresh folder per test, captured log lines, file bytes and
// SQLite's own verdict on a file.
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/LogCapture.h"
#include "platform/runtime/Log.h"

namespace dh::test {

namespace fs = std::filesystem;

// A new empty folder under $TMPDIR (or /tmp), removed with everything in it at the end of the test.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = (fs::temp_directory_path() / "dh-store-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed for " << pattern;
        path_ = pattern;
    }
    ~TempFolder() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const fs::path& Path() const { return path_; }
    fs::path operator/(const fs::path& name) const { return path_ / name; }

private:
    fs::path path_;
};


inline std::string ReadBytes(const fs::path& file) {
    std::error_code ec;
    std::string bytes(static_cast<size_t>(fs::file_size(file, ec)), '\0');
    if (ec) return {};
    std::ifstream in(file, std::ios::binary);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<size_t>(in.gcount()));
    return bytes;
}

inline void WriteBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The first row of PRAGMA integrity_check on `file` ("ok" for a sound database), or SQLite's error.
// Read-only by default, so the file is left as it is. After a writer was killed, pass `recover`: the
// write-ahead log left behind can only be recovered by a connection that may write (a read-only one
// answers "attempt to write a readonly database"), and the game always opens its store that way.
inline std::string IntegrityCheck(const fs::path& file, bool recover = false) {
    sqlite3* db = nullptr;
    std::string verdict;
    const int flags = recover ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY;
    if (sqlite3_open_v2(file.c_str(), &db, flags, nullptr) != SQLITE_OK) {
        verdict = db ? sqlite3_errmsg(db) : "cannot open";
    } else {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr) != SQLITE_OK)
            verdict = sqlite3_errmsg(db);
        else if (sqlite3_step(stmt) == SQLITE_ROW)
            verdict = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        else
            verdict = sqlite3_errmsg(db);
        sqlite3_finalize(stmt);
    }
    sqlite3_close_v2(db);
    return verdict;
}

}  // namespace dh::test
