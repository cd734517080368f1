#pragma once
// Keyboard keys the game and the front ends know by name.
#include <string_view>

namespace platform::input {

enum class Key {
    None,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    Space, Enter, Escape, Tab, Backspace,
    LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
    UpArrow, DownArrow, LeftArrow, RightArrow,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Count,
};

constexpr int kKeyCount = static_cast<int>(Key::Count);

// "W", "Space", "LeftArrow", "F11", "Alpha1" ...; "?" for anything else.
const char* KeyName(Key key);
// The inverse of KeyName, ignoring case; also "1" for Alpha1 and "Return"
// for Enter. False for an unknown name.
bool ParseKey(std::string_view name, Key& out);

enum class GamepadButton {
    South, East, West, North,  // the four face buttons, by position
    LeftShoulder, RightShoulder,
    Back, Start,
    LeftStick, RightStick,
    DPadUp, DPadDown, DPadLeft, DPadRight,
    Count,
};

constexpr int kGamepadButtonCount = static_cast<int>(GamepadButton::Count);

}  // namespace platform::input
