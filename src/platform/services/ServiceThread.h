#pragma once
// The one worker thread of the simulated services. The real SDKs report from
// threads of their own; so does ours, and the game has to hand each callback
// to the main thread before it touches game state.
//
// Tasks are timed by a Clock. With a real clock the worker runs each task once
// it falls due. With a manual clock it runs only inside Pump(): the main thread
// advances the clock, pumps, and gets back control once every task due by then
// has run, so a headless run or a test sees the same callbacks in the same
// frames every time while they still arrive from another thread.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <utility>

#include "platform/services/Clock.h"

namespace platform::services {

class ServiceThread {
public:
    explicit ServiceThread(const Clock& clock);
    ~ServiceThread();
    ServiceThread(const ServiceThread&) = delete;
    ServiceThread& operator=(const ServiceThread&) = delete;

    // Runs `task` on the worker once `delaySeconds` of the clock have passed.
    // Tasks due at the same moment run in the order they were posted. Ignored
    // once stopped. An exception leaving a task is logged.
    void Post(double delaySeconds, std::function<void()> task);

    // Manual clock: runs every task due by the clock's Now(), including tasks
    // those tasks post without delay, and returns when they are done. Real
    // clock, or called from the worker itself: returns at once.
    void Pump();

    // Ends the worker and drops what has not run. Safe to call twice. (The
    // worker starts with the first Post.)
    void Stop();

    bool OnWorker() const { return std::this_thread::get_id() == workerId_.load(); }
    std::size_t pending() const;

private:
    using Key = std::pair<double, std::uint64_t>;  // due time, posting order

    void Loop();
    void RunDue(std::unique_lock<std::mutex>& lock);
    void RunFirst(std::unique_lock<std::mutex>& lock);

    const Clock& clock_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::map<Key, std::function<void()>> tasks_;
    std::uint64_t nextSeq_ = 0;
    std::uint64_t pumpRequested_ = 0;
    std::uint64_t pumpDone_ = 0;
    bool stopping_ = false;
    std::atomic<std::thread::id> workerId_{};
    std::thread worker_;
};

}  // namespace platform::services
