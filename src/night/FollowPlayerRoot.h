#pragma once
// Keeps an object (the camera root) at a followed object plus a fixed offset,
// every frame after movement; the rotation is left alone.
#include "platform/math/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Transform.h"

class GameManager;

class FollowPlayerRoot : public platform::Component {
public:
    platform::Ref<platform::Transform> firstPerson;  // what is followed
    platform::Vec3 offset{0, 0, 0};                  // world axes
    platform::Ref<GameManager> gameManager;          // found at start, not read afterwards

    void Start() override;
    void LateUpdate() override;
};
