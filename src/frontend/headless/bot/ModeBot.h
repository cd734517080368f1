#pragma once
// The autoplay modes: one bot per game mode, picked by name (`--autoplay
// MODE`). A mode's bot lives in its own .cpp under this folder, derives from
// PlayerBot (the shared walking, aiming and pressing) and registers itself:
//
//   NL_REGISTER_AUTOPLAY_MODE("night", NightBot, CheckNightOptions);
//
// where NightBot has the constructor (const AutoplayOptions&, float step,
// AutoplayInput*) and the check (may be nullptr) returns the reason the
// options do not suit the mode, or "" when they do.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "frontend/headless/AutoplayBot.h"

namespace platform {
class World;
}

namespace frontend::bot {

enum class Outcome { Running, Done, Failed };

// What RunAutoplay and AutoplayDriver drive: Tick before each frame step.
class ModeBot {
public:
    virtual ~ModeBot() = default;
    virtual Outcome Tick(platform::World& world) = 0;
    virtual const std::string& failure() const = 0;
    // The process's exit status when Tick failed (2: the run could not start as asked).
    virtual int failureExitCode() const { return 1; }
};

using ModeFactory =
    std::function<std::unique_ptr<ModeBot>(const AutoplayOptions&, float step, AutoplayInput*)>;
// The options' fault for this mode ("" when none), checked before the game starts.
using ModeCheck = std::function<std::string(const AutoplayOptions&)>;

struct ModeEntry {
    ModeFactory make;
    ModeCheck check;
};

// One bot per name; a second registration of a name is refused (false).
bool RegisterMode(const std::string& name, ModeEntry entry);
const ModeEntry* FindMode(const std::string& name);
std::vector<std::string> ModeNames();  // sorted

}  // namespace frontend::bot

#define NL_AUTOPLAY_CONCAT2(a, b) a##b
#define NL_AUTOPLAY_CONCAT(a, b) NL_AUTOPLAY_CONCAT2(a, b)
#define NL_REGISTER_AUTOPLAY_MODE(NAME, CLASS, CHECK)                                           \
    static const bool NL_AUTOPLAY_CONCAT(nlAutoplayMode_, __LINE__) =                           \
        ::frontend::bot::RegisterMode(                                                          \
            NAME, ::frontend::bot::ModeEntry{                                                   \
                      [](const ::frontend::AutoplayOptions& o, float step,                      \
                         ::frontend::AutoplayInput* input) -> std::unique_ptr<::frontend::bot::ModeBot> { \
                          return std::make_unique<CLASS>(o, step, input);                       \
                      },                                                                        \
                      ::frontend::bot::ModeCheck(CHECK)})
