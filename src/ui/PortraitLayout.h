#pragma once
// A second place for an element on a portrait screen, where the canvas is
// narrow: a top-bar text that shares its row with buttons in landscape moves
// below them and grows to the lines it wraps into. The element's own
// position and size are its landscape place; the component switches between
// the two whenever the orientation changes.
#include "platform/math/Ray.h"
#include "platform/scene/Component.h"
#include "platform/ui/RectTransform.h"

class PortraitLayout : public platform::Component {
public:
    platform::Vec2 anchoredPosition{0, 0};  // in portrait
    platform::Vec2 sizeDelta{100, 100};     // in portrait

    void OnEnable() override;
    void Update() override;
    // Puts the element in its place for the screen's orientation now.
    void Apply();

private:
    bool stored_ = false;
    bool portrait_ = false;
    platform::Vec2 landscapePosition_{0, 0};
    platform::Vec2 landscapeSize_{0, 0};
};
