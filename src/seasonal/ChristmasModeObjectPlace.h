#pragma once
// A place zone: the first decoration ("Object") that comes into it is set on
// the place point, and the zone is gone; each zone takes one decoration.
#include "platform/scene/Component.h"
#include "platform/scene/Transform.h"

class ChristmasModeObjectPlace : public platform::Component {
public:
    platform::Ref<platform::Transform> placeObjectTransform;

    // The layer a waiting zone is on (out of the look ray's way; the held
    // layer does not meet it); a filled one goes to 0.
    static constexpr int kZoneLayer = 11;

    void OnTriggerEnter(platform::Collider& other) override;
    void PlaceObject() {}  // kept for the scenes' button lists; it has nothing to do
};
