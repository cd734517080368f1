#pragma once
// A list of options with one selected. A tap on the closed control opens the
// list: one item per option, each as tall as the control, below it (above it
// when there is no room below). While the list is open it takes every pointer:
// a tap on an item selects it, a tap anywhere else just closes the list.
// Writing `value` directly does not notify; SetValue clamps into the options
// and invokes `onValueChanged` when the selection changes.
#include <string>
#include <vector>

#include "platform/ui/Selectable.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIEvent.h"

namespace platform::ui {

struct OptionData {
    std::string text;
    SpriteName image;  // optional; checked at load like an Image's sprite
    static void Reflect(data::StructFields<OptionData>& s) {
        s.Field("text", &OptionData::text);
        s.Field("image", &OptionData::image);
    }
};

class Dropdown : public Selectable {
public:
    std::vector<OptionData> options;
    int value = 0;
    Ref<Text> captionText;  // shows the selected option's text
    UIEvent<int> onValueChanged;

    void SetValue(int v);
    void SetValueWithoutNotify(int v);
    // Writes the selected option's text into captionText.
    void RefreshShownValue();
    // Removes every option; the selection goes back to 0.
    void ClearOptions();
    void AddOptions(const std::vector<std::string>& texts);
    void AddOptions(const std::vector<OptionData>& items);

    void Show();
    void Hide();
    bool IsExpanded() const { return expanded_; }
    // Where item `index` of the open list is on the screen.
    Rect ItemScreenRect(int index) const;
    // The item under a screen point, or -1.
    int ItemAt(const Vec2& screen) const;
    // A tap while the list is open (UIEvents routes it here).
    void OnListClick(const Vec2& screen);

    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnPointerClick(const PointerEventData& e) override;

private:
    int Fit(int v) const;
    bool expanded_ = false;
};

}  // namespace platform::ui
