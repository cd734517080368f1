/*
 * Registers the image's fields and supplies what differs from a plain graphic: the colour for a
 * missing sprite and the rectangle left by a linear fill.
 */
#include "platform/ui/Image.h"

#include "platform/data/Registry.h"

namespace platform::ui {

NL_REGISTER_COMPONENT(Image) {
    t.Field("color", &Image::color);
    t.Field("raycastTarget", &Image::raycastTarget);
    t.Field("sprite", &Image::sprite);
    // "type" names the component itself in scene files.
    t.Field("imageType", &Image::type);
    t.Field("fillMethod", &Image::fillMethod);
    t.Field("fillOrigin", &Image::fillOrigin);
    t.Field("fillClockwise", &Image::fillClockwise);
    t.Field("fillAmount", &Image::fillAmount);
    t.Field("preserveAspect", &Image::preserveAspect);
}

Color Image::BaseColor() const {
    // Keeping the alpha means a fully clear touch area stays invisible even when its sprite is
    // missing.
    return sprite.isMissing() ? Color{1, 0, 1, color.a} : color;
}

Rect Image::FilledScreenRect() const {
    Rect r = GetScreenRect();
    if (type != ImageType::Filled) return r;
    const float f = fillAmount;
    if (fillMethod == FillMethod::Horizontal) {
        const float w = r.width * f;
        // The shift needs the full width, so it comes before the width is cut. At x 50, width 200
        // and fill 0.25, a right origin gives x 200, width 50.
        if (fillOrigin == 1) r.x += r.width - w;
        r.width = w;
    } else if (fillMethod == FillMethod::Vertical) {
        const float h = r.height * f;
        if (fillOrigin == 1) r.y += r.height - h;
        r.height = h;
    }
    return r;
}

}  // namespace platform::ui
