/*
 * Reads a script of one JSON object per line and plays it back as touches, mouse and key events
 * pushed into the Input facility. Parsing is strict and gives up at the first bad line, while
 * playback records a problem and carries on. Apply is meant to run once before each world step: it
 * advances the actions in progress, then fires the lines that have come due, in file order. Fire
 * begins a gesture and queues it as running; Advance moves and ends it over the following frames,
 * using the frame counter and start times that Apply keeps.
 */
#include "frontend/headless/InputScript.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include <fmt/format.h>

#include "platform/app/Log.h"
#include "platform/data/Json.h"
#include "platform/input/Input.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TouchField.h"
#include "platform/ui/UIEvents.h"

namespace frontend {

using platform::Vec2;
using platform::data::Json;
using platform::input::TouchPhase;
namespace ui = platform::ui;

namespace {

// Thrown by the readers below and caught inside Parse, which adds the file name and line number,
// so the readers need to know neither.
struct LineError {
    std::string message;
};

// The keys each action takes; anything else on its line is a mistake.
const std::map<std::string, std::set<std::string>>& ActionKeys() {
    // "do" and the timing keys go with any action and are accepted separately in Parse, so they
    // are not listed here.
    static const std::map<std::string, std::set<std::string>> keys = {
        {"tap", {"at"}},
        {"click", {"at"}},
        {"press", {"button"}},
        {"joystick", {"joystick", "axis", "seconds", "frames"}},
        {"drag", {"field", "from", "delta", "frames", "seconds"}},
        {"key", {"key", "seconds", "frames"}},
        {"keyDown", {"key"}},
        {"keyUp", {"key"}},
        {"select", {"dropdown", "option"}},
    };
    return keys;
}

// The separator goes in front of an item once there is text before it: {"axis", "frames"} gives
// "axis, frames", and an empty set gives an empty string.
std::string Join(const std::set<std::string>& items) {
    std::string out;
    for (const auto& s : items) out += (out.empty() ? "" : ", ") + s;
    return out;
}

// Taken from the table, so the list in an error message follows any action added there.
std::string KnownActions() {
    std::set<std::string> names;
    for (const auto& [name, keys] : ActionKeys()) names.insert(name);
    return Join(names);
}

// The caller must have checked that the key exists, since looking up a missing key in a const
// object is not allowed. The same holds for the other readers below.
Vec2 ReadVec2(const Json& j, const char* key) {
    const Json& v = j[key];
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
        throw LineError{fmt::format("\"{}\" must be [x, y]", key)};
    const Vec2 out(v[0].get<float>(), v[1].get<float>());
    // Tested after the conversion to float: 1e300 is a valid JSON number but becomes infinite
    // here.
    if (!std::isfinite(out.x) || !std::isfinite(out.y)) throw LineError{fmt::format("\"{}\" is not finite", key)};
    return out;
}

std::string ReadName(const Json& j, const char* key) {
    if (!j[key].is_string() || j[key].get<std::string>().empty())
        throw LineError{fmt::format("\"{}\" must be an object name or path", key)};
    return j[key].get<std::string>();
}

// Negative values are refused because a duration below zero means "not given" in the rest of the
// code.
double ReadSeconds(const Json& j, const char* key) {
    if (!j[key].is_number()) throw LineError{fmt::format("\"{}\" must be a number of seconds", key)};
    const double v = j[key].get<double>();
    if (!std::isfinite(v) || v < 0) throw LineError{fmt::format("\"{}\" must be 0 or more", key)};
    return v;
}

// The value is compared as long long before it is narrowed, so a huge number cannot wrap into a
// valid int. A number written as 2.0 is refused because it is not an integer in JSON terms.
int ReadCount(const Json& j, const char* key, int min) {
    if (!j[key].is_number_integer() || j[key].get<long long>() < min || j[key].get<long long>() > 100000000)
        throw LineError{fmt::format("\"{}\" must be a whole number of at least {}", key, min)};
    return j[key].get<int>();
}

// A rectangle at (100, 50) of size 40 by 20 gives (120, 60).
Vec2 Centre(const platform::Rect& r) { return {r.x + r.width / 2, r.y + r.height / 2}; }

}  // namespace

// ---- parsing ----------------------------------------------------------------------

std::optional<InputScript> InputScript::Load(const std::filesystem::path& file, std::string& error) {
    // Binary mode hands the bytes on unchanged; Parse deals with Windows line ends itself.
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = file.string() + ": cannot open the input script";
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str(), file.string(), error);
}

// Returns a whole script or nothing: the first bad line sets the error as file:line: reason and
// drops the lines read so far.
std::optional<InputScript> InputScript::Parse(const std::string& text, const std::string& fileName,
                                              std::string& error) {
    InputScript script;
    script.file_ = fileName;
    std::istringstream in(text);
    std::string raw;
    int number = 0;
    // Indexed by the When value, so each clock is checked by itself: frame 10 then frame 5 is
    // refused, frame 10 then time 1 is not. -1 lies below any value the readers allow, so the
    // first line of a kind passes.
    double last[4] = {-1, -1, -1, -1};  // the latest moment per kind of timing, to catch lines out of order
    while (std::getline(in, raw)) {
        // Counted before blank lines and comments are skipped, so the numbers in messages match
        // the file.
        ++number;
        // getline leaves the carriage return of a CRLF file at the end of the line.
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        const auto first = raw.find_first_not_of(" \t");
        if (first == std::string::npos || raw[first] == '#' || raw.compare(first, 2, "//") == 0) continue;
        try {
            platform::data::JsonSyntaxError syntax;
            auto parsed = platform::data::ParseJson(raw, syntax);
            if (!parsed) throw LineError{fmt::format("invalid JSON at column {}: {}", syntax.column, syntax.what)};
            Json j = std::move(*parsed);
            if (!j.is_object()) throw LineError{"each line is one JSON object"};
            Line line;
            line.number = number;
            if (!j.contains("do") || !j["do"].is_string())
                throw LineError{"a line needs \"do\": one of " + KnownActions()};
            const std::string action = j["do"].get<std::string>();
            auto allowed = ActionKeys().find(action);
            if (allowed == ActionKeys().end())
                throw LineError{"unknown action '" + action + "' (known: " + KnownActions() + ")"};
            // Unknown keys are errors, so a misspelt "secnds" is reported rather than silently
            // ignored.
            for (auto it = j.begin(); it != j.end(); ++it) {
                const std::string& k = it.key();
                if (k == "do" || k == "frame" || k == "time" || k == "gameTime" || allowed->second.count(k)) continue;
                throw LineError{"'" + action + "' takes no \"" + k + "\" (it takes " + Join(allowed->second) + ")"};
            }
            // When.
            int timings = 0;
            // The three blocks write the same fields, so with two timings the later block would
            // silently win; the count catches that afterwards.
            if (j.contains("frame")) {
                line.when = When::Frame;
                line.at = ReadCount(j, "frame", 0);
                ++timings;
            }
            if (j.contains("time")) {
                line.when = When::Time;
                line.at = ReadSeconds(j, "time");
                ++timings;
            }
            if (j.contains("gameTime")) {
                line.when = When::GameTime;
                line.at = ReadSeconds(j, "gameTime");
                ++timings;
            }
            if (timings > 1) throw LineError{"give one of \"frame\", \"time\" and \"gameTime\""};
            if (line.when != When::Asap) {
                // Playback stops at the first line that is not due, so a line with an earlier
                // moment than its predecessor could not run on time. Equal moments are fine and
                // fire in the same frame.
                double& previous = last[static_cast<int>(line.when)];
                if (line.at < previous)
                    throw LineError{fmt::format("{} comes after a line at {}; lines run in file order",
                                                line.at, previous)};
                previous = line.at;
            }
            // What.
            if (j.contains("seconds") && j.contains("frames")) throw LineError{"give \"seconds\" or \"frames\", not both"};
            if (j.contains("seconds")) line.seconds = ReadSeconds(j, "seconds");
            // A drag needs at least one frame because Advance divides by this count.
            if (j.contains("frames")) line.frames = ReadCount(j, "frames", action == "drag" ? 1 : 0);
            if (action == "tap" || action == "click") {
                line.action = action == "tap" ? Do::Tap : Do::Click;
                if (!j.contains("at")) throw LineError{"'" + action + "' needs \"at\": [x, y]"};
                line.point = ReadVec2(j, "at");
                line.hasPoint = true;
            } else if (action == "press") {
                line.action = Do::Press;
                if (!j.contains("button")) throw LineError{"'press' needs \"button\": the object's name or path"};
                line.target = ReadName(j, "button");
            } else if (action == "joystick") {
                line.action = Do::Joystick;
                if (j.contains("joystick")) line.target = ReadName(j, "joystick");
                if (!j.contains("axis")) throw LineError{"'joystick' needs \"axis\": [x, y]"};
                line.vec = ReadVec2(j, "axis");
                // The slack lets rounded diagonals through: [0.70711, 0.70711] has a length of
                // about 1.000005.
                if (glm::length(line.vec) > 1.0001f) throw LineError{"\"axis\" must not be longer than 1"};
                if (line.seconds < 0 && line.frames < 0) throw LineError{"'joystick' needs \"seconds\" or \"frames\""};
            } else if (action == "drag") {
                line.action = Do::Drag;
                if (j.contains("field")) line.target = ReadName(j, "field");
                if (j.contains("from")) {
                    line.point = ReadVec2(j, "from");
                    line.hasPoint = true;
                }
                if (!j.contains("delta")) throw LineError{"'drag' needs \"delta\": [dx, dy] in pixels"};
                line.vec = ReadVec2(j, "delta");
                // "seconds" is in the table for drags so that it gets this clearer message instead
                // of the one for unknown keys.
                if (line.seconds >= 0) throw LineError{"a drag is measured in \"frames\""};
                // Without a count the whole distance is covered in a single move.
                if (line.frames < 0) line.frames = 1;
            } else if (action == "key" || action == "keyDown" || action == "keyUp") {
                line.action = action == "key" ? Do::Key : action == "keyDown" ? Do::KeyDown : Do::KeyUp;
                if (!j.contains("key") || !j["key"].is_string())
                    throw LineError{"'" + action + "' needs \"key\": a key name such as \"W\" or \"Space\""};
                if (!platform::input::ParseKey(j["key"].get<std::string>(), line.key))
                    throw LineError{"unknown key '" + j["key"].get<std::string>() + "'"};
            } else if (action == "select") {
                line.action = Do::Select;
                if (!j.contains("dropdown")) throw LineError{"'select' needs \"dropdown\": the object's name or path"};
                line.target = ReadName(j, "dropdown");
                if (!j.contains("option")) throw LineError{"'select' needs \"option\": the item's index"};
                // Just the lower bound can be checked now; how many options there are is known
                // when the line fires and the dropdown is found.
                line.option = ReadCount(j, "option", 0);
            }
            script.lines_.push_back(std::move(line));
        } catch (const LineError& e) {
            error = fmt::format("{}:{}: {}", fileName, number, e.message);
            return std::nullopt;
        } catch (const Json::exception& e) {
            // A value of a type no check above expected: still a broken line, not a crash.
            error = fmt::format("{}:{}: {}", fileName, number, e.what());
            return std::nullopt;
        }
    }
    return script;
}

// ---- playing ----------------------------------------------------------------------

bool InputScript::finished() const { return next_ >= lines_.size() && running_.empty(); }

// Keeps the message as well as logging it, and does not stop the script: the caller decides
// whether to go on with the action.
void InputScript::Problem(const Line& line, const std::string& what) {
    std::string message = fmt::format("input script {}:{}: {}", file_, line.number, what);
    platform::log::Error(message);
    errors_.push_back(std::move(message));
}

// Hands out the lowest id not in use: with 0 and 2 down it gives 1. Apply frees the id when the
// action ends, so gestures that overlap have different fingers.
int InputScript::TakeFinger() {
    int f = 0;
    while (std::find(fingers_.begin(), fingers_.end(), f) != fingers_.end()) ++f;
    fingers_.push_back(f);
    return f;
}

// Times are measured from the first Apply, frames by the script's own counter. The 1e-9 allows for
// rounding: a time added up from frame steps can land a hair below the mark, which would delay the
// line by a frame.
bool InputScript::Due(const Line& line, const platform::World& world) const {
    switch (line.when) {
        case When::Asap: return true;
        case When::Frame: return static_cast<double>(frame_) >= line.at;
        case When::Time: return world.time.unscaledTime - startTime_ >= line.at - 1e-9;
        case When::GameTime: return world.time.time - startGameTime_ >= line.at - 1e-9;
    }
    return true;
}

// A frame count takes precedence, then seconds, and with neither the hold lasts one frame. With 3
// frames and a start at frame 10, this turns true at frame 13.
bool InputScript::HeldLongEnough(const Running& run, const platform::World& world) const {
    if (run.line->frames >= 0) return frame_ - run.startFrame >= run.line->frames;
    if (run.line->seconds >= 0) return world.time.unscaledTime - run.startTime >= run.line->seconds - 1e-9;
    return frame_ - run.startFrame >= 1;
}

void InputScript::Apply(platform::World& world) {
    if (!started_) {
        started_ = true;
        // Taken at the first call, so a script started in a world that has already run for a while
        // still counts from zero.
        startTime_ = world.time.unscaledTime;
        startGameTime_ = world.time.time;
    }
    // Actions in progress first, so a finger lifted this frame can be reused below.
    for (std::size_t i = 0; i < running_.size();) {
        if (Advance(running_[i], world)) {
            const int finger = running_[i].finger;
            std::erase(fingers_, finger);
            // The next action slides into position i, so the index stays put on this branch.
            running_.erase(running_.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
    while (next_ < lines_.size() && Due(lines_[next_], world)) Fire(lines_[next_++], world);
    // Raised after firing, so a line for frame 0 fires in the first call. An action fired in this
    // call is advanced for the first time in the next one, which gives the world a step between
    // press and release.
    ++frame_;
}

// Starts one line's action. A break leads to the queue at the end, for actions that still have
// something to do; a return means that the action failed or was complete at once.
void InputScript::Fire(const Line& line, platform::World& world) {
    auto& input = world.Facility<platform::input::Input>();
    Running run;
    // Points into the list of lines, which must not be changed or copied away while actions are
    // running.
    run.line = &line;
    run.startFrame = frame_;
    run.startTime = world.time.unscaledTime;

    auto findObject = [&](const std::string& name) -> platform::GameObject* {
        platform::GameObject* o = world.Find(name);
        if (!o) Problem(line, "no active object '" + name + "'");
        return o;
    };
    // An object without a RectTransform gets an empty rectangle and is reported like one of zero
    // size, since neither has a point to touch.
    auto screenRect = [&](const platform::GameObject& o, platform::Rect& out) {
        const auto* rt = o.GetComponent<ui::RectTransform>();
        out = rt ? rt->GetScreenRect() : platform::Rect{};
        if (out.width > 0 && out.height > 0) return true;
        Problem(line, "'" + o.name + "' has no rectangle on the screen");
        return false;
    };

    switch (line.action) {
        case Do::Tap:
            run.finger = TakeFinger();
            run.from = line.point;
            input.PushTouch(run.finger, TouchPhase::Began, run.from);
            break;
        case Do::Click:
            // The position goes first so that the button press lands on the point.
            input.PushMousePosition(line.point);
            input.PushMouseButton(0, true);
            break;
        case Do::Press: {
            platform::GameObject* o = findObject(line.target);
            platform::Rect r;
            // Leaves before a finger is taken; one taken here would not be given back, as Apply
            // frees fingers of queued actions.
            if (!o || !screenRect(*o, r)) return;
            run.from = Centre(r);
            // A finger taps whatever is on top; say so when that is not the object asked for.
            const auto* events = world.GetSubsystem<ui::UIEvents>();
            const ui::Graphic* top = events ? events->Raycast(run.from) : nullptr;
            // Either direction counts: the topmost graphic may be a label inside the named object,
            // or the named object may itself sit inside the graphic that was hit.
            auto related = [&](const platform::Transform& t) {
                return t.IsChildOf(o->transform()) || o->transform().IsChildOf(t);
            };
            // The first check that fails is the one reported. A top graphic implies that events is
            // set, so the later branch can use it unchecked.
            if (!top) {
                Problem(line, "nothing of the interface is at the centre of '" + line.target + "'");
            } else if (!related(top->transform())) {
                Problem(line, fmt::format("'{}' is covered by '{}', which gets the tap", line.target,
                                          top->gameObject().name));
            } else if (!events->HandlerAt(run.from)) {
                Problem(line, "nothing at the centre of '" + line.target + "' takes a tap");
            } else if (auto* button = o->GetComponent<ui::Button>(); button && !button->IsInteractable()) {
                Problem(line, "'" + line.target + "' is not interactable");
            }
            // The tap is sent even after a problem was reported above, just as a real finger would
            // still come down there.
            run.finger = TakeFinger();
            input.PushTouch(run.finger, TouchPhase::Began, run.from);
            break;
        }
        case Do::Joystick: {
            ui::Joystick* stick = nullptr;
            if (!line.target.empty()) {
                platform::GameObject* o = findObject(line.target);
                if (!o) return;
                stick = o->GetComponent<ui::Joystick>();
                if (!stick) {
                    Problem(line, "'" + line.target + "' has no joystick");
                    return;
                }
            } else if (!(stick = world.FindObjectOfType<ui::Joystick>())) {
                Problem(line, "the scene has no active joystick");
                return;
            }
            // The press is aimed at the background when one is set, otherwise at the joystick's
            // own rectangle.
            const ui::RectTransform* bg = stick->background ? stick->background.get()
                                                            : stick->GetComponent<ui::RectTransform>();
            platform::Rect r;
            if (!bg || !screenRect(bg->gameObject(), r)) return;
            run.from = Centre(r);
            // The axis is scaled by half the size: on a 200 by 200 background centred at (300,
            // 300), [0.5, 0] ends at (350, 300), halfway to the edge.
            run.to = run.from + line.vec * Vec2(r.width / 2, r.height / 2);
            run.finger = TakeFinger();
            input.PushTouch(run.finger, TouchPhase::Began, run.from);
            break;
        }
        case Do::Drag: {
            // A given start point needs no touch field, so any field named on the line is not
            // looked up.
            if (line.hasPoint) {
                run.from = line.point;
            } else {
                ui::TouchField* field = nullptr;
                if (!line.target.empty()) {
                    platform::GameObject* o = findObject(line.target);
                    if (!o) return;
                    field = o->GetComponent<ui::TouchField>();
                    if (!field) {
                        Problem(line, "'" + line.target + "' has no touch field");
                        return;
                    }
                } else if (!(field = world.FindObjectOfType<ui::TouchField>())) {
                    Problem(line, "the scene has no active touch field");
                    return;
                }
                platform::Rect r;
                if (!screenRect(field->gameObject(), r)) return;
                run.from = Centre(r);
            }
            // The delta is in pixels and is added unscaled, unlike the joystick's axis.
            run.to = run.from + line.vec;
            run.finger = TakeFinger();
            input.PushTouch(run.finger, TouchPhase::Began, run.from);
            break;
        }
        // Queued, so that Advance lets the key go once the hold is over.
        case Do::Key: input.PushKey(line.key, true); break;
        // Not queued: the key stays down until a keyUp line for it fires.
        case Do::KeyDown: input.PushKey(line.key, true); return;
        case Do::KeyUp: input.PushKey(line.key, false); return;
        // Choosing takes two taps, one to open the list and one on the item. This is the first;
        // Advance makes the second.
        case Do::Select: {
            platform::GameObject* o = findObject(line.target);
            platform::Rect r;
            if (!o || !screenRect(*o, r)) return;
            auto* dropdown = o->GetComponent<ui::Dropdown>();
            if (!dropdown) {
                Problem(line, "'" + line.target + "' has no dropdown");
                return;
            }
            // Tested before the list is opened, so a wrong index does not leave it hanging open.
            if (line.option >= static_cast<int>(dropdown->options.size())) {
                Problem(line, fmt::format("'{}' has {} options; there is no option {}", line.target,
                                          dropdown->options.size(), line.option));
                return;
            }
            run.from = Centre(r);
            run.finger = TakeFinger();
            input.PushTouch(run.finger, TouchPhase::Began, run.from);
            break;
        }
    }
    running_.push_back(run);
}

// Takes a running action one frame further and returns true when it is over. The stage counts
// these calls and is 1 in the first call after the one that fired the line.
bool InputScript::Advance(Running& run, platform::World& world) {
    auto& input = world.Facility<platform::input::Input>();
    const Line& line = *run.line;
    ++run.stage;
    switch (line.action) {
        case Do::Tap:
        case Do::Press:
            // Lifted where it came down, one frame later, which makes it a tap and not a drag.
            input.PushTouch(run.finger, TouchPhase::Ended, run.from);
            return true;
        case Do::Click:
            input.PushMouseButton(0, false);
            return true;
        case Do::Joystick:
            if (run.stage == 1) {
                // Down first, then out to the axis, so the press lands on the joystick.
                input.PushTouch(run.finger, TouchPhase::Moved, run.to);
                // The hold is counted from here, when the stick reaches its axis, and not from the
                // press a frame earlier.
                run.startFrame = frame_;
                run.startTime = world.time.unscaledTime;
                return false;
            }
            if (!HeldLongEnough(run, world)) return false;
            input.PushTouch(run.finger, TouchPhase::Ended, run.to);
            return true;
        case Do::Drag:
            // Four frames and a delta of 100 move the finger to 25, 50, 75 and 100; the fifth call
            // lifts it. The last move lands exactly on the end point because t is then 1.
            if (run.stage <= line.frames) {
                const float t = static_cast<float>(run.stage) / static_cast<float>(line.frames);
                input.PushTouch(run.finger, TouchPhase::Moved, run.from + (run.to - run.from) * t);
                return false;
            }
            input.PushTouch(run.finger, TouchPhase::Ended, run.to);
            return true;
        case Do::Key:
            // The hold runs from the frame in which Fire pushed the key. Even a hold of 0 frames
            // spans one step, as this is first asked in the next call.
            if (!HeldLongEnough(run, world)) return false;
            input.PushKey(line.key, false);
            return true;
        case Do::KeyDown:
        case Do::KeyUp: return true;
        case Do::Select:
            // Lifting the finger completes the first tap; the list is looked at one call later,
            // after the world has had a step to open it.
            if (run.stage == 1) {
                input.PushTouch(run.finger, TouchPhase::Ended, run.from);
                return false;
            }
            if (run.stage == 2) {
                // Looked up again by name instead of being kept from Fire, since the object may
                // have gone in the meantime.
                platform::GameObject* o = world.Find(line.target);
                auto* dropdown = o ? o->GetComponent<ui::Dropdown>() : nullptr;
                if (!dropdown || !dropdown->IsExpanded()) {
                    Problem(line, "'" + line.target + "' did not open its list");
                    // Ending here leaves nothing pressed: the first tap's finger was lifted in the
                    // stage before.
                    return true;
                }
                const platform::Rect item = dropdown->ItemScreenRect(line.option);
                // Replaces the start point so that the release in the third stage falls on the
                // same item.
                run.from = Centre(item);
                input.PushTouch(run.finger, TouchPhase::Began, run.from);
                return false;
            }
            input.PushTouch(run.finger, TouchPhase::Ended, run.from);
            return true;
    }
    return true;
}

}  // namespace frontend
