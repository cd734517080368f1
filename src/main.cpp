// nightlight: the game's executable. Opens the window, or runs headless for
// tests and scripted play, or inspects a save with `nightlight prefs`.
#include <charconv>
#include <cmath>
#include <iostream>
#include <string_view>
#include <vector>

#include <CLI/CLI.hpp>

#include "frontend/headless/AutoplayBot.h"
#include "frontend/headless/HeadlessRunner.h"
#include "frontend/headless/Replay.h"
#ifdef NL_HAVE_SDL
#include "frontend/sdl/WindowedRunner.h"
#endif
#include "platform/app/Log.h"
#include "platform/storage/PersistedStore.h"
#include "platform/storage/PrefsTool.h"

namespace {

// CLI11's own number checks print the double's whole range (309 digits) when
// they refuse a value; these say what is wanted instead.
CLI::Validator WholeNumberFrom(long long min, long long max) {
    // The limits are captured by value because the validator runs during parsing, long after this
    // function has returned. An empty result accepts the text; anything else is the error shown.
    return CLI::Validator(
        [min, max](std::string& text) -> std::string {
            long long v = 0;
            const char* end = text.data() + text.size();
            const auto [ptr, ec] = std::from_chars(text.data(), end, v);
            // All of the text must be used up: "12x" parses as 12 but stops at the x, so ptr is
            // not end and it is refused. A number too big for long long is refused through ec.
            if (ec == std::errc() && ptr == end && v >= min && v <= max) return {};
            return fmt::format("{} is not a whole number from {} to {}", text, min, max);
        },
        fmt::format("{}..{}", min, max));
}

// Accepts a finite number greater than zero, such as "0.5". from_chars also reads "inf" and "nan"
// without an error, so isfinite has to turn those away.
CLI::Validator SecondsAboveZero() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            double v = 0;
            const char* end = text.data() + text.size();
            const auto [ptr, ec] = std::from_chars(text.data(), end, v);
            if (ec == std::errc() && ptr == end && std::isfinite(v) && v > 0) return {};
            return fmt::format("{} is not a number of seconds above 0", text);
        },
        "SECONDS>0");
}

}  // namespace

// Declares the options, parses them, then picks one way to run. The order of the checks decides
// which wins: prefs first, then autoplay, replay, the window, and headless last. With both
// --autoplay and --replay given, the bot plays.
int main(int argc, char** argv) {
    CLI::App cli{"Nightlight: look after the baby, one night at a time."};
    cli.set_version_flag("--version", std::string("nightlight ") + NL_VERSION);

    frontend::RunOptions options;
    bool headless = false;
    std::string dataDir;
    // Held as text so CLI11 can check it against the three names; it is converted into
    // options.platform after parsing.
    std::string platformName = "desktop";
    cli.add_flag("--headless", headless, "Run without a window");
    cli.add_option("--data-dir", dataDir, "Folder for the save, the log and analytics");
    cli.add_option("--scene", options.scene, "Build index of the first scene (0 start-up, 1 menu, 2 story, 3 night)")
        ->check(WholeNumberFrom(0, 1000));
    cli.add_option("--frames", options.frames, "Run this many frames, then exit")
        ->check(WholeNumberFrom(0, 1000000000));
    cli.add_option("--fps", options.fps, "Frame rate of the headless fixed step")->check(WholeNumberFrom(1, 1000));
    cli.add_option("--seed", options.seed, "Seed of the game's randomness");
    cli.add_option("--platform", platformName, "Play as desktop, android or ios")
        ->check(CLI::IsMember({"desktop", "android", "ios"}));

    std::string script;
    std::string replay;
    cli.add_option("--script", script, "Feed the timed inputs of this script file (headless)")
        ->check(CLI::ExistingFile);
    cli.add_option("--replay", replay, "Play a recorded run back headless and print its world hash")
        ->check(CLI::ExistingFile);
    std::string autoplay;
    std::string levels = "0-12";
    frontend::AutoplayOptions autoplayOptions;
    // The help text and the check both use AutoplayModes(), so the listed modes and the accepted
    // ones stay the same.
    cli.add_option("--autoplay", autoplay, "Let the bot play a mode headless (" +
                                               fmt::format("{}", fmt::join(frontend::AutoplayModes(), ", ")) + ")")
        ->check(CLI::IsMember(frontend::AutoplayModes()));
    cli.add_option("--levels", levels, "With --autoplay: the levels or nights to play, A-B (default: all, 0-12 or 0-3)");
    cli.add_option("--time-limit", autoplayOptions.timeLimit,
                   "With --autoplay: game seconds allowed per level (default 600)")
        ->check(SecondsAboveZero());
#ifdef NL_HAVE_SDL
    frontend::sdl::WindowOptions window;
    cli.add_option("--width", window.width, "Window width in pixels")->check(CLI::Range(160, 16384));
    cli.add_option("--height", window.height, "Window height in pixels")->check(CLI::Range(120, 16384));
    cli.add_flag("--fullscreen", window.fullscreen, "Start in fullscreen (F11 toggles)");
    cli.add_option("--screenshot", window.screenshot, "Write a PNG of the frame after --frames N, then exit");
    bool noVsync = false;
    cli.add_flag("--no-vsync", noVsync, "Do not wait for the display's refresh");
    cli.add_option("--quality", window.quality,
                   "Picture quality for this run: low, medium or high (default: the save's frontend.quality, "
                   "else medium)")
        ->check(CLI::IsMember({"low", "medium", "high"}));
#endif

    auto* prefs = cli.add_subcommand("prefs", "Print or change the saved data");
    std::vector<std::string> prefsArgs;
    bool prefsString = false;
    // Separate from the main --data-dir, so the folder can be given before or after the word
    // prefs.
    std::string prefsDataDir;
    prefs->add_option("--data-dir", prefsDataDir, "Folder of the save");
    prefs->add_flag("--string", prefsString, "With set: store VALUE as a string");
    prefs->add_option("args", prefsArgs, "Nothing (print all), get KEY, or set KEY VALUE");
    // "prefs set -- KEY -5": what follows "--" is operands. CLI11 would hand
    // them to the main command, which calls them unexpected; the tool judges them.
    std::vector<std::string> afterDashes;
    // Stays at argc unless a "--" follows prefs. For "nightlight prefs set -- KEY -5" argc is 6
    // and the dashes sit at index 3, so CLI11 sees only the first three words, and KEY and -5 go
    // to afterDashes.
    int parsedCount = argc;
    for (int i = 1; i < argc; ++i) {
        if (std::string_view(argv[i]) != "prefs") continue;
        for (int j = i + 1; j < argc; ++j)
            if (std::string_view(argv[j]) == "--") {
                afterDashes.assign(argv + j + 1, argv + argc);
                parsedCount = j;
                break;
            }
        // Only the first "prefs" counts; a later one may be a key or a value.
        break;
    }

    try {
        // --help and --version also leave by this exception, with exit code 0. That is why the
        // prefs branch tests the code: help still goes to cli.exit, which prints it.
        cli.parse(parsedCount, argv);
    } catch (const CLI::ParseError& e) {
        // The prefs tool's documented answer to bad arguments is its usage and 2.
        if (*prefs && e.get_exit_code() != 0) {
            std::cerr << "prefs: " << e.what() << "\n" << platform::storage::PrefsUsage();
            return 2;
        }
        return cli.exit(e);
    }

    if (*prefs) {
        platform::log::Init({}, /*console=*/true);
        // The operands go back behind the words CLI11 kept, giving set, KEY, -5 in the example
        // above. CLI11 has already taken --string out of the arguments, so it is put back for the
        // tool to find.
        prefsArgs.insert(prefsArgs.end(), afterDashes.begin(), afterDashes.end());
        if (prefsString) prefsArgs.push_back("--string");
        // The folder given after prefs wins over the one given before it, and the default is used
        // only when both are empty.
        const std::filesystem::path dir = !prefsDataDir.empty() ? std::filesystem::path(prefsDataDir)
                                          : !dataDir.empty()    ? std::filesystem::path(dataDir)
                                                                : platform::storage::DefaultDataDir();
        return platform::storage::RunPrefsTool(dir, prefsArgs, std::cout, std::cerr);
    }

    options.dataDir = dataDir;
    options.script = script;
    // The name has already passed the IsMember check, so the result is not looked at here.
    platform::ParseRuntimePlatform(platformName, options.platform);
#ifdef NL_HAVE_SDL
    // A screenshot is taken of the window at a given frame: without either it
    // would silently never be written.
    if (!window.screenshot.empty()) {
        // The clash with a windowless mode is reported before a missing --frames. count asks
        // whether the option was typed, whatever value the field holds. Either problem ends the
        // run with 2, as other bad arguments do below.
        const char* problem = headless || !replay.empty() || !autoplay.empty()
                                  ? "--screenshot needs the window; it cannot be taken with --headless, --replay or --autoplay"
                              : !cli.count("--frames") ? "--screenshot needs --frames N, the frame to take"
                                                       : nullptr;
        if (problem) {
            std::cerr << "nightlight: " << problem << "\n";
            return 2;
        }
    }
#endif
    if (!autoplay.empty()) {
        // The default "0-12" doesn't fit the night mode, so it becomes "0-3", but only when
        // --levels was not typed. A typed range is left as it is, even if it equals the default.
        if (autoplay == "night" && !cli.count("--levels")) levels = "0-3";
        std::string error;
        // Fills the first and last level from the text; on failure, error holds the message to
        // print.
        if (!frontend::ParseLevelRange(levels, autoplayOptions.firstLevel,
                                       autoplayOptions.lastLevel, error)) {
            std::cerr << "nightlight: " << error << "\n";
            return 2;
        }
        autoplayOptions.mode = autoplay;
        return frontend::RunAutoplay(options, autoplayOptions);
    }
    if (!replay.empty()) return frontend::PlayReplay(replay, options);  // it prints the world hash
#ifdef NL_HAVE_SDL
    if (!headless) {
        // The flag is phrased as a negative, so it is turned round here before the window reads
        // it.
        window.vsync = !noVsync;
        options.headless = false;
        return frontend::sdl::RunWindowed(options, window);
    }
#else
    if (!headless) std::cerr << "nightlight: built without the window; running headless instead.\n";
#endif
    // Reached with --headless, with or without a script, and by every plain run in a build that
    // has no window.
    return frontend::RunHeadless(options);
}
