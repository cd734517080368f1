#pragma once
// Pointer events for the user interface, and the "is this point over the
// interface" test. Each frame, after Input has latched the frame's input, the
// mouse's left button and every finger are dispatched on their own, so the
// joystick and the touch field can be held by two fingers at once:
//   down  → the topmost raycast target under the pointer; its nearest
//           PointerHandler (itself or above) gets OnPointerDown and keeps
//           the pointer until it comes up;
//   move  → OnDrag to that handler;
//   up    → OnPointerUp to it, and OnPointerClick when the pointer comes up
//           over the same handler (a cancelled touch never clicks).
// Topmost: the highest canvas sorting order, then the later in hierarchy
// order (a later sibling is drawn over an earlier one, a child over its
// parent). A graphic is a target when it is enabled, on an active object
// under an enabled canvas, has raycastTarget, and no canvas group above it
// stops raycasts. While a dropdown's list is open it takes every pointer.
#include <vector>

#include "platform/math/Ray.h"
#include "platform/scene/Handle.h"
#include "platform/scene/Subsystem.h"
#include "platform/ui/PointerHandler.h"

namespace platform {
class Component;
class GameObject;
}  // namespace platform

namespace platform::ui {

class Canvas;
class Graphic;
class Selectable;
class Dropdown;
class TouchField;

class UIEvents : public Subsystem {
public:
    // Every raycast target under a screen pixel, topmost first.
    std::vector<Graphic*> RaycastAll(const Vec2& screen) const;
    Graphic* Raycast(const Vec2& screen) const;
    // Whether a press at this pixel would land on the interface rather than
    // the scene behind it (true anywhere while a dropdown's list is open).
    bool IsPointerOverUI(const Vec2& screen) const;
    // The same test for a live pointer: the mouse (when there is one) or a
    // finger by its id. False for a pointer that is not there.
    bool IsPointerOverGameObject(int pointerId = kMousePointerId) const;
    // The component that a press at this pixel would go to, or null.
    Component* HandlerAt(const Vec2& screen) const;

    void PointerEvents(World& world) override;
    void LateFrame(World& world) override;
    void SceneChanged(World& world) override;

    // ---- kept current by the components themselves -------------------------
    void AddCanvas(Canvas& canvas);
    void RemoveCanvas(Canvas& canvas);
    void AddSelectable(Selectable& selectable);
    void RemoveSelectable(Selectable& selectable);
    // Opens `dropdown`'s list (closing any other); null with `closing` set
    // closes that one's list.
    void SetOpenDropdown(Dropdown* dropdown, Dropdown* closing = nullptr);
    Dropdown* openDropdown() const;

private:
    struct PointerRecord {
        int id = 0;
        Vec2 position{0, 0};
        Vec2 pressPosition{0, 0};
        Ref<Component> press;  // the handler that took the down
        bool toList = false;   // went down while a dropdown list was open
    };
    void Begin(int id, const Vec2& position);
    void Move(int id, const Vec2& position);
    void End(int id, const Vec2& position, bool cancelled);
    PointerRecord* Find(int id);
    std::vector<Canvas*> OrderedCanvases() const;

    World* world_ = nullptr;
    std::vector<Ref<Canvas>> canvases_;
    std::vector<Ref<Selectable>> selectables_;
    std::vector<PointerRecord> pointers_;
    std::vector<Ref<TouchField>> trackedFields_;  // fields given a drag last frame
    Ref<Dropdown> openDropdown_;
};

}  // namespace platform::ui
