/*
 * Starts a looping scale tween on the owner's transform, but only after finding a RectTransform,
 * which it returns to the caller.
 */
#include "ui/ScalePulse.h"

#include "platform/app/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/tween/Tween.h"

namespace game {

platform::ui::RectTransform* StartScalePulse(platform::Component& owner, const char* typeName,
                                             platform::Vec2 scale, float duration,
                                             platform::tween::Ease ease, int passes) {
    auto* rect = owner.GetComponent<platform::ui::RectTransform>();
    if (!rect) {
        platform::log::Warning("{} on '{}': no RectTransform to pulse", typeName,
                               owner.gameObject().name);
        return nullptr;
    }
    // Yoyo reverses direction on alternate passes, so the scale travels back to where it began
    // instead of jumping there between passes.
    platform::tween::Tween::Scale(owner.world(), owner.transform(),
                                  platform::Vec3(scale.x, scale.y, 0), duration)
        .SetEase(ease)
        .SetLoops(passes, platform::tween::LoopType::Yoyo);
    return rect;
}

}  // namespace game
