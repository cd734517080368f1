#pragma once
// Change notifications: a Signal calls its subscribers in the order they
// subscribed; a Subscription ends its slot when it is destroyed or reset, so
// a component that goes away can never be called back. A subscriber that
// throws is logged and the others still run.
#include <algorithm>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace platform::localization {

class Subscription {
public:
    Subscription() = default;
    explicit Subscription(std::function<void()> cancel) : cancel_(std::move(cancel)) {}
    Subscription(Subscription&& o) noexcept : cancel_(std::exchange(o.cancel_, {})) {}
    Subscription& operator=(Subscription&& o) noexcept {
        if (this != &o) {
            Reset();
            cancel_ = std::exchange(o.cancel_, {});
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Reset(); }

    void Reset() {
        if (auto c = std::exchange(cancel_, {})) c();
    }
    bool active() const { return static_cast<bool>(cancel_); }

private:
    std::function<void()> cancel_;
};

namespace detail {
void LogSubscriberError(const char* what);
}

template <class... A>
class Signal {
public:
    using Handler = std::function<void(A...)>;

    [[nodiscard]] Subscription Subscribe(Handler fn) {
        const std::uint64_t id = core_->next++;
        core_->slots.push_back({id, std::make_shared<Handler>(std::move(fn))});
        std::weak_ptr<Core> weak = core_;
        return Subscription([weak, id] {
            if (auto core = weak.lock())
                std::erase_if(core->slots, [id](const Slot& s) { return s.id == id; });
        });
    }

    // Subscribers added while this runs are called from the next Emit; those
    // removed are not called.
    void Emit(A... args) const {
        const std::shared_ptr<Core> core = core_;  // the signal may go away in a handler
        const std::vector<Slot> snapshot = core->slots;
        for (const Slot& s : snapshot) {
            const bool live = std::any_of(core->slots.begin(), core->slots.end(),
                                          [&](const Slot& x) { return x.id == s.id; });
            if (!live) continue;
            try {
                (*s.fn)(args...);
            } catch (const std::exception& e) {
                detail::LogSubscriberError(e.what());
            } catch (...) {
                detail::LogSubscriberError("unknown exception");
            }
        }
    }

    int count() const { return static_cast<int>(core_->slots.size()); }

private:
    struct Slot {
        std::uint64_t id;
        std::shared_ptr<Handler> fn;
    };
    struct Core {
        std::vector<Slot> slots;
        std::uint64_t next = 1;
    };
    std::shared_ptr<Core> core_ = std::make_shared<Core>();
};

}  // namespace platform::localization
