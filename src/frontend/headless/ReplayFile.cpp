// Reading and writing replay files: the inputs, the header with the saved
// data a run started from, and the recorder. Engine only, so the fuzz target
// builds it without the game.
#include "frontend/headless/Replay.h"

#include <algorithm>
#include <map>
#include <mutex>

#include <fmt/format.h>

#include "platform/app/Log.h"
#include "platform/scene/World.h"
#include "platform/storage/PersistedStore.h"

namespace frontend {

using platform::data::Json;
using platform::data::NumberAs;
using platform::input::TouchPhase;

// The factories below set the kind and the fields that kind uses; the rest keep their defaults, so
// ToJson and ApplyInput must read just the fields that belong to the kind.
InputCommand InputCommand::KeyEvent(platform::input::Key k, bool isDown) {
    InputCommand c;
    c.kind = Kind::Key;
    c.key = k;
    c.down = isDown;
    return c;
}
InputCommand InputCommand::Mouse(const platform::Vec2& p) {
    InputCommand c;
    c.kind = Kind::MousePosition;
    c.position = p;
    return c;
}
InputCommand InputCommand::Button(int button, bool isDown) {
    InputCommand c;
    c.kind = Kind::MouseButton;
    c.id = button;
    c.down = isDown;
    return c;
}
InputCommand InputCommand::Finger(int finger, TouchPhase ph, const platform::Vec2& p) {
    InputCommand c;
    c.kind = Kind::Touch;
    c.id = finger;
    c.phase = ph;
    c.position = p;
    return c;
}
InputCommand InputCommand::Pad(const platform::input::GamepadState& s) {
    InputCommand c;
    c.kind = Kind::Gamepad;
    c.pad = s;
    return c;
}
// For kinds without data. AdClick made this way would carry id 0, a banner's index, so the card
// needs id set to -1 afterwards.
InputCommand InputCommand::Simple(Kind k) {
    InputCommand c;
    c.kind = k;
    return c;
}

namespace {

// Indexed by TouchPhase in ToJson and cast back from the index in FromJsonChecked, so the names
// must stay in the enum's order: "Ended" is index 3 both ways. The reading loop counts to 5, so a
// new phase needs that bound raised too.
constexpr const char* kPhases[] = {"Began", "Moved", "Stationary", "Ended", "Canceled"};

Json Pair(const platform::Vec2& v) { return Json::array({v.x, v.y}); }

bool ReadPair(const Json& j, platform::Vec2& out) {
    if (!j.is_array() || j.size() != 2) return false;
    auto x = NumberAs<float>(j[0]), y = NumberAs<float>(j[1]);
    if (!x || !y) return false;
    out = {*x, *y};
    return true;
}

// An optional number of the object: false when it is there but no T.
template <class T>
bool OptionalNumber(const Json& j, const char* key, T& out) {
    // A missing key counts as success and leaves out at its default; that is how ReadReplay keeps
    // the header's default size, and how a frame without "w" keeps width 0.
    auto it = j.find(key);
    if (it == j.end()) return true;
    auto n = NumberAs<T>(*it);
    if (!n) return false;
    out = *n;
    return true;
}

}  // namespace

bool FromJsonChecked(const Json& j, InputCommand& c, std::string& error);

// The key that names the input is also what FromJsonChecked looks for, so a kind added here needs
// a branch there, or a recorded run will not read back.
Json ToJson(const InputCommand& c) {
    using K = InputCommand::Kind;
    switch (c.kind) {
        case K::Key: return {{"key", platform::input::KeyName(c.key)}, {"down", c.down}};
        case K::MousePosition: return {{"mouse", Pair(c.position)}};
        case K::MouseButton: return {{"button", c.id}, {"down", c.down}};
        case K::Wheel: return {{"wheel", Pair(c.position)}};
        case K::Touch:
            return {{"touch", c.id}, {"phase", kPhases[static_cast<int>(c.phase)]}, {"pos", Pair(c.position)}};
        // The buttons are written as one number with a bit per button: 5 is binary 101, so buttons
        // 0 and 2 are down.
        case K::Gamepad:
            return {{"pad",
                     {{"connected", c.pad.connected},
                      {"left", Pair(c.pad.leftStick)},
                      {"right", Pair(c.pad.rightStick)},
                      {"lt", c.pad.leftTrigger},
                      {"rt", c.pad.rightTrigger},
                      {"buttons", c.pad.buttons.to_ulong()}}}};
        case K::ReleaseAll: return {{"releaseAll", true}};
        case K::Pause: return {{"pause", true}};
        case K::TogglePause: return {{"togglePause", true}};
        case K::AdClose: return {{"adClose", true}};
        case K::AdClick: return {{"adClick", c.id}};
        case K::Background: return {{"app", "background"}};
        case K::Foreground: return {{"app", "foreground"}};
    }
    return nullptr;
}

bool FromJson(const Json& j, InputCommand& c, std::string& error) {
    // A field of the wrong type makes the library throw; that is a broken input, not a crash.
    try {
        return FromJsonChecked(j, c, error);
    } catch (const Json::exception& e) {
        error = std::string("bad input ") + j.dump() + ": " + e.what();
        return false;
    }
}

bool FromJsonChecked(const Json& j, InputCommand& c, std::string& error) {
    using K = InputCommand::Kind;
    // Start from defaults, so nothing of an earlier input in c survives; after a failure c may be
    // partly filled.
    c = {};
    if (!j.is_object()) {
        error = "an input must be an object";
        return false;
    }
    // A missing or non-boolean field reads as false. For "down" that means a release; for "pause"
    // and the like, {"pause": false} matches no branch and ends as an unknown input.
    auto boolOf = [&](const char* name) { return j.contains(name) && j[name].is_boolean() && j[name].get<bool>(); };
    // The first key that matches decides: an object with both "key" and "mouse" is a key event and
    // its "mouse" is ignored.
    if (j.contains("key")) {
        c.kind = K::Key;
        if (!j["key"].is_string() || !platform::input::ParseKey(j["key"].get<std::string>(), c.key)) {
            error = "unknown key " + j["key"].dump();
            return false;
        }
        c.down = boolOf("down");
    } else if (j.contains("mouse")) {
        c.kind = K::MousePosition;
        if (!ReadPair(j["mouse"], c.position)) return error = "\"mouse\" needs [x, y]", false;
    } else if (j.contains("button")) {
        c.kind = K::MouseButton;
        // The integer test comes first so that 1.5, and 1.0 too, is refused rather than turned
        // into a button number.
        auto id = j["button"].is_number_integer() ? NumberAs<int>(j["button"]) : std::nullopt;
        if (!id) return error = "\"button\" needs a button number", false;
        c.id = *id;
        c.down = boolOf("down");
    } else if (j.contains("wheel")) {
        c.kind = K::Wheel;
        if (!ReadPair(j["wheel"], c.position)) return error = "\"wheel\" needs [x, y]", false;
    } else if (j.contains("touch")) {
        c.kind = K::Touch;
        auto id = j["touch"].is_number_integer() ? NumberAs<int>(j["touch"]) : std::nullopt;
        if (!id) return error = "\"touch\" needs a finger id", false;
        c.id = *id;
        // A missing phase becomes the empty string, which matches no name and is refused; a phase
        // that is not a string makes value() throw, and FromJson reports it.
        const std::string phase = j.value("phase", "");
        bool known = false;
        for (int i = 0; i < 5; ++i)
            if (phase == kPhases[i]) {
                c.phase = static_cast<TouchPhase>(i);
                known = true;
            }
        if (!known) return error = "unknown touch phase \"" + phase + "\"", false;
        if (!j.contains("pos") || !ReadPair(j["pos"], c.position)) return error = "\"pos\" needs [x, y]", false;
    } else if (j.contains("pad")) {
        c.kind = K::Gamepad;
        const Json& p = j["pad"];
        if (!p.is_object()) return error = "\"pad\" must be an object", false;
        c.pad.connected = p.value("connected", true);
        if ((p.contains("left") && !ReadPair(p["left"], c.pad.leftStick)) ||
            (p.contains("right") && !ReadPair(p["right"], c.pad.rightStick)))
            return error = "a stick needs [x, y]", false;
        unsigned long buttons = 0;
        if (!OptionalNumber(p, "lt", c.pad.leftTrigger) || !OptionalNumber(p, "rt", c.pad.rightTrigger))
            return error = "a trigger needs a number", false;
        if (!OptionalNumber(p, "buttons", buttons)) return error = "\"buttons\" needs the buttons' bits", false;
        c.pad.buttons = decltype(c.pad.buttons)(buttons);
    } else if (boolOf("releaseAll")) {
        c.kind = K::ReleaseAll;
    } else if (boolOf("pause")) {
        c.kind = K::Pause;
    } else if (boolOf("togglePause")) {
        c.kind = K::TogglePause;
    } else if (boolOf("adClose")) {
        c.kind = K::AdClose;
    } else if (j.contains("adClick") && j["adClick"].is_number_integer()) {
        c.kind = K::AdClick;
        auto id = NumberAs<int>(j["adClick"]);
        if (!id) return error = "\"adClick\" needs -1 or a banner's index", false;
        c.id = *id;
    } else if (j.contains("app") && (j["app"] == "background" || j["app"] == "foreground")) {
        c.kind = j["app"] == "background" ? K::Background : K::Foreground;
    } else {
        error = "unknown input " + j.dump();
        return false;
    }
    return true;
}

// Collects the files, sorts them and runs one hash over them all. The result is kept per path as
// spelled, and the lock is held through the hashing so that a second caller waits for the first
// result instead of reading the files again.
std::string AssetsHash(const std::filesystem::path& assetsDir) {
    // Read once per process: the files do not change under a running game.
    static std::mutex mutex;
    static std::map<std::filesystem::path, std::string> known;
    std::lock_guard lock(mutex);
    if (auto it = known.find(assetsDir); it != known.end()) return it->second;
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    // The error_code forms end the walk instead of throwing, so a missing folder yields the hash
    // of no files, the FNV starting value cbf29ce484222325.
    for (auto it = std::filesystem::recursive_directory_iterator(assetsDir, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
        if (it->is_regular_file(ec)) files.push_back(it->path());
    // Directory order is unspecified and the hash depends on order; without the sort equal folders
    // could hash differently.
    std::sort(files.begin(), files.end());
    // FNV-1a over each file's path below the folder and its bytes.
    std::uint64_t hash = 14695981039346656037ull;
    auto mix = [&](const char* p, std::size_t n) {
        // The cast matters where char is signed: a byte of 0x80 or more would otherwise extend to
        // a negative number and flip the upper bits of the hash.
        for (std::size_t i = 0; i < n; ++i) hash = (hash ^ static_cast<unsigned char>(p[i])) * 1099511628211ull;
    };
    std::vector<char> buffer(1 << 16);
    for (const auto& file : files) {
        const std::string rel = file.lexically_relative(assetsDir).generic_string();
        // The extra 1 takes in the string's closing zero, which parts name from bytes; otherwise
        // file a holding bc and file ab holding c would mix the same bytes.
        mix(rel.data(), rel.size() + 1);
        std::ifstream in(file, std::ios::binary);
        // A short last read sets the fail state but still has data: a 70000-byte file gives 65536
        // bytes, then a failed read with 4464, then 0, which ends the loop.
        while (in.read(buffer.data(), static_cast<std::streamsize>(buffer.size())) || in.gcount() > 0)
            mix(buffer.data(), static_cast<std::size_t>(in.gcount()));
    }
    const std::string text = fmt::format("{:016x}", hash);
    known[assetsDir] = text;
    return text;
}

void WarnIfAnotherBuild(const ReplayHeader& header, const std::string& file, const std::string& build,
                        const std::string& content) {
    // The two checks are separate, so a replay may get both warnings. A missing build warns, a
    // missing content hash does not.
    if (header.build.empty())
        platform::log::Warning("replay {} does not say which build recorded it; it may play differently here",
                               file);
    else if (header.build != build)
        platform::log::Warning("replay {} was recorded by nightlight {}, this is {}; it may play differently",
                               file, header.build, build);
    if (!header.content.empty() && header.content != content)
        platform::log::Warning("replay {} was recorded with other game content (assets {}, here {}); it may play "
                               "differently",
                               file, header.content, content);
}

// Must run before the world's first step, as the store rows are a snapshot of the saved data at
// that moment. Each row has the key and one value field named after its type, which
// ImportStoreRows uses to pick the setter.
ReplayHeader MakeReplayHeader(const RunOptions& options, platform::World& world) {
    ReplayHeader h;
    h.scene = options.scene;
    h.seed = options.seed;
    h.platform = options.platform;
    h.width = world.app.screenWidth;
    h.height = world.app.screenHeight;
    h.build = NL_VERSION;
    h.content = AssetsHash(world.assetsDir());
    for (const auto& e : world.store().All()) {
        using Kind = platform::storage::PersistedStore::Entry::Kind;
        Json row{{"key", e.key}};
        if (e.kind == Kind::Int) row["int"] = e.intValue;
        else if (e.kind == Kind::Float) row["float"] = e.floatValue;
        else row["string"] = e.stringValue;
        h.store.push_back(std::move(row));
    }
    return h;
}

// Ends a recording still open, shifts the old files, then writes the header line. When the new
// file cannot be opened, Frame finds out_ closed and does nothing.
bool ReplayRecorder::Open(const std::filesystem::path& dataDir, const ReplayHeader& header) {
    Close();
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    auto name = [&](int i) { return dataDir / (i == 0 ? "last.replay" : "last-" + std::to_string(i) + ".replay"); };
    std::filesystem::remove(name(kKept - 1), ec);
    // Runs from the oldest down, so each target name is already free: with kKept at 5, last-4 is
    // deleted, then 3 becomes 4, 2 becomes 3, 1 becomes 2 and last becomes 1. The other direction
    // would overwrite files before they were moved.
    for (int i = kKept - 2; i >= 0; --i)
        if (std::filesystem::exists(name(i), ec)) std::filesystem::rename(name(i), name(i + 1), ec);
    path_ = name(0);
    out_.open(path_, std::ios::out | std::ios::trunc);
    if (!out_) {
        platform::log::Warning("replay {} cannot be written; this run is not recorded", path_.string());
        return false;
    }
    Json h{{"replay", 1},
           {"build", header.build},
           {"content", header.content},
           {"scene", header.scene},
           {"seed", header.seed},
           {"platform", platform::ToString(header.platform)},
           {"width", header.width},
           {"height", header.height},
           {"store", header.store}};
    // dump() without an indent gives one line, with line breaks in strings escaped, which the
    // line-by-line reader relies on.
    out_ << h.dump() << '\n';
    lastWidth_ = header.width;
    lastHeight_ = header.height;
    frames_ = 0;
    return true;
}

void ReplayRecorder::Frame(float dt, int width, int height, const std::vector<InputCommand>& inputs) {
    if (!out_.is_open()) return;
    Json f{{"dt", dt}};
    // Both numbers are written even when one changed, because PlayReplay ignores a size unless
    // both are above 0. From 1280x720 to 1280x800 gives "w": 1280, "h": 800.
    if (width != lastWidth_ || height != lastHeight_) {
        f["w"] = width;
        f["h"] = height;
        lastWidth_ = width;
        lastHeight_ = height;
    }
    if (!inputs.empty()) {
        Json in = Json::array();
        for (const auto& c : inputs) in.push_back(ToJson(c));
        f["in"] = std::move(in);
    }
    out_ << f.dump() << '\n';
    // A crash should still leave the replay that shows it.
    if (++frames_ % 60 == 0) out_.flush();
}

void ReplayRecorder::Close() {
    if (out_.is_open()) out_.close();
}

// Reads line by line: the first non-blank line must be the header, the others frames. On failure
// out may hold the header and frames read so far; a file that cannot be opened leaves it
// untouched.
bool ReadReplay(const std::filesystem::path& file, ReplayFile& out, std::string& error) {
    std::ifstream in(file);
    if (!in) {
        error = file.string() + ": cannot be read";
        return false;
    }
    out = {};
    std::string line;
    int lineNo = 0;
    bool haveHeader = false;
    auto fail = [&](const std::string& what) {
        error = file.string() + ":" + std::to_string(lineNo) + ": " + what;
        return false;
    };
    while (std::getline(in, line)) {
        ++lineNo;
        if (line.empty()) continue;
        // With exceptions switched off a syntax error comes back as a discarded value, which lets
        // a cut last line be told from a broken one further up.
        Json j = Json::parse(line, nullptr, false);
        if (j.is_discarded() || !j.is_object()) {
            // A run that crashed may end in half a line; everything before it still plays.
            if (in.peek() == std::char_traits<char>::eof()) break;
            return fail("not a JSON object");
        }
        // value() throws when a key is there with the wrong type, such as a number for "platform";
        // the catch turns that into a message with the line.
        try {
            if (!haveHeader) {
                if (!j.contains("replay") || j["replay"] != 1) return fail("not a replay (version 1) header");
                auto& h = out.header;
                if (!OptionalNumber(j, "scene", h.scene) || h.scene < 0)
                    return fail("\"scene\" must be a scene's build index");
                if (!OptionalNumber(j, "seed", h.seed)) return fail("\"seed\" must be a whole number of 0 or more");
                if (!platform::ParseRuntimePlatform(j.value("platform", "desktop"), h.platform))
                    return fail("unknown platform " + j.value("platform", std::string()));
                if (!OptionalNumber(j, "width", h.width) || !OptionalNumber(j, "height", h.height) ||
                    h.width <= 0 || h.height <= 0)
                    return fail("\"width\" and \"height\" must be whole numbers of pixels");
                // Older headers carry neither; they read as unknown.
                if (j.contains("build") && !j["build"].is_string()) return fail("\"build\" must be a version");
                if (j.contains("content") && !j["content"].is_string()) return fail("\"content\" must be a hash");
                h.build = j.value("build", std::string());
                h.content = j.value("content", std::string());
                h.store = j.value("store", Json::array());
                if (!h.store.is_array()) return fail("\"store\" must be a list");
                haveHeader = true;
                continue;
            }
            ReplayFrame f;
            auto dt = j.contains("dt") ? NumberAs<float>(j["dt"]) : std::nullopt;
            if (!dt || *dt < 0) return fail("a frame needs \"dt\", its step in seconds");
            f.dt = *dt;
            if (!OptionalNumber(j, "w", f.width) || !OptionalNumber(j, "h", f.height))
                return fail("\"w\" and \"h\" must be whole numbers of pixels");
            if (j.contains("in")) {
                if (!j["in"].is_array()) return fail("\"in\" must be a list");
                for (const Json& c : j["in"]) {
                    InputCommand cmd;
                    std::string why;
                    // One bad input fails the whole file, because playing on without it would part
                    // from the recorded run.
                    if (!FromJson(c, cmd, why)) return fail(why);
                    f.inputs.push_back(cmd);
                }
            }
            out.frames.push_back(std::move(f));
        } catch (const Json::exception& e) {
            return fail(e.what());
        }
    }
    // lineNo 0 means getline gave nothing. A header cut in half also lands here, as its break
    // leaves haveHeader false; a header with no frames is valid.
    if (!haveHeader) return fail(lineNo == 0 ? "empty file" : "no replay header");
    return true;
}

// The value is looked for in the order int, float, string, and the first field present decides: a
// row with a bad "int" and a good "float" is skipped, not stored as a float. The rows after a bad
// one still go in.
int ImportStoreRows(const Json& rows, platform::storage::PersistedStore& store, const std::string& file) {
    int skipped = 0;
    if (!rows.is_array()) return 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Json& row = rows[i];
        auto skip = [&](const char* why) {
            platform::log::Warning("{}:1: store row {}: {}; the run starts without it", file, i, why);
            ++skipped;
        };
        if (!row.is_object() || !row.contains("key") || !row["key"].is_string()) {
            skip("needs a \"key\" string");
            continue;
        }
        const std::string key = row["key"].get<std::string>();
        if (row.contains("int")) {
            if (auto v = NumberAs<int>(row["int"])) store.SetInt(key, *v);
            else skip("\"int\" must be a whole number that fits an int");
        } else if (row.contains("float")) {
            if (auto v = NumberAs<float>(row["float"])) store.SetFloat(key, *v);
            else skip("\"float\" must be a number that fits a float");
        } else if (row.contains("string") && row["string"].is_string()) {
            store.SetString(key, row["string"].get<std::string>());
        } else {
            skip("needs an \"int\", a \"float\" or a \"string\"");
        }
    }
    return skipped;
}

}  // namespace frontend
