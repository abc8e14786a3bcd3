// The preferences store: integers and strings by key, on SQLite. Reads come from memory; every
// write is committed durably before the call returns, so a crash right after it loses nothing,
// except inside a batch, whose writes are committed together when it ends. A store that cannot save (a file it may only read, no place for a file, a write the disk refused)
// says so once in the log and keeps count, so that a host can tell the player.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace dh {

class PrefsStore {
public:
    using Value = std::variant<int, std::string>;

    // Where the writes go.
    enum class Saving {
        ToFile,        // every write is committed to the file
        ReadOnly,      // the file is sound but may not be written: its values are read, writes stay in memory
        InMemoryOnly,  // there is no usable file: the store starts empty and writes stay in memory
    };

    // Opens or creates the store file (and its folder). Never throws and never returns null.
    // - A sound file that cannot be written (the file or its folder is read-only, the file is
    //   immutable) is opened read-only: the store serves its values, and one error line says that
    //   progress will not be saved and why. The file is never moved or replaced.
    // - A file that cannot be opened as a store or fails its integrity check is moved aside under a
    //   timestamped name, one error line naming both files is logged, and the store starts empty.
    // - If no file can be made (or another process keeps it locked), the store works in memory only
    //   and says so in one error line.
    static std::unique_ptr<PrefsStore> Open(const std::filesystem::path& file);

    ~PrefsStore();
    PrefsStore(const PrefsStore&) = delete;
    PrefsStore& operator=(const PrefsStore&) = delete;

    // A key holds an integer or a string, never both: reading it as the other type yields the default.
    int GetInt(std::string_view key, int defaultValue = 0) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    bool HasKey(std::string_view key) const;

    void SetInt(std::string_view key, int value);
    void SetString(std::string_view key, std::string_view value);
    void DeleteKey(std::string_view key);  // for tools and scripts; the game itself never deletes

    // Writes made between BeginBatch() and CommitBatch() share one transaction and reach the file
    // together, with one sync, when the batch is committed: the program makes each frame one
    // batch, so a frame that writes a dozen keys waits for the disk once, and every write is on
    // disk before the next frame begins. Reads see a write at once. Batches nest; the outermost
    // one commits. A store that goes with a batch open commits it first.
    void BeginBatch();
    void CommitBatch();

    // Every key with its value, sorted by key (for dumps and tools).
    std::vector<std::pair<std::string, Value>> All() const;

    const std::filesystem::path& File() const;

    // A watcher of the writes on their way to the file, for tools that check what a crash may
    // lose: `asked` hears each write when it is asked for (the value, or null for a deletion),
    // before anything of it reaches the file; `settled` hears when the writes asked for so far have
    // settled: Saved, every one reached the file (and survives the process being killed); Lost,
    // those since the last settling never will (they are kept in memory only); LastLost, the one
    // just asked for never will, while those before it are still on their way.
    enum class Settled { Saved, Lost, LastLost };
    struct WriteWatch {
        std::function<void(std::string_view key, const Value* value)> asked;
        std::function<void(Settled)> settled;
    };
    void SetWriteWatch(WriteWatch watch);

    Saving saving() const;
    // Writes (sets and deletions) since the store opened that did not reach the file: every write of
    // a read-only or in-memory store, and each write the file refused.
    long unsavedWrites() const;
    // Why progress is not saved: the reason of a read-only or in-memory store, or of the last write
    // the file refused. Empty while everything has been saved.
    const std::string& problem() const;

    // Commits made to the file (each one sync) and the time spent writing, since the store opened.
    long commits() const;
    double writeSeconds() const;

private:
    struct Impl;
    explicit PrefsStore(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

// The game reaches the store through these calls; the program points them at its store at start.
// With no store set, reads give their defaults and writes are dropped with an error line.
namespace Prefs {
void SetCurrent(PrefsStore* store);
PrefsStore* Current();
int GetInt(std::string_view key, int defaultValue = 0);
std::string GetString(std::string_view key, std::string_view defaultValue = {});
bool HasKey(std::string_view key);
void SetInt(std::string_view key, int value);
void SetString(std::string_view key, std::string_view value);
}  // namespace Prefs

}  // namespace dh
