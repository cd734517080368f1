/*
 * Turns the handles kept in collision and ray results into live objects at the moment of asking,
 * giving null once the collider behind them is gone.
 */
#include "platform/physics/Collision.h"

#include "platform/physics/Collider.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/GameObject.h"

namespace platform {

GameObject* Collision::gameObject() const {
    Collider* c = collider.get();
    return c ? &c->gameObject() : nullptr;
}

Transform* Collision::transform() const {
    if (Rigidbody* rb = rigidbody.get()) return &rb->transform();
    Collider* c = collider.get();
    return c ? &c->transform() : nullptr;
}

const ContactPoint& Collision::GetContact(int i) const {
    // With three contacts, index 7 or -1 gives contact 0. With no contacts, `at` throws
    // std::out_of_range.
    if (i < 0 || i >= contactCount()) i = 0;
    return contacts.at(static_cast<std::size_t>(i));
}

Transform* RaycastHit::transform() const {
    if (Rigidbody* rb = rigidbody.get()) return &rb->transform();
    Collider* c = collider.get();
    return c ? &c->transform() : nullptr;
}

GameObject* RaycastHit::gameObject() const {
    Transform* t = transform();
    return t ? &t->gameObject() : nullptr;
}

}  // namespace platform
