/*
 * Keeps an object's active state and its list of components, telling the World after each change.
 */
#include "platform/scene/GameObject.h"

#include "platform/scene/World.h"

namespace platform {

GameObject::GameObject(World& world, std::string n) : name(std::move(n)), world_(world), transform_(*this) {}

GameObject::~GameObject() = default;

bool GameObject::activeInHierarchy() const {
    for (const Transform* t = &transform_; t; t = t->parent())
        if (!t->gameObject().activeSelf_) return false;
    // The parents' flags are checked above, but attached_ is this object's own.
    return attached_;
}

void GameObject::SetActive(bool active) {
    if (active == activeSelf_) return;
    // Has to be read before the flag changes. Under an inactive parent it is false, and stays
    // false after the switch.
    const bool wasActive = activeInHierarchy();
    activeSelf_ = active;
    world_.OnActiveChanged(*this, wasActive);
}

Component* GameObject::AddComponent(std::unique_ptr<Component> component) {
    Component* c = component.get();
    c->owner_ = this;
    c->world_ = &world_;
    components_.push_back(std::move(component));
    world_.OnComponentAdded(*c);
    return c;
}

}  // namespace platform
