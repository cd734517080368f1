/*
 * Both clocks derive wall time from one recorded start time plus the seconds in Now(), so a later
 * change to the system clock does not shift LocalNow().
 */
#include "platform/services/Clock.h"

namespace platform::services {

namespace {
WallTime WallAt(WallTime start, double seconds) {
    return start +
           std::chrono::duration_cast<WallTime::duration>(std::chrono::duration<double>(seconds));
}
}  // namespace

SteadyClock::SteadyClock()
    : start_(std::chrono::steady_clock::now()), wallStart_(std::chrono::system_clock::now()) {}

double SteadyClock::Now() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

WallTime SteadyClock::LocalNow() const {
    return WallAt(wallStart_, Now());
}

ManualClock::ManualClock() : ManualClock(std::chrono::system_clock::now()) {}

ManualClock::ManualClock(WallTime wallStart) : wallStart_(wallStart) {}

WallTime ManualClock::LocalNow() const {
    return WallAt(wallStart_, Now());
}

void ManualClock::Advance(double seconds) {
    // The negated test also catches NaN, since comparing NaN with anything is false; written as
    // `seconds <= 0` it would let NaN into now_.
    if (!(seconds > 0)) return;
    // Only the main thread advances; the worker reads.
    now_.store(now_.load() + seconds);
}

}  // namespace platform::services
