#pragma once
// The physics facility: Bullet stepped at the fixed step, the layer collision
// matrix, and the queries (rays, sphere casts, sphere overlaps).
//
// Components reach it as world().Facility<platform::PhysicsWorld>().
//
// Each fixed step: colliders and kinematic bodies are brought to their
// transforms, queued forces are applied, Bullet steps, dynamic bodies write
// their poses back, and then trigger and contact events go out on the main
// thread: OnTriggerEnter/Exit(Collider&) and OnCollisionEnter(const
// Collision&) to every component on each collider's object (and on its body's
// object when that is another one). A component that an earlier event of the
// same batch destroyed or switched off (with its object) gets no more.
//
// Triggers: a pair is reported when at least one side is a trigger and at
// least one side moves (belongs to a Rigidbody or is a character mover); two
// static colliders never report. Overlaps are diffed every step, so enter
// comes once, and a collider switched off or destroyed inside a zone gives
// both sides OnTriggerExit right away. Contacts: OnCollisionEnter when two
// solid colliders start touching and at least one belongs to a dynamic body.
//
// Queries see the colliders as of the last sync: the start of the frame, the
// start of each fixed step, a character move, or SyncTransforms(). Colliders
// switched on since then are seen at once.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/math/Math.h"
#include "platform/math/Ray.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/RaycastHit.h"
#include "platform/scene/Subsystem.h"

namespace platform {

class Collider;
class Rigidbody;

namespace physics {
class WorldImpl;
}

// Whether a query may hit trigger colliders: as `queriesHitTriggers` says,
// never, or always.
enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

class PhysicsWorld : public Subsystem {
public:
    // Longest ray or sweep that is traced; longer (or infinite) ones are cut here.
    static constexpr float kMaxQueryDistance = 10000.0f;

    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    Vec3 gravity() const;
    void SetGravity(const Vec3& g);  // non-finite values are refused

    // Whether queries hit triggers when they say UseGlobal.
    bool queriesHitTriggers = true;

    // The layer collision matrix (layers 0..31); every pair collides at first.
    void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    bool GetIgnoreLayerCollision(int layerA, int layerB) const;

    // The closest collider along the ray within `maxDistance` on a layer of
    // `layerMask`. A ray that starts inside a collider does not hit it.
    bool Raycast(const Ray& ray, float maxDistance, int layerMask, RaycastHit& hit,
                 QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = INFINITY,
                 int layerMask = kDefaultRaycastLayers,
                 QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    bool Raycast(const Ray& ray, float maxDistance = INFINITY,
                 int layerMask = kDefaultRaycastLayers,
                 QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Every collider along the ray, nearest first, one hit each.
    std::vector<RaycastHit> RaycastAll(
        const Ray& ray, float maxDistance = INFINITY, int layerMask = kDefaultRaycastLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // A sphere of `radius` swept along the ray. A collider the sphere already
    // overlaps at the start is reported at distance 0.
    bool SphereCast(const Ray& ray, float radius, RaycastHit& hit, float maxDistance = INFINITY,
                    int layerMask = kDefaultRaycastLayers,
                    QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Whether a sphere overlaps (or touches) any collider on `layerMask`.
    bool CheckSphere(const Vec3& center, float radius, int layerMask = kDefaultRaycastLayers,
                     QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Every collider a sphere overlaps, in registration order.
    std::vector<Collider*> OverlapSphere(
        const Vec3& center, float radius, int layerMask = LayerMask::Everything(),
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // Brings every collider and body to its transform and fields now.
    void SyncTransforms();

    // Supplies triangles for a MeshCollider that names a mesh: fills the two
    // lists and returns true, or returns false when there is no such mesh.
    std::function<bool(const std::string& name, std::vector<Vec3>& vertices,
                       std::vector<int>& triangles)>
        meshSource;

    void FrameBegin(World& world) override;
    void FixedStep(World& world, float dt) override;
    void SceneChanged(World& world) override;

    // Used by the physics components.
    physics::WorldImpl& impl() { return *impl_; }

private:
    std::unique_ptr<physics::WorldImpl> impl_;
};

}  // namespace platform
