#pragma once
// Timed routines: C++20 coroutines that a component starts and the World
// resumes once per frame, after Update. Inside one:
//   co_await platform::Seconds{2};        // two seconds of game time
//   co_await platform::NextFrame{};       // the next frame
//   co_await platform::RealSeconds{1};    // one second of real time
//   co_await platform::WaitUntil{[&] { return done; }};
//   co_await OtherRoutine();              // run another routine to its end
// A routine that is a member function keeps `this`; the World destroys the
// coroutine before its owner goes, so `this` never dangles.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace platform {

struct Seconds {
    float value = 0;
};
struct RealSeconds {
    float value = 0;
};
struct NextFrame {};
struct WaitUntil {
    std::function<bool()> condition;
};

using RoutineId = std::uint64_t;

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct WaitRequest {
        enum class Kind { None, Frame, GameSeconds, RealSeconds, Until, Child } kind = Kind::None;
        float seconds = 0;
        std::function<bool()> condition;
        Handle child;
    };

    struct promise_type {
        WaitRequest request;
        std::exception_ptr error;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }

        std::suspend_always await_transform(Seconds s) {
            request = {WaitRequest::Kind::GameSeconds, s.value, {}, {}};
            return {};
        }
        std::suspend_always await_transform(RealSeconds s) {
            request = {WaitRequest::Kind::RealSeconds, s.value, {}, {}};
            return {};
        }
        std::suspend_always await_transform(NextFrame) {
            request = {WaitRequest::Kind::Frame, 0, {}, {}};
            return {};
        }
        std::suspend_always await_transform(WaitUntil w) {
            request = {WaitRequest::Kind::Until, 0, std::move(w.condition), {}};
            return {};
        }
        std::suspend_always await_transform(Routine&& child) {
            request = {WaitRequest::Kind::Child, 0, {}, child.Release()};
            return {};
        }
    };

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    bool valid() const { return static_cast<bool>(handle_); }
    Handle Release() { return std::exchange(handle_, {}); }

private:
    Handle handle_;
};

}  // namespace platform
