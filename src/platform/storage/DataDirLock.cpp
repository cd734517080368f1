#include "platform/storage/DataDirLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

namespace platform::storage {

DataDirLock::Result DataDirLock::Acquire(const std::filesystem::path& dir,
                                         std::chrono::milliseconds wait,
                                         std::unique_ptr<DataDirLock>& lock, std::string& error) {
    lock.reset();
    const std::filesystem::path file = dir / kFileName;
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0 && (errno == EROFS || errno == EACCES || errno == EPERM)) {
        // A read-only directory: an existing lock file can still be locked for reading,
        // which is enough to see whether a game is running there.
        fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0 && errno == ENOENT) {
            lock.reset(new DataDirLock(file, -1));
            return Result::Held;
        }
    }
    if (fd < 0) {
        error = "cannot open " + file.string() + ": " + std::strerror(errno);
        return Result::Failed;
    }
    const auto deadline = std::chrono::steady_clock::now() + wait;
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        if (errno != EWOULDBLOCK) {
            error = "cannot lock " + file.string() + ": " + std::strerror(errno);
            ::close(fd);
            return Result::Failed;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            error = "the data directory " + dir.string() + " is in use by another game (" +
                    file.string() + " is locked)";
            ::close(fd);
            return Result::Busy;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    lock.reset(new DataDirLock(file, fd));
    return Result::Held;
}

DataDirLock::~DataDirLock() {
    // Closing the descriptor releases the lock; the file stays for the next run.
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace platform::storage
