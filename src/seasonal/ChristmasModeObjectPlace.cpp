/*
 * Catches a collider tagged "Object" as it enters, puts it on layer 0, moves it to the place point
 * with its motion cleared, then switches the zone's own object off.
 */
#include "seasonal/ChristmasModeObjectPlace.h"

#include "platform/data/Registry.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/GameObject.h"

NL_REGISTER_COMPONENT(ChristmasModeObjectPlace) {
    t.Field("placeObjectTransform", &ChristmasModeObjectPlace::placeObjectTransform);
    t.Method("PlaceObject", &ChristmasModeObjectPlace::PlaceObject);
}

void ChristmasModeObjectPlace::OnTriggerEnter(platform::Collider& other) {
    platform::GameObject& entering = other.gameObject();
    if (!entering.CompareTag("Object")) return;
    entering.layer = 0;
    // Without a place point the decoration stays where it came in, but the zone is still used up.
    if (placeObjectTransform) {
        entering.transform().SetLocalPosition(placeObjectTransform->position());
        // Set on the point, it starts there at rest instead of flying on with the throw.
        if (auto* body = other.attachedRigidbody()) {
            body->SetVelocity({0, 0, 0});
            body->SetAngularVelocity({0, 0, 0});
        }
    }
    gameObject().layer = 0;
    gameObject().SetActive(false);
}
