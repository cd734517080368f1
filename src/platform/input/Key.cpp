/*
 * Converts keys to names and back through one table indexed by the key's numeric value, with a few
 * extra spellings accepted when parsing.
 */
#include "platform/input/Key.h"

#include <array>
#include <cctype>
#include <string>

namespace platform::input {

namespace {

// Order must match the numeric values of Key. Too few names would leave null pointers at the end,
// which ParseKey would then compare.
constexpr std::array<const char*, kKeyCount> kNames = {
    "None",
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
    "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z",
    "Alpha0", "Alpha1", "Alpha2", "Alpha3", "Alpha4", "Alpha5", "Alpha6", "Alpha7", "Alpha8", "Alpha9",
    "Space", "Enter", "Escape", "Tab", "Backspace",
    "LeftShift", "RightShift", "LeftControl", "RightControl", "LeftAlt", "RightAlt",
    "UpArrow", "DownArrow", "LeftArrow", "RightArrow",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
};

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

}  // namespace

const char* KeyName(Key key) {
    const int i = static_cast<int>(key);
    return i >= 0 && i < kKeyCount ? kNames[static_cast<std::size_t>(i)] : "?";
}

bool ParseKey(std::string_view name, Key& out) {
    // A bare digit means the number row: "7" gives Alpha0 + 7, which needs the ten Alpha keys to
    // be consecutive.
    if (name.size() == 1 && std::isdigit(static_cast<unsigned char>(name[0]))) {
        out = static_cast<Key>(static_cast<int>(Key::Alpha0) + (name[0] - '0'));
        return true;
    }
    if (SameIgnoringCase(name, "Return")) {
        out = Key::Enter;
        return true;
    }
    // Starts at 1, so "None" does not parse. On failure out is left unchanged.
    for (int i = 1; i < kKeyCount; ++i)
        if (SameIgnoringCase(name, kNames[static_cast<std::size_t>(i)])) {
            out = static_cast<Key>(i);
            return true;
        }
    return false;
}

}  // namespace platform::input
