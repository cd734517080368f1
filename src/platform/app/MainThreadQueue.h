#pragma once
// Callbacks posted from any thread (ad and consent services) and run on the
// main thread at the start of the next frame, before they touch game state.
#include <functional>
#include <mutex>
#include <vector>

namespace platform {

class MainThreadQueue {
public:
    void Post(std::function<void()> callback) {
        std::lock_guard lock(mutex_);
        pending_.push_back(std::move(callback));
    }
    // Runs what was posted before the call; callbacks posted meanwhile wait a frame.
    void Drain() {
        std::vector<std::function<void()>> batch;
        {
            std::lock_guard lock(mutex_);
            batch.swap(pending_);
        }
        for (auto& callback : batch) callback();
    }
    bool empty() const {
        std::lock_guard lock(mutex_);
        return pending_.empty();
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> pending_;
};

}  // namespace platform
