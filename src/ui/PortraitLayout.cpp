/*
 * Polls the orientation on enable and on every update, and writes to the rectangle only when
 * portrait has become landscape or the reverse.
 */
#include "ui/PortraitLayout.h"

#include "platform/data/Registry.h"
#include "platform/scene/World.h"
#include "platform/ui/Screen.h"

NL_REGISTER_COMPONENT(PortraitLayout) {
    t.Field("anchoredPosition", &PortraitLayout::anchoredPosition);
    t.Field("sizeDelta", &PortraitLayout::sizeDelta);
}

void PortraitLayout::OnEnable() {
    Apply();
}

void PortraitLayout::Update() {
    Apply();
}

void PortraitLayout::Apply() {
    auto* rect = GetComponent<platform::ui::RectTransform>();
    if (!rect) return;
    // Captured once, before the first write, so enabling again in portrait cannot take the
    // portrait values for the landscape ones.
    if (!stored_) {
        stored_ = true;
        landscapePosition_ = rect->anchoredPosition;
        landscapeSize_ = rect->sizeDelta;
    }
    using platform::ui::ScreenOrientation;
    const ScreenOrientation o = platform::ui::CurrentOrientation(world().app);
    const bool portrait = o == ScreenOrientation::Portrait || o == ScreenOrientation::PortraitUpsideDown;
    // portrait_ starts false, so a first call in landscape writes nothing.
    if (portrait == portrait_) return;
    portrait_ = portrait;
    rect->anchoredPosition = portrait ? anchoredPosition : landscapePosition_;
    rect->sizeDelta = portrait ? sizeDelta : landscapeSize_;
}
