#pragma once
// The layout rectangle of a user-interface object, kept next to its Transform.
// Placement follows the usual anchor model, in canvas units (reference pixels
// divided by the canvas scale):
//   - anchorMin/anchorMax: corners of the anchor box as fractions of the
//     parent's rectangle (equal anchors pin a point, different ones stretch);
//   - sizeDelta: the rectangle's size minus the anchor box's size;
//   - pivot: the point of the rectangle (fractions of its size) that sits at
//     anchoredPosition, measured from the pivot-weighted point of the anchor box;
//   - the object's Transform localScale (x, y) scales the rectangle and its
//     children about the pivot. Transform position and rotation are ignored.
// Screen rectangles are in pixels, origin at the bottom-left corner. An object
// without a RectTransform under a canvas passes its parent's rectangle on.
#include <optional>

#include "platform/math/Ray.h"
#include "platform/scene/Component.h"

namespace platform::ui {

class Canvas;

class RectTransform : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 sizeDelta{100, 100};
    Vec2 anchoredPosition{0, 0};

    // The rectangle on the screen in pixels; empty when the object is not
    // under a canvas.
    Rect GetScreenRect() const;
    // Size in canvas units (anchor box plus sizeDelta).
    Vec2 size() const;
    // The rectangle in its own units, relative to the pivot (x, y is the lower-left corner).
    Rect rect() const;
    // Lower-left and upper-right offsets from the anchor box corners.
    Vec2 offsetMin() const { return anchoredPosition - sizeDelta * pivot; }
    Vec2 offsetMax() const { return anchoredPosition + sizeDelta * (Vec2(1) - pivot); }
    void SetOffsets(const Vec2& min, const Vec2& max);
    // A screen pixel as a point of this rectangle in canvas units, relative to
    // the pivot; nullopt when not under a canvas or scaled to nothing.
    std::optional<Vec2> ScreenToLocal(const Vec2& screen) const;
    // Pixels per canvas unit along x and y here (the canvas scale times the
    // Transform scales on the way).
    Vec2 pixelScale() const;
    // The root canvas above (or on) this object.
    Canvas* rootCanvas() const;
};

// How one object's rectangle maps to the screen: a local point p (canvas
// units, relative to the pivot) lands on origin + scale * p.
struct UIFrame {
    Vec2 origin{0, 0};
    Vec2 scale{1, 1};
    Vec2 size{0, 0};
    Vec2 pivot{0, 0};
    Canvas* canvas = nullptr;  // the root canvas
    Rect ScreenRect() const;
};

// The frame of any object under a canvas (with or without a RectTransform).
std::optional<UIFrame> ComputeFrame(const GameObject& object);
// The frame a root canvas gives its children: the whole screen.
UIFrame CanvasFrame(Canvas& canvas);
// The frame of a child placed by `rt` inside `parent`, scaled by `localScale`.
UIFrame ChildFrame(const UIFrame& parent, const RectTransform& rt, const Vec3& localScale);

}  // namespace platform::ui
