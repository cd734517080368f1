// Numbers too large for their type in every kind of file the game reads from
// outside: each is refused with the file and the place, the reader carries on
// with its defaults, and nothing aborts the process.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "frontend/headless/InputScript.h"
#include "frontend/headless/Replay.h"
#include "platform/animation/AnimatorController.h"
#include "platform/app/Log.h"
#include "platform/data/Json.h"
#include "platform/render/RenderAssets.h"
#include "platform/scene/World.h"
#include "platform/services/ServiceSettings.h"
#include "platform/storage/PersistedStore.h"
#include "support/Recorder.h"

namespace {

namespace fs = std::filesystem;
using platform::log::Level;
using platform::log::LogCapture;

// A private assets folder, so prefabs and materials resolve inside it.
struct Folder {
    // The name depends only on the process id, so test processes running side by side stay apart.
    // Two Folder objects alive in one process would share the path, and the second would wipe the
    // files of the first, so keep one at a time.
    fs::path path;
    Folder() {
        path = fs::temp_directory_path() / ("nl-numbers-" + std::to_string(::getpid()));
        // A crashed run whose process id is now reused may have left files here.
        fs::remove_all(path);
        fs::create_directories(path / "prefabs");
        fs::create_directories(path / "materials");
    }
    ~Folder() {
        // The overload that takes an error code does not throw when a file cannot be removed. An
        // exception leaving a destructor would end the whole test process.
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    fs::path Write(const std::string& name, const std::string& text) const {
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the path is returned. Truncating lets a loop reuse one file name for its cases, and
        // binary mode keeps line breaks as written, which the expected line numbers rely on. The
        // stream does not create missing folders, so a subfolder must already exist.
        std::ofstream(path / name, std::ios::binary | std::ios::trunc) << text;
        return path / name;
    }
};

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// One number, and what the message must say besides the file's name.
struct Number {
    // How much this holds depends on the test: a whole file, a fragment of one or a single line.
    const char* text;
    const char* place;  // a line:column, a field or a JSON path
};

// ---- the shared helper -----------------------------------------------------------

TEST(OutsideNumbers, NumberAsRefusesWhatItsTypeCannotHold) {
    using platform::data::Json;
    using platform::data::NumberAs;
    const auto j = [](const char* t) { return Json::parse(t); };
    // A number written with a fraction part still counts as an integer when its value is whole.
    EXPECT_EQ(NumberAs<int>(j("3.0")), 3);
    EXPECT_EQ(NumberAs<int>(j("-2147483648")), -2147483648);
    EXPECT_EQ(NumberAs<int>(j("2147483647")), 2147483647);
    // One past each end of int, a fraction, and values far outside. 18446744073709551615 is 2^64 -
    // 1, which a plain cast would typically turn into -1. The string and the boolean must be
    // refused too, not converted.
    for (const char* t : {"2147483648", "-2147483649", "3.5", "1e300", "18446744073709551615",
                          "18446744073709551616", "2147483648.0", "\"3\"", "true"})
        EXPECT_FALSE(NumberAs<int>(j(t))) << t;
    EXPECT_EQ(NumberAs<unsigned long>(j("18446744073709551615")), 18446744073709551615ul);
    EXPECT_FALSE(NumberAs<unsigned long>(j("-1")));
    EXPECT_FALSE(NumberAs<unsigned long>(j("18446744073709551616")));  // read as a double, 2^64
    // This is 2^63, one more than the largest long long. That maximum itself rounds up to 2^63 as
    // a double, so a range check done with "not greater than" in doubles would let this value
    // through.
    EXPECT_FALSE(NumberAs<long long>(j("9223372036854775808.0")));
    EXPECT_FLOAT_EQ(*NumberAs<float>(j("1.5")), 1.5f);
    // The largest float is about 3.4e38, so 1e39 is finite as a double but not as a float.
    EXPECT_FALSE(NumberAs<float>(j("1e39")));
    EXPECT_FALSE(NumberAs<float>(j("-1e300")));
    EXPECT_DOUBLE_EQ(*NumberAs<double>(j("1e300")), 1e300);

    std::string error;
    // 1e400 is beyond even a double, whose limit is about 1.8e308. The parser itself therefore
    // fails, and the message carries a line instead of a field name.
    EXPECT_FALSE(platform::data::ParseJsonText("{\n  \"x\": 1e400\n}", "f.json", error));
    EXPECT_TRUE(Has(error, "f.json:2:")) << error;
    EXPECT_TRUE(Has(error, "number overflow")) << error;
    // The brackets balance, so only the depth can be at fault. Column 257 is the first bracket
    // past 256 open levels.
    EXPECT_FALSE(platform::data::ParseJsonText(std::string(300, '[') + std::string(300, ']'), "deep.json", error));
    EXPECT_TRUE(Has(error, "deep.json:1:257: invalid JSON: nesting deeper")) << error;
}

// ---- scenes and prefabs ----------------------------------------------------------

TEST(OutsideNumbers, ASceneOrPrefabIsRefusedWholeAndTheOldSceneStays) {
    // The expected place shows which stage refuses the number. One that overflows a double stops
    // the parser, which knows only the line, while one that parses but does not fit the field is
    // reported by object or by component and field.
    const struct {
        const char* field;  // written as "field": N on an object or a Recorder
        const char* number;
        const char* place;
    } cases[] = {
        {"position", "[1e400, 0, 0]", ":3:"},
        {"position", "[-1e999, 0, 0]", ":3:"},
        {"position", "[1e300, 0, 0]", "object 'A'"},
        {"layer", "4294967304", "object 'A'"},  // 2^32 + 8 must not wrap to layer 8
        {"value", "2147483648", "Recorder.value"},
        {"value", "-2147483649", "Recorder.value"},
        {"value", "1e300", "Recorder.value"},
        {"value", "18446744073709551616", "Recorder.value"},
        {"speed", "1e300", "Recorder.speed"},
        {"speed", "1e400", ":4:"},
    };
    Folder assets;
    for (const bool inPrefab : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(inPrefab ? "prefab " : "scene ") + c.field + ": " + c.number);
            // These two fields belong to the object itself, the others to its Recorder component.
            const bool onObject = std::string(c.field) == "position" || std::string(c.field) == "layer";
            const std::string object =
                std::string("{\"name\": \"A\",\n") +
                (onObject ? std::string("  \"") + c.field + "\": " + c.number + "\n}"
                          : std::string("  \"components\": [{\"type\": \"Recorder\",\n  \"") + c.field + "\": " +
                                c.number + "}]}");
            // The file that holds the number, which the message must name. In the prefab round
            // that is the prefab, not the scene that was asked for.
            fs::path broken;
            if (inPrefab) {
                broken = assets.Write("prefabs/p.json", "{\"root\":\n" + object + "}");
                assets.Write("scene.json", R"({"objects": [{"prefab": "prefabs/p.json"}]})");
            } else {
                broken = assets.Write("scene.json", "{\"objects\": [\n" + object + "]}");
            }
            platform::WorldConfig config;
            config.assetsDir = assets.path;
            platform::World world(config);
            // Kept as a pointer so that the check after the load compares the object itself, not
            // merely its name.
            auto* keep = world.CreateObject("Kept");
            // The capture begins after the world is set up, so the count below covers the load
            // alone.
            LogCapture log;
            EXPECT_FALSE(world.LoadSceneFile(assets.path / "scene.json"));
            // This stops the test before Entries()[0] is read from an empty list. It also requires
            // one message per refusal, not one for each level of loading.
            ASSERT_EQ(log.Entries().size(), 1u);
            const std::string message = log.Entries()[0].message;
            EXPECT_TRUE(Has(message, broken.string())) << message;
            EXPECT_TRUE(Has(message, c.place)) << message;
            EXPECT_EQ(world.Find("A"), nullptr);
            EXPECT_EQ(world.Find("Kept"), keep);
            // The world must still run a frame after the refused load.
            world.Step(1.0f / 60);
        }
    }
}

// ---- materials -------------------------------------------------------------------

TEST(OutsideNumbers, AMaterialSkipsTheNumberOrStandsInWhenItCannotBeRead) {
    // In the first five cases the file parses and one value does not fit, so the message names
    // that value. In the last the parser fails, so only a line can be given.
    const struct {
        const char* text;
        const char* place;
        bool standIn;  // the file cannot be read at all: the magenta stand-in
    } cases[] = {
        {R"({"floats": {"_Width": 1e300}})", "floats._Width", false},
        {R"({"ints": {"_Passes": 2147483648}})", "ints._Passes", false},
        {R"({"ints": {"_Passes": -9223372036854775809}})", "ints._Passes", false},
        {R"({"vectors": {"_Dir": [1, 1e300]}})", "vectors._Dir", false},
        {R"({"color": [1e300, 0, 0]})", "\"color\"", false},
        {"{\n\"floats\": {\"_Width\": 1e400}}", ":2:", true},
    };
    Folder assets;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto file = assets.Write("materials/M.json", c.text);
        // A new store for each case, so a material loaded in an earlier round cannot answer for
        // this one.
        platform::render::RenderAssets store;
        store.assetsDir = assets.path;
        LogCapture log;
        auto m = store.LoadMaterial("M");
        // Even an unreadable file must give a material, and the checks below dereference it.
        ASSERT_TRUE(m);
        ASSERT_EQ(log.Entries().size(), 1u);
        const std::string message = log.Entries()[0].message;
        EXPECT_TRUE(Has(message, file.string())) << message;
        EXPECT_TRUE(Has(message, c.place)) << message;
        EXPECT_EQ(Has(message, "stand-in"), c.standIn) << message;
        EXPECT_FALSE(m->HasProperty("_Width"));
        EXPECT_FALSE(m->HasProperty("_Passes"));
    }
}

// ---- animation controllers -------------------------------------------------------

TEST(OutsideNumbers, AnAnimationControllerIsRefusedWithTheField) {
    const Number cases[] = {
        {R"("parameters": [{"name": "n", "type": "int", "default": 2147483648}])", "parameters[0].default"},
        {R"("parameters": [{"name": "n", "type": "int", "default": 1e30}])", "parameters[0].default"},
        {R"("parameters": [{"name": "f", "type": "float", "default": 1e300}])", "parameters[0].default"},
        {"\"parameters\": [{\"name\": \"f\", \"type\": \"float\", \"default\": 1e400}]", ":1:"},
    };
    Folder assets;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The case is only the parameters part, and the rest is a controller with one layer and
        // one state. Everything is on one line, hence ":1:" for the number the parser cannot read.
        const auto file = assets.Write(
            "c.json", std::string("{") + c.text +
                          R"(, "layers": [{"name": "Base", "states": [{"name": "idle", "duration": 1}]}]})");
        std::string error;
        EXPECT_FALSE(platform::animation::AnimatorController::Load(file, error));
        EXPECT_TRUE(Has(error, file.string())) << error;
        EXPECT_TRUE(Has(error, c.place)) << error;
    }
}

// ---- services.json ---------------------------------------------------------------

TEST(OutsideNumbers, ServiceSettingsFallBackToTheDefaultsNamingThePlace) {
    // 9223372036854775808 is 2^63, one past the signed 64-bit maximum, and 18446744073709551615
    // would typically become -1 in a cast. Both parse as unsigned integers, so it takes a check on
    // the field to refuse them.
    const Number cases[] = {
        {R"({"firstNetwork": {"initLatency": 1e400}})", ":1:"},
        {"{\n\"firstNetwork\": {\"initLatency\": -1e999}}", ":2:"},
        {R"({"firstNetwork": {"paidValue": 9223372036854775808}})", "firstNetwork.paidValue"},
        {R"({"firstNetwork": {"paidValue": 18446744073709551615}})", "firstNetwork.paidValue"},
        {R"({"display": {"adSeconds": 1e400}})", ":1:"},
    };
    Folder dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto file = dir.Write("services.json", c.text);
        LogCapture log;
        // The call has no error result, so the log is where the failure shows.
        const auto s = platform::services::LoadServiceSettings(file);
        ASSERT_EQ(log.Entries().size(), 1u);
        const std::string message = log.Entries()[0].message;
        EXPECT_EQ(log.Entries()[0].level, Level::Error);
        EXPECT_TRUE(Has(message, file.string())) << message;
        EXPECT_TRUE(Has(message, c.place)) << message;
        EXPECT_TRUE(Has(message, "the services use their defaults")) << message;
        // Comparing with a fresh object instead of fixed numbers keeps the test valid when a
        // default changes.
        const platform::services::ServiceSettings defaults;
        EXPECT_EQ(s.first.initLatency, defaults.first.initLatency);
        EXPECT_EQ(s.first.paidValue, defaults.first.paidValue);
    }
}

// ---- input scripts ---------------------------------------------------------------

TEST(OutsideNumbers, AnInputScriptIsRefusedAtItsLine) {
    // The columns count from 1 and point at the start of the number: in the second case, the 1 of
    // 1e400 is the 37th character.
    const Number cases[] = {
        {"1e999", "s.txt:2: invalid JSON at column 1"},
        {R"({"do": "key", "key": "W", "frames": 1e400})", "s.txt:2: invalid JSON at column 37"},
        {R"({"do": "key", "key": "W", "frames": 2147483648})", "s.txt:2: \"frames\""},
        {R"({"do": "key", "key": "W", "frames": 18446744073709551615})", "s.txt:2: \"frames\""},
        {R"({"do": "tap", "at": [1e300, 0]})", "s.txt:2: \"at\""},
        {R"({"do": "select", "dropdown": "D", "option": -9223372036854775809})", "s.txt:2: \"option\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        EXPECT_FALSE(frontend::InputScript::Parse(std::string("# a script\n") + c.text + "\n", "s.txt", error));
        EXPECT_TRUE(Has(error, c.place)) << error;
    }
}

// ---- replays and the saved data they carry ---------------------------------------

TEST(OutsideNumbers, AReplayIsRefusedAtItsLine) {
    const Number cases[] = {
        {R"({"replay": 1, "scene": 1e400})", "r.replay:1:"},
        {R"({"replay": 1, "scene": 2147483648})", "r.replay:1: \"scene\""},
        {R"({"replay": 1, "scene": 99999999999999999999})", "r.replay:1: \"scene\""},
        {R"({"replay": 1, "seed": -1})", "r.replay:1: \"seed\""},
        {R"({"replay": 1, "width": 1e300})", "r.replay:1: \"width\""},
        {"{\"replay\": 1}\n{\"dt\": 1e300}", "r.replay:2: a frame needs \"dt\""},
        {"{\"replay\": 1}\n{\"dt\": 0.02, \"w\": 4294967296}", "r.replay:2: \"w\""},
        {"{\"replay\": 1}\n{\"dt\": 0.02, \"in\": [{\"touch\": 2147483648, \"phase\": \"Began\", \"pos\": [0, 0]}]}",
         "r.replay:2: \"touch\""},
        {"{\"replay\": 1}\n{\"dt\": 0.02, \"in\": [{\"mouse\": [1e300, 0]}]}", "r.replay:2: \"mouse\""},
        {"{\"replay\": 1}\n{\"dt\": 0.02, \"in\": [{\"pad\": {\"buttons\": -1}}]}", "r.replay:2: \"buttons\""},
        {"{\"replay\": 1}\n{\"dt\": 1e999}\n{\"dt\": 0.02}", "r.replay:2: not a JSON object"},
    };
    Folder dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto file = dir.Write("r.replay", c.text);
        frontend::ReplayFile replay;
        std::string error;
        EXPECT_FALSE(frontend::ReadReplay(file, replay, error));
        EXPECT_TRUE(Has(error, c.place)) << error;
    }
}

TEST(OutsideNumbers, StoreRowsThatDoNotFitAreLeftOutWithAWarning) {
    using platform::data::Json;
    // Declared before the store, so it is destroyed after it and the folder is removed only once
    // the store is gone.
    Folder dir;
    auto store = platform::storage::PersistedStore::Open(dir.path / "prefs.sqlite3");
    ASSERT_TRUE(store);
    // Rows 0, 1, 2, 3 and 6 must be left out: two integers out of range, a number too large for a
    // float, a fraction given as an int, and a key that is not a string. Rows 4 and 5 are good and
    // stand after bad ones, so the import has to carry on past a refusal.
    const Json rows = Json::parse(R"([
        {"key": "Coins", "int": 2147483648},
        {"key": "Level", "int": -9223372036854775809},
        {"key": "Speed", "float": 1e300},
        {"key": "Lang", "int": 1.5},
        {"key": "Fine", "int": 7},
        {"key": "Word", "string": "ok"},
        {"key": 5, "int": 1}
    ])");
    LogCapture log;
    // The result counts the rows left out, not those stored: five of seven.
    EXPECT_EQ(frontend::ImportStoreRows(rows, *store, "r.replay"), 5);
    EXPECT_EQ(log.Entries().size(), 5u);
    EXPECT_TRUE(log.Contains(Level::Warning, "r.replay:1: store row 0"));
    EXPECT_TRUE(log.Contains(Level::Warning, "r.replay:1: store row 6"));
    // A refused row writes nothing, not even a clamped value.
    EXPECT_FALSE(store->HasKey("Coins"));
    EXPECT_FALSE(store->HasKey("Speed"));
    EXPECT_EQ(store->GetInt("Fine"), 7);
    EXPECT_EQ(store->GetString("Word"), "ok");
}

}  // namespace
