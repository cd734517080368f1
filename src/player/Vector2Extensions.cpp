#include "player/Vector2Extensions.h"

#include "platform/scene/World.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/UIEvents.h"

bool Vector2Extensions::IsPointOverUIObject(const platform::Vec2& pos,
                                            const platform::World& world) {
    const platform::ui::UIEvents* events = world.GetSubsystem<platform::ui::UIEvents>();
    if (!events) return false;  // a world without an interface has nothing to be over
    // The mouse pointer resting on the interface answers no, whatever `pos` is.
    if (events->IsPointerOverGameObject(platform::ui::kMousePointerId)) return false;
    return !events->RaycastAll(pos).empty();
}
