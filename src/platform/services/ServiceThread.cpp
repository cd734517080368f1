#include "platform/services/ServiceThread.h"

#include <chrono>
#include <exception>
#include <vector>

#include "platform/app/Log.h"

namespace platform::services {

ServiceThread::ServiceThread(const Clock& clock) : clock_(clock) {}

ServiceThread::~ServiceThread() {
    Stop();
}

void ServiceThread::Post(double delaySeconds, std::function<void()> task) {
    if (!task) return;
    if (!(delaySeconds > 0)) delaySeconds = 0;
    std::lock_guard lock(mutex_);
    if (stopping_) return;
    tasks_.emplace(Key{clock_.Now() + delaySeconds, nextSeq_++}, std::move(task));
    // Started on first use: most worlds (tests of other facilities) never post.
    if (!worker_.joinable())
        worker_ = std::thread([this] {
            workerId_.store(std::this_thread::get_id());
            Loop();
        });
    wake_.notify_all();
}

void ServiceThread::Pump() {
    if (!clock_.manual() || OnWorker()) return;
    std::unique_lock lock(mutex_);
    if (stopping_ || !worker_.joinable()) return;
    // Between pumps the worker is idle, so with nothing due there is nothing
    // to hand over: most frames cost no wake-up and no wait.
    if (tasks_.empty() || tasks_.begin()->first.first > clock_.Now()) return;
    const std::uint64_t request = ++pumpRequested_;
    wake_.notify_all();
    idle_.wait(lock, [&] { return stopping_ || pumpDone_ >= request; });
}

void ServiceThread::Stop() {
    std::map<Key, std::function<void()>> dropped;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        wake_.notify_all();
        idle_.notify_all();
    }
    if (worker_.joinable()) {
        if (OnWorker())
            worker_.detach();  // a task that stops its own thread: let it unwind
        else
            worker_.join();
    }
    {
        std::lock_guard lock(mutex_);
        dropped.swap(tasks_);
    }
    // `dropped` goes here, outside the lock: its callbacks may own services objects.
}

std::size_t ServiceThread::pending() const {
    std::lock_guard lock(mutex_);
    return tasks_.size();
}

void ServiceThread::Loop() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        if (clock_.manual()) {
            wake_.wait(lock, [&] { return stopping_ || pumpRequested_ != pumpDone_; });
            if (stopping_) break;
            const std::uint64_t request = pumpRequested_;
            RunDue(lock);
            pumpDone_ = request;
            idle_.notify_all();
            continue;
        }
        if (tasks_.empty()) {
            wake_.wait(lock, [&] { return stopping_ || !tasks_.empty(); });
            continue;
        }
        const double wait = tasks_.begin()->first.first - clock_.Now();
        if (wait > 0) {
            wake_.wait_for(lock, std::chrono::duration<double>(wait));
            continue;
        }
        RunFirst(lock);
    }
}

void ServiceThread::RunDue(std::unique_lock<std::mutex>& lock) {
    while (!stopping_ && !tasks_.empty() && tasks_.begin()->first.first <= clock_.Now())
        RunFirst(lock);
}

void ServiceThread::RunFirst(std::unique_lock<std::mutex>& lock) {
    auto node = tasks_.extract(tasks_.begin());
    lock.unlock();
    try {
        node.mapped()();
    } catch (const std::exception& e) {
        log::Error("services: a callback failed: {}", e.what());
    } catch (...) {
        log::Error("services: a callback failed");
    }
    // The task and what it holds go before the lock is taken again.
    { auto done = std::move(node); }
    lock.lock();
}

}  // namespace platform::services
