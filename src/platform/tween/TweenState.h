#pragma once
// Inside of one tween, shared by Tween.cpp and TweenSystem.cpp only.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/tween/Tween.h"

namespace platform::tween::detail {

// The value a tween drives: reads its start, writes eased values.
class Channel {
public:
    virtual ~Channel() = default;
    // False once the thing being animated is gone.
    virtual bool Alive() const { return true; }
    // True when the channel drives a scene object (and so knows when it is gone).
    virtual bool TiedToObject() const { return false; }
    // Reads the start value and works out the end. False (with `error` set) when
    // the start cannot be used, e.g. a getter that returns NaN.
    virtual bool Capture(std::string& error) = 0;
    // Writes the value at eased progress `e` of the current pass (0 = start,
    // 1 = end; Back and Elastic curves go beyond).
    virtual void Apply(float e) = 0;
    // Incremental loops: the next pass starts at this pass's end.
    virtual void ShiftIncrement() = 0;

    bool relative = false;
    bool reversed = false;  // From(): play from the target back to the current value
    bool hasFrom = false;   // From(value)
    Vec4 fromValue{0};
};

struct TweenState {
    std::uint64_t id = 0;
    std::string what;  // "Move on 'Door'", for messages
    std::unique_ptr<Channel> channel;

    float duration = 0;
    float delay = 0;
    Ease ease = kDefaultEase;
    int loops = 1;  // < 0: for ever
    LoopType loopType = LoopType::Restart;
    bool unscaled = false;

    std::vector<TweenKey> keys;
    std::vector<HandleId> links;  // every one must stay alive

    std::function<void()> onUpdate, onStepComplete, onComplete;

    std::int64_t createdFrame = 0;
    bool started = false;
    bool paused = false;
    bool killed = false;
    float delayElapsed = 0;
    float elapsed = 0;  // within the current pass
    int completedLoops = 0;

    bool Matches(const TweenKey& key) const;
    bool LinksAlive() const;
    bool backward() const { return loopType == LoopType::Yoyo && (completedLoops % 2) == 1; }
};

}  // namespace platform::tween::detail
