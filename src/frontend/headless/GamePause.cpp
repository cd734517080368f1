/*
 * Finds the component that can pause the scene through the type registry and calls its methods by
 * name. The pause and the toggle share one lookup, and both read the paused state from the world's
 * time scale, so no flag of their own can get out of step with the game.
 */
#include "frontend/headless/GamePause.h"

#include <array>
#include <typeindex>

#include "platform/data/Registry.h"
#include "platform/scene/World.h"

namespace frontend {
namespace {

// The story manager and the night manager name their pair differently.
constexpr std::array<std::pair<const char*, const char*>, 2> kPauseMethods{{
    {"GamePause", "GameResume"},
    {"PauseGame", "ResumeGame"},
}};

// Tells which pair of names a component uses, or null if its type is not registered, its panel is
// unset or it has neither pause method. The resume name is not looked for here, which is why
// TogglePause checks it before calling.
const std::pair<const char*, const char*>* PauseMethodsOf(const platform::Component& c) {
    const auto* type = platform::data::Registry::Global().Find(std::type_index(typeid(c)));
    if (!type) return nullptr;
    const auto* panel = type->FindField("pausePanel");
    if (!panel || panel->write(c).is_null()) return nullptr;
    for (const auto& pair : kPauseMethods)
        if (type->FindMethod(pair.first)) return &pair;
    return nullptr;
}

}  // namespace

platform::Component* FindPauseOwner(platform::World& world) {
    for (platform::GameObject* o : world.AllObjects()) {
        if (!o->activeInHierarchy()) continue;
        for (const auto& c : o->components())
            if (c->isActiveAndEnabled() && PauseMethodsOf(*c)) return c.get();
    }
    return nullptr;
}

bool PauseGame(platform::World& world) {
    if (world.time.timeScale == 0) return false;
    platform::Component* owner = FindPauseOwner(world);
    if (!owner) return false;
    // The second lookup cannot be null: the owner was chosen by the same test.
    return platform::data::CallMethod(*owner, PauseMethodsOf(*owner)->first);
}

bool TogglePause(platform::World& world) {
    platform::Component* owner = FindPauseOwner(world);
    if (!owner) return false;
    const auto* methods = PauseMethodsOf(*owner);
    const char* method = world.time.timeScale == 0 ? methods->second : methods->first;
    const auto* type = platform::data::Registry::Global().Find(std::type_index(typeid(*owner)));
    if (!type->FindMethod(method)) return false;
    return platform::data::CallMethod(*owner, method);
}

}  // namespace frontend
