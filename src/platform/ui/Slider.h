#pragma once
// A value between `minValue` and `maxValue` picked by pressing or dragging
// along the slider's rectangle. Writing `value` directly does not notify;
// SetValue clamps (and rounds, with `wholeNumbers`) and invokes
// `onValueChanged` when the value changes. `fillRect` and `handleRect`, when
// wired, have their anchors moved to show the value.
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UIEvent.h"

namespace platform::ui {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Selectable {
public:
    float minValue = 0;
    float maxValue = 1;
    float value = 0;
    bool wholeNumbers = false;
    SliderDirection direction = SliderDirection::LeftToRight;
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    UIEvent<float> onValueChanged;

    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    // 0 at minValue, 1 at maxValue.
    float normalizedValue() const;
    void SetNormalizedValue(float t);

    void Start() override;
    void OnPointerDown(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;

private:
    float Fit(float v) const;
    void ShowValue();
    void SetFromPointer(const Vec2& screen);
};

}  // namespace platform::ui

namespace platform::data {
template <>
struct EnumNames<ui::SliderDirection> {
    static constexpr std::array<const char*, 4> names{"LeftToRight", "RightToLeft", "BottomToTop",
                                                      "TopToBottom"};
};
}  // namespace platform::data
