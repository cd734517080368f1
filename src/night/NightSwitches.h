#pragma once
// What the night manager and the night's hands switch on scene objects. A
// scene object that lacks what an operation switches (a tool without its
// box collider, an oven without its animation controller) is a scene error:
// it gets one error line naming the object and the missing part, and the
// rest of the operation still runs, so one bad object never costs the
// player the night.
#include <string>
#include <string_view>
#include <typeinfo>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/data/FieldCodec.h"
#include "platform/scene/GameObject.h"

namespace night {

// "House/Kitchen/Broom": the object's place in the hierarchy, for error lines.
std::string PathOf(const platform::GameObject& object);

inline void SetShown(const platform::Ref<platform::GameObject>& object, bool shown) {
    if (platform::GameObject* o = object.get()) o->SetActive(shown);
}

template <class C>
void SetShown(const platform::Ref<C>& component, bool shown) {
    if (C* c = component.get()) c->gameObject().SetActive(shown);
}

// Plays `clip` once on `source` (both may be unwired: then nothing sounds).
void PlayOnce(const platform::Ref<platform::audio::AudioSource>& source,
              const platform::audio::AudioClipPtr& clip, float volume = 1);

// The C on `object`, or null after one error: "<who>: '<path>' has no <C> to <what>".
template <class C>
C* Need(platform::GameObject& object, std::string_view who, std::string_view what);

// Each switches what it names on `object`, or logs the error above.
void SetBoxCollider(platform::GameObject& object, bool on, std::string_view who);
void SetKinematic(platform::GameObject& object, bool kinematic, std::string_view who);
void SetAnimatorEnabled(platform::GameObject& object, bool on, std::string_view who);
void SetOutline(platform::GameObject& object, bool on, std::string_view who);

// The error line itself, for checks the helpers above do not cover.
void Missing(std::string_view who, const platform::GameObject& object, std::string_view part,
             std::string_view what);

template <class C>
C* Need(platform::GameObject& object, std::string_view who, std::string_view what) {
    C* c = object.GetComponent<C>();
    if (!c) Missing(who, object, platform::data::ComponentTypeName(typeid(C)), what);
    return c;
}

}  // namespace night
