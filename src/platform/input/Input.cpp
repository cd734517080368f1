/*
 * Queues raw input as it is pushed and turns it into one fixed state per frame. The pushing
 * methods just append to pending_; Latch then clears the previous frame's edges, applies events in
 * order until one has to wait, and smooths the key axes. Apply decides the waiting: true means the
 * event is used up, even if it was dropped, and false leaves it queued. The getters read the
 * latched state and do not look at the queue.
 */
#include "platform/input/Input.h"

#include <algorithm>
#include <cmath>

#include "platform/app/Log.h"
#include "platform/scene/World.h"

namespace platform::input {

namespace {

bool Finite(const Vec2& v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// NaN and infinity become 0, a stick at rest; clamping alone would let NaN through.
float Sanitize(float v, float lo, float hi) { return std::isfinite(v) ? std::clamp(v, lo, hi) : 0.0f; }

bool Ended(const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; }

}  // namespace

// ---- pushing ------------------------------------------------------------------

void Input::PushKey(Key key, bool down) { pending_.push_back(Event(Kind::Key, static_cast<int>(key), down)); }

void Input::PushMousePosition(const Vec2& position) {
    Event e{Kind::MousePos};
    e.pos = position;
    pending_.push_back(e);
}

void Input::PushMouseButton(int button, bool down) { pending_.push_back(Event(Kind::MouseButton, button, down)); }

void Input::PushMouseWheel(const Vec2& delta) {
    Event e{Kind::Wheel};
    e.pos = delta;
    pending_.push_back(e);
}

void Input::PushTouch(int fingerId, TouchPhase phase, const Vec2& position) {
    Event e{Kind::Touch, fingerId};
    e.phase = phase;
    e.pos = position;
    pending_.push_back(e);
}

void Input::SetGamepad(const GamepadState& state) {
    Event e{Kind::Gamepad};
    e.pad = state;
    pending_.push_back(e);
}

void Input::ReleaseAll() { pending_.push_back(Event(Kind::ReleaseAll)); }

// ---- latching -----------------------------------------------------------------

void Input::FrameBegin(World& world) { Latch(world.time.unscaledDeltaTime); }

// Press A, release A, press B in one batch gives A down in the first frame, then A up and B down
// in the second. StartFrame has to run first: it clears the marks that make Apply refuse, so the
// first queued event goes through and the queue cannot stall.
void Input::Latch(float dt) {
    StartFrame();
    std::size_t applied = 0;
    while (applied < pending_.size() && Apply(pending_[applied])) ++applied;
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(applied));
    // Runs after the events, so a key pressed this frame already moves its axis.
    SmoothAxes(dt);
}

void Input::StartFrame() {
    down_.reset();
    up_.reset();
    changed_.reset();
    for (int b = 0; b < kMouseButtons; ++b) mouseDown_[b] = mouseUp_[b] = false;
    mouseChanged_ = false;
    wheel_ = Vec2(0);
    // Ended touches go before touchStart_ is rebuilt, because entry i of both vectors must belong
    // to the same finger.
    std::erase_if(touches_, Ended);
    touchStart_.clear();
    for (Touch& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = Vec2(0);
        touchStart_.push_back(t.position);
    }
    // Button edges are the difference between pad_ and padPrev_, so this copy must precede the
    // frame's events.
    padPrev_ = pad_;
}

Touch* Input::FindTouch(int fingerId) {
    for (Touch& t : touches_)
        if (t.fingerId == fingerId) return &t;
    return nullptr;
}

bool Input::Apply(const Event& e) {
    switch (e.kind) {
        case Kind::Key: {
            // Returning true drops a bad code; false would block the queue behind it for good.
            if (e.code <= 0 || e.code >= kKeyCount) return true;
            const auto k = static_cast<std::size_t>(e.code);
            if (held_[k] == e.down) return true;  // key repeat
            if (changed_[k]) return false;
            held_[k] = e.down;
            (e.down ? down_ : up_)[k] = true;
            changed_[k] = true;
            return true;
        }
        case Kind::MousePos:
            if (!Finite(e.pos)) return true;
            // A move after a click waits a frame, so the click lands where it was made.
            if (mouseChanged_) return false;
            mouse_ = e.pos;
            mousePresent_ = true;
            return true;
        case Kind::MouseButton: {
            if (e.code < 0 || e.code >= kMouseButtons) return true;
            const int b = e.code;
            if (mouseHeld_[b] == e.down) return true;
            if (mouseDown_[b] || mouseUp_[b]) return false;
            mouseHeld_[b] = e.down;
            (e.down ? mouseDown_ : mouseUp_)[b] = true;
            mouseChanged_ = true;
            mousePresent_ = true;
            return true;
        }
        case Kind::Wheel:
            if (Finite(e.pos)) wheel_ += e.pos;
            return true;
        case Kind::Touch: {
            if (e.code < 0 || !Finite(e.pos)) return true;
            Touch* t = FindTouch(e.code);
            const bool live = t && !Ended(*t);
            if (t && !live) return false;  // ended this frame; a new touch of that finger waits
            // The same index is used in touchStart_. The 0 for an unknown finger is not read, as
            // those paths return earlier.
            const std::size_t i = t ? static_cast<std::size_t>(t - touches_.data()) : 0;
            switch (e.phase) {
                case TouchPhase::Began:
                case TouchPhase::Moved:
                case TouchPhase::Stationary:
                    if (!live) {
                        touches_.push_back(Touch{e.code, e.pos, Vec2(0), TouchPhase::Began});
                        touchStart_.push_back(e.pos);
                        return true;
                    }
                    t->position = e.pos;
                    // A touch that began this frame keeps Began and a zero delta even if it moves,
                    // so its start is seen.
                    if (t->phase != TouchPhase::Began) {
                        // Measured from the frame's start, not the last event: x going 10, 14, 13
                        // gives 3, and a return to 10 reads as Stationary.
                        t->deltaPosition = e.pos - touchStart_[i];
                        t->phase = t->deltaPosition == Vec2(0) ? TouchPhase::Stationary : TouchPhase::Moved;
                    }
                    return true;
                case TouchPhase::Ended:
                case TouchPhase::Canceled:
                    if (!live) return true;
                    if (t->phase == TouchPhase::Began) return false;  // a tap: up next frame
                    t->position = e.pos;
                    t->deltaPosition = e.pos - touchStart_[i];
                    t->phase = e.phase;
                    return true;
            }
            return true;
        }
        case Kind::Gamepad: {
            GamepadState s = e.pad;
            // The whole button sets are compared, so a second change waits even if it is another
            // button. Reports with unchanged buttons go through, and the last stick values win.
            if (s.buttons != pad_.buttons && pad_.buttons != padPrev_.buttons) return false;
            s.leftStick = {Sanitize(s.leftStick.x, -1, 1), Sanitize(s.leftStick.y, -1, 1)};
            s.rightStick = {Sanitize(s.rightStick.x, -1, 1), Sanitize(s.rightStick.y, -1, 1)};
            s.leftTrigger = Sanitize(s.leftTrigger, 0, 1);
            s.rightTrigger = Sanitize(s.rightTrigger, 0, 1);
            // A disconnected pad keeps no state, so buttons it held read as going up.
            if (!s.connected) s = GamepadState{};
            pad_ = s;
            return true;
        }
        case Kind::ReleaseAll: {
            // Waits for a frame without earlier presses or releases. Otherwise the lines below
            // would overwrite up_ bits already set, and a key pressed this frame would read as
            // down and up at once.
            bool anyChange = changed_.any() || mouseChanged_ || pad_.buttons != padPrev_.buttons;
            for (const Touch& t : touches_) anyChange = anyChange || t.phase == TouchPhase::Began;
            if (anyChange) return false;
            // Must come before held_ is cleared. Marking the same keys as changed makes a new
            // press of one wait a frame.
            up_ = held_;
            changed_ = held_;
            held_.reset();
            for (int b = 0; b < kMouseButtons; ++b) {
                mouseUp_[b] = mouseHeld_[b];
                mouseHeld_[b] = false;
            }
            for (Touch& t : touches_)
                if (!Ended(t)) t.phase = TouchPhase::Canceled;
            // padPrev_ is left alone, which gives held buttons their up edge. A later report with
            // a button still down presses it again.
            pad_.buttons.reset();
            pad_.leftStick = pad_.rightStick = Vec2(0);
            pad_.leftTrigger = pad_.rightTrigger = 0;
            return true;
        }
    }
    return true;
}

// With sensitivity 3 and dt 0.1, pressing D takes Horizontal from 0 to 0.3. Starting at -0.6 it
// also ends at 0.3 with snap, but at -0.3 without.
void Input::SmoothAxes(float dt) {
    if (!std::isfinite(dt) || dt < 0) dt = 0;
    for (int axis = 0; axis < 2; ++axis) {
        // Only the keys are smoothed; a stick's analog value is used as it is.
        const float keys = KeyAxis(axis);
        float& v = axes_[axis];
        if (keys != 0) {
            if (axisSettings.snap && v * keys < 0) v = 0;
            v = math::MoveTowards(v, keys, std::max(0.0f, axisSettings.sensitivity) * dt);
        } else {
            v = math::MoveTowards(v, 0, std::max(0.0f, axisSettings.gravity) * dt);
        }
    }
}

float Input::KeyAxis(int axis) const {
    auto held = [this](Key a, Key b) { return GetKey(a) || GetKey(b) ? 1.0f : 0.0f; };
    return axis == 0 ? held(Key::D, Key::RightArrow) - held(Key::A, Key::LeftArrow)
                     : held(Key::W, Key::UpArrow) - held(Key::S, Key::DownArrow);
}

// The dead zone is a circle, not a limit per axis: (0.15, 0.15) has length 0.21, above the default
// 0.19, so both axes read 0.15. Values are not rescaled.
float Input::StickAxis(int axis) const {
    if (!pad_.connected || glm::length(pad_.leftStick) < axisSettings.stickDeadZone) return 0;
    return axis == 0 ? pad_.leftStick.x : pad_.leftStick.y;
}

// ---- reading ------------------------------------------------------------------

bool Input::GetKey(Key key) const {
    const int k = static_cast<int>(key);
    return k > 0 && k < kKeyCount && held_[static_cast<std::size_t>(k)];
}
bool Input::GetKeyDown(Key key) const {
    const int k = static_cast<int>(key);
    return k > 0 && k < kKeyCount && down_[static_cast<std::size_t>(k)];
}
bool Input::GetKeyUp(Key key) const {
    const int k = static_cast<int>(key);
    return k > 0 && k < kKeyCount && up_[static_cast<std::size_t>(k)];
}
bool Input::anyKey() const {
    // Touches and gamepad buttons do not count.
    return held_.any() || std::any_of(std::begin(mouseHeld_), std::end(mouseHeld_), [](bool b) { return b; });
}
bool Input::anyKeyDown() const {
    return down_.any() || std::any_of(std::begin(mouseDown_), std::end(mouseDown_), [](bool b) { return b; });
}

// Names are case-sensitive. One flag serves all names, so a second, different wrong name is not
// logged.
int Input::AxisIndex(std::string_view name) const {
    if (name == "Horizontal") return 0;
    if (name == "Vertical") return 1;
    if (!warnedAxis_) {
        warnedAxis_ = true;
        log::Error("input axis '{}' is not set up (known: Horizontal, Vertical)", name);
    }
    return -1;
}

float Input::GetAxisRaw(std::string_view name) const {
    const int axis = AxisIndex(name);
    if (axis < 0) return 0;
    const float keys = KeyAxis(axis);
    return keys != 0 ? keys : StickAxis(axis);
}

// A released key still competes while its value decays: at 0.5 it beats a stick at 0.3 until it
// drops below that. Keys win a tie.
float Input::GetAxis(std::string_view name) const {
    const int axis = AxisIndex(name);
    if (axis < 0) return 0;
    const float keys = axes_[axis];
    const float stick = StickAxis(axis);
    return std::abs(stick) > std::abs(keys) ? stick : keys;
}

bool Input::GetMouseButton(int b) const { return b >= 0 && b < kMouseButtons && mouseHeld_[b]; }
bool Input::GetMouseButtonDown(int b) const { return b >= 0 && b < kMouseButtons && mouseDown_[b]; }
bool Input::GetMouseButtonUp(int b) const { return b >= 0 && b < kMouseButtons && mouseUp_[b]; }

Touch Input::GetTouch(int index) const {
    if (index < 0 || index >= touchCount()) return Touch{};
    return touches_[static_cast<std::size_t>(index)];
}

bool Input::GetGamepadButton(GamepadButton b) const {
    const int i = static_cast<int>(b);
    return i >= 0 && i < kGamepadButtonCount && pad_.buttons[static_cast<std::size_t>(i)];
}
bool Input::GetGamepadButtonDown(GamepadButton b) const {
    const int i = static_cast<int>(b);
    return i >= 0 && i < kGamepadButtonCount && pad_.buttons[static_cast<std::size_t>(i)] &&
           !padPrev_.buttons[static_cast<std::size_t>(i)];
}
bool Input::GetGamepadButtonUp(GamepadButton b) const {
    const int i = static_cast<int>(b);
    return i >= 0 && i < kGamepadButtonCount && !pad_.buttons[static_cast<std::size_t>(i)] &&
           padPrev_.buttons[static_cast<std::size_t>(i)];
}

}  // namespace platform::input
