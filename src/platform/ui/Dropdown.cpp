/*
 * Keeps a selected index and an open flag, and derives the item rectangles from the control's own
 * rectangle whenever they are asked for. Show hands the control to UIEvents as the open dropdown;
 * a tap then arrives at OnListClick, which closes the list and passes the item to SetValue.
 * Disabling or destroying the control also goes through Hide, which does nothing if the list is
 * already closed.
 */
#include "platform/ui/Dropdown.h"

#include <algorithm>

#include "platform/data/Registry.h"
#include "platform/scene/World.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIEvents.h"

namespace platform::ui {

NL_REGISTER_COMPONENT(Dropdown) {
    data::SelectableFields(t);
    t.Field("options", &Dropdown::options);
    t.Field("value", &Dropdown::value);
    t.Field("captionText", &Dropdown::captionText);
    t.Field("onValueChanged", &Dropdown::onValueChanged);
    t.Method("SetValue", &Dropdown::SetValue);
    t.Method("RefreshShownValue", &Dropdown::RefreshShownValue);
    t.Method("Show", &Dropdown::Show);
    t.Method("Hide", &Dropdown::Hide);
}

// An empty list gives 0, which is not a valid index then, so callers must test for empty before
// indexing.
int Dropdown::Fit(int v) const {
    if (options.empty()) return 0;
    return std::clamp(v, 0, static_cast<int>(options.size()) - 1);
}

void Dropdown::SetValue(int v) {
    const int fitted = Fit(v);
    if (fitted == value) return;
    // The value and caption are updated before the event fires, so listeners see the new
    // selection.
    SetValueWithoutNotify(fitted);
    onValueChanged.Invoke(value);
}

void Dropdown::SetValueWithoutNotify(int v) {
    value = Fit(v);
    RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
    Text* caption = captionText.get();
    if (!caption) return;
    // `value` can be written directly, so it may be out of range; with 3 options a value of 7
    // shows option 2 and stays 7.
    const int v = Fit(value);
    caption->text = options.empty() ? std::string() : options[static_cast<std::size_t>(v)].text;
}

void Dropdown::ClearOptions() {
    options.clear();
    value = 0;
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
    for (const std::string& t : texts) options.push_back({t, {}});
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<OptionData>& items) {
    options.insert(options.end(), items.begin(), items.end());
    RefreshShownValue();
}

void Dropdown::Show() {
    if (expanded_ || !isActiveAndEnabled() || !IsInteractable() || options.empty()) return;
    expanded_ = true;
    world().Facility<UIEvents>().SetOpenDropdown(this);
}

void Dropdown::Hide() {
    if (!expanded_) return;
    expanded_ = false;
    // Unlike in Show, the subsystem is fetched as a pointer that may be null, since Hide also runs
    // on disable and destroy.
    if (auto* events = world().GetSubsystem<UIEvents>()) events->SetOpenDropdown(nullptr, this);
}

Rect Dropdown::ItemScreenRect(int index) const {
    const RectTransform* rt = GetComponent<RectTransform>();
    if (!rt) return Rect{};
    const Rect r = rt->GetScreenRect();
    const float listHeight = r.height * static_cast<float>(options.size());
    // Below the control unless that runs off the screen and above has more room.
    const float screenHeight = static_cast<float>(world().app.screenHeight);
    // At y 100 and height 40, five options need 200 pixels below; on a 1080 screen 940 are free
    // above, so item 0 sits at 140 and item 4 at 300.
    const bool above = r.y - listHeight < 0 && screenHeight - (r.y + r.height) > r.y;
    const float y = above ? r.y + r.height * static_cast<float>(index + 1)
                          : r.y - r.height * static_cast<float>(index + 1);
    return Rect{r.x, y, r.width, r.height};
}

int Dropdown::ItemAt(const Vec2& screen) const {
    for (int i = 0; i < static_cast<int>(options.size()); ++i) {
        const Rect r = ItemScreenRect(i);
        if (r.width > 0 && r.height > 0 && r.Contains(screen)) return i;
    }
    return -1;
}

void Dropdown::OnListClick(const Vec2& screen) {
    const int item = ItemAt(screen);
    // Closing first means `onValueChanged` listeners find the list closed. Interactability is
    // tested again because it may have changed since the list opened.
    Hide();
    if (item >= 0 && IsInteractable()) SetValue(item);
}

void Dropdown::Start() { RefreshShownValue(); }

void Dropdown::OnDisable() {
    Hide();
    Selectable::OnDisable();
}

void Dropdown::OnDestroy() { Hide(); }

void Dropdown::OnPointerClick(const PointerEventData&) {
    if (isActiveAndEnabled() && IsInteractable()) Show();
}

}  // namespace platform::ui
