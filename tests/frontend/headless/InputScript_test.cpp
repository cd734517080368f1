/*
 * Checks scripted input from its text to its effect on the UI. Table cases give Parse one bad line
 * each and look at the error's prefix and wording; the running tests parse a script, then
 * alternate Apply with a UI step, so each frame's input is in place before the controls handle it.
 * Stage supplies the controls that those scripts name. A bad line yields no script and fills the
 * error string, while a problem met during a run is collected in the script's errors() and the run
 * carries on.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "frontend/headless/InputScript.h"
#include "platform/app/Log.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/TouchField.h"
#include "support/UiBuilder.h"

using frontend::InputScript;
using platform::Vec2;
using platform::World;
using testsupport::UiBuilder;
namespace ui = platform::ui;

namespace {

struct BadLine {
    const char* name;
    const char* line;  // written as line 4, after a good line, a comment and a blank line
    // Searched for anywhere in the message, so the words around the fragment can change without
    // breaking the table.
    const char* mustMention;
};
// gtest finds this by argument-dependent lookup and prints the case's name in place of the
// struct's raw bytes.
void PrintTo(const BadLine& c, std::ostream* os) { *os << c.name; }

class InputScriptErrors : public ::testing::TestWithParam<BadLine> {};

TEST_P(InputScriptErrors, NameTheFileAndLine) {
    const BadLine& c = GetParam();
    // The comment and the blank line hold no action but still count, which puts the bad line at 4.
    // The good first line sits at frame 1, so that frame 0 in the BackInTime case really goes
    // backwards. The valid line at the end shows that the number reported is the bad line's and
    // not the last one read.
    const std::string text = std::string("{\"frame\": 1, \"do\": \"tap\", \"at\": [1, 2]}\n# a comment\n\n") + c.line +
                             "\n{\"do\": \"keyDown\", \"key\": \"W\"}\n";
    std::string error;
    auto script = InputScript::Parse(text, "level.jsonl", error);
    EXPECT_FALSE(script);
    // rfind with position 0 matches only at the very start, so the message has to begin with the
    // file and line.
    EXPECT_EQ(error.rfind("level.jsonl:4: ", 0), 0u) << error;
    EXPECT_NE(error.find(c.mustMention), std::string::npos) << error;
}

// The case names become part of the test names, so they must be unique and free of spaces and
// punctuation. In AxisTooLong both parts are within 1, but the vector [1, 1] is about 1.41 long.
INSTANTIATE_TEST_SUITE_P(
    Table, InputScriptErrors,
    ::testing::Values(
        BadLine{"InvalidJson", R"({"frame": 2, "do": "tap",, })", "invalid JSON"},
        BadLine{"NotAnObject", R"([1, 2])", "one JSON object"},
        BadLine{"NoAction", R"({"frame": 2})", "needs \"do\""},
        BadLine{"UnknownAction", R"({"do": "swipe"})", "unknown action 'swipe'"},
        BadLine{"KeyOfAnotherAction", R"({"do": "tap", "at": [1, 1], "button": "Play"})", "takes no \"button\""},
        BadLine{"TwoTimings", R"({"frame": 3, "time": 1, "do": "tap", "at": [1, 1]})", "give one of"},
        BadLine{"NegativeFrame", R"({"frame": -1, "do": "tap", "at": [1, 1]})", "\"frame\""},
        BadLine{"FractionalFrame", R"({"frame": 2.5, "do": "tap", "at": [1, 1]})", "whole number"},
        BadLine{"BackInTime", R"({"frame": 0, "do": "tap", "at": [1, 1]})", "file order"},
        BadLine{"NegativeTime", R"({"time": -2, "do": "tap", "at": [1, 1]})", "0 or more"},
        BadLine{"TapWithoutPoint", R"({"do": "tap"})", "needs \"at\""},
        BadLine{"PointNotAPair", R"({"do": "tap", "at": [1, 2, 3]})", "[x, y]"},
        BadLine{"PressWithoutButton", R"({"do": "press"})", "needs \"button\""},
        BadLine{"EmptyButtonName", R"({"do": "press", "button": ""})", "name or path"},
        BadLine{"AxisTooLong", R"({"do": "joystick", "axis": [1, 1], "seconds": 1})", "longer than 1"},
        BadLine{"HoldWithoutDuration", R"({"do": "joystick", "axis": [0, 1]})", "\"seconds\" or \"frames\""},
        BadLine{"BothDurations", R"({"do": "key", "key": "W", "seconds": 1, "frames": 3})", "not both"},
        BadLine{"DragInSeconds", R"({"do": "drag", "delta": [5, 0], "seconds": 1})", "\"frames\""},
        BadLine{"DragOfNoFrames", R"({"do": "drag", "delta": [5, 0], "frames": 0})", "at least 1"},
        BadLine{"UnknownKey", R"({"do": "key", "key": "Hyper"})", "unknown key 'Hyper'"},
        BadLine{"SelectWithoutOption", R"({"do": "select", "dropdown": "Lang"})", "\"option\""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(InputScript, LoadNamesAMissingFile) {
    std::string error;
    EXPECT_FALSE(InputScript::Load("/nonexistent/run.jsonl", error));
    EXPECT_NE(error.find("/nonexistent/run.jsonl"), std::string::npos);
    const auto file = std::filesystem::temp_directory_path() / "nl-script-ok.jsonl";
    {
        // The inner scope closes the stream, which flushes the text to disk before Load opens the
        // file.
        std::ofstream out(file);
        out << "// warm-up\r\n{\"do\": \"keyDown\", \"key\": \"W\"}  // trailing note\r\n";
    }
    auto script = InputScript::Load(file, error);
    ASSERT_TRUE(script) << error;
    // Two lines are written with CRLF endings, but the first is only a comment, so one action
    // counts.
    EXPECT_EQ(script->lineCount(), 1u);
    std::filesystem::remove(file);
}

// A button, a joystick, a touch field and a dropdown on a 1000 x 500 screen.
struct Stage {
    // The listener keeps this pointer, so a Stage must stay where it was built. The four boxes
    // don't overlap, so a point inside one control can't land on another.
    explicit Stage(World& world) : b(world) {
        play = b.ButtonBox("Play", {50, 350, 200, 100});
        play->onClick.AddListener([this] { ++clicks; });
        platform::GameObject* stick = b.Box("Stick", {100, 50, 200, 200});
        stick->AddComponent<ui::Image>();
        joystick = stick->AddComponent<ui::Joystick>();
        platform::GameObject* area = b.Box("Look", {500, 0, 500, 300});
        area->AddComponent<ui::Image>();
        field = area->AddComponent<ui::TouchField>();
        platform::GameObject* lang = b.Box("Lang", {600, 400, 200, 50});
        lang->AddComponent<ui::Image>();
        dropdown = lang->AddComponent<ui::Dropdown>();
        dropdown->AddOptions(std::vector<std::string>{"en", "de", "fr"});
    }
    UiBuilder b;
    ui::Button* play;
    ui::Joystick* joystick;
    ui::TouchField* field;
    ui::Dropdown* dropdown;
    int clicks = 0;
};

// Reports with EXPECT because a fatal ASSERT can't be used in a function that returns a value.
// Callers must therefore assert the result themselves before they dereference it.
std::optional<InputScript> MustParse(const std::string& text) {
    std::string error;
    auto script = InputScript::Parse(text, "play.jsonl", error);
    EXPECT_TRUE(script) << error;
    return script;
}

TEST(InputScript, DrivesTheControlsLikeFingers) {
    World world;
    Stage s(world);
    auto script = MustParse(R"(
{"frame": 0, "do": "press", "button": "Canvas/Play"}
{"frame": 2, "do": "joystick", "axis": [0.5, 0], "frames": 10}
{"frame": 2, "do": "drag", "delta": [100, -50], "frames": 5}
{"frame": 20, "do": "key", "key": "Space", "frames": 3}
{"frame": 30, "do": "select", "dropdown": "Lang", "option": 2}
)");
    ASSERT_TRUE(script);
    int steeringFrames = 0, spaceFrames = 0, spaceDowns = 0;
    bool bothHeld = false;
    Vec2 turned(0);
    auto& input = *s.b.input;
    // The limit of 60 makes a script that never finishes fail the check below instead of looping
    // forever.
    for (int frame = 0; frame < 60 && !script->finished(); ++frame) {
        script->Apply(world);
        s.b.Step();
        // Counts just the frames with the stick held and already at 0.5, which must be the 10
        // frames the script asks for.
        if (s.joystick->pressed && std::abs(s.joystick->Horizontal() - 0.5f) < 1e-4f) ++steeringFrames;
        bothHeld = bothHeld || (s.joystick->pressed && s.field->Pressed);
        // TouchDist is the movement of one frame, so the sum over the run must give the whole drag
        // of (100, -50), however it was split.
        turned += s.field->TouchDist;
        spaceFrames += input.GetKey(platform::input::Key::Space) ? 1 : 0;
        // The key is held for 3 frames but goes down in just the first, hence 3 against 1 below.
        spaceDowns += input.GetKeyDown(platform::input::Key::Space) ? 1 : 0;
    }
    EXPECT_TRUE(script->finished());
    EXPECT_TRUE(script->errors().empty());
    EXPECT_EQ(s.clicks, 1);
    EXPECT_EQ(steeringFrames, 10);
    EXPECT_TRUE(bothHeld);  // two fingers at once
    EXPECT_NEAR(turned.x, 100, 1e-3);
    EXPECT_NEAR(turned.y, -50, 1e-3);
    EXPECT_EQ(spaceFrames, 3);
    EXPECT_EQ(spaceDowns, 1);
    // Options count from 0, so 2 picks "fr", the last of the three.
    EXPECT_EQ(s.dropdown->value, 2);
    EXPECT_FALSE(s.joystick->pressed);
    EXPECT_FALSE(s.field->Pressed);
    s.b.Step();
    EXPECT_EQ(input.touchCount(), 0);  // every finger was lifted
}

TEST(InputScript, ProblemsWhileRunningAreReportedAndTheRunGoesOn) {
    World world;
    Stage s(world);
    // The button spans y 350 to 450 with its centre at 400, and the banner spans y 380 to 420 over
    // the full width.
    s.b.ImageBox("Banner", {0, 380, 1000, 40});  // lies across the play button's centre
    auto script = MustParse(R"({"do": "press", "button": "Canvas/Gone"}
{"do": "press", "button": "Play"}
{"frame": 3, "do": "select", "dropdown": "Lang", "option": 7})");
    ASSERT_TRUE(script);
    // Must exist before the loop, because the errors are logged while the script runs.
    platform::log::LogCapture log;
    for (int frame = 0; frame < 10; ++frame) {
        script->Apply(world);
        s.b.Step();
    }
    EXPECT_TRUE(script->finished());
    // Fatal, since the lines below index the three entries. They come in script order, and the
    // last is for option 7 where only 0 to 2 exist.
    ASSERT_EQ(script->errors().size(), 3u);
    EXPECT_NE(script->errors()[0].find("play.jsonl:1: no active object 'Canvas/Gone'"), std::string::npos);
    EXPECT_NE(script->errors()[1].find("play.jsonl:2: 'Play' is covered by 'Banner'"), std::string::npos);
    EXPECT_NE(script->errors()[2].find("play.jsonl:3: 'Lang' has 3 options"), std::string::npos);
    EXPECT_EQ(s.clicks, 0);  // the banner took the tap, as it would a finger's
    EXPECT_TRUE(log.Contains(platform::log::Level::Error, "play.jsonl:2"));
}

TEST(InputScript, RealTimeRunsOnWhileGameTimeIsPaused) {
    World world;
    Stage s(world);
    auto script = MustParse(R"({"gameTime": 0.5, "do": "keyDown", "key": "A"}
{"time": 0.25, "do": "keyDown", "key": "B"})");
    ASSERT_TRUE(script);
    world.time.timeScale = 0;
    for (int frame = 0; frame < 60; ++frame) {
        script->Apply(world);
        s.b.Step();
    }
    // The second line waits for the first, which waits for game time.
    EXPECT_FALSE(s.b.input->GetKey(platform::input::Key::A));
    EXPECT_FALSE(s.b.input->GetKey(platform::input::Key::B));
    world.time.timeScale = 1;
    // Apply comes before Step, so the last Apply sees the game time of 30 steps; at 1/60 s a step
    // that is the 0.5 s the first line waits for. The second line's real time has long passed, so
    // it must follow at once.
    for (int frame = 0; frame < 31; ++frame) {
        script->Apply(world);
        s.b.Step();
    }
    EXPECT_TRUE(s.b.input->GetKey(platform::input::Key::A));
    EXPECT_TRUE(s.b.input->GetKey(platform::input::Key::B));
    EXPECT_TRUE(script->finished());
}

}  // namespace
