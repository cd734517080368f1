/*
 * Plays one mode's bot in two ways: RunAutoplay creates the world and runs the frames itself,
 * while AutoplayDriver wraps the same kind of bot for a caller that steps its own world. Both find
 * the mode by name and build the bot through the mode's make function. The bot is ticked before
 * the world steps, so the input it pushes is there for that frame.
 */
#include "frontend/headless/AutoplayBot.h"

#include <iostream>

#include <fmt/format.h>

#include "core/GameState.h"
#include "frontend/headless/bot/ModeBot.h"
#include "platform/app/Log.h"
#include "platform/scene/World.h"
#include "platform/storage/PersistedStore.h"

namespace frontend {

// "0-12" splits at the first dash into "0" and "12"; "5" has no dash and serves as both ends. "-3"
// fails on its empty first half and "1-2-3" on its second half, "2-3". The outputs may already be
// written when false is returned.
bool ParseLevelRange(const std::string& text, int& first, int& last, std::string& error) {
    auto number = [](const std::string& s, int& out) {
        // The length limit keeps std::stoi within int, and the empty test keeps it from throwing.
        if (s.empty() || s.size() > 3) return false;
        for (char c : s)
            if (c < '0' || c > '9') return false;
        out = std::stoi(s);
        return true;
    };
    const auto dash = text.find('-');
    const std::string a = text.substr(0, dash);
    const std::string b = dash == std::string::npos ? a : text.substr(dash + 1);
    if (!number(a, first) || !number(b, last)) {
        error = "--levels takes A-B or A, for example 0-12";
        return false;
    }
    const int top = game::kStoryLevelCount - 1;
    if (first > top || last > top || first > last) {
        error = fmt::format(
            "--levels {}: levels run from 0 to {}, the first no higher than the last", text, top);
        return false;
    }
    return true;
}


struct AutoplayDriver::Impl {
    std::unique_ptr<bot::ModeBot> bot;
    std::string failure;
};

AutoplayDriver::AutoplayDriver(const AutoplayOptions& options, float step, AutoplayInput* input)
    : impl_(std::make_unique<Impl>()) {
    // An unknown mode does not throw here: the bot stays null, and Tick and failure() both key on
    // that.
    if (const bot::ModeEntry* mode = bot::FindMode(options.mode))
        impl_->bot = mode->make(options, step, input);
    else
        impl_->failure = fmt::format("there is no autoplay mode '{}'", options.mode);
}
// Defined here because unique_ptr needs the complete Impl to delete it.
AutoplayDriver::~AutoplayDriver() = default;

AutoplayDriver::State AutoplayDriver::Tick(platform::World& world) {
    if (!impl_->bot) return State::Failed;
    switch (impl_->bot->Tick(world)) {
        case bot::Outcome::Running: return State::Running;
        case bot::Outcome::Done: return State::Done;
        case bot::Outcome::Failed: break;
    }
    return State::Failed;
}

const std::string& AutoplayDriver::failure() const {
    return impl_->bot ? impl_->bot->failure() : impl_->failure;
}

std::vector<std::string> AutoplayModes() { return bot::ModeNames(); }

int RunAutoplay(const RunOptions& options, const AutoplayOptions& autoplay) {
    std::ostream& err = autoplay.err ? *autoplay.err : std::cerr;
    if (options.fps <= 0) {
        err << "nightlight: --fps must be positive\n";
        return 2;
    }
    const bot::ModeEntry* mode = bot::FindMode(autoplay.mode);
    if (!mode) {
        err << fmt::format("nightlight: there is no autoplay mode '{}'\n", autoplay.mode);
        return 2;
    }
    if (mode->check)
        if (const std::string fault = mode->check(autoplay); !fault.empty()) {
            err << "nightlight: " << fault << "\n";
            return 2;
        }
    // Written as a negation so that NaN is refused as well.
    if (!(autoplay.timeLimit > 0)) {
        err << "nightlight: --time-limit must be a positive number of seconds\n";
        return 2;
    }
    auto world = CreateGameWorld(options);
    if (!world) {
        err << "nightlight: the game could not start (see the log)\n";
        return 1;
    }
    const float step = 1.0f / static_cast<float>(options.fps);
    const std::unique_ptr<bot::ModeBot> bot = mode->make(autoplay, step, nullptr);
    // The tick that reports Done or Failed ends the loop without a further step.
    bot::Outcome outcome = bot::Outcome::Running;
    while ((outcome = bot->Tick(*world)) == bot::Outcome::Running) world->Step(step);
    // Saved before the outcome is looked at, so a failed run also keeps what it had stored.
    world->store().Save();
    if (outcome == bot::Outcome::Failed) {
        err << "nightlight: autoplay: " << bot->failure() << "\n";
        platform::log::Error("autoplay: {}", bot->failure());
        return bot->failureExitCode();
    }
    return 0;
}

}  // namespace frontend
