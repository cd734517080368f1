#pragma once
// Replays: every windowed run writes its frame steps and the input it gave
// the game to last.replay in the data directory (the five latest runs are
// kept), so a player's bug report can be played back exactly, headless.
//
// The file is JSON lines. The first line is the header:
//   {"replay": 1, "build": "0.1.0", "content": "<16 hex digits>", "scene": 0, "seed": 1,
//    "platform": "desktop", "width": 1280, "height": 720,
//    "store": [{"key": "Coins", "int": 200}, {"key": "Lang", "string": "en"}, ...]}
// (the build and assets it was recorded with, warned about on a mismatch and
// absent from older files; the saved data the run started from), then one line per frame:
//   {"dt": 0.016667, "in": [<input>, ...]}        ("w"/"h" when the window changed size)
// An input is one of
//   {"key": "W", "down": true}              {"mouse": [x, y]}
//   {"button": 0, "down": true}             {"wheel": [dx, dy]}
//   {"touch": 3, "phase": "Began", "pos": [x, y]}
//   {"pad": {"left": [x, y], "right": [x, y], "lt": 0, "rt": 0, "buttons": 5}}
//   {"releaseAll": true}   {"pause": true}   {"togglePause": true}
//   {"adClose": true}      {"adClick": -1}    (the card, or a banner's index)
//   {"app": "background"}  {"app": "foreground"}  (the window lost or got focus)
// Positions are screen pixels from the bottom-left corner.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "frontend/headless/HeadlessRunner.h"
#include "platform/data/Json.h"
#include "platform/input/Input.h"

namespace platform {
class World;
namespace storage {
class PersistedStore;
}
}  // namespace platform

namespace frontend {

struct InputCommand {
    enum class Kind { Key, MousePosition, MouseButton, Wheel, Touch, Gamepad, ReleaseAll, Pause, TogglePause,
                      AdClose, AdClick, Background, Foreground };
    Kind kind = Kind::Key;
    platform::input::Key key = platform::input::Key::None;
    bool down = false;
    int id = 0;  // mouse button, finger id or banner index
    platform::input::TouchPhase phase = platform::input::TouchPhase::Began;
    platform::Vec2 position{0, 0};  // mouse or finger; the wheel's delta
    platform::input::GamepadState pad;

    static InputCommand KeyEvent(platform::input::Key k, bool isDown);
    static InputCommand Mouse(const platform::Vec2& p);
    static InputCommand Button(int button, bool isDown);
    static InputCommand Finger(int finger, platform::input::TouchPhase ph, const platform::Vec2& p);
    static InputCommand Pad(const platform::input::GamepadState& s);
    static InputCommand Simple(Kind k);
};

platform::data::Json ToJson(const InputCommand& command);
// False with the reason in `error` for an input this version does not know.
bool FromJson(const platform::data::Json& json, InputCommand& out, std::string& error);

// Gives one input to the game: to the World's input facility, or for the
// front-end actions, to the game's pause operation and the ad screen.
void ApplyInput(platform::World& world, const InputCommand& command);
// The player's close button and tap on what the ad services show. False when nothing is up.
bool CloseAdOnScreen(platform::World& world);
bool ClickAdOnScreen(platform::World& world, int banner = -1);

struct ReplayHeader {
    int scene = 0;
    std::uint64_t seed = 1;
    platform::RuntimePlatform platform = platform::RuntimePlatform::Desktop;
    int width = 1280, height = 720;
    platform::data::Json store = platform::data::Json::array();
    std::string build;    // the version that recorded it; empty in older files
    std::string content;  // AssetsHash of the assets it ran on; empty in older files
};

// A hash of every file in the assets folder (names and bytes), so a replay
// can tell that it was recorded on other game content.
std::string AssetsHash(const std::filesystem::path& assetsDir);
// Logs a warning when the header's build or content is not this one's.
void WarnIfAnotherBuild(const ReplayHeader& header, const std::string& file, const std::string& build,
                        const std::string& content);

// The header of a run about to start: the options and the saved data in `world`.
ReplayHeader MakeReplayHeader(const RunOptions& options, platform::World& world);

class ReplayRecorder {
public:
    // Moves the earlier replays along (last.replay → last-1.replay … last-4.replay)
    // and starts a new last.replay. False (logged) when it cannot be written;
    // the game runs on without a replay.
    bool Open(const std::filesystem::path& dataDir, const ReplayHeader& header);
    void Frame(float dt, int width, int height, const std::vector<InputCommand>& inputs);
    void Close();
    bool open() const { return out_.is_open(); }
    const std::filesystem::path& path() const { return path_; }

    static constexpr int kKept = 5;

private:
    std::ofstream out_;
    std::filesystem::path path_;
    int lastWidth_ = 0, lastHeight_ = 0;
    long frames_ = 0;
};

struct ReplayFrame {
    float dt = 0;
    int width = 0, height = 0;  // 0: unchanged
    std::vector<InputCommand> inputs;
};

struct ReplayFile {
    ReplayHeader header;
    std::vector<ReplayFrame> frames;
};

// False with "file:line: what" in `error` for a broken file.
bool ReadReplay(const std::filesystem::path& file, ReplayFile& out, std::string& error);

// Puts the saved data of a replay header into `store`. A row that is not
// {"key": K} with an "int" that fits an int, a finite "float" or a "string"
// is left out with a warning naming `file` and the row. Returns how many
// rows were left out.
int ImportStoreRows(const platform::data::Json& rows, platform::storage::PersistedStore& store,
                    const std::string& file);

// Plays a replay headless in a scratch data directory (the player's own save
// is never touched) and prints the world-state hash at its end on `hashOut`.
// `options` gives only the assets; everything else comes from the file.
// Returns the exit code: 0, or 1 when the file is broken or the game cannot start.
int PlayReplay(const std::filesystem::path& file, const RunOptions& options, std::string* hashOut = nullptr);

}  // namespace frontend
