// Replays: what a windowed run records reads back exactly, broken files are
// reported with their line, the five latest runs are kept, and playing one
// back lands on the same world state every time.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "frontend/headless/HeadlessRunner.h"
#include "frontend/headless/Replay.h"
#include "frontend/headless/WorldHash.h"
#include "platform/scene/World.h"
#include "platform/storage/PersistedStore.h"

namespace frontend {
namespace {

namespace fs = std::filesystem;
using platform::Vec2;
using platform::input::Key;
using platform::input::TouchPhase;
using K = InputCommand::Kind;

// Owns a fresh directory for one test and deletes it on the way out, also when an ASSERT leaves
// the test early. The process id keeps test processes that run side by side apart, and the tag
// does the same for tests within one process.
struct TempDir {
    fs::path path;
    explicit TempDir(const char* tag) {
        path = fs::temp_directory_path() / (std::string("nl-") + tag + "-" + std::to_string(::getpid()));
        // Clears what an earlier process with the same id may have left, since stray replays would
        // upset the file count.
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~TempDir() { fs::remove_all(path); }
};

// Compares the same fields whatever the kind, so a field that a kind doesn't use must also come
// back at its default. Floats are compared exactly, with no tolerance.
void ExpectSame(const InputCommand& a, const InputCommand& b) {
    EXPECT_EQ(a.kind, b.kind);
    EXPECT_EQ(a.key, b.key);
    EXPECT_EQ(a.down, b.down);
    EXPECT_EQ(a.id, b.id);
    EXPECT_EQ(a.phase, b.phase);
    EXPECT_EQ(a.position, b.position);
    EXPECT_EQ(a.pad.connected, b.pad.connected);
    EXPECT_EQ(a.pad.leftStick, b.pad.leftStick);
    EXPECT_EQ(a.pad.rightStick, b.pad.rightStick);
    EXPECT_EQ(a.pad.rightTrigger, b.pad.rightTrigger);
    EXPECT_EQ(a.pad.buttons, b.pad.buttons);
}

// Inputs for the round trips, with values such as 0.1 and 1/3 that have no exact binary form and
// would show any digits lost in the text.
std::vector<InputCommand> EveryKind() {
    platform::input::GamepadState pad;
    pad.connected = true;
    pad.leftStick = {0.25f, -1};
    pad.rightStick = {0.1f, 0.7f};
    pad.rightTrigger = 0.5f;
    pad.Set(platform::input::GamepadButton::Start, true);
    // Simple takes just the kind, so the wheel's movement goes into position and the ad click's
    // number into id afterwards.
    InputCommand wheel = InputCommand::Simple(K::Wheel);
    wheel.position = {0, -1};
    InputCommand click = InputCommand::Simple(K::AdClick);
    click.id = 2;
    return {InputCommand::KeyEvent(Key::Space, true),
            InputCommand::KeyEvent(Key::LeftArrow, false),
            InputCommand::Mouse({12.5f, 700.25f}),
            InputCommand::Button(1, true),
            wheel,
            InputCommand::Finger(11, TouchPhase::Moved, {0.1f, 1.0f / 3.0f}),
            InputCommand::Finger(8, TouchPhase::Canceled, {5, 5}),
            InputCommand::Pad(pad),
            InputCommand::Simple(K::ReleaseAll),
            InputCommand::Simple(K::Pause),
            InputCommand::Simple(K::TogglePause),
            InputCommand::Simple(K::AdClose),
            click,
            InputCommand::Simple(K::Background),
            InputCommand::Simple(K::Foreground)};
}

TEST(Replay, EveryInputSurvivesTheFileExactly) {
    for (const InputCommand& c : EveryKind()) {
        InputCommand back;
        std::string error;
        // Goes through dumped text and a new parse, so number formatting is tested along with the
        // field names.
        const auto text = ToJson(c).dump();
        ASSERT_TRUE(FromJson(platform::data::Json::parse(text), back, error)) << text << ": " << error;
        ExpectSame(c, back);
    }
}

// Each text is valid JSON, so the refusal has to come from FromJson and not from the parser.
TEST(Replay, UnknownOrMalformedInputsAreRefusedWithAReason) {
    const std::pair<const char*, const char*> cases[] = {
        {R"({"key": "Banana", "down": true})", "unknown key"},
        {R"({"mouse": [1]})", "\"mouse\" needs [x, y]"},
        {R"({"touch": 1, "phase": "Wiggled", "pos": [0, 0]})", "unknown touch phase"},
        {R"({"touch": 1, "phase": "Began"})", "\"pos\" needs [x, y]"},
        {R"({"pad": 3})", "\"pad\" must be an object"},
        {R"({"teleport": true})", "unknown input"},
        {R"([1, 2])", "must be an object"},
    };
    for (const auto& [json, message] : cases) {
        InputCommand c;
        std::string error;
        EXPECT_FALSE(FromJson(platform::data::Json::parse(json), c, error)) << json;
        EXPECT_NE(error.find(message), std::string::npos) << json << " gave: " << error;
    }
}

TEST(Replay, RecorderWritesWhatReadReplayReadsAndKeepsFiveRuns) {
    TempDir dir("replay-rec");
    ReplayHeader header;
    header.scene = 2;
    header.seed = 77;
    header.platform = platform::RuntimePlatform::Android;
    header.store.push_back({{"key", "Coins"}, {"int", 400}});
    header.store.push_back({{"key", "Lang"}, {"string", "ru"}});
    const auto inputs = EveryKind();
    for (int run = 0; run < 7; ++run) {
        ReplayRecorder r;
        ASSERT_TRUE(r.Open(dir.path, header));
        // The run number is added to the first step as a label that tells later which run a file
        // holds: run 6 starts with 6.0166.
        r.Frame(0.0166f + run, 1280, 720, {});
        r.Frame(1.0f / 3.0f, 1280, 720, inputs);
        r.Frame(0.02f, 800, 600, {InputCommand::KeyEvent(Key::W, true)});
        r.Close();
    }
    int files = 0;
    // The comparison adds 1 for a replay and 0 for other files.
    for (const auto& e : fs::directory_iterator(dir.path)) files += e.path().extension() == ".replay";
    EXPECT_EQ(files, ReplayRecorder::kKept);
    // Runs 0 to 6 were recorded. The newest is last.replay and the oldest kept is last-4.replay,
    // which is run 2; runs 0 and 1 are gone.
    EXPECT_TRUE(fs::exists(dir.path / "last-4.replay"));

    ReplayFile f;
    std::string error;
    ASSERT_TRUE(ReadReplay(dir.path / "last.replay", f, error)) << error;
    EXPECT_EQ(f.header.scene, 2);
    EXPECT_EQ(f.header.seed, 77u);
    EXPECT_EQ(f.header.platform, platform::RuntimePlatform::Android);
    EXPECT_EQ(f.header.store, header.store);
    ASSERT_EQ(f.frames.size(), 3u);
    EXPECT_EQ(f.frames[0].dt, 0.0166f + 6) << "the newest run is last.replay";
    EXPECT_EQ(f.frames[1].dt, 1.0f / 3.0f) << "steps come back to the bit";
    // Width 0 means that the size carries over. Even the first frame's 1280 x 720 reads back as 0,
    // so a reader can't expect a size in frame 0. The change to 800 x 600 is stored.
    EXPECT_EQ(f.frames[0].width, 0) << "an unchanged size is not repeated";
    EXPECT_EQ(f.frames[2].width, 800);
    EXPECT_EQ(f.frames[2].height, 600);
    // Fatal, because the loop below indexes both lists by the same count.
    ASSERT_EQ(f.frames[1].inputs.size(), inputs.size());
    for (std::size_t i = 0; i < inputs.size(); ++i) ExpectSame(inputs[i], f.frames[1].inputs[i]);
    ReplayFile older;
    ASSERT_TRUE(ReadReplay(dir.path / "last-4.replay", older, error)) << error;
    EXPECT_EQ(older.frames[0].dt, 0.0166f + 2);
}

TEST(Replay, BrokenFilesNameTheLine) {
    TempDir dir("replay-bad");
    auto write = [&](const char* name, const std::string& text) {
        // The temporary stream is closed at the end of this statement, so the text is on disk
        // before the path is returned.
        std::ofstream(dir.path / name) << text;
        return dir.path / name;
    };
    const std::string header = R"({"replay": 1, "scene": 0})";
    const std::pair<std::string, std::string> cases[] = {
        {"", ":0: empty file"},
        {R"({"replay": 9})", ":1: not a replay"},
        {header + "\n" + R"({"dt": 0.1})" + "\n" + "{oops\n" + R"({"dt": 0.1})", ":3: not a JSON object"},
        {header + "\n" + R"({"in": []})", ":2: a frame needs \"dt\""},
        {header + "\n" + R"({"dt": 0.1, "in": [{"key": "Nope"}]})", ":2: unknown key"},
        {R"({"replay": 1, "platform": "toaster"})", ":1: unknown platform"},
        {R"({"replay": 1, "scene": "two"})", ":1: "},
        {header + "\n" + R"({"dt": 0.1, "in": [{"pad": {"lt": "full"}}]})", ":2: a trigger needs a number"},
        {header + "\n" + R"({"dt": 0.1, "w": "wide"})", ":2: "},
    };
    int n = 0;
    for (const auto& [text, message] : cases) {
        const auto file = write(("bad" + std::to_string(n++) + ".replay").c_str(), text);
        ReplayFile f;
        std::string error;
        EXPECT_FALSE(ReadReplay(file, f, error)) << text;
        // The expected text starts with a colon, so joined to the path it checks file, line and
        // reason in one piece.
        EXPECT_NE(error.find(file.string() + message), std::string::npos) << error;
    }
    ReplayFile f;
    std::string error;
    EXPECT_FALSE(ReadReplay(dir.path / "missing.replay", f, error));
    // A run that crashed mid-write still plays up to its last whole frame.
    const auto cut = write("cut.replay", header + "\n" + R"({"dt": 0.1})" + "\n" + R"({"dt": 0.)");
    ASSERT_TRUE(ReadReplay(cut, f, error)) << error;
    EXPECT_EQ(f.frames.size(), 1u);
}

TEST(Replay, PlaybackIsTheSameRunEveryTimeAndLeavesTheSaveAlone) {
    TempDir dir("replay-play");
    ReplayHeader header;
    header.store.push_back({{"key", "Coins"}, {"int", 1234}});
    {
        // The scope ends the recorder before playback opens the file.
        ReplayRecorder r;
        ASSERT_TRUE(r.Open(dir.path, header));
        for (int i = 0; i < 150; ++i) {
            std::vector<InputCommand> in;
            // Inputs are recorded as changes, not as held state: W goes down at frame 10 and stays
            // down until the release at frame 90, with a one-frame tap in between.
            if (i == 10) in.push_back(InputCommand::KeyEvent(Key::W, true));
            if (i == 40) in.push_back(InputCommand::Finger(10, TouchPhase::Began, {600, 300}));
            if (i == 41) in.push_back(InputCommand::Finger(10, TouchPhase::Ended, {600, 300}));
            if (i == 90) in.push_back(InputCommand::KeyEvent(Key::W, false));
            // Every third step is 0.02 s and the others 1/60 s, which makes about 2.67 s in all.
            r.Frame(i % 3 == 0 ? 0.02f : 1.0f / 60, 1280, 720, in);
        }
        r.Close();
    }
    RunOptions options;
    std::string first, second;
    ASSERT_EQ(PlayReplay(dir.path / "last.replay", options, &first), 0);
    // Plays again in the same process, so state left over from the first playback would show up as
    // a different hash.
    ASSERT_EQ(PlayReplay(dir.path / "last.replay", options, &second), 0);
    // Without this check two empty strings would pass as equal.
    EXPECT_EQ(first.size(), 16u);
    EXPECT_EQ(first, second);
    EXPECT_FALSE(fs::exists(dir.path / "prefs.sqlite3")) << "playback used a scratch save";
    // Status 1 reports the missing file; the hash argument can be left out.
    EXPECT_EQ(PlayReplay(dir.path / "nothing.replay", options), 1);
}

}  // namespace
}  // namespace frontend
