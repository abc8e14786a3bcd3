// The lock file holds the holder's process id as text, only for the message a second program
// prints; the lock itself is the flock, which no stale file can keep.
#include "app/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>
#include <system_error>

namespace dh {

namespace fs = std::filesystem;

std::unique_ptr<DataFolderLock> DataFolderLock::Take(const fs::path& folder, Result& result, std::string& message) {
    std::string name(1, '\'');
    name += folder.string();
    name += '\'';
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) {
        result = Result::Unusable;
        message = "the data folder " + name + " cannot be made: " + ec.message();
        return nullptr;
    }
    const fs::path file = folder / kFileName;
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
        result = Result::Unusable;
        message = "the data folder " + name + " is not writable: " + std::strerror(errno);
        return nullptr;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        char pid[32] = {};
        const ssize_t got = ::pread(fd, pid, sizeof pid - 1, 0);
        ::close(fd);
        if (error == EWOULDBLOCK) {
            result = Result::InUse;
            std::string holder(pid, got > 0 ? static_cast<std::size_t>(got) : 0);
            while (!holder.empty() && (holder.back() == '\n' || holder.back() == ' ')) holder.pop_back();
            message = "the data folder " + name + " is in use by another DinoHaul" +
                      (holder.empty() ? std::string() : " (process " + holder + ")") +
                      "; close it first, or give this one another --data-dir";
        } else {
            result = Result::Unusable;
            message = "the data folder " + name + " cannot be locked: " + std::strerror(error);
        }
        return nullptr;
    }
    const std::string self = std::to_string(::getpid()) + "\n";
    // Best effort: the number only makes a second program's message clearer.
    if (::ftruncate(fd, 0) == 0) (void)!::pwrite(fd, self.data(), self.size(), 0);
    result = Result::Locked;
    return std::unique_ptr<DataFolderLock>(new DataFolderLock(fd));
}

DataFolderLock::~DataFolderLock() { ::close(fd_); }

}  // namespace dh
