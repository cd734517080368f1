#pragma once
// One game per data directory: an advisory lock (flock) on a file in the directory, held
// for as long as the object lives. Two games writing back their own copies of one save
// would lose coins without a word, so the second one is turned away instead.
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

namespace platform::storage {

class DataDirLock {
public:
    enum class Result { Held, Busy, Failed };

    // Takes the lock on `dir`/nightlight.lock, waiting up to `wait` while another process
    // holds it. Busy: still held by another process after the wait. Failed: the lock file
    // cannot be made (`error` says why). A directory nobody can write to needs no lock:
    // then the lock is "held" without a file, since no game can change a save there.
    static Result Acquire(const std::filesystem::path& dir, std::chrono::milliseconds wait,
                          std::unique_ptr<DataDirLock>& lock, std::string& error);
    ~DataDirLock();
    DataDirLock(const DataDirLock&) = delete;
    DataDirLock& operator=(const DataDirLock&) = delete;

    const std::filesystem::path& file() const { return file_; }

    static constexpr const char* kFileName = "nightlight.lock";

private:
    DataDirLock(std::filesystem::path file, int fd) : file_(std::move(file)), fd_(fd) {}
    std::filesystem::path file_;
    int fd_ = -1;
};

}  // namespace platform::storage
