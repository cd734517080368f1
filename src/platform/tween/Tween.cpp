/*
 * Builds tweens and the handles that steer them. A creator checks the target value, wraps reading
 * and writing in a channel, and Make hands a TweenState holding that channel to the world's
 * TweenSystem. A channel's Capture fixes the start and end, Apply writes the blend for an eased
 * progress, and ShiftIncrement moves the range on by its own length; Capture has to come first,
 * since the range is only a placeholder before it. The Tween methods look the state up by id on
 * each call and do nothing once it is gone.
 */
#include "platform/tween/Tween.h"

#include <algorithm>
#include <utility>

#include "platform/app/Log.h"
#include "platform/scene/World.h"
#include "platform/tween/TweenState.h"
#include "platform/tween/TweenSystem.h"

namespace platform::tween {

// ---- keys ---------------------------------------------------------------------

TweenKey::TweenKey(const Handled& target) : kind_(Kind::Handle), handle_(target.handleId()) {}
// Uses the game object's handle, so a key made from a transform equals one made from its game
// object.
TweenKey::TweenKey(const Transform& transform) : TweenKey(static_cast<const Handled&>(transform.gameObject())) {}
TweenKey::TweenKey(std::string_view id) : kind_(Kind::Text), text_(id) {}
TweenKey::TweenKey(std::int64_t id) : kind_(Kind::Number), number_(id) {}

namespace detail {

// An empty key matches nothing, so a call with a blank key cannot hit tweens by accident.
bool TweenState::Matches(const TweenKey& key) const {
    if (key.empty()) return false;
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

// Without links the result is true; with several, a single dead one makes it false.
bool TweenState::LinksAlive() const {
    return std::all_of(links.begin(), links.end(),
                       [](const HandleId& h) { return platform::detail::ResolveHandle(h) != nullptr; });
}

}  // namespace detail

namespace {

using detail::Channel;
using detail::TweenState;

// One NaN or infinite component fails the whole vector. Creators with fewer than four values fill
// the rest with 0, which passes.
bool Finite(const Vec4& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) && std::isfinite(v.w); }

// Exact at both ends (a·0 + b·1 == b), so the last frame lands on the target.
Vec4 Mix(const Vec4& a, const Vec4& b, float e) { return a * (1.0f - e) + b * e; }

// Floats, vectors and colours all travel as four floats.
class ValueChannel : public Channel {
public:
    using Getter = std::function<Vec4()>;
    using Setter = std::function<void(const Vec4&)>;

    // Whether there was an owner is noted now, because owner_ reads null after the transform is
    // destroyed and would then look like a channel that never had one.
    ValueChannel(Getter get, Setter set, Vec4 to, bool clamp01, Ref<Transform> owner = nullptr)
        : get_(std::move(get)), set_(std::move(set)), to_(to), clamp01_(clamp01), owner_(owner),
          tiedToTransform_(owner.get() != nullptr) {}

    bool Alive() const override { return !tiedToTransform_ || owner_.get() != nullptr; }
    bool TiedToObject() const override { return tiedToTransform_; }

    // An explicit start value replaces the getter, and without either the start is 0. With a
    // current value of 2 and a target of 3, a relative tween runs from 2 to 5, and reversed it
    // runs from 5 to 2. The target is worked out before the swap, so a relative offset counts from
    // the current value in both directions.
    bool Capture(std::string& error) override {
        Vec4 current = hasFrom ? fromValue : (get_ ? get_() : Vec4(0));
        if (!Finite(current)) {
            error = "its start value is not a number";
            return false;
        }
        Vec4 target = relative ? current + to_ : to_;
        start_ = current;
        end_ = target;
        if (reversed) std::swap(start_, end_);
        if (!Finite(end_)) {
            error = "its end value is not a number";
            return false;
        }
        return true;
    }

    // Back and Elastic eases pass e outside 0..1. The clamp keeps colours and fades in range: a
    // fade from 0 to 1 at e = 1.1 writes 1. A result that is not finite is dropped, and the target
    // keeps its last value.
    void Apply(float e) override {
        Vec4 v = Mix(start_, end_, e);
        if (clamp01_) v = glm::clamp(v, Vec4(0), Vec4(1));
        if (Finite(v) && set_) set_(v);
    }

    // A range of 0 to 5 becomes 5 to 10, then 10 to 15. The length has to be taken before start_
    // is overwritten.
    void ShiftIncrement() override {
        const Vec4 delta = end_ - start_;
        start_ = end_;
        end_ += delta;
    }

private:
    Getter get_;
    Setter set_;
    // The value as the caller gave it, an offset when the tween is relative; end_ holds the
    // resolved one.
    Vec4 to_;
    bool clamp01_;
    Ref<Transform> owner_;
    bool tiedToTransform_;
    Vec4 start_{0}, end_{0};
};

// Each mode has its own pair of fields: Fast blends the quaternions startQ_ and endQ_,
// FastBeyond360 blends the Euler angles startE_ and endE_, and the axis modes turn base_ by a
// growing part of add_. Capture fills only the fields of its mode, and Apply and ShiftIncrement
// must read the same ones.
class RotationChannel : public Channel {
public:
    RotationChannel(Transform& target, bool local, RotateMode mode, const Vec3& euler)
        : target_(target), local_(local), mode_(mode), euler_(euler) {}

    bool Alive() const override { return target_.get() != nullptr; }
    bool TiedToObject() const override { return true; }

    bool Capture(std::string& error) override {
        Transform* t = target_.get();
        if (!t) {
            error = "its object is gone";
            return false;
        }
        Quat current = local_ ? t->localRotation() : t->rotation();
        // A given start value is taken as Euler angles; its fourth component is ignored.
        if (hasFrom) current = math::FromEuler(Vec3(fromValue));
        switch (mode_) {
            case RotateMode::Fast: {
                startQ_ = current;
                // A relative turn adds the angles to the current Euler angles before converting;
                // it does not multiply rotations as the axis modes do.
                endQ_ = relative ? math::FromEuler(math::ToEuler(current) + euler_) : math::FromEuler(euler_);
                if (reversed) std::swap(startQ_, endQ_);
                break;
            }
            case RotateMode::FastBeyond360: {
                // Kept as angles because a quaternion cannot tell two full turns from none;
                // blending the angles passes through both turns.
                startE_ = math::ToEuler(current);
                endE_ = relative ? startE_ + euler_ : euler_;
                if (reversed) std::swap(startE_, endE_);
                break;
            }
            case RotateMode::WorldAxisAdd:
            case RotateMode::LocalAxisAdd: {
                // These modes add their angles in any case, so the relative flag is not looked at.
                base_ = current;
                add_ = euler_;
                if (reversed) {
                    // Start turned by the angles and come back to where it is now.
                    base_ = Added(current, 1.0f);
                    // Added reads add_, so the sign may change only after base_ has been worked
                    // out.
                    add_ = -euler_;
                }
                break;
            }
        }
        // Quaternions that the mode does not use are still the identity and pass, so one test
        // serves all modes.
        if (!math::IsFinite(startQ_) || !math::IsFinite(endQ_) || !math::IsFinite(base_)) {
            error = "its rotation is not a number";
            return false;
        }
        return true;
    }

    void Apply(float e) override {
        Transform* t = target_.get();
        if (!t) return;
        Quat q;
        switch (mode_) {
            case RotateMode::Fast:
                // The ends skip slerp and normalize, whose rounding could leave the object
                // slightly off its target. In between, slerp takes the shorter way round.
                if (e == 0.0f) q = startQ_;
                else if (e == 1.0f) q = endQ_;
                else q = glm::normalize(glm::slerp(startQ_, endQ_, e));
                break;
            case RotateMode::FastBeyond360: {
                const Vec3 a = startE_ * (1.0f - e) + endE_ * e;
                q = math::FromEuler(a);
                break;
            }
            case RotateMode::WorldAxisAdd:
            case RotateMode::LocalAxisAdd:
                q = Added(base_, e);
                break;
        }
        // A broken rotation is not written, so the transform keeps its last good one.
        if (!math::IsFinite(q)) return;
        if (local_) t->SetLocalRotation(q);
        else t->SetRotation(q);
    }

    void ShiftIncrement() override {
        switch (mode_) {
            case RotateMode::Fast: {
                // The turn that leads from start to end, applied once more on top of the end.
                // Normalizing the result keeps rounding errors from building up over many loops.
                const Quat delta = endQ_ * glm::inverse(startQ_);
                startQ_ = endQ_;
                endQ_ = glm::normalize(delta * endQ_);
                break;
            }
            case RotateMode::FastBeyond360: {
                const Vec3 delta = endE_ - startE_;
                startE_ = endE_;
                endE_ += delta;
                break;
            }
            case RotateMode::WorldAxisAdd:
            case RotateMode::LocalAxisAdd:
                // Only the base moves on by the full angles; add_ stays, so the next round turns
                // by the same amount.
                base_ = Added(base_, 1.0f);
                break;
        }
    }

private:
    // `from` turned by fraction e of the added angles.
    Quat Added(const Quat& from, float e) const {
        // The angles are scaled before the conversion, so turns beyond a full circle keep their
        // length. Multiplying on the left turns about the fixed axes (the parent's for a local
        // rotation), on the right about the object's own axes.
        const Quat turn = math::FromEuler(add_ * e);
        return glm::normalize(mode_ == RotateMode::WorldAxisAdd ? turn * from : from * turn);
    }

    Ref<Transform> target_;
    bool local_;
    RotateMode mode_;
    Vec3 euler_;
    Quat startQ_{1, 0, 0, 0}, endQ_{1, 0, 0, 0}, base_{1, 0, 0, 0};
    Vec3 startE_{0}, endE_{0}, add_{0};
};

std::string Describe(const char* kind, const Transform* t) {
    if (!t) return kind;
    return fmt::format("{} on '{}'", kind, t->gameObject().name);
}

// Checks what every creator gets. A bad target value makes no tween at all; a
// bad duration is repaired so the tween still ends where it should.
bool CheckTarget(const std::string& what, const Vec4& to) {
    if (Finite(to)) return true;
    log::Error("tween {}: the target value is not a number; no tween started", what);
    return false;
}

float CheckDuration(const std::string& what, float duration) {
    // NaN needs its own test, because it compares false with everything and would pass the check
    // for negative values.
    if (std::isnan(duration) || duration < 0) {
        log::Error("tween {}: duration {} is not a length of time; using 0", what, duration);
        return 0;
    }
    // Progress through an endless duration would never reach the end, so it becomes 0 as well.
    if (std::isinf(duration)) {
        log::Error("tween {}: the duration is endless; using 0", what);
        return 0;
    }
    return duration;
}

Tween Make(World& world, std::string what, std::unique_ptr<Channel> channel, float duration) {
    auto state = std::make_unique<TweenState>();
    state->what = std::move(what);
    state->channel = std::move(channel);
    // Reads the name from the state, since the parameter was moved from two lines earlier.
    state->duration = CheckDuration(state->what, duration);
    state->createdFrame = world.time.frameCount;
    return world.Facility<TweenSystem>().Add(std::move(state));
}

// Shared by the creators that write a vector to a transform. The Ref given to the channel lets
// Alive turn false when the transform is destroyed.
Tween MakeTransformTween(World& world, const char* kind, Transform& target, const Vec3& to, float duration,
                         ValueChannel::Getter get, ValueChannel::Setter set) {
    std::string what = Describe(kind, &target);
    if (!CheckTarget(what, Vec4(to, 0))) return {};
    auto channel = std::make_unique<ValueChannel>(std::move(get), std::move(set), Vec4(to, 0), false,
                                                  Ref<Transform>(target));
    Tween t = Make(world, std::move(what), std::move(channel), duration);
    // Tagging the tween with its target lets the calls that take a key find it without the handle.
    return t.SetId(TweenKey(target));
}

Tween MakeRotation(World& world, const char* kind, Transform& target, const Vec3& to, float duration,
                   bool local, RotateMode mode) {
    std::string what = Describe(kind, &target);
    if (!CheckTarget(what, Vec4(to, 0))) return {};
    Tween t = Make(world, std::move(what), std::make_unique<RotationChannel>(target, local, mode, to), duration);
    return t.SetId(TweenKey(target));
}

}  // namespace

// ---- creators -------------------------------------------------------------------

Tween Tween::Move(World& world, Transform& target, const Vec3& to, float duration) {
    // The lambdas hold a Ref and follow it without a test, so Alive has to be true before Capture
    // or Apply is called.
    Ref<Transform> r(target);
    return MakeTransformTween(
        world, "Move", target, to, duration, [r] { return Vec4(r->position(), 0); },
        [r](const Vec4& v) { r->SetPosition(Vec3(v)); });
}

Tween Tween::LocalMove(World& world, Transform& target, const Vec3& to, float duration) {
    Ref<Transform> r(target);
    return MakeTransformTween(
        world, "LocalMove", target, to, duration, [r] { return Vec4(r->localPosition(), 0); },
        [r](const Vec4& v) { r->SetLocalPosition(Vec3(v)); });
}

Tween Tween::Scale(World& world, Transform& target, const Vec3& to, float duration) {
    Ref<Transform> r(target);
    return MakeTransformTween(
        world, "Scale", target, to, duration, [r] { return Vec4(r->localScale(), 0); },
        [r](const Vec4& v) { r->SetLocalScale(Vec3(v)); });
}

Tween Tween::Rotate(World& world, Transform& target, const Vec3& to, float duration, RotateMode mode) {
    return MakeRotation(world, "Rotate", target, to, duration, false, mode);
}

Tween Tween::LocalRotate(World& world, Transform& target, const Vec3& to, float duration, RotateMode mode) {
    return MakeRotation(world, "LocalRotate", target, to, duration, true, mode);
}

// The overloads without a world take it from the target's game object, so the tween joins the
// world the target lives in.
Tween Tween::Move(Transform& target, const Vec3& to, float duration) {
    return Move(target.gameObject().world(), target, to, duration);
}
Tween Tween::LocalMove(Transform& target, const Vec3& to, float duration) {
    return LocalMove(target.gameObject().world(), target, to, duration);
}
Tween Tween::Scale(Transform& target, const Vec3& to, float duration) {
    return Scale(target.gameObject().world(), target, to, duration);
}
Tween Tween::Rotate(Transform& target, const Vec3& to, float duration, RotateMode mode) {
    return Rotate(target.gameObject().world(), target, to, duration, mode);
}
Tween Tween::LocalRotate(Transform& target, const Vec3& to, float duration, RotateMode mode) {
    return LocalRotate(target.gameObject().world(), target, to, duration, mode);
}

// This channel is tied to no object and always reports itself alive, so what the two functions
// capture must live as long as the tween. A missing getter starts from 0, and a missing setter is
// skipped.
Tween Tween::Float(World& world, std::function<float()> getter, std::function<void(float)> setter, float to,
                   float duration) {
    if (!CheckTarget("Float", Vec4(to, 0, 0, 0))) return {};
    auto channel = std::make_unique<ValueChannel>(
        [g = std::move(getter)] { return Vec4(g ? g() : 0.0f, 0, 0, 0); },
        [s = std::move(setter)](const Vec4& v) {
            if (s) s(v.x);
        },
        Vec4(to, 0, 0, 0), false);
    return Make(world, "Float", std::move(channel), duration);
}

Tween Tween::Vector(World& world, std::function<Vec3()> getter, std::function<void(const Vec3&)> setter,
                    const Vec3& to, float duration) {
    if (!CheckTarget("Vector", Vec4(to, 0))) return {};
    auto channel = std::make_unique<ValueChannel>(
        [g = std::move(getter)] { return Vec4(g ? g() : Vec3(0), 0); },
        [s = std::move(setter)](const Vec4& v) {
            if (s) s(Vec3(v));
        },
        Vec4(to, 0), false);
    return Make(world, "Vector", std::move(channel), duration);
}

// The four colour parts travel as x, y, z and w. The final true clamps each to 0..1, so an
// overshooting ease cannot produce a colour outside that range.
Tween Tween::ColorTo(World& world, std::function<platform::Color()> getter,
                     std::function<void(const platform::Color&)> setter, const platform::Color& to,
                     float duration) {
    if (!CheckTarget("ColorTo", Vec4(to.r, to.g, to.b, to.a))) return {};
    auto channel = std::make_unique<ValueChannel>(
        [g = std::move(getter)] {
            const platform::Color c = g ? g() : platform::Color{};
            return Vec4(c.r, c.g, c.b, c.a);
        },
        [s = std::move(setter)](const Vec4& v) {
            if (s) s(platform::Color{v.x, v.y, v.z, v.w});
        },
        Vec4(to.r, to.g, to.b, to.a), true);
    return Make(world, "ColorTo", std::move(channel), duration);
}

// Works like Float but with the clamp on, for values such as opacity that must stay within 0..1.
Tween Tween::Fade(World& world, std::function<float()> getter, std::function<void(float)> setter, float to,
                  float duration) {
    if (!CheckTarget("Fade", Vec4(to, 0, 0, 0))) return {};
    auto channel = std::make_unique<ValueChannel>(
        [g = std::move(getter)] { return Vec4(g ? g() : 0.0f, 0, 0, 0); },
        [s = std::move(setter)](const Vec4& v) {
            if (s) s(v.x);
        },
        Vec4(to, 0, 0, 0), true);
    return Make(world, "Fade", std::move(channel), duration);
}

Tween Tween::Value(World& world, float from, float to, float duration, std::function<void(float)> onValue) {
    // Both numbers are packed into one vector, so a single check covers the start and the target.
    if (!CheckTarget("Value", Vec4(from, to, 0, 0))) return {};
    auto channel = std::make_unique<ValueChannel>(
        nullptr,
        [s = std::move(onValue)](const Vec4& v) {
            if (s) s(v.x);
        },
        Vec4(to, 0, 0, 0), false);
    // Takes the place of the getter, which is null here; without it Capture would start from 0. A
    // later From(value) still replaces it.
    channel->hasFrom = true;
    channel->fromValue = Vec4(from, 0, 0, 0);
    return Make(world, "Value", std::move(channel), duration);
}

// ---- settings ---------------------------------------------------------------------

namespace {
// Null covers a Tween without a system and one whose id is no longer found, so chained calls need
// no check between them.
TweenState* Lookup(TweenSystem* system, std::uint64_t id) { return system ? system->Find(id) : nullptr; }
}  // namespace

Tween& Tween::SetEase(Ease ease) {
    if (TweenState* s = Lookup(system_, id_)) s->ease = ease;
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    if (TweenState* s = Lookup(system_, id_)) {
        // Written as a negated >= so that NaN is caught together with negative values.
        if (!(seconds >= 0) || std::isinf(seconds)) {
            log::Error("tween {}: delay {} is not a length of time; using 0", s->what, seconds);
            seconds = 0;
        }
        s->delay = seconds;
    }
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    if (TweenState* s = Lookup(system_, id_)) {
        // 0 plays once, like 1; any negative count loops for ever.
        s->loops = loops == 0 ? 1 : (loops < 0 ? -1 : loops);
        s->loopType = type;
    }
    return *this;
}

Tween& Tween::SetRelative(bool relative) {
    // Only Capture reads this flag, so a change after the start would have no effect on the range
    // already fixed.
    if (TweenState* s = Lookup(system_, id_); s && !s->started) s->channel->relative = relative;
    return *this;
}

Tween& Tween::From() {
    // Swaps the ends at capture: with a current value of 2 and a target of 10, the tween runs from
    // 10 to 2.
    if (TweenState* s = Lookup(system_, id_); s && !s->started) s->channel->reversed = true;
    return *this;
}

namespace {
// A bad value leaves hasFrom alone, so the tween still runs, from the start it would otherwise
// have had.
void SetFrom(TweenSystem* system, std::uint64_t id, const Vec4& v) {
    TweenState* s = Lookup(system, id);
    if (!s || s->started) return;
    if (!Finite(v)) {
        log::Error("tween {}: the start value is not a number; starting from the current value", s->what);
        return;
    }
    s->channel->hasFrom = true;
    s->channel->fromValue = v;
}
}  // namespace

// The value fills the channel's components in order, so it has to suit the tween: on a Move,
// From(5.0f) starts at (5, 0, 0).
Tween& Tween::From(float value) {
    SetFrom(system_, id_, Vec4(value, 0, 0, 0));
    return *this;
}
Tween& Tween::From(const Vec3& value) {
    SetFrom(system_, id_, Vec4(value, 0));
    return *this;
}
Tween& Tween::From(const platform::Color& value) {
    SetFrom(system_, id_, Vec4(value.r, value.g, value.b, value.a));
    return *this;
}

Tween& Tween::SetUnscaledTime(bool unscaled) {
    if (TweenState* s = Lookup(system_, id_)) s->unscaled = unscaled;
    return *this;
}

// Adds both a key, by which the tween can be found, and a link, by which LinksAlive notices that
// the object is gone. A repeated link changes nothing, as LinksAlive asks for all of them.
Tween& Tween::SetTarget(const Handled& target) {
    if (TweenState* s = Lookup(system_, id_)) {
        TweenKey key(target);
        if (!s->Matches(key)) s->keys.push_back(key);
        s->links.push_back(target.handleId());
    }
    return *this;
}

// Adds a key and does not replace earlier ones, so a Move tween given a text id is still found by
// its target too.
Tween& Tween::SetId(const TweenKey& id) {
    if (TweenState* s = Lookup(system_, id_); s && !id.empty() && !s->Matches(id)) s->keys.push_back(id);
    return *this;
}

// Each callback has one slot: a second call replaces the function set before.
Tween& Tween::OnUpdate(std::function<void()> fn) {
    if (TweenState* s = Lookup(system_, id_)) s->onUpdate = std::move(fn);
    return *this;
}
Tween& Tween::OnStepComplete(std::function<void()> fn) {
    if (TweenState* s = Lookup(system_, id_)) s->onStepComplete = std::move(fn);
    return *this;
}
Tween& Tween::OnComplete(std::function<void()> fn) {
    if (TweenState* s = Lookup(system_, id_)) s->onComplete = std::move(fn);
    return *this;
}

// ---- control ------------------------------------------------------------------------

void Tween::Kill(bool complete) {
    // A state was found, so system_ cannot be null here.
    if (TweenState* s = Lookup(system_, id_)) system_->KillOne(*s, complete);
}
void Tween::Pause() {
    if (TweenState* s = Lookup(system_, id_)) s->paused = true;
}
void Tween::Play() {
    if (TweenState* s = Lookup(system_, id_)) s->paused = false;
}
// Stays true while paused, whereas IsPlaying turns false.
bool Tween::IsActive() const { return Lookup(system_, id_) != nullptr; }
bool Tween::IsPlaying() const {
    const TweenState* s = Lookup(system_, id_);
    return s && !s->paused;
}
int Tween::CompletedLoops() const {
    const TweenState* s = Lookup(system_, id_);
    // A result of 0 can also mean that the tween is gone; IsActive tells the two apart.
    return s ? s->completedLoops : 0;
}

// The calls by key go to the same TweenSystem that Make adds to, so the caller does not need to
// have kept a Tween.
int Tween::Kill(World& world, const TweenKey& key, bool complete) {
    return world.Facility<TweenSystem>().Kill(key, complete);
}
int Tween::Pause(World& world, const TweenKey& key) { return world.Facility<TweenSystem>().Pause(key); }
int Tween::Play(World& world, const TweenKey& key) { return world.Facility<TweenSystem>().Play(key); }
bool Tween::IsTweening(World& world, const TweenKey& key) { return world.Facility<TweenSystem>().IsTweening(key); }

}  // namespace platform::tween
