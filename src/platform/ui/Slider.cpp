/*
 * Keeps a slider's number, its picture and its listeners in step. Pointer input becomes a fraction
 * along the rectangle, SetNormalizedValue turns that into a value, and SetValue fits it, stores it
 * and notifies. Storing goes through SetValueWithoutNotify, which also moves the fill and handle
 * anchors, so the picture is already up to date when listeners run.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/data/Registry.h"

namespace platform::ui {

NL_REGISTER_COMPONENT(Slider) {
    data::SelectableFields(t);
    t.Field("minValue", &Slider::minValue);
    t.Field("maxValue", &Slider::maxValue);
    t.Field("value", &Slider::value);
    t.Field("wholeNumbers", &Slider::wholeNumbers);
    t.Field("direction", &Slider::direction);
    t.Field("fillRect", &Slider::fillRect);
    t.Field("handleRect", &Slider::handleRect);
    t.Field("onValueChanged", &Slider::onValueChanged);
    t.Method("SetValue", &Slider::SetValue);
}

// The bounds are sorted first because std::clamp needs lo <= hi, and a slider may run backwards
// with minValue above maxValue. NaN would pass through the clamp, so it becomes the lower bound.
float Slider::Fit(float v) const {
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    if (std::isnan(v)) v = lo;
    v = std::clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    return v;
}

void Slider::SetValue(float v) {
    const float fitted = Fit(v);
    // Compares after fitting: on a 0 to 1 slider standing at 1, SetValue(5) fits to 1 and notifies
    // nobody.
    if (fitted == value) return;
    SetValueWithoutNotify(fitted);
    onValueChanged.Invoke(value);
}

void Slider::SetValueWithoutNotify(float v) {
    value = Fit(v);
    ShowValue();
}

float Slider::normalizedValue() const {
    // Equal bounds would divide by zero below. Backward bounds work: from 10 to 0, value 4 gives
    // (4 - 10) / (0 - 10) = 0.6.
    if (minValue == maxValue) return 0;
    return std::clamp((value - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float t) {
    if (std::isnan(t)) return;
    SetValue(minValue + (maxValue - minValue) * std::clamp(t, 0.0f, 1.0f));
}

// Writes anchors on the sliding axis only, leaving the other to the scene. At t = 0.25 a reversed
// slider fills from 0.75 to 1 and puts its handle at 0.75.
void Slider::ShowValue() {
    const float t = normalizedValue();
    const bool vertical = direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
    const bool reversed = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    const int axis = vertical ? 1 : 0;
    if (RectTransform* fill = fillRect.get()) {
        fill->anchorMin[axis] = reversed ? 1 - t : 0;
        fill->anchorMax[axis] = reversed ? 1 : t;
    }
    if (RectTransform* handle = handleRect.get()) {
        handle->anchorMin[axis] = handle->anchorMax[axis] = reversed ? 1 - t : t;
    }
}

// Fits the loaded value and shows it without telling listeners, since nobody has changed it.
void Slider::Start() { SetValueWithoutNotify(value); }

void Slider::SetFromPointer(const Vec2& screen) {
    const RectTransform* rt = GetComponent<RectTransform>();
    if (!rt) return;
    const Rect r = rt->GetScreenRect();
    const bool vertical = direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
    const bool reversed = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    const float length = vertical ? r.height : r.width;
    // Written as a negation so that a NaN length is turned away along with zero and negative ones.
    if (!(length > 0)) return;
    float t = vertical ? (screen.y - r.y) / length : (screen.x - r.x) / length;
    if (reversed) t = 1 - t;
    SetNormalizedValue(t);
}

void Slider::OnPointerDown(const PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (IsInteractable()) SetFromPointer(e.position);
}

void Slider::OnDrag(const PointerEventData& e) {
    // Only the pointer that holds the slider may drag it, and usability is asked again because it
    // can change during a drag.
    if (isPressed() && pressedBy_ == e.pointerId && IsInteractable()) SetFromPointer(e.position);
}

}  // namespace platform::ui
