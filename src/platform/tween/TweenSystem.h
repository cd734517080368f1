#pragma once
// Runs every tween of a World once per frame, after the timed routines, and
// drops tweens whose targets are gone. Reach it as world.Facility<TweenSystem>();
// game code normally goes through the Tween creators instead.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/scene/Subsystem.h"
#include "platform/tween/Tween.h"

namespace platform::tween {

namespace detail {
struct TweenState;
}

class TweenSystem : public Subsystem {
public:
    TweenSystem();
    ~TweenSystem() override;

    void Tweens(World& world) override;
    // Tweens tied to nothing cannot tell whether what their callbacks touch
    // survived the load, so they end with the old scene; tied tweens end when
    // their targets are gone.
    void SceneChanged(World& world) override;

    int Kill(const TweenKey& key, bool complete = false);
    int Pause(const TweenKey& key);
    int Play(const TweenKey& key);
    int KillAll(bool complete = false);
    bool IsTweening(const TweenKey& key) const;
    // Tweens that have not ended.
    int activeCount() const;

    // Used by the Tween creators and handles.
    Tween Add(std::unique_ptr<detail::TweenState> state);
    detail::TweenState* Find(std::uint64_t id) const;
    void KillOne(detail::TweenState& state, bool complete);

private:
    void Update(detail::TweenState& state, World& world);
    void Compact();

    std::vector<std::unique_ptr<detail::TweenState>> tweens_;
    std::unordered_map<std::uint64_t, detail::TweenState*> byId_;
    std::uint64_t nextId_ = 1;
    bool updating_ = false;
};

}  // namespace platform::tween
