// One program on a data folder at a time: a host takes the folder's lock before it opens anything
// in it and holds it for its whole life, so that a second program on the same folder refuses to
// start instead of interleaving its writes with the first one's. The lock is the kernel's (flock) on
// a file in the folder, so it goes with the process however it ends, a kill included.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace dh {

class DataFolderLock {
public:
    enum class Result {
        Locked,    // this process holds the folder now
        InUse,     // another process holds it
        Unusable,  // the folder cannot be made, or no file can be written in it
    };

    // Makes the folder if it is missing and takes its lock. `message` says what went wrong, naming
    // the folder (and the process that holds it, when known).
    static std::unique_ptr<DataFolderLock> Take(const std::filesystem::path& folder, Result& result,
                                                std::string& message);

    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    static constexpr const char* kFileName = "dinohaul.lock";

private:
    explicit DataFolderLock(int fd) : fd_(fd) {}
    int fd_;
};

}  // namespace dh
