#pragma once
// Owns the running routines, resumes them when their waits are over and
// stops them with their owners.
#include <exception>
#include <functional>
#include <vector>

#include "platform/scene/Handle.h"
#include "platform/time/Routine.h"
#include "platform/time/Time.h"

namespace platform {

class RoutineScheduler {
public:
    RoutineScheduler() = default;
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Runs the routine at once up to its first wait. Returns 0 when it finished
    // (or failed) right away.
    RoutineId Start(HandleId owner, Routine routine, const Time& time);
    void Stop(RoutineId id);
    void StopOwnedBy(HandleId owner);
    void StopAll();
    // Resumes every routine whose wait is over. Routines started during the
    // tick first run on the next one.
    void Tick(const Time& time);

    bool IsRunning(RoutineId id) const;
    int CountOwnedBy(HandleId owner) const;
    int count() const { return static_cast<int>(entries_.size()); }

    // Called when a routine throws; the routine is ended.
    std::function<void(HandleId owner, std::exception_ptr)> onError;

private:
    struct Entry {
        RoutineId id = 0;
        HandleId owner;
        std::vector<Routine::Handle> stack;  // outermost first
        Routine::WaitRequest::Kind wait = Routine::WaitRequest::Kind::None;
        double until = 0;
        std::int64_t afterFrame = 0;
        std::function<bool()> condition;
        bool stopped = false;
    };

    // Resumes the innermost coroutine until it waits again. False when finished.
    bool Advance(Entry& entry, const Time& time);
    bool Due(const Entry& entry, const Time& time) const;
    static void DestroyStack(Entry& entry);
    void Compact();
    bool IsResuming(RoutineId id) const;
    void StopWhere(const std::function<bool(const Entry&)>& match);

    std::vector<Entry> entries_;
    RoutineId nextId_ = 1;
    std::vector<RoutineId> running_;  // routines being resumed right now, outermost first
};

}  // namespace platform
