#pragma once
// The Bullet side of the physics facility. Only the physics .cpp files
// include this; everything else sees the small public headers.
//
// Every enabled collider has a ColliderProxy. A solid collider that belongs to
// an enabled Rigidbody is one child shape of that body's compound; every other
// collider (static ones, triggers, character movers, concave meshes) is a
// collision object of its own. btCollisionObject::getUserPointer() leads back
// to the proxy or body that owns an object.
#include <btBulletDynamicsCommon.h>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/math/Math.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace platform::physics {

inline btVector3 ToBt(const Vec3& v) {
    return {v.x, v.y, v.z};
}
inline Vec3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBt(const Quat& q) {
    return {q.x, q.y, q.z, q.w};
}
inline Quat FromBt(const btQuaternion& q) {
    return Quat(q.w(), q.x(), q.y(), q.z());
}

struct Pose {
    Vec3 position{0, 0, 0};
    Quat rotation{1, 0, 0, 0};
    bool operator==(const Pose& o) const {
        return position == o.position && rotation == o.rotation;
    }
    btTransform ToBt() const {
        return btTransform(physics::ToBt(rotation), physics::ToBt(position));
    }
};

// What a built shape was made from; a change rebuilds the shape.
struct ShapeKey {
    ShapeKind kind = ShapeKind::Box;
    Vec3 center{0, 0, 0};
    Vec3 size{0, 0, 0};
    float radius = 0;
    float height = 0;
    int axis = 1;
    Vec3 scale{1, 1, 1};
    std::uint64_t meshRevision = 0;
    const void* meshData = nullptr;
    std::size_t meshVertices = 0;
    std::size_t meshIndices = 0;
    bool operator==(const ShapeKey&) const = default;
};

struct Owner {
    enum class Kind { Collider, Body };
    explicit Owner(Kind k) : kind(k) {}
    Kind kind;
};

struct BodyProxy;

struct ColliderProxy : Owner {
    ColliderProxy() : Owner(Kind::Collider) {}
    Collider* collider = nullptr;
    bool character = false;
    std::uint64_t order = 0;  // registration sequence

    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btTriangleMesh> mesh;  // keeps a concave mesh's triangles alive
    ShapeKey key;
    bool built = false;   // `key` holds what was last tried
    bool usable = false;  // the shape exists and is not degenerate

    // Placement: a child of `body`'s compound, or an object of its own.
    BodyProxy* body = nullptr;
    int childIndex = -1;
    std::unique_ptr<btCollisionObject> object;
    std::unique_ptr<btDefaultMotionState> motion;  // character movers only
    bool inWorld = false;
    bool moving = false;  // belongs to a body or is a mover: pairs with static colliders
    bool movedByCode =
        false;  // a static collider that code has moved counts as moving from then on
    bool triggerApplied = false;
    BodyProxy* attached = nullptr;  // the body it moves with, as a child or not
    Pose pose;                      // world pose (own object) or pose relative to the body (child)
    bool posed = false;
    Transform* parentSeen = nullptr;
    std::uint64_t stampSeen = 0;  // the transform's world stamp at the last sync
    bool resolve = true;          // placement to be worked out again

    bool IsTrigger() const { return !character && collider->isTrigger; }
    int Layer() const { return collider->gameObject().layer; }
};

struct BodyProxy : Owner {
    BodyProxy() : Owner(Kind::Body) {}
    Rigidbody* rb = nullptr;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btEmptyShape> empty;
    std::unique_ptr<btDefaultMotionState> motion;
    std::vector<ColliderProxy*> children;  // in compound child order
    bool inWorld = false;
    bool rebuild = true;

    // The settings the Bullet body was last given.
    bool kinematic = false;
    float mass = 1;
    float drag = -1, angularDrag = -1;
    bool useGravity = true;
    int constraints = -1;
    bool settingsApplied = false;

    Pose lastPose;  // the transform's pose when physics last wrote or read it
    Vec3 force{0, 0, 0}, torque{0, 0, 0}, impulse{0, 0, 0}, angularImpulse{0, 0, 0};
    std::optional<Vec3> movePosition;
    std::optional<Quat> moveRotation;
    Vec3 preStepVelocity{0, 0, 0};
    // Sweep for fast motion: a sphere of ccdRadius at the shape's middle.
    float ccdRadius = 0;
    Vec3 localCenter{0, 0, 0};
    Vec3 preStepCenter{0, 0, 0};
    Vec3 savedVelocity{0, 0, 0}, savedAngularVelocity{0, 0, 0};

    int Layer() const { return rb->gameObject().layer; }
    bool Dynamic() const { return !kinematic; }
};

// Pairs are keyed by the two colliders' registration sequence, smaller first.
using PairKey = std::pair<std::uint64_t, std::uint64_t>;

struct PairState {
    ColliderProxy* a = nullptr;
    ColliderProxy* b = nullptr;
};

class WorldImpl;

class Dispatcher : public btCollisionDispatcher {
public:
    Dispatcher(btCollisionConfiguration* config, WorldImpl& impl)
        : btCollisionDispatcher(config), impl(impl) {}
    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override;
    WorldImpl& impl;
};

class PairFilter : public btOverlapFilterCallback {
public:
    explicit PairFilter(WorldImpl& impl) : impl(impl) {}
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;
    WorldImpl& impl;
};

// A collider found by a query, with where and how it was struck.
struct QueryHit {
    ColliderProxy* collider = nullptr;
    float fraction = 1;
    Vec3 point{0, 0, 0};
    Vec3 normal{0, 0, 0};
    int triangleIndex = -1;
};

class WorldImpl {
public:
    explicit WorldImpl(PhysicsWorld& owner);
    ~WorldImpl();

    PhysicsWorld& owner;
    World* engine = nullptr;

    btDefaultCollisionConfiguration config;
    Dispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world;
    PairFilter filter;

    std::vector<std::unique_ptr<ColliderProxy>> colliders;  // in registration order
    std::vector<std::unique_ptr<BodyProxy>> bodies;
    std::array<std::uint32_t, 32> layerMatrix;  // bit j of row i: layers i and j collide
    bool topologyDirty = false;
    std::uint64_t nextOrder = 0;

    bool bodiesChanged = false;  // every collider's placement must be looked at again

    std::map<PairKey, PairState> triggerPairs;
    std::map<PairKey, PairState> contactPairs;

    std::unordered_set<std::string> reported;  // errors logged once

    // Event delivery: exits caused by a collider switched off during a batch
    // wait until the current pair's events are out; a pair whose enter has
    // not gone out yet ends silently.
    struct PendingExit {
        Ref<Collider> a, b;
    };
    int delivering = 0;
    std::vector<PendingExit> pendingExits;
    std::set<PairKey> pendingEnters;
    void FlushExits();

    // ---- registration ------------------------------------------------------
    void AddCollider(Collider& c);
    void RemoveCollider(Collider& c, bool deliverExits);
    void AddBody(Rigidbody& rb);
    void RemoveBody(Rigidbody& rb);

    // ---- keeping Bullet in step with the scene -----------------------------
    void Sync();            // fields, placements and poses of everything
    void EnsureTopology();  // only what registration changed
    void Step(float dt);

    // ---- queries -----------------------------------------------------------
    bool Accepts(const ColliderProxy& c, int layerMask, bool hitTriggers) const;
    ColliderProxy* Resolve(const btCollisionObject* object, int childIndex) const;
    static Owner* OwnerOf(const btCollisionObject* object) {
        return object ? static_cast<Owner*>(object->getUserPointer()) : nullptr;
    }
    bool LayersCollide(int a, int b) const {
        if (a < 0 || a > 31 || b < 0 || b > 31) return true;
        return (layerMatrix[static_cast<std::size_t>(a)] >> b) & 1u;
    }
    bool ShouldCollide(const btCollisionObject* a, const btCollisionObject* b) const;

    // Sweeps `shape` (kept upright) from `from` to `to` and returns the closest
    // collider that `accept` lets through and that the motion approaches:
    // surfaces the shape moves away from are passed through, so a shape
    // resting on one can leave it.
    bool SweepClosest(const btConvexShape& shape, const Quat& rotation, const Vec3& from,
                      const Vec3& to, const std::function<bool(const ColliderProxy&)>& accept,
                      QueryHit& out) const;

    bool RayClosest(const Vec3& from, const Vec3& to,
                    const std::function<bool(const ColliderProxy&)>& accept, QueryHit& out) const;

    // Places a collider's own object at `pose` right away (the character mover).
    void PlaceObject(ColliderProxy& p, const Pose& pose);

    void ReportOnce(const std::string& message, bool warning = false);

    // Calls the hooks of the components on `self`'s object (and its body's
    // object), skipping any that an earlier call switched off or destroyed.
    void DeliverTrigger(const Ref<Collider>& self, const Ref<Collider>& other, bool enter);
    void DeliverCollision(const Ref<Collider>& self, const Collision& collision);

private:
    void ResolvePlacement(ColliderProxy& p);
    void Unplace(ColliderProxy& p);
    void PullBody(BodyProxy& b);
    void RebuildBody(BodyProxy& b);
    void ApplyBodySettings(BodyProxy& b);
    void SyncCollider(ColliderProxy& p);
    void SyncBody(BodyProxy& b);
    bool RebuildShape(ColliderProxy& p, const ShapeDesc& d, const ShapeKey& key);
    BodyProxy* FindBody(const Collider& c) const;
    Pose BodyPose(const BodyProxy& b) const;
    void AddOwnObject(ColliderProxy& p);
    void CollectEvents();
    void StopTunnelling(BodyProxy& b);
};

// Pose of a collider in the world from its transform and shape description.
Pose ColliderWorldPose(const Collider& c, const ShapeDesc& d);

}  // namespace platform::physics
