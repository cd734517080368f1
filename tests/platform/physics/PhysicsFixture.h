#pragma once
// Small scenes built in code for the physics tests, and a probe component
// that writes down every physics event it receives.
#include <string>
#include <vector>

#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/World.h"

namespace physicstest {

using platform::GameObject;
using platform::Vec3;

constexpr float kFrame = 1.0f / 50.0f;  // one fixed step a frame

// "enter Other", "exit Other", "hit Other" in the order they arrive.
class Probe : public platform::Component {
public:
    std::vector<std::string>* log = nullptr;
    std::vector<platform::Collision> collisions;
    std::string label;

    void OnTriggerEnter(platform::Collider& other) override {
        Note("enter " + other.gameObject().name);
    }
    void OnTriggerExit(platform::Collider& other) override {
        Note("exit " + other.gameObject().name);
    }
    void OnCollisionEnter(const platform::Collision& c) override {
        collisions.push_back(c);
        Note("hit " + c.collider->gameObject().name);
    }

private:
    void Note(const std::string& what) {
        if (log) log->push_back(label.empty() ? what : label + ": " + what);
    }
};

inline GameObject* Box(platform::World& w, const std::string& name, Vec3 position, Vec3 size,
                       bool trigger = false, int layer = 0) {
    GameObject* o = w.CreateObject(name);
    o->layer = layer;
    o->transform().SetPosition(position);
    auto* b = o->AddComponent<platform::BoxCollider>();
    b->size = size;
    b->isTrigger = trigger;
    return o;
}

inline platform::PhysicsWorld& Physics(platform::World& w) {
    return w.Facility<platform::PhysicsWorld>();
}

inline void Frames(platform::World& w, int frames) {
    for (int i = 0; i < frames; ++i) w.Step(kFrame);
}

}  // namespace physicstest
