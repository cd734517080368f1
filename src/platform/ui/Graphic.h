#pragma once
// Something drawn in a canvas: an image or a text. Only graphics can be hit
// by pointers, so an invisible touch area is an Image with a clear colour.
#include "platform/data/FieldCodec.h"
#include "platform/math/Ray.h"
#include "platform/scene/Component.h"

namespace platform::ui {

class RectTransform;
class Canvas;

class Graphic : public Component {
public:
    Color color = Color::White();
    bool raycastTarget = true;  // pointers can hit it (and are stopped by it)

    RectTransform* rectTransform() const;
    // The root canvas it is drawn in, or null.
    Canvas* canvas() const;
    Rect GetScreenRect() const;
    // The colour to draw with: `color` with its alpha times the canvas groups'
    // opacity, times the tint of a control that uses this graphic.
    Color EffectiveColor() const;

    // Set by the control (button, toggle, slider) that uses this graphic.
    Color tint = Color::White();

protected:
    // The colour before tint and groups; a graphic with a broken asset shows a warning colour.
    virtual Color BaseColor() const { return color; }
};

}  // namespace platform::ui
