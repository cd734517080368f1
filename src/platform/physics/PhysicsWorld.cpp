/*
 * Mirrors the scene's colliders and bodies in a Bullet world, steps it, writes the results back to
 * the transforms and reports overlaps and hits. Registration only marks work as due;
 * EnsureTopology does that work, Sync also picks up changed fields and poses, and Step syncs,
 * simulates, writes poses back and then delivers events. Colliders are handled before bodies,
 * because placing a collider can mark its body for a rebuild. Queries run EnsureTopology but not
 * Sync, so they see new colliders at once and moved transforms only after a sync.
 */
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/app/Log.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsInternal.h"
#include "platform/scene/World.h"

namespace platform::physics {
namespace {

// Beyond this a pose is treated as broken: Bullet's bounding volumes lose
// all precision long before the float range ends.
constexpr float kMaxCoordinate = 1.0e6f;
// A shape side below this (after scaling) has collapsed; it is left out.
constexpr float kMinExtent = 1.0e-4f;
// Upper limit for a box's half extents, a radius, a capsule's scaled height, and a mesh vertex's
// coordinates before scaling.
constexpr float kMaxExtent = 1.0e5f;
// Hysteresis for overlaps: a trigger pair starts when the two really
// overlap and ends once they are apart by more than this; a contact starts
// within kContactStart and lasts while Bullet keeps any contact point.
constexpr float kTriggerKeep = 0.01f;
// A contact may start slightly before the surfaces meet, since Bullet also keeps points with a
// small positive distance.
constexpr float kContactStart = 0.01f;
// A query sphere counts as touching within this distance.
constexpr float kTouch = 1.0e-4f;

// Pairs are keyed (and their events ordered) by when the two colliders were
// switched on, so runs repeat exactly.
PairKey MakeKey(const ColliderProxy& a, const ColliderProxy& b) {
    // Orders 7 and 3 give {3, 7} whichever way round the two are passed. Two registered colliders
    // do not share an order, because AddCollider counts up for each.
    return a.order < b.order ? PairKey{a.order, b.order} : PairKey{b.order, a.order};
}

// Builds the name from the object upwards, as in "Room/Table/Cup", so that error messages tell
// apart objects with the same name under different parents.
std::string PathOf(const GameObject& object) {
    std::string path = object.name;
    for (const Transform* t = object.transform().parent(); t; t = t->parent())
        path = t->gameObject().name + "/" + path;
    return path;
}

// The limit itself is already out of range. Both parts are also tested for finiteness, so a NaN in
// the rotation alone is enough to fail.
bool PoseInRange(const Pose& p) {
    return math::IsFinite(p.position) && math::IsFinite(p.rotation) &&
           std::abs(p.position.x) < kMaxCoordinate && std::abs(p.position.y) < kMaxCoordinate &&
           std::abs(p.position.z) < kMaxCoordinate;
}

// The absolute value of the dot product is taken because q and -q are the same rotation. The
// tolerances absorb the rounding that comes from working out a child's local pose afresh from two
// world poses.
bool Near(const Pose& a, const Pose& b) {
    const float dp = glm::length(a.position - b.position);
    const float dq = 1.0f - std::abs(glm::dot(a.rotation, b.rotation));
    return dp < 1.0e-6f && dq < 1.0e-7f;
}

// A parent at (5, 0, 0) without rotation and a child at (7, 0, 0) give (2, 0, 0). Scale plays no
// part, since shapes are built at their scaled size. The rotation is normalized to stop rounding
// from denormalizing it.
Pose Relative(const Pose& parent, const Pose& child) {
    const Quat inv = glm::inverse(parent.rotation);
    return {inv * (child.position - parent.position), glm::normalize(inv * child.rotation)};
}

float MaxAbs(float a, float b) {
    return std::max(std::abs(a), std::abs(b));
}

// Bullet calls this for overlapping pairs in each collision pass. The layer test belongs here
// because PairFilter is asked when a pair forms, and layers can change long after that.
void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                  const btDispatcherInfo& info) {
    auto* a = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    auto* b = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    if (!static_cast<Dispatcher&>(dispatcher).impl.ShouldCollide(a, b)) {
        // Layers may change while a pair lives; stale points must not push
        // or report anything.
        if (pair.m_algorithm) {
            btManifoldArray manifolds;
            pair.m_algorithm->getAllContactManifolds(manifolds);
            for (int i = 0; i < manifolds.size(); ++i) manifolds[i]->clearManifold();
        }
        return;
    }
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

}  // namespace

// Gives the pose without scale, which is built into the shape instead. An upright shape has its
// center scaled but not turned with the object: a center of (0, 1, 0) under a scale of 2 sits 2
// above the position however the object leans.
Pose ColliderWorldPose(const Collider& c, const ShapeDesc& d) {
    const Transform& t = c.transform();
    if (d.upright) return {t.position() + d.center * t.lossyScale(), Quat(1, 0, 0, 0)};
    if (d.center == Vec3(0, 0, 0)) return {t.position(), t.rotation()};
    return {t.TransformPoint(d.center), t.rotation()};
}

// Replaces Bullet's own test, so the rules in ShouldCollide decide here without regard to whether
// the objects are asleep.
bool Dispatcher::needsCollision(const btCollisionObject* a, const btCollisionObject* b) {
    return impl.ShouldCollide(a, b);
}

// Decides whether two objects with overlapping bounds become a pair at all. Layers are left out on
// purpose: a pair rejected here is not offered again while the bounds stay overlapped, so a later
// layer change would go unnoticed.
bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const {
    const auto* oa = static_cast<const btCollisionObject*>(a->m_clientObject);
    const auto* ob = static_cast<const btCollisionObject*>(b->m_clientObject);
    Owner* wa = WorldImpl::OwnerOf(oa);
    Owner* wb = WorldImpl::OwnerOf(ob);
    // Objects without an owner pass at this stage; ShouldCollide turns them down later.
    if (!wa || !wb) return true;
    auto movingOf = [](Owner* w) {
        return w->kind == Owner::Kind::Body || static_cast<ColliderProxy*>(w)->moving;
    };
    auto bodyOf = [](Owner* w) -> const BodyProxy* {
        return w->kind == Owner::Kind::Body ? static_cast<BodyProxy*>(w)
                                            : static_cast<ColliderProxy*>(w)->attached;
    };
    // Two static objects cannot start to touch by themselves, so leaving them unpaired saves work
    // in scenes with many of them.
    if (!movingOf(wa) && !movingOf(wb)) return false;
    const BodyProxy* ba = bodyOf(wa);
    // Colliders carried by the same body do not meet. The null check matters: two colliders
    // without a body would otherwise count as sharing one.
    return !(ba && ba == bodyOf(wb));
}

// ---- the world ----------------------------------------------------------------

WorldImpl::WorldImpl(PhysicsWorld& o)
    : owner(o),
      dispatcher(&config, *this),
      world(&dispatcher, &broadphase, &solver, &config),
      filter(*this) {
    // With all bits set, every layer collides with every other until IgnoreLayerCollision clears a
    // pair.
    layerMatrix.fill(0xffffffffu);
    world.setGravity(btVector3(0, -9.81f, 0));
    // Bullet then refreshes only the bounds of active objects during a step. Sleeping static
    // objects keep their old bounds, which is why PlaceObject updates them itself after a move.
    world.setForceUpdateAllAabbs(false);
    world.getPairCache()->setOverlapFilterCallback(&filter);
    dispatcher.setNearCallback(&NearCallback);
}

// The Bullet world holds plain pointers, so objects leave it before the proxies that own them are
// freed. Clearing proxy_ in the components lets them outlive this world: a later OnDisable finds
// null and returns.
WorldImpl::~WorldImpl() {
    for (auto& p : colliders) {
        if (p->object && p->inWorld) world.removeCollisionObject(p->object.get());
        p->inWorld = false;
        if (p->collider) p->collider->proxy_ = nullptr;
    }
    for (auto& b : bodies) {
        if (b->inWorld) world.removeRigidBody(b->body.get());
        b->inWorld = false;
        if (b->rb) b->rb->proxy_ = nullptr;
    }
    colliders.clear();
    bodies.clear();
}

// Repeats are recognized by the whole text, including any values in it. A radius of -1 is reported
// once however many syncs see it, and changing it to -2 gives a second message.
void WorldImpl::ReportOnce(const std::string& message, bool warning) {
    if (!reported.insert(message).second) return;
    if (warning)
        log::Warning("{}", message);
    else
        log::Error("{}", message);
}

// The full rule for whether two objects may touch: at least one moves, they do not belong to the
// same body, and their layers collide. It is asked again in each collision pass, so changed layers
// count from the next one.
bool WorldImpl::ShouldCollide(const btCollisionObject* a, const btCollisionObject* b) const {
    Owner* wa = OwnerOf(a);
    Owner* wb = OwnerOf(b);
    if (!wa || !wb) return false;
    struct Side {
        int layer;
        bool moving;
        const BodyProxy* body;
    };
    auto side = [](Owner* w) -> Side {
        if (w->kind == Owner::Kind::Body) {
            auto* b = static_cast<BodyProxy*>(w);
            return {b->Layer(), true, b};
        }
        auto* c = static_cast<ColliderProxy*>(w);
        // Triggers and concave meshes keep objects of their own but still name the body they
        // follow, so they do not meet that body's solid shapes.
        return {c->Layer(), c->moving, c->attached};
    };
    const Side sa = side(wa), sb = side(wb);
    if (!sa.moving && !sb.moving) return false;
    if (sa.body && sa.body == sb.body) return false;
    return LayersCollide(sa.layer, sb.layer);
}

// Finds the collider behind a Bullet object. A body stands for several colliders, and the child
// index picks one in compound order.
ColliderProxy* WorldImpl::Resolve(const btCollisionObject* object, int childIndex) const {
    Owner* w = OwnerOf(object);
    if (!w) return nullptr;
    if (w->kind == Owner::Kind::Collider) return static_cast<ColliderProxy*>(w);
    auto* b = static_cast<BodyProxy*>(w);
    if (childIndex >= 0 && childIndex < static_cast<int>(b->children.size()))
        return b->children[static_cast<std::size_t>(childIndex)];
    // With a single child the answer is clear even without an index. With several it is not, so
    // the result is null and callers skip that hit.
    return b->children.size() == 1 ? b->children.front() : nullptr;
}

// A layer outside 0..31 is in no mask, so such a collider is missed by queries even with
// Everything, although LayersCollide lets it collide with all layers.
bool WorldImpl::Accepts(const ColliderProxy& c, int layerMask, bool hitTriggers) const {
    return c.usable && LayerMask(layerMask).Contains(c.Layer()) && (hitTriggers || !c.IsTrigger());
}

// ---- registration ----------------------------------------------------------------

void WorldImpl::AddCollider(Collider& c) {
    // A second call for a registered collider does nothing, so it keeps its order and its pairs.
    if (c.proxy_) return;
    engine = &c.world();
    auto p = std::make_unique<ColliderProxy>();
    p->collider = &c;
    // Settled once at registration. A mover gets a kinematic rigid body of its own, is not
    // attached to a body and does not count as a trigger.
    p->character = dynamic_cast<CharacterController*>(&c) != nullptr;
    p->order = ++nextOrder;
    c.proxy_ = p.get();
    colliders.push_back(std::move(p));
    // No shape is built yet. A new proxy starts with `resolve` set, so the next EnsureTopology
    // builds and places it.
    topologyDirty = true;
}

// Ends the collider's pairs first, while the proxy they point to still exists, then takes it out
// of Bullet and frees it. Exit events come last, when the world is consistent again and handlers
// may change it.
void WorldImpl::RemoveCollider(Collider& c, bool deliverExits) {
    ColliderProxy* p = c.proxy_;
    if (!p) return;
    for (auto it = triggerPairs.begin(); it != triggerPairs.end();) {
        if (it->second.a == p || it->second.b == p) {
            // If the pair's enter was still waiting, erasing it cancels the enter and no exit is
            // queued, so nobody hears of an end without a beginning. The erase comes first in the
            // condition so that it also happens during a silent teardown.
            if (!pendingEnters.erase(it->first) && deliverExits)
                pendingExits.push_back({it->second.a->collider, it->second.b->collider});
            it = triggerPairs.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = contactPairs.begin(); it != contactPairs.end();) {
        if (it->second.a == p || it->second.b == p) {
            // Contacts have no exit event; the only thing to cancel is an enter that has not gone
            // out.
            pendingEnters.erase(it->first);
            it = contactPairs.erase(it);
        } else {
            ++it;
        }
    }
    Unplace(*p);
    c.proxy_ = nullptr;
    // This frees the proxy, so `p` must not be used after it. Queued exits hold references to the
    // components instead of proxies and are not affected.
    colliders.erase(
        std::find_if(colliders.begin(), colliders.end(),
                     [&](const std::unique_ptr<ColliderProxy>& x) { return x.get() == p; }));
    topologyDirty = true;
    // During a delivery the running loop sends the exits after its current pair. Otherwise nothing
    // else would send them before the next batch, so it is done now.
    if (delivering == 0) FlushExits();
}

// Tells both sides of each queued pair that the overlap has ended. Raising `delivering` keeps a
// handler that switches off another collider from starting a nested flush; its exits join the end
// of this queue.
void WorldImpl::FlushExits() {
    ++delivering;
    // The loop goes by index and reads the size again each time, since handlers may grow the
    // vector and invalidate iterators.
    for (std::size_t i = 0; i < pendingExits.size(); ++i) {
        const PendingExit e = pendingExits[i];  // handlers may queue more
        DeliverTrigger(e.a, e.b, false);
        DeliverTrigger(e.b, e.a, false);
    }
    pendingExits.clear();
    --delivering;
}

void WorldImpl::AddBody(Rigidbody& rb) {
    if (rb.proxy_) return;
    engine = &rb.world();
    auto b = std::make_unique<BodyProxy>();
    b->rb = &rb;
    // Stands in as the shape until RebuildBody makes the compound, and again whenever the body has
    // no solid colliders.
    b->empty = std::make_unique<btEmptyShape>();
    b->lastPose = BodyPose(*b);
    b->motion = std::make_unique<btDefaultMotionState>(b->lastPose.ToBt());
    // The mass of 1 is provisional; RebuildBody sets the real one before the body first enters the
    // world.
    btRigidBody::btRigidBodyConstructionInfo info(1, b->motion.get(), b->empty.get());
    b->body = std::make_unique<btRigidBody>(info);
    // The cast to Owner is needed because OwnerOf reads the void pointer back as an Owner, not as
    // a BodyProxy.
    b->body->setUserPointer(static_cast<Owner*>(b.get()));
    b->body->setWorldTransform(b->lastPose.ToBt());
    b->body->setInterpolationWorldTransform(b->lastPose.ToBt());
    rb.proxy_ = b.get();
    bodies.push_back(std::move(b));
    topologyDirty = true;
    // Colliders that are already registered on this object or below it may now belong to the new
    // body, so all of them are resolved again.
    bodiesChanged = true;
}

void WorldImpl::RemoveBody(Rigidbody& rb) {
    BodyProxy* b = rb.proxy_;
    if (!b) return;
    // The body must be out of the Bullet world before its proxy, which owns it, is erased.
    PullBody(*b);
    // The former children keep their shapes but have no place now. Marking them for resolving
    // gives them an object of their own or a body further up.
    for (ColliderProxy* c : b->children) {
        c->body = nullptr;
        c->childIndex = -1;
        c->attached = nullptr;
        c->resolve = true;
    }
    b->children.clear();
    // Triggers and concave meshes that followed the body are not among its children, so they are
    // found through `attached`.
    for (auto& p : colliders)
        if (p->attached == b) {
            p->attached = nullptr;
            p->resolve = true;
        }
    rb.proxy_ = nullptr;
    bodies.erase(std::find_if(bodies.begin(), bodies.end(),
                              [&](const std::unique_ptr<BodyProxy>& x) { return x.get() == b; }));
    topologyDirty = true;
    bodiesChanged = true;
}

// ---- placement ----------------------------------------------------------------

BodyProxy* WorldImpl::FindBody(const Collider& c) const {
    // Looks for registered bodies through proxy_, unlike Collider::attachedRigidbody, which asks
    // the components. That keeps placement tied to bodies this world actually holds.
    for (const Transform* t = &c.transform(); t; t = t->parent())
        for (Rigidbody* rb : t->gameObject().GetComponents<Rigidbody>())
            if (rb->proxy_) return rb->proxy_;
    return nullptr;
}

Pose WorldImpl::BodyPose(const BodyProxy& b) const {
    const Transform& t = b.rb->transform();
    return {t.position(), t.rotation()};
}

// Takes the body out of the Bullet world before its shape or settings change, and marks it for the
// rebuild that puts it back. The btRigidBody itself is kept, and its velocities with it.
void WorldImpl::PullBody(BodyProxy& b) {
    if (b.inWorld) world.removeRigidBody(b.body.get());
    b.inWorld = false;
    b.rebuild = true;
}

// Undoes either kind of placement and leaves the shape alone. Afterwards the collider has neither
// a body nor an object, and calling it again is harmless.
void WorldImpl::Unplace(ColliderProxy& p) {
    if (p.body) {
        BodyProxy& b = *p.body;
        // The compound still points to this collider's shape, so the body stays out of the world
        // until RebuildBody has made a new compound from the remaining children.
        PullBody(b);
        // The siblings' child indices are out of date from here on; RebuildBody numbers them
        // again.
        b.children.erase(std::remove(b.children.begin(), b.children.end(), &p), b.children.end());
        p.body = nullptr;
        p.childIndex = -1;
    }
    if (p.object) {
        if (p.inWorld) world.removeCollisionObject(p.object.get());
        p.object.reset();
        // The object points to its motion state, so the object is freed first.
        p.motion.reset();
    }
    p.inWorld = false;
    p.posed = false;
}

// `scale` is the object's world scale (looked up when not given).
static ShapeKey KeyFor(const Collider& c, const ShapeDesc& d, std::optional<Vec3> scale = {}) {
    ShapeKey k;
    k.kind = d.kind;
    k.center = d.center;
    k.size = d.size;
    k.radius = d.radius;
    k.height = d.height;
    k.axis = d.axis;
    // SyncCollider passes the last known scale for an object that has not moved, which saves the
    // lookup. Signs are dropped so that a mirrored object still has positive sizes.
    k.scale = scale ? *scale : glm::abs(c.transform().lossyScale());
    // The data pointer and the two counts reveal a list that was replaced or resized. A vertex
    // changed in place shows in none of them and needs a new revision.
    if (d.vertices && d.triangles) {
        k.meshRevision = d.meshRevision;
        k.meshData = d.vertices->data();
        k.meshVertices = d.vertices->size();
        k.meshIndices = d.triangles->size();
    }
    return k;
}

// Builds the Bullet shape at its scaled size and returns whether there is one to use. Invalid
// fields are reported, while a shape that scaling has collapsed is left out without a message.
bool WorldImpl::RebuildShape(ColliderProxy& p, const ShapeDesc& d, const ShapeKey& key) {
    // Bullet objects hold plain pointers to the old shape, so the collider is taken out before
    // that shape is freed.
    Unplace(p);
    // The key is stored before the checks, so a refused shape is not tried again in each sync but
    // only after something in the key has changed.
    p.key = key;
    p.built = true;
    // A concave mesh's shape reads its triangles from `mesh`, so the shape goes first.
    p.shape.reset();
    p.mesh.reset();
    p.usable = false;

    const Collider& c = *p.collider;
    const std::string who = c.typeName() + " on '" + PathOf(c.gameObject()) + "'";
    const Vec3 s = key.scale;
    auto refuse = [&](const std::string& what) {
        ReportOnce(who + " " + what + ", so it is left out of physics");
        return false;
    };
    auto finite = [](float v) { return std::isfinite(v); };
    // Written as a negated comparison so that NaN also counts as too small.
    auto tooSmall = [](float v) { return !(v >= kMinExtent); };
    if (!math::IsFinite(d.center)) return refuse("has a non-finite center");

    switch (d.kind) {
        case ShapeKind::Box: {
            if (!math::IsFinite(d.size) || !(d.size.x > 0 && d.size.y > 0 && d.size.z > 0))
                return refuse(fmt::format("has size [{}, {}, {}]; every side must be above 0",
                                          d.size.x, d.size.y, d.size.z));
            // Bullet takes half extents: a side of 2 under a scale of 3 gives 3. The limits below
            // are applied to these halves.
            const Vec3 half = d.size * s * 0.5f;
            if (tooSmall(half.x) || tooSmall(half.y) || tooSmall(half.z)) return false;
            if (half.x > kMaxExtent || half.y > kMaxExtent || half.z > kMaxExtent)
                return refuse("is too large");
            p.shape = std::make_unique<btBoxShape>(ToBt(half));
            break;
        }
        case ShapeKind::Sphere: {
            if (!finite(d.radius) || !(d.radius > 0))
                return refuse(fmt::format("has radius {}; it must be above 0", d.radius));
            // A sphere cannot be stretched, so the largest scale wins: radius 0.5 under (1, 2, 1)
            // becomes 1.
            const float r = d.radius * std::max({s.x, s.y, s.z});
            if (tooSmall(r)) return false;
            if (r > kMaxExtent) return refuse("is too large");
            p.shape = std::make_unique<btSphereShape>(r);
            break;
        }
        case ShapeKind::Capsule: {
            if (!finite(d.radius) || !(d.radius > 0))
                return refuse(fmt::format("has radius {}; it must be above 0", d.radius));
            if (!finite(d.height) || d.height < 0)
                return refuse(fmt::format("has height {}; it must not be negative", d.height));
            if (d.axis < 0 || d.axis > 2)
                return refuse(
                    fmt::format("has direction {}; it must be 0 (X), 1 (Y) or 2 (Z)", d.axis));
            // The radius follows the larger of the two scales across the capsule's axis, and the
            // height follows the scale along it.
            const float across = d.axis == 0   ? MaxAbs(s.y, s.z)
                                 : d.axis == 1 ? MaxAbs(s.x, s.z)
                                               : MaxAbs(s.x, s.y);
            const float r = d.radius * across;
            const float h = d.height * s[d.axis];
            if (tooSmall(r)) return false;
            if (r > kMaxExtent || h > kMaxExtent) return refuse("is too large");
            // Bullet's capsule height is the straight part without the caps. With radius 0.5,
            // height 2, direction Y and scale (1, 2, 3), r is 1.5 and h is 4, which leaves a
            // cylinder of 1. When the caps already fill the height, a sphere is used.
            const float cylinder = std::max(0.0f, h - 2 * r);
            if (cylinder < kMinExtent)
                p.shape = std::make_unique<btSphereShape>(r);
            else if (d.axis == 0)
                p.shape = std::make_unique<btCapsuleShapeX>(r, cylinder);
            else if (d.axis == 1)
                p.shape = std::make_unique<btCapsuleShape>(r, cylinder);
            else
                p.shape = std::make_unique<btCapsuleShapeZ>(r, cylinder);
            break;
        }
        case ShapeKind::Mesh:
        case ShapeKind::ConvexMesh: {
            // Mesh kinds need both list pointers set, as MeshCollider::Describe does.
            const std::vector<Vec3>& v = *d.vertices;
            const std::vector<int>& tri = *d.triangles;
            if (v.empty()) return refuse("has no vertices");
            for (std::size_t i = 0; i < v.size(); ++i)
                if (!math::IsFinite(v[i]) || std::abs(v[i].x) > kMaxExtent ||
                    std::abs(v[i].y) > kMaxExtent || std::abs(v[i].z) > kMaxExtent)
                    return refuse(fmt::format("has a broken vertex {}", i));
            if (d.kind == ShapeKind::ConvexMesh) {
                auto hull = std::make_unique<btConvexHullShape>();
                // Passing false puts off the bounds calculation, which is then done once after the
                // last point. The triangle list is not looked at for a hull.
                for (const Vec3& x : v) hull->addPoint(ToBt(x * s), false);
                hull->recalcLocalAabb();
                btVector3 lo, hi;
                hull->getAabb(btTransform::getIdentity(), lo, hi);
                const btVector3 ext = hi - lo;
                if (ext.x() < kMinExtent && ext.y() < kMinExtent && ext.z() < kMinExtent)
                    return false;
                p.shape = std::move(hull);
                break;
            }
            if (tri.empty() || tri.size() % 3 != 0)
                return refuse(fmt::format(
                    "has {} triangle indices; it needs a positive multiple of 3", tri.size()));
            // The triangle loop further down uses these indices without checking them, so a bad
            // one has to be caught here.
            for (std::size_t i = 0; i < tri.size(); ++i)
                if (tri[i] < 0 || tri[i] >= static_cast<int>(v.size()))
                    return refuse(fmt::format("has index {} at {}, outside its {} vertices", tri[i],
                                              i, v.size()));
            auto mesh = std::make_unique<btTriangleMesh>(true, false);
            for (std::size_t i = 0; i < tri.size(); i += 3) {
                const Vec3 a = v[static_cast<std::size_t>(tri[i])] * s;
                const Vec3 b = v[static_cast<std::size_t>(tri[i + 1])] * s;
                const Vec3 e = v[static_cast<std::size_t>(tri[i + 2])] * s;
                // The cross product's length is twice the triangle's area. A triangle without area
                // has no usable normal, so it is dropped and the rest of the mesh is kept.
                if (glm::length(glm::cross(b - a, e - a)) < 1.0e-10f) continue;  // no area
                mesh->addTriangle(ToBt(a), ToBt(b), ToBt(e), false);
            }
            if (mesh->getNumTriangles() == 0) return false;  // collapsed (or only slivers)
            // The shape refers to the triangle mesh without owning it, so the proxy keeps the mesh
            // alongside.
            p.shape = std::make_unique<btBvhTriangleMeshShape>(mesh.get(), true);
            p.mesh = std::move(mesh);
            break;
        }
    }
    p.usable = true;
    return true;
}

// Gives the collider a Bullet object that is not part of a body's compound. The shape must be
// usable and the collider unplaced, which ResolvePlacement sees to.
void WorldImpl::AddOwnObject(ColliderProxy& p) {
    const ShapeDesc d = p.collider->Describe();
    const Pose pose = ColliderWorldPose(*p.collider, d);
    const bool trigger = p.IsTrigger();
    int flags = 0;
    // A mover is made a rigid body with mass 0 and a motion state, because Bullet works out a
    // velocity for kinematic rigid bodies and uses it when they push others.
    if (p.character) {
        p.motion = std::make_unique<btDefaultMotionState>(pose.ToBt());
        btRigidBody::btRigidBodyConstructionInfo info(0, p.motion.get(), p.shape.get());
        p.object = std::make_unique<btRigidBody>(info);
        flags = btCollisionObject::CF_KINEMATIC_OBJECT;
    } else {
        p.object = std::make_unique<btCollisionObject>();
        p.object->setCollisionShape(p.shape.get());
        flags =
            p.moving ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    }
    // Contact points are still generated, which is how overlaps are noticed, but the solver does
    // not push anything apart.
    if (trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    p.object->setCollisionFlags(flags);
    // The cast to Owner must match OwnerOf, which reads the pointer back as an Owner.
    p.object->setUserPointer(static_cast<Owner*>(&p));
    p.object->setWorldTransform(pose.ToBt());
    p.object->setInterpolationWorldTransform(pose.ToBt());
    // Moving objects stay awake; static ones sleep, and their bounds are
    // refreshed only when code moves them.
    p.object->forceActivationState(p.moving ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    p.triggerApplied = trigger;
    p.pose = pose;
    p.posed = true;
    // The object is kept but stays outside the Bullet world. Since inWorld is still false, later
    // syncs call PlaceObject, which adds it once the pose is back in range.
    if (!PoseInRange(pose)) {
        ReportOnce(p.collider->typeName() + " on '" + PathOf(p.collider->gameObject()) +
                   "' is too far from the origin; it is left out of physics until it comes back");
        return;
    }
    // Objects are added with the same group and mask, so Bullet's own filter bits separate
    // nothing; PairFilter and ShouldCollide do that work.
    if (p.character)
        world.addRigidBody(static_cast<btRigidBody*>(p.object.get()),
                           btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    else
        world.addCollisionObject(p.object.get(), btBroadphaseProxy::DefaultFilter,
                                 btBroadphaseProxy::AllFilter);
    p.inWorld = true;
}

// Works out where a collider belongs: in a body's compound, in an object of its own, or nowhere
// when its shape is unusable. It changes Bullet only if the current placement does not already
// fit.
void WorldImpl::ResolvePlacement(ColliderProxy& p) {
    p.resolve = false;
    const ShapeDesc d = p.collider->Describe();
    const ShapeKey key = KeyFor(*p.collider, d);
    // An unchanged key keeps the shape, so resolving again because of a new body or parent does
    // not cost a rebuild.
    if (!p.built || !(key == p.key)) RebuildShape(p, d, key);

    BodyProxy* attached = p.character ? nullptr : FindBody(*p.collider);
    const bool trigger = p.IsTrigger();
    const bool concave = d.kind == ShapeKind::Mesh;
    if (attached && concave && !trigger)
        ReportOnce("MeshCollider on '" + PathOf(p.collider->gameObject()) +
                       "' is concave: it follows its Rigidbody's object but takes no part in the "
                       "body's motion (set convex for that)",
                   true);
    // Only solid, non-concave colliders become part of the body. A trigger must not add to its
    // mass distribution, and Bullet's triangle mesh shape is not meant for dynamic bodies.
    BodyProxy* target = (attached && !trigger && !concave) ? attached : nullptr;
    const bool moving = p.character || attached != nullptr || p.movedByCode;
    p.parentSeen = p.collider->transform().parent();

    bool placed = false;
    if (p.usable) {
        if (target)
            placed = p.body == target;
        else
            placed = p.object && p.moving == moving && p.triggerApplied == trigger;
    } else {
        // An unusable collider is in the right place when it is in neither a body nor an object.
        placed = !p.body && !p.object;
    }
    // Recorded even when the placement stands, since the pair rules and the hit results read it.
    p.attached = attached;
    if (placed) return;
    Unplace(p);
    p.moving = moving;
    if (!p.usable) return;
    if (target) {
        target->children.push_back(&p);
        p.body = target;
        // Clearing this matters if the collider becomes a trigger later; children are checked for
        // that separately in SyncCollider.
        p.triggerApplied = false;
        // The body needs a new compound with this child in it. The child's index and local pose
        // are filled in by that rebuild.
        PullBody(*target);
    } else {
        AddOwnObject(p);
    }
}

// Moves a collider's own object without waiting for a sync, and takes it out of the Bullet world
// or puts it back as the pose leaves or re-enters the valid range. A collider inside a compound
// has no such object and is ignored.
void WorldImpl::PlaceObject(ColliderProxy& p, const Pose& pose) {
    if (!p.object) return;
    p.pose = pose;
    p.posed = true;
    const bool inRange = PoseInRange(pose);
    if (!inRange) {
        if (p.inWorld) {
            world.removeCollisionObject(p.object.get());
            p.inWorld = false;
            ReportOnce(
                p.collider->typeName() + " on '" + PathOf(p.collider->gameObject()) +
                "' is too far from the origin; it is left out of physics until it comes back");
        }
        return;
    }
    const btTransform t = pose.ToBt();
    if (p.motion) {
        // A mover keeps its interpolation pose, from which Bullet works out
        // how fast it is going when it pushes a body.
        p.motion->setWorldTransform(t);
        p.object->setWorldTransform(t);
    } else {
        p.object->setWorldTransform(t);
        p.object->setInterpolationWorldTransform(t);
    }
    if (!p.inWorld) {
        if (p.character)
            world.addRigidBody(static_cast<btRigidBody*>(p.object.get()),
                               btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
        else
            world.addCollisionObject(p.object.get(), btBroadphaseProxy::DefaultFilter,
                                     btBroadphaseProxy::AllFilter);
        p.inWorld = true;
    } else {
        // Static objects sleep, and Bullet's step skips their bounds. Refreshing them here also
        // lets queries before the next step find the object in its new place.
        world.updateSingleAabb(p.object.get());
    }
}

// ---- bodies ----------------------------------------------------------------

namespace {

// A Rigidbody's settings after bad values have been replaced, ready to be compared with what
// Bullet was last given.
struct BodySettings {
    bool kinematic;
    float mass, drag, angularDrag;
    bool useGravity;
    int constraints;
};

}  // namespace

// Starts from the values last applied and takes over a field only if it is valid. A mass changed
// from 5 to -3 stays 5, while a new body with mass -3 gets 1. A stored drag below 0 means none was
// applied yet, so the fallbacks are 0 and 0.05. Constraint bits outside FreezeAll are dropped.
static BodySettings WantedSettings(WorldImpl& impl, const BodyProxy& b) {
    const Rigidbody& r = *b.rb;
    const std::string who = "Rigidbody on '" + PathOf(r.gameObject()) + "'";
    BodySettings s{r.isKinematic,
                   b.mass,
                   b.drag < 0 ? 0 : b.drag,
                   b.angularDrag < 0 ? 0.05f : b.angularDrag,
                   r.useGravity,
                   r.constraints.value & RigidbodyConstraints::FreezeAll};
    if (std::isfinite(r.mass) && r.mass > 0)
        s.mass = r.mass;
    else
        impl.ReportOnce(
            fmt::format("{} has mass {}; it must be above 0, so {} is used", who, r.mass, s.mass));
    if (std::isfinite(r.drag) && r.drag >= 0)
        s.drag = r.drag;
    else
        impl.ReportOnce(fmt::format("{} has drag {}; it must be 0 or more, so {} is used", who,
                                    r.drag, s.drag));
    if (std::isfinite(r.angularDrag) && r.angularDrag >= 0)
        s.angularDrag = r.angularDrag;
    else
        impl.ReportOnce(fmt::format("{} has angularDrag {}; it must be 0 or more, so {} is used",
                                    who, r.angularDrag, s.angularDrag));
    return s;
}

// Builds a new compound from the current children, gives the Bullet body its settings and pose,
// and puts it back into the world. The same btRigidBody is used throughout, so motion can carry
// over.
void WorldImpl::RebuildBody(BodyProxy& b) {
    PullBody(b);
    btRigidBody& body = *b.body;
    const BodySettings s = WantedSettings(*this, b);
    // Velocity survives a rebuild only if the body was already dynamic. One that has just stopped
    // being kinematic starts at rest.
    const bool wasDynamic = b.settingsApplied && !b.kinematic;
    const btVector3 v = body.getLinearVelocity(), w = body.getAngularVelocity();

    const Pose bp = BodyPose(b);
    auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.children.size()));
    for (std::size_t i = 0; i < b.children.size(); ++i) {
        ColliderProxy& c = *b.children[i];
        // This index is how contacts and query hits find their collider, so it has to match the
        // order in which the shapes are added below.
        c.childIndex = static_cast<int>(i);
        c.pose = Relative(bp, ColliderWorldPose(*c.collider, c.collider->Describe()));
        c.posed = true;
        compound->addChildShape(c.pose.ToBt(), c.shape.get());
    }
    const bool hollow = b.children.empty();
    // The body is pointed at its new shape before the old compound is freed on the next line.
    body.setCollisionShape(hollow ? static_cast<btCollisionShape*>(b.empty.get()) : compound.get());
    b.compound = std::move(compound);

    int flags = body.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT |
                                             btCollisionObject::CF_NO_CONTACT_RESPONSE);
    if (s.kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    // A body without solid colliders still falls and takes forces, but has nothing to collide
    // with.
    if (hollow) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    body.setCollisionFlags(flags);

    // The transform is where the body is: the writes of the last step, or
    // wherever code (a hand, a hold point) put it since.
    const btTransform t = bp.ToBt();
    body.setWorldTransform(t);
    body.setInterpolationWorldTransform(t);
    b.motion->setWorldTransform(t);
    // Recording the pose keeps SyncBody from taking it for a move made by code.
    b.lastPose = bp;

    if (s.kinematic) {
        // Bullet treats mass 0 as immovable by forces. The velocity is cleared too and is derived
        // from the motion afterwards.
        body.setMassProps(0, btVector3(0, 0, 0));
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
    } else {
        // Without a shape there is nothing to compute inertia from, so a tenth of the mass is used
        // on each axis: mass 2 gives 0.2. A zero here would stop torque from turning the body.
        btVector3 inertia(0.1f * s.mass, 0.1f * s.mass, 0.1f * s.mass);
        if (!hollow) b.compound->calculateLocalInertia(s.mass, inertia);
        body.setMassProps(s.mass, inertia);
        body.setLinearVelocity(wasDynamic ? v : btVector3(0, 0, 0));
        body.setAngularVelocity(wasDynamic ? w : btVector3(0, 0, 0));
    }
    body.updateInertiaTensor();
    // Bullet multiplies velocity by (1 - damping) to the power of dt, so this form makes it decay
    // by exp(-drag * dt). Drag 1 gives a damping of about 0.632 and leaves about 37% of the speed
    // after one second.
    body.setDamping(1.0f - std::exp(-s.drag), 1.0f - std::exp(-s.angularDrag));
    const int c = s.constraints;
    using RC = RigidbodyConstraints;
    // A factor of 0 removes an axis from the body's response to forces and impulses, which is how
    // the freeze constraints work.
    body.setLinearFactor(btVector3((c & RC::FreezePositionX) ? 0.f : 1.f,
                                   (c & RC::FreezePositionY) ? 0.f : 1.f,
                                   (c & RC::FreezePositionZ) ? 0.f : 1.f));
    body.setAngularFactor(btVector3((c & RC::FreezeRotationX) ? 0.f : 1.f,
                                    (c & RC::FreezeRotationY) ? 0.f : 1.f,
                                    (c & RC::FreezeRotationZ) ? 0.f : 1.f));
    // Without this flag, adding the body to the world would give it the world's gravity again.
    if (s.useGravity)
        body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    else
        body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    // Bullet turns the acceleration into a force using the body's mass, so this has to follow
    // setMassProps.
    body.setGravity(s.useGravity ? world.getGravity() : btVector3(0, 0, 0));
    // Fast small things (a thrown toy) are swept after each step, so they do
    // not pass through walls between two steps. Bullet's own sweep skips
    // compound shapes.
    body.setCcdMotionThreshold(0);
    b.ccdRadius = 0;
    if (!s.kinematic && !hollow) {
        btVector3 lo, hi;
        b.compound->getAabb(btTransform::getIdentity(), lo, hi);
        const btVector3 ext = hi - lo;
        // The probe sphere stays well inside the body: a thinnest side of 0.2 gives a radius of
        // 0.08. It therefore does not touch a surface that the body merely rests on.
        b.ccdRadius = 0.4f * std::max(kMinExtent, std::min({ext.x(), ext.y(), ext.z()}));
        b.localCenter = FromBt((lo + hi) * 0.5f);
    }
    body.clearForces();
    // Bodies are kept awake, so they respond at once when code moves them or something around them
    // changes.
    body.forceActivationState(DISABLE_DEACTIVATION);

    b.kinematic = s.kinematic;
    b.mass = s.mass;
    b.drag = s.drag;
    b.angularDrag = s.angularDrag;
    b.useGravity = s.useGravity;
    b.constraints = s.constraints;
    b.settingsApplied = true;
    b.rebuild = false;

    // The settings count as applied although the body stays outside the world; SyncBody tries
    // again once the transform is back in range.
    if (!PoseInRange(bp)) {
        ReportOnce("Rigidbody on '" + PathOf(b.rb->gameObject()) +
                   "' is too far from the origin; it is left out of physics until it comes back");
        return;
    }
    world.addRigidBody(&body, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    b.inWorld = true;
}

// Brings one Bullet body in line with its component and transform. Changed settings lead to a full
// rebuild, since several of them depend on each other. After that, kinematic bodies are sent to
// their target and dynamic ones are moved only if code has moved the transform.
void WorldImpl::SyncBody(BodyProxy& b) {
    const BodySettings s = WantedSettings(*this, b);
    if (b.rebuild || !b.settingsApplied || s.kinematic != b.kinematic || s.mass != b.mass ||
        s.drag != b.drag || s.angularDrag != b.angularDrag || s.useGravity != b.useGravity ||
        s.constraints != b.constraints) {
        RebuildBody(b);
    }
    Transform& t = b.rb->transform();
    if (b.kinematic) {
        // A requested move takes the place of the transform's pose, each part by itself. The
        // requests are not cleared here; Step writes them to the transform after simulating.
        Pose target = BodyPose(b);
        if (b.movePosition) target.position = *b.movePosition;
        if (b.moveRotation) target.rotation = *b.moveRotation;
        if (!PoseInRange(target)) return;
        if (!b.inWorld) {
            RebuildBody(b);
            if (!b.inWorld) return;
        }
        // The interpolation pose is left where it was, because Bullet takes the kinematic body's
        // velocity from the distance between the two.
        b.motion->setWorldTransform(target.ToBt());
        b.body->setWorldTransform(target.ToBt());
        world.updateSingleAabb(b.body.get());
        return;
    }
    // For a dynamic body a move request is a jump: it goes into the transform, and the comparison
    // further down then finds it and moves the Bullet body.
    if (b.movePosition || b.moveRotation) {
        if (b.movePosition) t.SetPosition(*b.movePosition);
        if (b.moveRotation) t.SetRotation(*b.moveRotation);
        b.movePosition.reset();
        b.moveRotation.reset();
    }
    const Pose now = BodyPose(b);
    // A body that had left the valid range comes back through a rebuild, which also sets its pose.
    if (!b.inWorld) {
        if (PoseInRange(now)) RebuildBody(b);
        return;
    }
    // An exact comparison works because lastPose was read back from the transform itself, so any
    // difference means something else has written to it.
    if (!(now == b.lastPose)) {
        // Moved by code: the body is placed there and keeps its velocity.
        if (!PoseInRange(now)) {
            PullBody(b);
            ReportOnce(
                "Rigidbody on '" + PathOf(b.rb->gameObject()) +
                "' is too far from the origin; it is left out of physics until it comes back");
            return;
        }
        const btTransform bt = now.ToBt();
        b.body->setWorldTransform(bt);
        b.body->setInterpolationWorldTransform(bt);
        b.motion->setWorldTransform(bt);
        b.lastPose = now;
        world.updateSingleAabb(b.body.get());
    }
}

// ---- sync and step ----------------------------------------------------------------

void WorldImpl::SyncCollider(ColliderProxy& p) {
    const ShapeDesc d = p.collider->Describe();
    const Transform& t = p.collider->transform();
    // Most colliders are furniture that never moves: when neither the
    // transform nor the shape changed since the last sync there is nothing to do.
    const std::uint64_t stamp = t.worldStamp();
    const bool moved = stamp != p.stampSeen;
    const bool shapeChanged =
        moved ? !(KeyFor(*p.collider, d) == p.key) : !(KeyFor(*p.collider, d, p.key.scale) == p.key);
    bool resolved = false;
    // Reasons to work out the placement again: it was asked for, the parent changed, no shape was
    // tried yet, the shape differs, an own object's trigger state is out of date, or a compound
    // child has become a trigger and must leave the body.
    if (p.resolve || t.parent() != p.parentSeen || !p.built || shapeChanged ||
        (!p.body && p.usable && p.IsTrigger() != p.triggerApplied) || (p.body && p.IsTrigger())) {
        ResolvePlacement(p);
        resolved = true;
    }
    if (!p.usable) return;
    // Being unmoved is not enough: a collider that is outside the world or has no pose yet still
    // goes on, so that it can be placed.
    if (!resolved && !moved && p.posed && (p.body || p.inWorld)) return;
    const Pose pose = ColliderWorldPose(*p.collider, d);
    if (p.object) {
        // Having a pose already separates a real move from the first placement, which must not
        // turn a static collider into a moving one.
        if (p.posed && !p.moving && !(pose == p.pose)) {
            // Something walked or slid it (an agent, a tween): it now meets
            // static colliders too, so its zone hears what it runs into.
            p.movedByCode = p.moving = true;
            // The object changes from static to kinematic without being built again, and is kept
            // awake so that Bullet refreshes its bounds in each step.
            p.object->setCollisionFlags(
                (p.object->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                btCollisionObject::CF_KINEMATIC_OBJECT);
            p.object->forceActivationState(DISABLE_DEACTIVATION);
        }
        if (!p.posed || !(pose == p.pose) || !p.inWorld) PlaceObject(p, pose);
        p.stampSeen = stamp;
    } else if (p.body) {
        BodyProxy& b = *p.body;
        if (b.rebuild || !b.compound) return;  // the rebuild places every child
        p.stampSeen = stamp;
        // When the body moves, its children move with it and the local pose stays the same apart
        // from rounding. Only a child shifted against its body gets past the next check.
        const Pose local = Relative(BodyPose(b), pose);
        if (p.posed && Near(local, p.pose)) return;
        p.pose = local;
        p.posed = true;
        // Mass and inertia are not worked out again here; only the child's place and the
        // compound's bounds change.
        b.compound->updateChildTransform(p.childIndex, local.ToBt(), true);
        if (b.inWorld) world.updateSingleAabb(b.body.get());
    }
}

void WorldImpl::EnsureTopology() {
    if (!topologyDirty) return;
    topologyDirty = false;
    // Both flags are cleared before the work starts, with the old value kept aside for the loop.
    const bool all = bodiesChanged;
    bodiesChanged = false;
    // Colliders come first because placing one can mark its body for a rebuild, which the second
    // loop then carries out.
    for (auto& p : colliders)
        if (all || p->resolve || !p->built) ResolvePlacement(*p);
    for (auto& b : bodies)
        if (b->rebuild) RebuildBody(*b);
}

void WorldImpl::Sync() {
    EnsureTopology();
    // A collider that joins, leaves or reshapes a compound marks its body, and SyncBody rebuilds
    // it within the same pass.
    for (auto& p : colliders) SyncCollider(*p);
    for (auto& b : bodies) SyncBody(*b);
}

void WorldImpl::Step(float dt) {
    // The negated form turns away NaN as well as zero and negative steps.
    if (!(dt > 0)) return;
    Sync();
    // Hands over the forces gathered since the last step and notes each dynamic body's velocity
    // and middle before the simulation changes them. The velocity already includes the impulses,
    // which act at once, but not the forces.
    for (auto& bp : bodies) {
        BodyProxy& b = *bp;
        if (b.inWorld && !b.kinematic) {
            btRigidBody& body = *b.body;
            body.applyCentralForce(ToBt(b.force));
            body.applyTorque(ToBt(b.torque));
            body.applyCentralImpulse(ToBt(b.impulse));
            body.applyTorqueImpulse(ToBt(b.angularImpulse));
            b.preStepVelocity = FromBt(body.getLinearVelocity());
            b.preStepCenter = FromBt(body.getWorldTransform() * ToBt(b.localCenter));
        }
        // Cleared for kinematic and absent bodies as well, so that nothing piles up and is
        // released when they become dynamic or return.
        b.force = b.torque = b.impulse = b.angularImpulse = Vec3(0, 0, 0);
    }

    // With no substeps allowed, Bullet simulates one step of exactly dt and does not interpolate
    // poses.
    world.stepSimulation(dt, 0, dt);

    for (auto& bp : bodies) {
        BodyProxy& b = *bp;
        if (!b.inWorld) continue;
        Transform& t = b.rb->transform();
        // The simulation does not move a kinematic body, so the transform simply takes over the
        // move that was asked for, and the requests are used up.
        if (b.kinematic) {
            if (b.movePosition) t.SetPosition(*b.movePosition);
            if (b.moveRotation) t.SetRotation(*b.moveRotation);
            b.movePosition.reset();
            b.moveRotation.reset();
            b.lastPose = BodyPose(b);
            continue;
        }
        btRigidBody& body = *b.body;
        // Has to run before the pose is read, since it may pull the body back.
        StopTunnelling(b);
        const btTransform& wt = body.getWorldTransform();
        const Pose p{FromBt(wt.getOrigin()), glm::normalize(FromBt(wt.getRotation()))};
        if (!PoseInRange(p) || !math::IsFinite(FromBt(body.getLinearVelocity())) ||
            !math::IsFinite(FromBt(body.getAngularVelocity()))) {
            // Never let a blown-up body carry NaN into the scene: put it back.
            ReportOnce("Rigidbody on '" + PathOf(b.rb->gameObject()) +
                       "' left the valid range; it was put back where it last was and stopped");
            // lastPose is where the body was before this step. The transform has not been written
            // yet, so the scene does not see the bad values.
            const btTransform back = b.lastPose.ToBt();
            body.setWorldTransform(back);
            body.setInterpolationWorldTransform(back);
            body.setLinearVelocity(btVector3(0, 0, 0));
            body.setAngularVelocity(btVector3(0, 0, 0));
            continue;
        }
        t.SetPosition(p.position);
        t.SetRotation(p.rotation);
        // Read back instead of copied from `p`, because a transform under a parent may return
        // slightly different numbers, and SyncBody compares exactly.
        b.lastPose = BodyPose(b);
    }
    // Events wait until the transforms are written, so handlers see the scene as it is after the
    // step.
    CollectEvents();
}

// Catches a fast body that has jumped through something within one step, by sweeping a small
// sphere along the path its middle took.
void WorldImpl::StopTunnelling(BodyProxy& b) {
    if (!(b.ccdRadius > 0)) return;
    btRigidBody& body = *b.body;
    const Vec3 now = FromBt(body.getWorldTransform() * ToBt(b.localCenter));
    const Vec3 travel = now - b.preStepCenter;
    // A move no longer than the probe's radius cannot have carried the middle past a surface
    // unnoticed, so ordinary contacts are left to handle it.
    if (!(glm::length(travel) > b.ccdRadius)) return;
    const int layer = b.Layer();
    btSphereShape probe(b.ccdRadius);
    QueryHit hit;
    const bool blocked = SweepClosest(
        probe, Quat(1, 0, 0, 0), b.preStepCenter, now,
        [&](const ColliderProxy& c) {
            // The same rules as for real contacts: triggers, the body's own colliders and layers
            // that do not collide are passed through.
            return c.usable && !c.IsTrigger() && c.attached != &b &&
                   LayersCollide(layer, c.Layer());
        },
        hit);
    if (!blocked) return;
    // Stop where the probe met the surface and drop the speed into it; the
    // next step's contacts do the rest.
    const Vec3 stop = b.preStepCenter + travel * hit.fraction;
    btTransform t = body.getWorldTransform();
    t.setOrigin(t.getOrigin() + ToBt(stop - now));
    body.setWorldTransform(t);
    body.setInterpolationWorldTransform(t);
    Vec3 v = FromBt(body.getLinearVelocity());
    const float into = glm::dot(v, hit.normal);
    // Only the part of the velocity that goes into the surface is removed: (10, 2, 0) against the
    // normal (-1, 0, 0) gives `into` = -10 and leaves (0, 2, 0).
    if (into < 0) v -= hit.normal * into;
    body.setLinearVelocity(ToBt(v));
}

// ---- events ----------------------------------------------------------------

namespace {

// A contact point with its sides named by the pair key, A being the collider registered first,
// whatever order Bullet used.
struct RawPoint {
    Vec3 onA, onB;   // on each collider's surface
    Vec3 normalOnB;  // from B towards A
    float distance;
    float impulse;
};

// The contact points of one pair of colliders, gathered from all its manifolds. The smallest
// distance decides whether the pair overlaps.
struct Found {
    ColliderProxy* a = nullptr;
    ColliderProxy* b = nullptr;
    float minDistance = INFINITY;
    std::vector<RawPoint> points;
};

}  // namespace

// A dynamic body gives its velocity from before the step, as the solver has already changed the
// current one. A collider with neither a body's compound nor a mover behind it counts as still.
static Vec3 VelocityOf(const ColliderProxy& c) {
    if (c.body) {
        if (!c.body->kinematic) return c.body->preStepVelocity;
        return FromBt(c.body->body->getLinearVelocity());
    }
    if (c.character && c.object)
        return FromBt(static_cast<btRigidBody*>(c.object.get())->getLinearVelocity());
    return Vec3(0, 0, 0);
}

// Describes the contact from one side. Calling it with the sides exchanged flips the normals, the
// impulse and the relative velocity.
static std::shared_ptr<Collision> MakeCollision(const ColliderProxy& self,
                                                const ColliderProxy& other,
                                                const std::vector<RawPoint>& points, bool selfIsA) {
    auto c = std::make_shared<Collision>();
    c->collider = other.collider;
    if (other.attached) c->rigidbody = other.attached->rb;
    for (const RawPoint& r : points) {
        ContactPoint cp;
        cp.point = selfIsA ? r.onB : r.onA;
        cp.normal = selfIsA ? r.normalOnB : -r.normalOnB;
        cp.separation = r.distance;
        cp.thisCollider = self.collider;
        cp.otherCollider = other.collider;
        c->contacts.push_back(cp);
        // Impulses add up along their normals: two points with 3 and 4 and an upward normal give
        // (0, 7, 0).
        c->impulse += cp.normal * r.impulse;
    }
    c->relativeVelocity = VelocityOf(self) - VelocityOf(other);
    return c;
}

// Groups Bullet's contact points by collider pair, compares the pairs with those of the last step,
// and delivers exits first and then enters. Maps sorted by key make the order repeatable.
void WorldImpl::CollectEvents() {
    std::map<PairKey, Found> found;
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const int n = m->getNumContacts();
        for (int k = 0; k < n; ++k) {
            const btManifoldPoint& pt = m->getContactPoint(k);
            ColliderProxy* c0 = Resolve(m->getBody0(), pt.m_index0);
            ColliderProxy* c1 = Resolve(m->getBody1(), pt.m_index1);
            // Points that cannot be traced to two different colliders are ignored.
            if (!c0 || !c1 || c0 == c1) continue;
            const PairKey key = MakeKey(*c0, *c1);
            const bool swap = c0->order != key.first;
            Found& f = found[key];
            f.a = swap ? c1 : c0;
            f.b = swap ? c0 : c1;
            f.minDistance = std::min(f.minDistance, pt.getDistance());
            RawPoint r{FromBt(pt.getPositionWorldOnA()), FromBt(pt.getPositionWorldOnB()),
                       FromBt(pt.m_normalWorldOnB), pt.getDistance(), pt.getAppliedImpulse()};
            // Exchanging the points also means turning the normal round, so that it still points
            // from B towards A.
            if (swap) {
                std::swap(r.onA, r.onB);
                r.normalOnB = -r.normalOnB;
            }
            f.points.push_back(r);
        }
    }

    std::map<PairKey, PairState> triggers, contacts;
    struct Enter {
        PairKey key;
        Ref<Collider> a, b;
        bool trigger;
        std::shared_ptr<Collision> forA, forB;
    };
    std::vector<Enter> enters;
    for (auto& [key, f] : found) {
        if (f.a->IsTrigger() || f.b->IsTrigger()) {
            const bool was = triggerPairs.count(key) != 0;
            // At a distance of 0.005 a running overlap goes on, but a new one does not start. The
            // gap keeps a shape on the edge from sending enter and exit in turn.
            if (f.minDistance < 0 || (was && f.minDistance < kTriggerKeep)) {
                triggers[key] = {f.a, f.b};
                if (!was)
                    enters.push_back({key, f.a->collider, f.b->collider, true, nullptr, nullptr});
            }
            continue;
        }
        // Collisions are reported only if at least one side is a dynamic body. A kinematic body or
        // a mover against something static gives no event.
        const bool dynamicSide =
            (f.a->body && !f.a->body->kinematic) || (f.b->body && !f.b->body->kinematic);
        if (!dynamicSide) continue;
        const bool was = contactPairs.count(key) != 0;
        if (!was && !(f.minDistance < kContactStart)) continue;
        contacts[key] = {f.a, f.b};
        if (!was)
            enters.push_back({key, f.a->collider, f.b->collider, false,
                              MakeCollision(*f.a, *f.b, f.points, true),
                              MakeCollision(*f.b, *f.a, f.points, false)});
    }
    std::vector<std::pair<Ref<Collider>, Ref<Collider>>> exits;
    for (auto& [key, s] : triggerPairs)
        if (!triggers.count(key)) exits.emplace_back(s.a->collider, s.b->collider);
    // The stored pairs are replaced before delivery, so a collider removed by a handler is taken
    // out of the current pairs. Exits and enters hold references to components, because proxies
    // may be freed meanwhile.
    triggerPairs = std::move(triggers);
    contactPairs = std::move(contacts);

    ++delivering;
    for (auto& [a, b] : exits) {
        DeliverTrigger(a, b, false);
        DeliverTrigger(b, a, false);
        FlushExits();
    }
    // Queuing all enters before the first goes out lets RemoveCollider cancel the ones whose turn
    // has not come.
    for (const Enter& e : enters) pendingEnters.insert(e.key);
    for (Enter& e : enters) {
        // A pair that an earlier event ended (one side switched off) is
        // dropped; once a pair's enter has started, both sides get it.
        if (!pendingEnters.erase(e.key)) continue;
        if (e.trigger) {
            DeliverTrigger(e.a, e.b, true);
            DeliverTrigger(e.b, e.a, true);
        } else {
            DeliverCollision(e.a, *e.forA);
            DeliverCollision(e.b, *e.forB);
        }
        // Exits caused by this pair's handlers go out before the next pair is begun.
        FlushExits();
    }
    pendingEnters.clear();
    --delivering;
}

template <class F>
static void ForEachReceiver(World& engine, Collider& self, const char* what, F&& call) {
    // Events go to the components on the collider's own object and, if that is a different one, on
    // its body's object.
    std::vector<Ref<GameObject>> objects{&self.gameObject()};
    if (Rigidbody* rb = self.attachedRigidbody())
        if (&rb->gameObject() != &self.gameObject()) objects.emplace_back(&rb->gameObject());
    for (const Ref<GameObject>& ref : objects) {
        GameObject* o = ref.get();
        if (!o) continue;
        // The list is copied as references first, since a handler may add or destroy components
        // while the loop runs.
        std::vector<Ref<Component>> components;
        components.reserve(o->components().size());
        for (const auto& c : o->components()) components.emplace_back(c.get());
        for (const Ref<Component>& cref : components) {
            Component* c = cref.get();
            GameObject* owner = ref.get();
            // Switched off or marked for destruction by an earlier call: no more events.
            if (!c || !owner || c->destroyPending() || owner->destroyPending() ||
                !owner->activeInHierarchy())
                continue;
            engine.SafeCall(*c, what, [&] { call(*c); });
        }
    }
}

void WorldImpl::DeliverTrigger(const Ref<Collider>& selfRef, const Ref<Collider>& otherRef,
                               bool enter) {
    Collider* self = selfRef.get();
    if (!self || !otherRef.get()) return;
    World& w = self->world();
    ForEachReceiver(w, *self, enter ? "OnTriggerEnter" : "OnTriggerExit", [&](Component& c) {
        // Looked up again for each receiver, because an earlier one may have destroyed the other
        // collider.
        Collider* other = otherRef.get();
        if (!other) return;
        if (enter)
            c.OnTriggerEnter(*other);
        else
            c.OnTriggerExit(*other);
    });
}

void WorldImpl::DeliverCollision(const Ref<Collider>& selfRef, const Collision& collision) {
    Collider* self = selfRef.get();
    if (!self || !collision.collider.get()) return;
    ForEachReceiver(self->world(), *self, "OnCollisionEnter", [&](Component& c) {
        // The same check for each receiver: once the other collider is gone, the remaining ones
        // are not called.
        if (collision.collider.get()) c.OnCollisionEnter(collision);
    });
}

// ---- queries ----------------------------------------------------------------

namespace {

using Accept = std::function<bool(const ColliderProxy&)>;

// Broad phase: a body is worth testing when any of its child colliders passes.
bool AcceptsAny(const btBroadphaseProxy* proxy, const Accept& accept) {
    Owner* w = WorldImpl::OwnerOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    if (!w) return false;
    if (w->kind == Owner::Kind::Collider) return accept(*static_cast<ColliderProxy*>(w));
    for (ColliderProxy* c : static_cast<BodyProxy*>(w)->children)
        if (accept(*c)) return true;
    return false;
}

// One narrow-phase result: which collider was hit (a body's shape index names
// its child; a mesh's names the triangle) and the unit world normal.
struct ResolvedHit {
    ColliderProxy* collider = nullptr;
    int triangle = -1;
    Vec3 normal{0};
};

// Turns Bullet's raw result into a collider, a triangle and a normal. Bullet uses one index field
// for both compound children and mesh triangles, so the kind of owner decides how to read it.
ResolvedHit ResolveResult(const WorldImpl& impl, const btCollisionObject* object,
                          const btCollisionWorld::LocalShapeInfo* shapeInfo,
                          const btVector3& normalLocal, bool normalInWorldSpace) {
    int child = -1;
    ResolvedHit out;
    Owner* w = WorldImpl::OwnerOf(object);
    if (shapeInfo) {
        if (w && w->kind == Owner::Kind::Body)
            child = shapeInfo->m_triangleIndex;
        else
            out.triangle = shapeInfo->m_triangleIndex;
    }
    out.collider = impl.Resolve(object, child);
    // A local normal is only rotated by the object's basis, which carries no scale here because
    // scale is built into the shapes.
    btVector3 n = normalInWorldSpace ? normalLocal
                                     : object->getWorldTransform().getBasis() * normalLocal;
    // A zero normal is passed on as it is, since normalizing it would divide by zero.
    if (n.length2() > 0) n.normalize();
    out.normal = FromBt(n);
    return out;
}

// Gathers ray hits, either all accepted ones or just the closest. The hit point is left at zero,
// and callers work it out from the fraction.
struct RayCallback : btCollisionWorld::RayResultCallback {
    RayCallback(const WorldImpl& impl, Accept accept, bool all)
        : impl(impl), accept(std::move(accept)), all(all) {}
    const WorldImpl& impl;
    Accept accept;
    bool all;
    std::vector<QueryHit> hits;  // every accepted hit when `all`, else the closest

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return AcceptsAny(proxy, accept);
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r,
                             bool normalInWorldSpace) override {
        const ResolvedHit h = ResolveResult(impl, r.m_collisionObject, r.m_localShapeInfo,
                                            r.m_hitNormalLocal, normalInWorldSpace);
        // The broad phase lets a body through if any child is accepted, so the child actually
        // struck is tested again. Returning the old fraction keeps a rejected hit from shortening
        // the ray.
        if (!h.collider || !accept(*h.collider)) return m_closestHitFraction;
        QueryHit hit{h.collider, static_cast<float>(r.m_hitFraction), {}, h.normal, h.triangle};
        // The ray keeps its full length, so Bullet goes on to report hits further away.
        if (all) {
            hits.push_back(hit);
            return m_closestHitFraction;
        }
        if (hits.empty() || hit.fraction < hits.front().fraction) hits.assign(1, hit);
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        // Shortening the ray to this hit lets Bullet skip whatever lies behind it.
        return r.m_hitFraction;
    }
};

// Keeps the closest accepted hit of a shape swept along `dir`, which must be a unit vector.
struct SweepCallback : btCollisionWorld::ConvexResultCallback {
    SweepCallback(const WorldImpl& impl, Accept accept, Vec3 dir,
                  bool skipReceding)
        : impl(impl), accept(std::move(accept)), dir(dir), skipReceding(skipReceding) {}
    const WorldImpl& impl;
    Accept accept;
    Vec3 dir;
    bool skipReceding;
    QueryHit best;
    bool found = false;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return AcceptsAny(proxy, accept);
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r,
                             bool normalInWorldSpace) override {
        const ResolvedHit h = ResolveResult(impl, r.m_hitCollisionObject, r.m_localShapeInfo,
                                            r.m_hitNormalLocal, normalInWorldSpace);
        ColliderProxy* c = h.collider;
        if (!c || !accept(*c)) return m_closestHitFraction;
        const Vec3 normal = h.normal;
        const int triangle = h.triangle;
        // A normal facing against the motion gives a dot product near -1 and counts. One at a
        // right angle gives 0 and is skipped, so a shape can slide along a surface or leave it.
        if (skipReceding && glm::dot(normal, dir) > -1.0e-4f) return m_closestHitFraction;
        if (found && r.m_hitFraction >= best.fraction) return m_closestHitFraction;
        // For convex sweeps Bullet gives this point in world space, despite the field's name.
        best = {c, static_cast<float>(r.m_hitFraction), FromBt(r.m_hitPointLocal), normal,
                triangle};
        found = true;
        m_closestHitFraction = r.m_hitFraction;
        return r.m_hitFraction;
    }
};

// Collects the colliders touching a query object. The reference to that object is needed to tell
// which side of a contact is the query.
struct OverlapCallback : btCollisionWorld::ContactResultCallback {
    OverlapCallback(const WorldImpl& impl, const btCollisionObject& query, int mask, bool triggers)
        : impl(impl), query(query), mask(mask), triggers(triggers) {}
    const WorldImpl& impl;
    const btCollisionObject& query;
    int mask;
    bool triggers;
    std::vector<ColliderProxy*> found;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        Owner* w = WorldImpl::OwnerOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        if (!w) return false;
        if (w->kind == Owner::Kind::Collider)
            return impl.Accepts(*static_cast<ColliderProxy*>(w), mask, triggers);
        for (ColliderProxy* c : static_cast<BodyProxy*>(w)->children)
            if (impl.Accepts(*c, mask, triggers)) return true;
        return false;
    }

    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int,
                             int index0, const btCollisionObjectWrapper* w1, int,
                             int index1) override {
        // Bullet also reports points at a small positive distance; those beyond kTouch are not
        // overlaps.
        if (cp.getDistance() > kTouch) return 0;
        const bool queryIs0 = w0->getCollisionObject() == &query;
        const btCollisionObject* other =
            queryIs0 ? w1->getCollisionObject() : w0->getCollisionObject();
        // Bullet may pass the two objects in either order, so the index is taken from the side
        // that is not the query.
        ColliderProxy* c = impl.Resolve(other, queryIs0 ? index1 : index0);
        if (!c || !impl.Accepts(*c, mask, triggers)) return 0;
        // A shape can give several contact points, but its collider is listed once.
        if (std::find(found.begin(), found.end(), c) == found.end()) found.push_back(c);
        return 0;
    }
};

}  // namespace

// Leaves `out` untouched when nothing is hit.
bool WorldImpl::RayClosest(const Vec3& from, const Vec3& to,
                           const std::function<bool(const ColliderProxy&)>& accept,
                           QueryHit& out) const {
    RayCallback cb(*this, accept, false);
    world.rayTest(ToBt(from), ToBt(to), cb);
    if (cb.hits.empty()) return false;
    out = cb.hits.front();
    out.point = from + (to - from) * out.fraction;
    return true;
}

bool WorldImpl::SweepClosest(const btConvexShape& shape, const Quat& rotation, const Vec3& from,
                             const Vec3& to,
                             const std::function<bool(const ColliderProxy&)>& accept,
                             QueryHit& out) const {
    const Vec3 delta = to - from;
    const float len = glm::length(delta);
    // A sweep this short has no dependable direction, and dividing by its length could produce
    // NaN, so it counts as hitting nothing.
    if (!(len > 1.0e-7f)) return false;
    // Passing true skips surfaces that the motion does not approach, unlike
    // PhysicsWorld::SphereCast, which passes false.
    SweepCallback cb(*this, accept, delta / len, true);
    const btQuaternion q = ToBt(rotation);
    world.convexSweepTest(&shape, btTransform(q, ToBt(from)), btTransform(q, ToBt(to)), cb, 0);
    if (!cb.found) return false;
    out = cb.best;
    return true;
}

}  // namespace platform::physics

// ---- the facility ----------------------------------------------------------------

namespace platform {

using physics::FromBt;
using physics::ToBt;

namespace {

// A ray that has passed its checks: `dir` is a unit vector and `length` lies above 0 and within
// kMaxQueryDistance.
struct CheckedRay {
    Vec3 from, dir;
    float length;
};

// False (with one error for broken input) when there is nothing to trace.
bool CheckRay(physics::WorldImpl& impl, const char* what, const Ray& ray, float maxDistance,
              CheckedRay& out) {
    // An infinite maxDistance is allowed, as it is capped below; only NaN is refused.
    if (!math::IsFinite(ray.origin) || !math::IsFinite(ray.direction) || std::isnan(maxDistance)) {
        impl.ReportOnce(std::string(what) +
                        ": refused a ray with a non-finite origin, direction or length");
        return false;
    }
    const float len = glm::length(ray.direction);
    if (!(len > 1.0e-8f)) {
        impl.ReportOnce(std::string(what) + ": refused a ray without a direction");
        return false;
    }
    // A length of zero or less finds nothing and is not reported as an error.
    if (!(maxDistance > 0)) return false;
    // Direction (0, 0, 5) with maxDistance 10 becomes (0, 0, 1) with length 10, so distances do
    // not depend on how long the given direction was.
    out = {ray.origin, ray.direction / len, std::min(maxDistance, PhysicsWorld::kMaxQueryDistance)};
    return true;
}

// Fractions run from 0 to 1 along the ray: 0.25 on a ray of length 40 is a distance of 10.
RaycastHit MakeHit(const physics::QueryHit& h, const CheckedRay& r) {
    RaycastHit hit;
    hit.collider = h.collider->collider;
    if (h.collider->attached) hit.rigidbody = h.collider->attached->rb;
    hit.distance = h.fraction * r.length;
    hit.point = r.from + r.dir * hit.distance;
    hit.normal = h.normal;
    hit.triangleIndex = h.triangleIndex;
    return hit;
}

}  // namespace

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<physics::WorldImpl>(*this)) {}
// Defined here because destroying the unique_ptr needs the complete WorldImpl type.
PhysicsWorld::~PhysicsWorld() = default;

Vec3 PhysicsWorld::gravity() const {
    return FromBt(impl_->world.getGravity());
}

void PhysicsWorld::SetGravity(const Vec3& g) {
    // A refused value leaves the old gravity in force.
    if (!math::IsFinite(g)) {
        log::Error("physics: refused a non-finite gravity");
        return;
    }
    impl_->world.setGravity(ToBt(g));
    // Bodies take the world's gravity when added; pass the new one on.
    for (auto& b : impl_->bodies)
        if (b->useGravity) b->body->setGravity(ToBt(g));
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a > 31 || b < 0 || b > 31) {
        log::Error("physics: layers {} and {} are not both in 0..31", a, b);
        return;
    }
    auto set = [&](int i, int j) {
        std::uint32_t& row = impl_->layerMatrix[static_cast<std::size_t>(i)];
        // LayersCollide looks at one row only, so the bit is set in both directions: ignoring 3
        // and 5 clears bit 5 of row 3 and bit 3 of row 5.
        row = ignore ? (row & ~(1u << j)) : (row | (1u << j));
    };
    set(a, b);
    set(b, a);
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
    // Layers outside 0..31 count as colliding, so for them the answer is false.
    return !impl_->LayersCollide(a, b);
}

// An explicit choice in the query overrides the world's queriesHitTriggers setting, which is read
// only for UseGlobal.
static bool HitTriggers(const PhysicsWorld& w, QueryTriggerInteraction q) {
    return q == QueryTriggerInteraction::Collide ||
           (q == QueryTriggerInteraction::UseGlobal && w.queriesHitTriggers);
}

// The ray's accepted hits in Bullet's order: every one when `all`, else the
// closest alone.
static std::vector<physics::QueryHit> RayHits(physics::WorldImpl& impl, const CheckedRay& r, int layerMask,
                                              bool hitTriggers, bool all) {
    // Makes colliders switched on since the last sync visible to this query. Transforms moved
    // since then still need SyncTransforms.
    impl.EnsureTopology();
    physics::RayCallback cb(
        impl, [&](const physics::ColliderProxy& c) { return impl.Accepts(c, layerMask, hitTriggers); }, all);
    impl.world.rayTest(ToBt(r.from), ToBt(r.from + r.dir * r.length), cb);
    // The vector is a member of a local object and would be copied without the move.
    return std::move(cb.hits);
}

bool PhysicsWorld::Raycast(const Ray& ray, float maxDistance, int layerMask, RaycastHit& hit,
                           QueryTriggerInteraction triggers) {
    CheckedRay r;
    if (!CheckRay(*impl_, "Raycast", ray, maxDistance, r)) return false;
    const std::vector<physics::QueryHit> hits = RayHits(*impl_, r, layerMask, HitTriggers(*this, triggers), false);
    // On a miss `hit` keeps whatever the caller had in it.
    if (hits.empty()) return false;
    hit = MakeHit(hits.front(), r);
    return true;
}

bool PhysicsWorld::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask,
                           QueryTriggerInteraction triggers) {
    return Raycast(ray, maxDistance, layerMask, hit, triggers);
}

bool PhysicsWorld::Raycast(const Ray& ray, float maxDistance, int layerMask,
                           QueryTriggerInteraction triggers) {
    RaycastHit ignored;
    return Raycast(ray, maxDistance, layerMask, ignored, triggers);
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Ray& ray, float maxDistance, int layerMask,
                                                 QueryTriggerInteraction triggers) {
    std::vector<RaycastHit> out;
    CheckedRay r;
    if (!CheckRay(*impl_, "RaycastAll", ray, maxDistance, r)) return out;
    std::vector<physics::QueryHit> hits = RayHits(*impl_, r, layerMask, HitTriggers(*this, triggers), true);
    // Bullet reports hits in the order it visits objects, so they are sorted from near to far.
    std::sort(hits.begin(), hits.end(), [](const physics::QueryHit& a, const physics::QueryHit& b) {
        return a.fraction < b.fraction;
    });
    std::vector<const physics::ColliderProxy*> seen;
    for (const physics::QueryHit& h : hits) {
        // A mesh can be struck in several triangles. After sorting, the first hit of a collider is
        // its nearest, and the later ones are dropped.
        if (std::find(seen.begin(), seen.end(), h.collider) != seen.end()) continue;
        seen.push_back(h.collider);
        out.push_back(MakeHit(h, r));
    }
    return out;
}

bool PhysicsWorld::SphereCast(const Ray& ray, float radius, RaycastHit& hit, float maxDistance,
                              int layerMask, QueryTriggerInteraction triggers) {
    CheckedRay r;
    if (!CheckRay(*impl_, "SphereCast", ray, maxDistance, r)) return false;
    if (!std::isfinite(radius) || !(radius > 0)) {
        impl_->ReportOnce(fmt::format("SphereCast: radius {} must be above 0", radius));
        return false;
    }
    impl_->EnsureTopology();
    const bool hitTriggers = HitTriggers(*this, triggers);
    btSphereShape sphere(radius);
    physics::SweepCallback cb(
        *impl_,
        [&](const physics::ColliderProxy& c) { return impl_->Accepts(c, layerMask, hitTriggers); },
        r.dir, false);
    const Vec3 to = r.from + r.dir * r.length;
    impl_->world.convexSweepTest(&sphere, btTransform(btQuaternion::getIdentity(), ToBt(r.from)),
                                 btTransform(btQuaternion::getIdentity(), ToBt(to)), cb, 0);
    if (!cb.found) return false;
    hit = MakeHit(cb.best, r);
    // MakeHit gives the sphere's middle at the moment of the hit; it is replaced by the point on
    // the surface. The distance still measures how far the middle travelled.
    hit.point = cb.best.point;
    return true;
}

// Finds the colliders within or touching a sphere. Broken input is reported once and gives an
// empty list.
static std::vector<physics::ColliderProxy*> Overlaps(physics::WorldImpl& impl, const Vec3& center,
                                                     float radius, int layerMask, bool hitTriggers,
                                                     const char* what) {
    if (!math::IsFinite(center) || !std::isfinite(radius) || !(radius > 0)) {
        impl.ReportOnce(fmt::format("{}: refused a sphere with center [{}, {}, {}] and radius {}",
                                    what, center.x, center.y, center.z, radius));
        return {};
    }
    impl.EnsureTopology();
    btSphereShape sphere(std::min(radius, PhysicsWorld::kMaxQueryDistance));
    // A temporary object for this one test. It is not added to the world, so nothing has to be
    // removed afterwards.
    btCollisionObject query;
    query.setCollisionShape(&sphere);
    query.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    physics::OverlapCallback cb(impl, query, layerMask, hitTriggers);
    impl.world.contactTest(&query, cb);
    // Registration order, so the answer does not depend on Bullet's pair order.
    std::vector<physics::ColliderProxy*> ordered;
    for (auto& p : impl.colliders)
        if (std::find(cb.found.begin(), cb.found.end(), p.get()) != cb.found.end())
            ordered.push_back(p.get());
    return ordered;
}

bool PhysicsWorld::CheckSphere(const Vec3& center, float radius, int layerMask,
                               QueryTriggerInteraction triggers) {
    return !Overlaps(*impl_, center, radius, layerMask, HitTriggers(*this, triggers), "CheckSphere")
                .empty();
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vec3& center, float radius, int layerMask,
                                                   QueryTriggerInteraction triggers) {
    std::vector<Collider*> out;
    for (physics::ColliderProxy* p :
         Overlaps(*impl_, center, radius, layerMask, HitTriggers(*this, triggers), "OverlapSphere"))
        out.push_back(p->collider);
    return out;
}

void PhysicsWorld::SyncTransforms() {
    // Picks up fields and poses changed by code, so queries later in the same frame see them.
    impl_->Sync();
}

void PhysicsWorld::FrameBegin(World& world) {
    impl_->engine = &world;
    impl_->Sync();
}

void PhysicsWorld::FixedStep(World& world, float dt) {
    // Set before the work starts, so that the facility knows which world it is acting for.
    impl_->engine = &world;
    // Step begins with its own sync, so no separate one is needed here.
    impl_->Step(dt);
}

void PhysicsWorld::SceneChanged(World& world) {
    impl_->engine = &world;
    // Places the changed scene's colliders and bodies now instead of at the next frame or fixed
    // step.
    impl_->Sync();
}

}  // namespace platform
