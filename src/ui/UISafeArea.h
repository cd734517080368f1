#pragma once
// Fits a panel into the screen's safe area (the part not covered by notches,
// rounded corners or system bars) by setting its anchors, and fits it again
// whenever the orientation or the safe area changes. The panel is expected to
// stretch between its anchors with zero offsets, so the anchors alone decide
// its size.
#include "platform/math/Ray.h"
#include "platform/scene/Component.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"

class UISafeArea : public platform::Component {
public:
    // The canvas the panel lies in; its pixel rectangle is what the anchors
    // are fractions of. Unset: the panel's own root canvas.
    platform::Ref<platform::ui::Canvas> canvas;
    platform::Ref<platform::ui::RectTransform> panelSafeArea;  // found when enabled
    platform::Rect currentSafeArea;                            // last applied, pixels
    platform::ui::ScreenOrientation currentOrientation = platform::ui::ScreenOrientation::Portrait;

    void OnEnable() override;
    void Update() override;

    void ApplySafeArea();
};
