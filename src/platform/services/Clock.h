#pragma once
// The services' own clock. Ad latency, display times and the app-open expiry
// run on real time, not game time: a paused game still loads and expires ads.
// Windowed runs use the steady clock; headless runs and tests use a manual
// clock that moves only when told, so a run with the same inputs repeats.
#include <atomic>
#include <chrono>

namespace platform::services {

using WallTime = std::chrono::system_clock::time_point;

class Clock {
public:
    virtual ~Clock() = default;
    // Seconds since the clock began; never goes back.
    virtual double Now() const = 0;
    // The wall-clock time matching Now() (what an ad's expiry is measured in).
    virtual WallTime LocalNow() const = 0;
    // A manual clock only moves through Advance; the service thread then runs
    // only when pumped (see ServiceThread::Pump).
    virtual bool manual() const = 0;
};

class SteadyClock final : public Clock {
public:
    SteadyClock();
    double Now() const override;
    WallTime LocalNow() const override;
    bool manual() const override { return false; }

private:
    std::chrono::steady_clock::time_point start_;
    WallTime wallStart_;
};

class ManualClock final : public Clock {
public:
    // `wallStart` is the wall time at Now() == 0; the current time by default.
    ManualClock();
    explicit ManualClock(WallTime wallStart);
    double Now() const override { return now_.load(); }
    WallTime LocalNow() const override;
    bool manual() const override { return true; }

    // Negative or NaN steps are ignored: the clock never goes back.
    void Advance(double seconds);

private:
    std::atomic<double> now_{0};
    WallTime wallStart_;
};

}  // namespace platform::services
