/*
 * Computes layout on demand by passing a frame down from the topmost canvas to the object asked
 * about. ComputeFrame collects the ancestors, CanvasFrame makes the starting frame from the screen
 * size, and ChildFrame applies one RectTransform at a time. The query methods read their answer
 * from the final frame, so nothing is cached and each call costs a walk up the tree.
 */
#include "platform/ui/RectTransform.h"

#include <cmath>
#include <vector>

#include "platform/data/Registry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/ui/Canvas.h"

namespace platform::ui {

NL_REGISTER_COMPONENT(RectTransform) {
    t.Field("anchorMin", &RectTransform::anchorMin);
    t.Field("anchorMax", &RectTransform::anchorMax);
    t.Field("pivot", &RectTransform::pivot);
    t.Field("sizeDelta", &RectTransform::sizeDelta);
    t.Field("anchoredPosition", &RectTransform::anchoredPosition);
}

Rect UIFrame::ScreenRect() const {
    const Vec2 a = origin + scale * (-pivot * size);
    const Vec2 b = origin + scale * ((Vec2(1) - pivot) * size);
    // A negative scale swaps the corners, so they are sorted to keep width and height from going
    // negative.
    const Vec2 lo = glm::min(a, b);
    const Vec2 hi = glm::max(a, b);
    return Rect{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

UIFrame CanvasFrame(Canvas& canvas) {
    const Application& app = canvas.world().app;
    UIFrame frame;
    const float s = canvas.ScaleFactor();
    frame.scale = Vec2(s);
    // Dividing by the scale gives canvas units: a 960x540 screen at scale 0.5 is 1920x1080 units.
    frame.size = Vec2(static_cast<float>(app.screenWidth), static_cast<float>(app.screenHeight)) / s;
    frame.pivot = Vec2(0);
    frame.canvas = &canvas;
    return frame;
}

// In a 1920x1080 parent with pivot 0 and scale 0.5, anchors and pivot at (1, 1), position (-20,
// -10) and size 200x100 put the pivot at (1900, 1070), which is pixel (950, 535).
UIFrame ChildFrame(const UIFrame& parent, const RectTransform& rt, const Vec3& localScale) {
    const Vec2 parentMin = -parent.pivot * parent.size;
    const Vec2 anchorLo = parentMin + rt.anchorMin * parent.size;
    const Vec2 anchorHi = parentMin + rt.anchorMax * parent.size;
    UIFrame frame;
    frame.canvas = parent.canvas;
    frame.size = (rt.anchorMax - rt.anchorMin) * parent.size + rt.sizeDelta;
    const Vec2 pivotAt = anchorLo + (anchorHi - anchorLo) * rt.pivot + rt.anchoredPosition;
    // Uses the parent's scale, not the child's: localScale acts about the pivot and must not move
    // it.
    frame.origin = parent.origin + parent.scale * pivotAt;
    frame.scale = parent.scale * Vec2(localScale.x, localScale.y);
    frame.pivot = rt.pivot;
    return frame;
}

std::optional<UIFrame> ComputeFrame(const GameObject& object) {
    // Bottom-up chain; the topmost canvas on it is the root of the layout.
    std::vector<const GameObject*> chain;
    int root = -1;
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        chain.push_back(&t->gameObject());
        // Overwritten at each canvas found, so the last one, the topmost, wins.
        if (t->gameObject().GetComponent<Canvas>()) root = static_cast<int>(chain.size()) - 1;
    }
    if (root < 0) return std::nullopt;
    UIFrame frame = CanvasFrame(*chain[static_cast<std::size_t>(root)]->GetComponent<Canvas>());
    // Starts below the root, so the root canvas's own RectTransform has no effect on layout, while
    // a nested canvas is placed like any other child.
    for (int i = root - 1; i >= 0; --i) {
        const GameObject& o = *chain[static_cast<std::size_t>(i)];
        if (const RectTransform* rt = o.GetComponent<RectTransform>())
            frame = ChildFrame(frame, *rt, o.transform().localScale());
    }
    return frame;
}

Rect RectTransform::GetScreenRect() const {
    auto frame = ComputeFrame(gameObject());
    return frame ? frame->ScreenRect() : Rect{};
}

Vec2 RectTransform::size() const {
    auto frame = ComputeFrame(gameObject());
    return frame ? frame->size : sizeDelta;
}

Rect RectTransform::rect() const {
    const Vec2 s = size();
    return Rect{-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
}

// Inverse of offsetMin and offsetMax; the size is set first because the position depends on it.
// Offsets (10, 10) and (-10, -10) with a centred pivot give sizeDelta -20 and position 0.
void RectTransform::SetOffsets(const Vec2& min, const Vec2& max) {
    sizeDelta = max - min;
    anchoredPosition = min + sizeDelta * pivot;
}

std::optional<Vec2> RectTransform::ScreenToLocal(const Vec2& screen) const {
    auto frame = ComputeFrame(gameObject());
    // A scale near zero on either axis cannot be inverted, so there is no local point to return.
    if (!frame || std::abs(frame->scale.x) < 1e-12f || std::abs(frame->scale.y) < 1e-12f) return std::nullopt;
    return (screen - frame->origin) / frame->scale;
}

Vec2 RectTransform::pixelScale() const {
    auto frame = ComputeFrame(gameObject());
    return frame ? frame->scale : Vec2(1);
}

Canvas* RectTransform::rootCanvas() const {
    auto frame = ComputeFrame(gameObject());
    return frame ? frame->canvas : nullptr;
}

}  // namespace platform::ui
