#pragma once
// A line or block of text inside its rectangle. Localised texts are written
// here by the localisation bindings; the front end lays the glyphs out.
#include <string>

#include "platform/ui/Graphic.h"

namespace platform::ui {

enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};

class Text : public Graphic {
public:
    std::string text;  // UTF-8
    std::string font;  // font name; empty uses the front end's default
    int fontSize = 14;  // reference pixels
    TextAnchor alignment = TextAnchor::UpperLeft;
    // A rim around every letter, so a text stays readable over a bright or a
    // busy picture (transparent: none). Its alpha follows the text's.
    Color outlineColor{0, 0, 0, 0};

    Text() { color = Color{0.2f, 0.2f, 0.2f, 1}; }
};

}  // namespace platform::ui

namespace platform::data {
template <>
struct EnumNames<ui::TextAnchor> {
    static constexpr std::array<const char*, 9> names{"UpperLeft",  "UpperCenter",  "UpperRight",
                                                      "MiddleLeft", "MiddleCenter", "MiddleRight",
                                                      "LowerLeft",  "LowerCenter",  "LowerRight"};
};
}  // namespace platform::data
