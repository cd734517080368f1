#pragma once
// A rectangle filled with a colour or a sprite. Filled images show only
// `fillAmount` of themselves (a progress bar, a radial timer).
#include <string>

#include "platform/ui/Clamped01.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Sprite.h"

namespace platform::ui {

enum class ImageType { Simple, Sliced, Tiled, Filled };
enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

class Image : public Graphic {
public:
    SpriteName sprite;  // empty draws a plain rectangle of `color`
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;  // Horizontal: 0 left, 1 right; Vertical: 0 bottom, 1 top
    bool fillClockwise = true;
    Clamped01 fillAmount = 1.0f;  // clamped to 0..1 on every write
    bool preserveAspect = false;

    // The part of the screen rectangle shown, for linear fills (the whole
    // rectangle for other types and radial fills, which the renderer cuts).
    Rect FilledScreenRect() const;

protected:
    // Magenta, at the image's own opacity, while its sprite is missing.
    Color BaseColor() const override;
};

}  // namespace platform::ui

namespace platform::data {
template <>
struct EnumNames<ui::ImageType> {
    static constexpr std::array<const char*, 4> names{"Simple", "Sliced", "Tiled", "Filled"};
};
template <>
struct EnumNames<ui::FillMethod> {
    static constexpr std::array<const char*, 5> names{"Horizontal", "Vertical", "Radial90", "Radial180",
                                                      "Radial360"};
};
}  // namespace platform::data
