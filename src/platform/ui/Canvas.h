#pragma once
// The root of a user-interface tree, drawn over the whole screen. Its scale
// turns reference pixels into screen pixels:
//   ConstantPixelSize: `scaleFactor` as given;
//   ScaleWithScreenSize: blends the width ratio and the height ratio to the
//   reference resolution in log space by `matchWidthOrHeight` (0 width, 1
//   height), so a layout made for 1920x1080 keeps its proportions on any screen.
// Canvases with a higher `sortingOrder` are on top; a nested canvas with
// `overrideSorting` draws its subtree at its own order.
#include "platform/data/FieldCodec.h"
#include "platform/math/Ray.h"
#include "platform/scene/Component.h"

namespace platform::ui {

enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

class Canvas : public Component {
public:
    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    float scaleFactor = 1;                   // ConstantPixelSize
    Vec2 referenceResolution{1920, 1080};    // ScaleWithScreenSize
    float matchWidthOrHeight = 0.5f;         // 0..1
    int sortingOrder = 0;
    bool overrideSorting = false;            // nested canvases only

    // Screen pixels per canvas unit, from the current screen size.
    float ScaleFactor() const;
    // The whole screen in pixels.
    Rect pixelRect() const;
    // True when no canvas is above this one.
    bool isRootCanvas() const;
    // The order its subtree is drawn and hit at.
    int EffectiveSortingOrder() const;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace platform::ui

namespace platform::data {
template <>
struct EnumNames<ui::ScaleMode> {
    static constexpr std::array<const char*, 2> names{"ConstantPixelSize", "ScaleWithScreenSize"};
};
}  // namespace platform::data
