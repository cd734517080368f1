#pragma once
// Tweens: drive a value from where it is to a target over a duration, shaped
// by an easing curve, with delays, loops and callbacks. Game code builds one
// with a creator and chains settings onto it:
//
//   Tween::Scale(world(), transform(), Vec3(1.1f), 0.5f)
//       .SetEase(Ease::InOutSine)
//       .SetLoops(-1, LoopType::Yoyo);
//
// The start value is read when the tween starts (after its delay), so the
// settings chained in the same frame all apply. Tweens advance once per frame
// after the timed routines (TweenSystem). A tween created at game time T with
// duration d lands on its target at T + d. See docs/tweens.md.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/math/Math.h"
#include "platform/scene/Handle.h"
#include "platform/tween/Easing.h"

namespace platform {
class World;
class Transform;
}  // namespace platform

namespace platform::tween {

// How a looping tween runs its passes. Restart: every pass runs start → end.
// Yoyo: every second pass runs back from end to start (the curve played
// backwards). Incremental: every pass starts where the last one ended and
// moves by the same amount again.
enum class LoopType { Restart, Yoyo, Incremental };

// How a rotation tween reads its target angles (Euler degrees, Z then X then Y).
//   Fast          absolute angles, turning the short way round (never more than 180°);
//   FastBeyond360 absolute angles interpolated as numbers, so 0 → 720 turns twice;
//   WorldAxisAdd  the angles are added, about the world (parent) axes;
//   LocalAxisAdd  the angles are added, about the object's own axes.
enum class RotateMode { Fast, FastBeyond360, WorldAxisAdd, LocalAxisAdd };

// What tweens can be found, paused and killed by: a scene object, a component,
// a transform (its object) or an id of the caller's choosing.
class TweenKey {
public:
    TweenKey() = default;
    TweenKey(const Handled& target);  // GameObject or Component
    TweenKey(const Transform& transform);
    TweenKey(std::string_view id);
    TweenKey(const char* id) : TweenKey(std::string_view(id)) {}
    TweenKey(std::int64_t id);
    TweenKey(int id) : TweenKey(static_cast<std::int64_t>(id)) {}

    bool operator==(const TweenKey&) const = default;
    bool empty() const { return kind_ == Kind::None; }
    // The handle behind an object or component key (null for ids).
    HandleId handle() const { return handle_; }

private:
    enum class Kind { None, Handle, Number, Text };
    Kind kind_ = Kind::None;
    HandleId handle_;
    std::int64_t number_ = 0;
    std::string text_;
};

class TweenSystem;

// A handle to one tween. Cheap to copy; every call on a tween that has ended
// (completed, killed, or never valid because its input was bad) does nothing.
class Tween {
public:
    Tween() = default;

    // ---- creators ------------------------------------------------------------
    // World position, local position, local scale.
    static Tween Move(World& world, Transform& target, const Vec3& to, float duration);
    static Tween LocalMove(World& world, Transform& target, const Vec3& to, float duration);
    static Tween Scale(World& world, Transform& target, const Vec3& to, float duration);
    // World or local rotation to Euler angles `to` (degrees), read per `mode`.
    static Tween Rotate(World& world, Transform& target, const Vec3& to, float duration,
                        RotateMode mode = RotateMode::Fast);
    static Tween LocalRotate(World& world, Transform& target, const Vec3& to, float duration,
                             RotateMode mode = RotateMode::Fast);
    // The same, with the world taken from the transform's object.
    static Tween Move(Transform& target, const Vec3& to, float duration);
    static Tween LocalMove(Transform& target, const Vec3& to, float duration);
    static Tween Scale(Transform& target, const Vec3& to, float duration);
    static Tween Rotate(Transform& target, const Vec3& to, float duration, RotateMode mode = RotateMode::Fast);
    static Tween LocalRotate(Transform& target, const Vec3& to, float duration,
                             RotateMode mode = RotateMode::Fast);

    // Any value reached through a getter and a setter. The getter is read once,
    // when the tween starts; the setter is called every frame while it runs.
    static Tween Float(World& world, std::function<float()> getter, std::function<void(float)> setter,
                       float to, float duration);
    static Tween Vector(World& world, std::function<Vec3()> getter, std::function<void(const Vec3&)> setter,
                        const Vec3& to, float duration);
    static Tween ColorTo(World& world, std::function<platform::Color()> getter,
                         std::function<void(const platform::Color&)> setter, const platform::Color& to,
                         float duration);
    // An opacity (a colour's alpha, a group's alpha): like Float, but the values
    // handed to the setter stay within 0..1 even for overshooting curves.
    static Tween Fade(World& world, std::function<float()> getter, std::function<void(float)> setter, float to,
                      float duration);
    // A plain number from `from` to `to`, handed to `onValue` every frame.
    static Tween Value(World& world, float from, float to, float duration, std::function<void(float)> onValue);

    // ---- settings (chain them right after the creator) -------------------------
    Tween& SetEase(Ease ease);
    // Seconds before the tween starts; the start value is read when it ends.
    Tween& SetDelay(float seconds);
    // Number of passes (1 = play once, -1 = for ever) and how they follow each other.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    // The target is an offset from the start value instead of an absolute value.
    Tween& SetRelative(bool relative = true);
    // Plays from the given target back to the current value instead.
    Tween& From();
    // Starts from this value instead of the current one.
    Tween& From(float value);
    Tween& From(const Vec3& value);  // positions, scales, Euler angles of rotations
    Tween& From(const platform::Color& value);
    // Runs on real time: keeps moving while the game is paused (time scale 0).
    Tween& SetUnscaledTime(bool unscaled = true);
    // Ties the tween to an object or component: it can be killed through it and
    // ends silently when it is destroyed. Transform tweens are tied to their
    // object already.
    Tween& SetTarget(const Handled& target);
    // An extra key to find the tween by (no lifetime tie).
    Tween& SetId(const TweenKey& id);

    // Callbacks. OnUpdate after every frame's write; OnStepComplete after each
    // finished pass (the last one too); OnComplete once, after the last pass or
    // when killed with complete = true. A callback that throws is logged and
    // ends its tween.
    Tween& OnUpdate(std::function<void()> fn);
    Tween& OnStepComplete(std::function<void()> fn);
    Tween& OnComplete(std::function<void()> fn);

    // ---- control ---------------------------------------------------------------
    // Ends the tween. complete = true first writes its final value (for an
    // endless tween, the end of the current pass) and calls OnComplete.
    void Kill(bool complete = false);
    void Complete() { Kill(true); }
    void Pause();
    void Play();

    bool IsActive() const;   // not yet ended
    bool IsPlaying() const;  // active and not paused
    int CompletedLoops() const;

    // ---- by key ------------------------------------------------------------------
    // Every tween with this key; returns how many were affected.
    static int Kill(World& world, const TweenKey& key, bool complete = false);
    static int Pause(World& world, const TweenKey& key);
    static int Play(World& world, const TweenKey& key);
    static bool IsTweening(World& world, const TweenKey& key);

private:
    friend class TweenSystem;
    Tween(TweenSystem* system, std::uint64_t id) : system_(system), id_(id) {}

    TweenSystem* system_ = nullptr;
    std::uint64_t id_ = 0;
};

}  // namespace platform::tween

namespace platform::data {
template <class E>
struct EnumNames;
template <>
struct EnumNames<platform::tween::LoopType> {
    static constexpr std::array<const char*, 3> names{"Restart", "Yoyo", "Incremental"};
};
template <>
struct EnumNames<platform::tween::RotateMode> {
    static constexpr std::array<const char*, 4> names{"Fast", "FastBeyond360", "WorldAxisAdd", "LocalAxisAdd"};
};
}  // namespace platform::data
