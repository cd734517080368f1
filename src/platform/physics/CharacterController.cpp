#include "platform/physics/CharacterController.h"

#include <algorithm>
#include <cmath>

#include "platform/app/Log.h"
#include "platform/data/Registry.h"
#include "platform/physics/PhysicsInternal.h"
#include "platform/scene/World.h"

namespace platform {

using physics::ColliderProxy;
using physics::FromBt;
using physics::ToBt;

namespace {

constexpr int kMaxSlides = 5;
constexpr int kMaxRecoveries = 4;
constexpr float kTiny = 1.0e-5f;

enum class Pass { Up, Side, Down };

struct PassResult {
    bool hit = false;
    bool landed = false;  // down pass: stopped on walkable ground
    float groundY = 0;    // where it touched that ground
    bool steep = false;   // touched ground too steep to stand on
    bool sides = false;
};

// The collide-and-slide core; see docs/physics.md for the passes.
class Mover {
public:
    Mover(physics::WorldImpl& impl, ColliderProxy& self, const btConvexShape& shape, float skin,
          float minWalkY)
        : impl_(impl),
          self_(self),
          shape_(shape),
          skin_(skin),
          minWalkY_(minWalkY),
          owner_(self.collider->transform()),
          layer_(self.Layer()) {}

    bool Accept(const ColliderProxy& c) const {
        if (&c == &self_ || !c.usable || c.IsTrigger()) return false;
        if (!impl_.LayersCollide(layer_, c.Layer())) return false;
        // Things it carries or wears never block it.
        return !c.collider->transform().IsChildOf(owner_);
    }

    bool Walkable(const Vec3& n) const { return n.y >= minWalkY_ - 1.0e-4f; }

    // A capsule resting on the corner of a step touches it with a slanted
    // normal; what counts is the surface just past the corner.
    bool OnWalkableEdge(const physics::QueryHit& hit, const Vec3& center) const {
        Vec3 away(hit.point.x - center.x, 0, hit.point.z - center.z);
        const float l = glm::length(away);
        if (l < 1.0e-4f) return false;
        away /= l;
        const Vec3 from = hit.point + away * 0.02f + Vec3(0, 0.05f, 0);
        physics::QueryHit below;
        if (!impl_.RayClosest(
                from, from - Vec3(0, 0.1f, 0), [this](const ColliderProxy& c) { return Accept(c); },
                below))
            return false;
        return Walkable(below.normal);
    }

    // Pushes the capsule out of anything it starts inside (a door closed on
    // it, a placement by hand), deepest contact first.
    Vec3 Recover(Vec3 pos) {
        for (int i = 0; i < kMaxRecoveries; ++i) {
            impl_.PlaceObject(self_, {pos, Quat(1, 0, 0, 0)});
            if (!self_.inWorld) return pos;
            Deepest cb(*this);
            impl_.world.contactTest(self_.object.get(), cb);
            if (!(cb.depth > 1.0e-3f)) break;
            pos += cb.push * (cb.depth + 1.0e-3f);
        }
        return pos;
    }

    Vec3 Slide(Vec3 pos, const Vec3& displacement, Pass pass, PassResult& res) const {
        Vec3 remaining = displacement;
        for (int i = 0; i < kMaxSlides; ++i) {
            const float len = glm::length(remaining);
            if (len < kTiny) break;
            const Vec3 dir = remaining / len;
            // Looking a skin further than the move finds what is already
            // within touching distance.
            physics::QueryHit hit;
            if (!impl_.SweepClosest(
                    shape_, Quat(1, 0, 0, 0), pos, pos + dir * (len + skin_),
                    [this](const ColliderProxy& c) { return Accept(c); }, hit)) {
                pos += remaining;
                break;
            }
            const float dist = hit.fraction * (len + skin_);
            const float approach = std::max(-glm::dot(dir, hit.normal), 1.0e-3f);
            // Stop a skin away from the surface, measured along its normal.
            const float travel = std::clamp(dist - skin_ / approach, 0.0f, len);
            pos += dir * travel;
            remaining = dir * (len - travel);
            res.hit = true;
            const Vec3 n = hit.normal;
            if (pass == Pass::Up) break;  // a ceiling ends the rise
            if (pass == Pass::Down) {
                // On its lower half, a corner with walkable ground past it
                // holds the mover up (the edge of a step or a table).
                if (Walkable(n) || (n.y > 0.05f && OnWalkableEdge(hit, pos))) {
                    res.landed = true;
                    res.groundY = hit.point.y;
                    break;
                }
                res.steep = true;
                remaining -= n * glm::dot(remaining, n);  // slide down and off what is too steep
            } else if (Walkable(n)) {
                remaining -= n * glm::dot(remaining, n);  // up or along a gentle slope
            } else {
                res.sides = true;
                // Walls and steep slopes block only across: sliding along them
                // never lifts the mover.
                Vec3 across(n.x, 0, n.z);
                const float l = glm::length(across);
                if (l < kTiny) {
                    remaining -= n * glm::dot(remaining, n);
                } else {
                    across /= l;
                    remaining -= across * glm::dot(remaining, across);
                }
            }
            if (glm::dot(remaining, displacement) <= 0) break;  // never turn back
        }
        return pos;
    }

private:
    struct Deepest : btCollisionWorld::ContactResultCallback {
        explicit Deepest(const Mover& m) : m(m) {}
        const Mover& m;
        Vec3 push{0, 0, 0};
        float depth = 0;
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            physics::Owner* w = physics::WorldImpl::OwnerOf(o);
            if (!w) return false;
            if (w->kind == physics::Owner::Kind::Collider)
                return m.Accept(*static_cast<ColliderProxy*>(w));
            for (ColliderProxy* c : static_cast<physics::BodyProxy*>(w)->children)
                if (m.Accept(*c)) return true;
            return false;
        }
        btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int,
                                 int index0, const btCollisionObjectWrapper* w1, int,
                                 int index1) override {
            const bool selfIs0 = w0->getCollisionObject() == m.self_.object.get();
            const btCollisionObject* other =
                selfIs0 ? w1->getCollisionObject() : w0->getCollisionObject();
            ColliderProxy* c = m.impl_.Resolve(other, selfIs0 ? index1 : index0);
            if (!c || !m.Accept(*c)) return 0;
            const float d = -cp.getDistance();
            if (d > depth) {
                depth = d;
                // The normal points from the second object towards the first.
                push = selfIs0 ? FromBt(cp.m_normalWorldOnB) : -FromBt(cp.m_normalWorldOnB);
            }
            return 0;
        }
    };

    physics::WorldImpl& impl_;
    ColliderProxy& self_;
    const btConvexShape& shape_;
    float skin_;
    float minWalkY_;
    const Transform& owner_;
    int layer_;
};

}  // namespace

physics::ShapeDesc CharacterController::Describe() const {
    physics::ShapeDesc d;
    d.kind = physics::ShapeKind::Capsule;
    d.center = center;
    d.radius = radius;
    d.height = height;
    d.axis = 1;
    d.upright = true;
    return d;
}

void CharacterController::OnDisable() {
    grounded_ = false;
    velocity_ = frameMotion_ = Vec3(0, 0, 0);
    flags_ = CollisionFlags::None;
    Collider::OnDisable();
}

CollisionFlags CharacterController::Move(const Vec3& motion) {
    if (!math::IsFinite(motion)) {
        log::Error("CharacterController on '{}': refused a non-finite move", gameObject().name);
        return CollisionFlags::None;
    }
    PhysicsWorld* physicsWorld = world().GetSubsystem<PhysicsWorld>();
    if (!proxy() || !isActiveAndEnabled() || !physicsWorld) return CollisionFlags::None;
    physics::WorldImpl& impl = physicsWorld->impl();
    impl.EnsureTopology();
    ColliderProxy& self = *proxy();
    if (!self.usable || !self.object) return CollisionFlags::None;  // broken or collapsed capsule

    auto setting = [&](float value, float fallback, float lo, float hi, const char* name) {
        if (std::isfinite(value)) return std::clamp(value, lo, hi);
        impl.ReportOnce(fmt::format("CharacterController on '{}' has {} {}; {} is used",
                                    gameObject().name, name, value, fallback));
        return fallback;
    };
    const Vec3 scale = glm::abs(transform().lossyScale());
    const float r = radius * std::max(scale.x, scale.z);
    const float skin = setting(skinWidth, 0.08f, 1.0e-3f, std::max(1.0e-3f, r * 0.5f), "skinWidth");
    const float limit = setting(slopeLimit, 45.0f, 0.0f, 90.0f, "slopeLimit");
    const float step =
        setting(stepOffset, 0.3f, 0.0f, std::max(0.0f, height * scale.y), "stepOffset");
    const float minWalkY = std::cos(glm::radians(limit));
    Mover mover(impl, self, static_cast<const btConvexShape&>(*self.shape), skin, minWalkY);

    const Vec3 origin = transform().position();
    const Vec3 start = origin + center * transform().lossyScale();
    const Vec3 begin = mover.Recover(start);
    const Vec3 lateral(motion.x, 0, motion.z);
    const float rise = std::max(motion.y, 0.0f);
    const float fall = std::min(motion.y, 0.0f);

    auto attempt = [&](float stepUp, PassResult& up, PassResult& side, PassResult& down) {
        Vec3 p = begin;
        float stepped = 0;
        if (rise + stepUp > 0) {
            const Vec3 q = mover.Slide(p, {0, rise + stepUp, 0}, Pass::Up, up);
            stepped = std::max(0.0f, (q.y - p.y) - rise);
            p = q;
        }
        if (glm::length(lateral) > kTiny) p = mover.Slide(p, lateral, Pass::Side, side);
        const float drop = fall - stepped;
        if (drop < 0) p = mover.Slide(p, {0, drop, 0}, Pass::Down, down);
        return p;
    };

    // Steps are climbed only from the ground, and only onto walkable ground
    // no higher than the offset: a step-up that ends on something steep, or
    // that slid up over a taller corner, is taken back, so the offset never
    // lets the mover creep up a slope or a ledge it may not climb.
    const bool stepping = grounded_ && step > 0 && glm::length(lateral) > kTiny;
    PassResult up, side, down;
    Vec3 end = attempt(stepping ? step : 0, up, side, down);
    const float foot = begin.y - std::max(height * scale.y, 2 * r) * 0.5f;
    if (stepping && ((down.hit && !down.landed) || end.y - begin.y > rise + step + 1.0e-3f ||
                     (down.landed && down.groundY - foot > step + 1.0e-3f))) {
        up = side = down = {};
        end = attempt(0, up, side, down);
    }

    CollisionFlags flags = CollisionFlags::None;
    if (up.hit) flags = flags | CollisionFlags::Above;
    if (side.sides) flags = flags | CollisionFlags::Sides;
    if (down.landed) flags = flags | CollisionFlags::Below;
    grounded_ = down.landed;
    flags_ = flags;

    const Vec3 moved = end - start;
    transform().SetPosition(origin + moved);
    impl.PlaceObject(self, {end, Quat(1, 0, 0, 0)});

    // Two moves in one frame (walk, then gravity) make one velocity.
    const Time& time = world().time;
    const bool sameSlot = time.inFixedTimeStep
                              ? motionFixedTime_ == time.fixedTime
                              : (motionFrame_ == time.frameCount && motionFixedTime_ < 0);
    if (!sameSlot) frameMotion_ = Vec3(0, 0, 0);
    motionFrame_ = time.frameCount;
    motionFixedTime_ = time.inFixedTimeStep ? time.fixedTime : -1;
    frameMotion_ += moved;
    velocity_ = time.deltaTime > 0 ? frameMotion_ / time.deltaTime : Vec3(0, 0, 0);
    return flags;
}

NL_REGISTER_COMPONENT(CharacterController) {
    t.Field("center", &CharacterController::center);
    t.Field("radius", &CharacterController::radius);
    t.Field("height", &CharacterController::height);
    t.Field("slopeLimit", &CharacterController::slopeLimit);
    t.Field("stepOffset", &CharacterController::stepOffset);
    t.Field("skinWidth", &CharacterController::skinWidth);
}

}  // namespace platform
