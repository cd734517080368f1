/*
 * Switches single components of scene objects on or off and plays one-shot sounds. The four
 * setters go through Need, which looks the component up and, if it is absent, has Missing log the
 * caller, the object's path and the intended action. The setter then changes nothing and returns
 * normally.
 */
#include "night/NightSwitches.h"

#include <vector>

#include "platform/animation/Animator.h"
#include "platform/app/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Transform.h"
#include "rendering/MyOutLine.h"

namespace night {

// Collects names from the object up to the root, then joins them backwards: Broom, Kitchen, House
// becomes House/Kitchen/Broom. A root object gives just its own name.
std::string PathOf(const platform::GameObject& object) {
    std::vector<const platform::GameObject*> chain;
    for (const platform::Transform* t = &object.transform(); t; t = t->parent())
        chain.push_back(&t->gameObject());
    std::string path;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (!path.empty()) path += '/';
        path += (*it)->name;
    }
    return path;
}

void Missing(std::string_view who, const platform::GameObject& object, std::string_view part,
             std::string_view what) {
    platform::log::Error("{}: '{}' has no {} to {}", who, PathOf(object), part, what);
}

void PlayOnce(const platform::Ref<platform::audio::AudioSource>& source,
              const platform::audio::AudioClipPtr& clip, float volume) {
    if (platform::audio::AudioSource* s = source.get(); s && clip) s->PlayOneShot(clip, volume);
}

void SetBoxCollider(platform::GameObject& object, bool on, std::string_view who) {
    if (auto* box = Need<platform::BoxCollider>(object, who, on ? "switch on" : "switch off"))
        box->SetEnabled(on);
}

// A kinematic body is not moved by forces or gravity, so a carried object stays where its
// transform puts it.
void SetKinematic(platform::GameObject& object, bool kinematic, std::string_view who) {
    if (auto* body = Need<platform::Rigidbody>(object, who,
                                               kinematic ? "hold still" : "let physics move it"))
        body->isKinematic = kinematic;
}

void SetAnimatorEnabled(platform::GameObject& object, bool on, std::string_view who) {
    if (auto* animator =
            Need<platform::animation::Animator>(object, who, on ? "switch on" : "switch off"))
        animator->SetEnabled(on);
}

void SetOutline(platform::GameObject& object, bool on, std::string_view who) {
    if (auto* outline = Need<MyOutLine>(object, who, on ? "light up" : "put out"))
        outline->SetEnabled(on);
}

}  // namespace night
