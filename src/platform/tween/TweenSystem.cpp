#include "platform/tween/TweenSystem.h"

#include <algorithm>
#include <exception>

#include "platform/app/Log.h"
#include "platform/scene/World.h"
#include "platform/tween/TweenState.h"

namespace platform::tween {

using detail::TweenState;

namespace {

// A pass shorter than this ends within the frame it starts; many such passes
// in one frame are capped so an endless loop of tiny passes cannot hang it.
constexpr int kMaxPassesPerFrame = 1000;

// Runs one callback. A throwing callback (most often a null reference in game
// code) is logged once and ends its tween, instead of failing every frame.
bool Call(TweenState& s, const std::function<void()>& fn, const char* which) {
    if (!fn) return true;
    try {
        fn();
        return true;
    } catch (const std::exception& e) {
        log::Error("tween {}: {} failed: {}; the tween ends", s.what, which, e.what());
    } catch (...) {
        log::Error("tween {}: {} failed; the tween ends", s.what, which);
    }
    s.killed = true;
    return false;
}

bool Alive(const TweenState& s) { return s.LinksAlive() && s.channel->Alive(); }

bool Start(TweenState& s) {
    std::string error;
    if (!s.channel->Capture(error)) {
        log::Error("tween {}: {}; the tween ends", s.what, error);
        s.killed = true;
        return false;
    }
    s.started = true;
    s.channel->Apply(Evaluate(s.ease, 0.0f));
    return true;
}

float PassEnd(const TweenState& s) { return s.backward() ? 0.0f : 1.0f; }

}  // namespace

TweenSystem::TweenSystem() = default;
TweenSystem::~TweenSystem() = default;

Tween TweenSystem::Add(std::unique_ptr<TweenState> state) {
    state->id = nextId_++;
    TweenState* raw = state.get();
    tweens_.push_back(std::move(state));
    byId_[raw->id] = raw;
    return Tween(this, raw->id);
}

TweenState* TweenSystem::Find(std::uint64_t id) const {
    auto it = byId_.find(id);
    if (it == byId_.end() || it->second->killed) return nullptr;
    return it->second;
}

void TweenSystem::Tweens(World& world) {
    updating_ = true;
    // Tweens created by callbacks during this pass start next frame.
    const std::size_t count = tweens_.size();
    for (std::size_t i = 0; i < count; ++i) {
        TweenState& s = *tweens_[i];
        if (s.killed) continue;
        if (!Alive(s)) {
            s.killed = true;  // the target is gone: end quietly
            continue;
        }
        if (s.paused) continue;
        Update(s, world);
    }
    updating_ = false;
    Compact();
}

void TweenSystem::Update(TweenState& s, World& world) {
    float dt = s.unscaled ? world.time.unscaledDeltaTime : world.time.deltaTime;
    // The frame a tween is made in does not count towards it, so a tween made
    // at time T of duration d ends at T + d (as a routine's wait does).
    if (s.createdFrame == world.time.frameCount) dt = 0;
    if (!(dt >= 0)) dt = 0;

    if (!s.started) {
        s.delayElapsed += dt;
        if (s.delayElapsed < s.delay) return;
        dt = s.delayElapsed - s.delay;
        if (!Start(s)) return;
    }

    s.elapsed += dt;
    int passes = 0;
    while (s.duration <= 0 || s.elapsed >= s.duration) {
        // The pass is over: land on its end exactly.
        s.channel->Apply(PassEnd(s));
        ++s.completedLoops;
        const bool last = s.loops > 0 && s.completedLoops >= s.loops;
        if (last) {
            s.elapsed = s.duration;
            if (!Call(s, s.onUpdate, "OnUpdate")) return;
            if (!Call(s, s.onStepComplete, "OnStepComplete")) return;
            s.killed = true;
            Call(s, s.onComplete, "OnComplete");
            return;
        }
        if (!Call(s, s.onStepComplete, "OnStepComplete") || s.killed) return;
        if (s.loopType == LoopType::Incremental) s.channel->ShiftIncrement();
        if (s.duration <= 0) {
            s.elapsed = 0;
            break;  // zero-length passes: one per frame
        }
        s.elapsed -= s.duration;
        if (++passes >= kMaxPassesPerFrame) {
            s.elapsed = std::fmod(s.elapsed, s.duration);
            break;
        }
    }
    const float u = s.duration > 0 ? s.elapsed / s.duration : 0.0f;
    s.channel->Apply(Evaluate(s.ease, s.backward() ? 1.0f - u : u));
    Call(s, s.onUpdate, "OnUpdate");
}

void TweenSystem::KillOne(TweenState& s, bool complete) {
    if (s.killed) return;
    // No compaction until we are done with `s`: a completion callback may kill
    // other tweens.
    const bool was = updating_;
    updating_ = true;
    if (complete && Alive(s) && (s.started || Start(s))) {
        if (s.loops < 0) {
            s.channel->Apply(PassEnd(s));
        } else {
            // Run the remaining passes to their ends, without their callbacks.
            while (s.completedLoops < s.loops) {
                s.channel->Apply(PassEnd(s));
                ++s.completedLoops;
                if (s.completedLoops < s.loops && s.loopType == LoopType::Incremental)
                    s.channel->ShiftIncrement();
            }
        }
        s.killed = true;
        Call(s, s.onComplete, "OnComplete");
    }
    s.killed = true;
    updating_ = was;
    if (!updating_) Compact();
}

int TweenSystem::Kill(const TweenKey& key, bool complete) {
    int n = 0;
    const bool was = updating_;
    updating_ = true;
    // Index loop: a completion callback may add tweens.
    for (std::size_t i = 0; i < tweens_.size(); ++i) {
        TweenState& s = *tweens_[i];
        if (s.killed || !s.Matches(key)) continue;
        KillOne(s, complete);
        ++n;
    }
    updating_ = was;
    if (!updating_) Compact();
    return n;
}

int TweenSystem::KillAll(bool complete) {
    int n = 0;
    const bool was = updating_;
    updating_ = true;
    for (std::size_t i = 0; i < tweens_.size(); ++i) {
        if (tweens_[i]->killed) continue;
        KillOne(*tweens_[i], complete);
        ++n;
    }
    updating_ = was;
    if (!updating_) Compact();
    return n;
}

int TweenSystem::Pause(const TweenKey& key) {
    int n = 0;
    for (auto& s : tweens_)
        if (!s->killed && s->Matches(key)) {
            s->paused = true;
            ++n;
        }
    return n;
}

int TweenSystem::Play(const TweenKey& key) {
    int n = 0;
    for (auto& s : tweens_)
        if (!s->killed && s->Matches(key)) {
            s->paused = false;
            ++n;
        }
    return n;
}

bool TweenSystem::IsTweening(const TweenKey& key) const {
    return std::any_of(tweens_.begin(), tweens_.end(), [&](const auto& s) { return !s->killed && s->Matches(key); });
}

int TweenSystem::activeCount() const {
    return static_cast<int>(std::count_if(tweens_.begin(), tweens_.end(), [](const auto& s) { return !s->killed; }));
}

void TweenSystem::SceneChanged(World&) {
    for (auto& s : tweens_) {
        if (s->killed) continue;
        const bool tied = !s->links.empty() || s->channel->TiedToObject();
        if (!tied || !Alive(*s)) s->killed = true;
    }
    Compact();
}

void TweenSystem::Compact() {
    auto dead = [](const std::unique_ptr<TweenState>& s) { return s->killed; };
    for (auto& s : tweens_)
        if (s->killed) byId_.erase(s->id);
    tweens_.erase(std::remove_if(tweens_.begin(), tweens_.end(), dead), tweens_.end());
}

}  // namespace platform::tween
