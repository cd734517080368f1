#include "night/FollowBaby.h"

#include <algorithm>

#include "platform/data/Registry.h"

NL_REGISTER_COMPONENT(FollowBaby) {
    t.Field("babyTransform", &FollowBaby::babyTransform);
    t.Field("smoothFollow", &FollowBaby::smoothFollow);
}

void FollowBaby::LateUpdate() {
    platform::Transform* baby = babyTransform.get();
    if (!baby) return;
    // Per frame, not per second: the designer tuned it against the frame rate.
    const float t = std::clamp(smoothFollow, 0.0f, 1.0f);
    const platform::Vec3 own = transform().position();
    transform().SetPosition(own + (baby->position() - own) * t);
    transform().SetRotation(baby->rotation());
}
