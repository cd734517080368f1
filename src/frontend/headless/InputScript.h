#pragma once
// Timed input for headless runs: a JSON-lines file, one action per line, fed
// into the Input facility exactly as a front end would feed a player's
// fingers and keys, so every tap goes through the same hit test and controls.
//
//   # comments and blank lines are skipped
//   {"frame": 10, "do": "press", "button": "Canvas/Menu/Play"}
//   {"time": 2.5, "do": "tap", "at": [640, 360]}
//   {"time": 3, "do": "joystick", "axis": [0, 1], "seconds": 2}
//   {"do": "drag", "delta": [300, 0], "frames": 30}
//   {"gameTime": 12, "do": "key", "key": "Space"}
//   {"frame": 900, "do": "select", "dropdown": "Canvas/Language", "option": 0}
//
// When: "frame" (steps since the script started, from 0), "time" (real
// seconds since it started; keeps running while the game is paused) or
// "gameTime" (game seconds since it started); none: right after the line
// before. Lines run in file order; a line never starts before the one above
// it, and actions with a duration run alongside the lines after them.
// Actions:
//   tap       "at": [x, y]                        finger down and up
//   click     "at": [x, y]                        the mouse's left button
//   press     "button": "name or path"            a tap at the centre of that object
//   joystick  "axis": [x, y], "seconds"|"frames"  finger on the joystick ("joystick":
//             name; default the scene's first), pushed to that axis, held, lifted
//   drag      "delta": [dx, dy], "frames" (1)     finger on the touch field ("field":
//             name, or "from": [x, y]), moved evenly over the frames, lifted
//   key       "key": "W", "seconds"|"frames"      press and release (after a frame
//             when no duration is given)
//   keyDown, keyUp  "key": "Escape"
//   select    "dropdown": name, "option": i       open the dropdown and tap item i
// Screen positions are pixels from the bottom-left corner. Problems found while
// running (an object that is not there, a press that lands on something else)
// are logged with the file and line and kept in errors(); the run goes on.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/input/Key.h"
#include "platform/math/Math.h"

namespace platform {
class World;
}

namespace frontend {

class InputScript {
public:
    // Nullopt with "file:line: what" in `error` when the file is unreadable or a line is bad.
    static std::optional<InputScript> Load(const std::filesystem::path& file, std::string& error);
    static std::optional<InputScript> Parse(const std::string& text, const std::string& fileName,
                                            std::string& error);

    // Call once per frame, before World::Step.
    void Apply(platform::World& world);
    // Every line has run and every hold, drag and tap has ended.
    bool finished() const;
    const std::vector<std::string>& errors() const { return errors_; }
    std::size_t lineCount() const { return lines_.size(); }

private:
    enum class When { Asap, Frame, Time, GameTime };
    enum class Do { Tap, Click, Press, Joystick, Drag, Key, KeyDown, KeyUp, Select };
    struct Line {
        int number = 0;
        When when = When::Asap;
        double at = 0;
        Do action = Do::Tap;
        std::string target;  // button, joystick, field or dropdown
        bool hasPoint = false;
        platform::Vec2 point{0, 0};  // at / from
        platform::Vec2 vec{0, 0};    // axis / delta
        platform::input::Key key = platform::input::Key::None;
        int frames = -1;
        double seconds = -1;
        int option = 0;
    };
    struct Running {
        const Line* line = nullptr;
        int stage = 0;
        int finger = -1;
        platform::Vec2 from{0, 0}, to{0, 0};
        long startFrame = 0;  // when the hold or drag began
        double startTime = 0;
    };

    bool Due(const Line& line, const platform::World& world) const;
    void Fire(const Line& line, platform::World& world);
    bool Advance(Running& run, platform::World& world);  // true when done
    bool HeldLongEnough(const Running& run, const platform::World& world) const;
    int TakeFinger();
    void Problem(const Line& line, const std::string& what);

    std::string file_;
    std::vector<Line> lines_;
    std::size_t next_ = 0;
    std::vector<Running> running_;
    std::vector<int> fingers_;  // in use
    std::vector<std::string> errors_;
    bool started_ = false;
    long frame_ = 0;  // Apply calls so far
    double startTime_ = 0, startGameTime_ = 0;
};

}  // namespace frontend
