#pragma once
// Bots that play the game headless the way a player does, one per mode:
//
//   nightlight --headless --data-dir DIR --autoplay story --levels 0-12
//
// The bot acts only through the player's inputs: the movement keys (or the
// on-screen joystick on Android), finger drags on the touch field to aim the
// camera so the cross-hair falls on a target, and taps on the buttons, all
// pushed into the Input facility like a front end's. Each mode's bot lives
// under bot/ on a shared layer (bot/PlayerBot.h) and registers itself by name
// (bot/ModeBot.h).
//
// The story bot starts at the start-up scene, opens the first level from the
// menu, finishes each level, presses the completion panel's next-level button
// and stops after the last level, printing one line per completed level with
// the game time it took. A level that is not finished within the game-time
// limit fails the run with the mission text last shown.
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "frontend/headless/HeadlessRunner.h"
#include "platform/input/Input.h"

namespace platform {
class World;
}

namespace frontend {

struct AutoplayOptions {
    std::string mode = "story";  // which mode's bot plays (AutoplayModes)
    int firstLevel = 0;
    int lastLevel = 12;
    double timeLimit = 600;  // game seconds allowed per level
    // After each level, once its completion panel is up (tests hash the world here).
    std::function<void(platform::World&, int level, double gameSeconds)> onLevelComplete;
    std::ostream* out = nullptr;  // the per-level lines; null: standard output
    std::ostream* err = nullptr;  // the reason of a failed run; null: standard error
};

// "A-B" or "A" with 0 <= A <= B <= 12. False with the reason in `error`.
bool ParseLevelRange(const std::string& text, int& first, int& last, std::string& error);

// The names --autoplay takes, sorted.
std::vector<std::string> AutoplayModes();

// Plays the mode; 0 when the last one was completed, 1 when a level was not
// finished in time or the game could not be driven there, 2 for bad options.
int RunAutoplay(const RunOptions& options, const AutoplayOptions& autoplay);

// Where the bot's keys and fingers go. By default straight into the world's
// Input facility; the windowed tests turn them into window-system events
// instead, so the same play goes through the window's own input mapping.
class AutoplayInput {
public:
    virtual ~AutoplayInput() = default;
    virtual void PushKey(platform::input::Key key, bool down) = 0;
    virtual void PushTouch(int fingerId, platform::input::TouchPhase phase,
                           const platform::Vec2& position) = 0;
    virtual void ReleaseAll() = 0;
};

// The bot for a caller that runs the frames itself: Tick before each step.
class AutoplayDriver {
public:
    enum class State { Running, Done, Failed };
    // `input` null: the world's Input facility. `step` is the frame step in seconds.
    // An unknown mode fails on the first Tick.
    AutoplayDriver(const AutoplayOptions& options, float step, AutoplayInput* input = nullptr);
    ~AutoplayDriver();
    State Tick(platform::World& world);
    const std::string& failure() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace frontend
