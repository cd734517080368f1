/*
 * Drives coroutines as a stack of handles per routine, outermost first, of which only the
 * innermost is resumed. Start runs a new routine at once, and Tick later resumes those that Due
 * finds ready; both go through Advance, which runs until the next timed wait and records it in the
 * entry. Entries may move or be stopped while a coroutine runs, so they are found again by id
 * after each resume. Stopping marks an entry, its frames are destroyed once none of them is
 * executing, and Compact then drops it.
 */
#include "platform/time/RoutineScheduler.h"

#include <algorithm>

namespace platform {

using Kind = Routine::WaitRequest::Kind;

RoutineScheduler::~RoutineScheduler() {
    for (Entry& e : entries_) DestroyStack(e);
}

void RoutineScheduler::DestroyStack(Entry& entry) {
    // Innermost first: a child's frame may refer to its parent's locals.
    for (auto it = entry.stack.rbegin(); it != entry.stack.rend(); ++it) it->destroy();
    // Emptying the stack makes a second call harmless: after a failure Advance has already
    // destroyed the frames when Start or Tick calls this again.
    entry.stack.clear();
}

RoutineId RoutineScheduler::Start(HandleId owner, Routine routine, const Time& time) {
    if (!routine.valid()) return 0;
    Entry entry;
    entry.id = nextId_++;
    entry.owner = owner;
    entry.stack.push_back(routine.Release());
    entries_.push_back(std::move(entry));
    const RoutineId id = entries_.back().id;
    // The id goes on running_ before the first resume, so that a routine stopping itself is only
    // marked and its executing frame is not destroyed underneath it.
    running_.push_back(id);
    // Advance may start further routines, which append to entries_; find ours again by id.
    const bool alive = Advance(entries_.back(), time);
    running_.pop_back();
    auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.id == id; });
    if (it != entries_.end() && (!alive || it->stopped)) {
        DestroyStack(*it);
        it->stopped = true;
        if (running_.empty()) Compact();
        return 0;
    }
    return id;
}

// The reference is used only to read the id, because a resume can start routines and reallocate
// entries_. False means finished, failed or stopped; the caller then destroys what is left of the
// stack.
bool RoutineScheduler::Advance(Entry& entryRef, const Time& time) {
    const RoutineId id = entryRef.id;
    auto find = [&]() -> Entry* {
        for (Entry& e : entries_)
            if (e.id == id) return &e;
        return nullptr;
    };
    while (true) {
        Entry* entry = find();
        if (!entry || entry->stopped) return false;
        Routine::Handle leaf = entry->stack.back();
        leaf.resume();
        // The resumed code may have started routines (entries_ may have moved) or stopped this one.
        entry = find();
        if (!entry || entry->stopped) return false;
        auto& promise = leaf.promise();
        // A throwing coroutine also reaches its final suspend, so the error is tested before
        // done(). The pointer is copied out first, since the promise dies with the frame. An
        // exception in a child ends the whole stack; the parent gets no chance to catch it.
        if (promise.error) {
            std::exception_ptr error = promise.error;
            const HandleId owner = entry->owner;
            DestroyStack(*entry);
            entry->stopped = true;
            if (onError) onError(owner, error);
            return false;
        }
        if (leaf.done()) {
            leaf.destroy();
            entry->stack.pop_back();
            if (entry->stack.empty()) return false;
            continue;  // the parent goes on at once
        }
        Routine::WaitRequest request = std::move(promise.request);
        // Moving leaves the kind and the child handle behind in the promise, so both are reset to
        // keep an old request from being read again.
        promise.request = {};
        switch (request.kind) {
            case Kind::Child:
                entry->stack.push_back(request.child);
                continue;  // the child starts at once
            case Kind::GameSeconds:
                // The end is absolute: Seconds{2} at time 5.0 gives 7.0. If the frame that resumes
                // it is at 7.01, a following wait counts from 7.01.
                entry->until = time.time + request.seconds;
                break;
            case Kind::RealSeconds:
                entry->until = time.unscaledTime + request.seconds;
                break;
            case Kind::Until:
                entry->condition = std::move(request.condition);
                break;
            case Kind::Frame:
            case Kind::None:
                break;
        }
        entry->wait = request.kind == Kind::None ? Kind::Frame : request.kind;
        entry->afterFrame = time.frameCount;
        return true;
    }
}

// A wait recorded in frame 10 is due in frame 11 at the earliest, even Seconds{0}. An empty
// WaitUntil condition counts as met.
bool RoutineScheduler::Due(const Entry& e, const Time& time) const {
    // Every wait lasts at least until the next frame.
    if (time.frameCount <= e.afterFrame) return false;
    switch (e.wait) {
        case Kind::GameSeconds: return time.time >= e.until;
        case Kind::RealSeconds: return time.unscaledTime >= e.until;
        case Kind::Until: return !e.condition || e.condition();
        default: return true;
    }
}

// The ids are copied up front, so the loop stays valid when entries_ grows and leaves out routines
// started during it.
void RoutineScheduler::Tick(const Time& time) {
    const std::size_t count = entries_.size();
    std::vector<RoutineId> ids;
    ids.reserve(count);
    for (std::size_t i = 0; i < count; ++i) ids.push_back(entries_[i].id);
    for (RoutineId id : ids) {
        auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.id == id; });
        if (it == entries_.end() || it->stopped) continue;
        bool due = false;
        try {
            due = Due(*it, time);
        } catch (...) {
            const HandleId owner = it->owner;
            DestroyStack(*it);
            it->stopped = true;
            if (onError) onError(owner, std::current_exception());
            continue;
        }
        if (!due) continue;
        running_.push_back(id);
        const bool alive = Advance(*it, time);
        running_.pop_back();
        it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.id == id; });
        if (it != entries_.end() && (!alive || it->stopped)) {
            DestroyStack(*it);
            it->stopped = true;
        }
    }
    Compact();
}

bool RoutineScheduler::IsResuming(RoutineId id) const {
    return std::find(running_.begin(), running_.end(), id) != running_.end();
}

void RoutineScheduler::StopWhere(const std::function<bool(const Entry&)>& match) {
    for (Entry& e : entries_) {
        if (e.stopped || !match(e)) continue;
        e.stopped = true;
        // A routine that is executing right now (it stopped itself, or a routine
        // it started did) is destroyed once its resume returns.
        if (!IsResuming(e.id)) DestroyStack(e);
    }
    if (running_.empty()) Compact();
}

void RoutineScheduler::Stop(RoutineId id) {
    StopWhere([&](const Entry& e) { return e.id == id; });
}

void RoutineScheduler::StopOwnedBy(HandleId owner) {
    StopWhere([&](const Entry& e) { return e.owner == owner; });
}

void RoutineScheduler::StopAll() {
    StopWhere([](const Entry&) { return true; });
}

bool RoutineScheduler::IsRunning(RoutineId id) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const Entry& e) { return e.id == id && !e.stopped; });
}

int RoutineScheduler::CountOwnedBy(HandleId owner) const {
    return static_cast<int>(std::count_if(entries_.begin(), entries_.end(), [&](const Entry& e) {
        return e.owner == owner && !e.stopped;
    }));
}

// A stopped entry that still has frames is one being resumed, and stays until its caller has
// destroyed them.
void RoutineScheduler::Compact() {
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                  [](const Entry& e) { return e.stopped && e.stack.empty(); }),
                   entries_.end());
}

}  // namespace platform
