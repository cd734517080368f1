/*
 * Keeps each object's local pose and its place in the tree, and works out world poses on demand. A
 * setter stores a local value and calls MarkStale, which flags the subtree; the next read goes
 * through Cached to Refresh, which pulls the parent's pose first. World-space setters convert into
 * the parent's space and end in the same local values. SetParent also reports to the World, so
 * that root list, scene and activation follow the tree.
 */
#include "platform/scene/Transform.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/app/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"

namespace platform {

namespace {
// Returns true in every case, so a setter can chain it after its check with && and log and leave
// in one condition.
bool Refuse(const GameObject& o, const char* what) {
    log::Error("refused a non-finite {} for object '{}'", what, o.name);
    return true;
}

// One counter for every transform, so a stamp never repeats for one object.
std::uint64_t gNextWorldStamp = 1;
}  // namespace

Transform::Transform(GameObject& owner) : owner_(owner), worldStamp_(gNextWorldStamp++) {}

// The stamp is renewed before the early return, so a second move without a read in between still
// shows up as a new stamp here.
void Transform::MarkStale() {
    worldStamp_ = gNextWorldStamp++;
    if (worldStale_) return;
    worldStale_ = inverseStale_ = true;
    for (Transform* child : children_) child->MarkStale();
}

// Recurses upward through Cached until it meets a fresh ancestor, then fills the caches on the way
// back down. It can be const because the caches are mutable.
void Transform::Refresh() const {
    // Scale applies first, then rotation, then translation: with scale 2, no rotation and position
    // (5,0,0), the local point (1,0,0) lands at (7,0,0).
    const Mat4 local = glm::translate(Mat4(1.0f), localPosition_) *
                       glm::mat4_cast(localRotation_) * glm::scale(Mat4(1.0f), localScale_);
    if (parent_) {
        const WorldPose& up = parent_->Cached();
        world_.matrix = up.matrix * local;
        // The full parent matrix is used, so the parent's scale moves children too: parent at
        // (10,0,0) with scale 2, child at local (3,0,0), world (16,0,0).
        world_.position = Vec3(up.matrix * Vec4(localPosition_, 1.0f));
        world_.rotation = glm::normalize(up.rotation * localRotation_);
        // Multiplied per axis without regard to rotation, so under a rotated, unevenly scaled
        // parent only the matrix holds the exact shape.
        world_.scale = up.scale * localScale_;
    } else {
        world_ = {local, localPosition_, localRotation_, localScale_};
    }
    worldStale_ = false;
}

void Transform::SetLocalPosition(const Vec3& p) {
    if (!math::IsFinite(p) && Refuse(owner_, "position")) return;
    localPosition_ = p;
    MarkStale();
}

void Transform::SetLocalRotation(const Quat& q) {
    // A near-zero quaternion has no direction to normalize. Other lengths are accepted and brought
    // to unit length below.
    if ((!math::IsFinite(q) || glm::length(q) < 1e-6f) && Refuse(owner_, "rotation")) return;
    localRotation_ = glm::normalize(q);
    MarkStale();
}

void Transform::SetLocalScale(const Vec3& s) {
    if (!math::IsFinite(s) && Refuse(owner_, "scale")) return;
    localScale_ = s;
    MarkStale();
}

Mat4 Transform::worldToLocalMatrix() const {
    // Cached must run before the inverse is taken, so that m is current. The inverse is then kept
    // until the next MarkStale.
    const Mat4& m = Cached().matrix;
    if (inverseStale_) {
        inverse_ = glm::inverse(m);
        inverseStale_ = false;
    }
    return inverse_;
}

void Transform::SetPosition(const Vec3& p) {
    if (!math::IsFinite(p) && Refuse(owner_, "position")) return;
    // Undoes the parent's placement: with the parent at (10,0,0) and scale 2, world (16,0,0) is
    // stored as local (3,0,0).
    localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
    MarkStale();
}

void Transform::SetRotation(const Quat& q) {
    if ((!math::IsFinite(q) || glm::length(q) < 1e-6f) && Refuse(owner_, "rotation")) return;
    // World rotation is parent times local, so local is the parent's inverse times world.
    localRotation_ = parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * glm::normalize(q))
                             : glm::normalize(q);
    MarkStale();
}

Vec3 Transform::forward() const { return rotation() * math::kForward; }
Vec3 Transform::right() const { return rotation() * math::kRight; }
Vec3 Transform::up() const { return rotation() * math::kUp; }

Vec3 Transform::TransformPoint(const Vec3& local) const {
    return Vec3(localToWorldMatrix() * Vec4(local, 1.0f));
}

Vec3 Transform::InverseTransformPoint(const Vec3& world) const {
    return Vec3(worldToLocalMatrix() * Vec4(world, 1.0f));
}

// Directions are only rotated; scale and position leave them alone, so their length is kept.
Vec3 Transform::TransformDirection(const Vec3& local) const { return rotation() * local; }

Vec3 Transform::InverseTransformDirection(const Vec3& world) const {
    return glm::inverse(rotation()) * world;
}

void Transform::Translate(const Vec3& delta, bool worldSpace) {
    SetPosition(position() + (worldSpace ? delta : TransformDirection(delta)));
}

void Transform::Rotate(const Vec3& eulerDegrees, bool worldSpace) {
    const Quat r = math::FromEuler(eulerDegrees);
    // Multiplying on the left turns about the world axes, on the right about the object's own
    // axes.
    if (worldSpace) SetRotation(r * rotation());
    else SetLocalRotation(localRotation_ * r);
}

void Transform::LookAt(const Vec3& target, const Vec3& worldUp) {
    const Vec3 dir = target - position();
    if (glm::length(dir) < 1e-6f) return;
    SetRotation(math::LookRotation(dir, worldUp));
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<std::size_t>(index)];
}

// Takes one name per pass: "a/b" looks for "a" among the children, then "b" among the children of
// that match. The first match is final, and an empty path gives null.
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view head = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        const Transform* next = nullptr;
        for (Transform* child : current->children_)
            if (child->owner_.name == head && !child->owner_.destroyPending()) {
                next = child;
                break;
            }
        if (!next) return nullptr;
        current = next;
    }
    return current == this ? nullptr : const_cast<Transform*>(current);
}

Transform* Transform::FindDeep(std::string_view name) const {
    for (Transform* child : children_) {
        if (child->owner_.name == name && !child->owner_.destroyPending()) return child;
        if (Transform* t = child->FindDeep(name)) return t;
    }
    return nullptr;
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &other) return true;
    return false;
}

int Transform::GetSiblingIndex() const {
    if (!parent_) {
        const auto& roots = owner_.world().roots();
        auto it = std::find(roots.begin(), roots.end(), &owner_);
        // A root that the World does not list yet, such as a dormant one, reports 0.
        return it == roots.end() ? 0 : static_cast<int>(it - roots.begin());
    }
    auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
    return static_cast<int>(it - parent_->children_.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    // Clamped after the erase, so the size is the last valid slot: of three siblings two remain,
    // and index 5 becomes 2.
    index = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + index, this);
}

void Transform::SetAsLastSibling() {
    if (parent_) SetSiblingIndex(parent_->childCount());
}

void Transform::DetachFromParent() {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parent_ = nullptr;
    MarkStale();
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    // IsChildOf counts a transform as its own child, so parenting to itself is refused here as
    // well.
    if (newParent && newParent->IsChildOf(*this)) {
        log::Error("cannot make '{}' a child of its own descendant '{}'", owner_.name,
                   newParent->owner_.name);
        return;
    }
    // Read before detaching, because afterwards these values would be derived without the old
    // parent.
    const Vec3 worldPos = position();
    const Quat worldRot = rotation();
    const Vec3 worldScale = lossyScale();
    const bool wasActive = owner_.activeInHierarchy();
    Transform* oldParent = parent_;
    DetachFromParent();
    parent_ = newParent;
    if (newParent) newParent->children_.push_back(this);
    MarkStale();
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        // A world scale of 3 under a parent scale of 2 becomes 1.5. An axis where the parent is 0
        // keeps the world value, which avoids a division by zero.
        const Vec3 parentScale = newParent ? newParent->lossyScale() : Vec3(1.0f);
        localScale_ = Vec3(parentScale.x != 0 ? worldScale.x / parentScale.x : worldScale.x,
                           parentScale.y != 0 ? worldScale.y / parentScale.y : worldScale.y,
                           parentScale.z != 0 ? worldScale.z / parentScale.z : worldScale.z);
        MarkStale();
    }
    // Roots and scene are brought up to date first, because OnActiveChanged may run component
    // hooks that look at them.
    owner_.world().OnParentChanged(owner_, oldParent);
    owner_.world().OnActiveChanged(owner_, wasActive);
}

Ref<Transform>::Ref(Transform* t) : id_(t ? t->gameObject().handleId() : HandleId{}) {}

Transform* Ref<Transform>::get() const {
    // The id belongs to the GameObject, so that is what the handle resolves to; the transform
    // lives inside it.
    auto* o = static_cast<GameObject*>(detail::ResolveHandle(id_));
    return o ? &o->transform() : nullptr;
}

Transform* Ref<Transform>::operator->() const {
    Transform* t = get();
    if (!t) detail::ThrowNullReference("Transform");
    return t;
}

}  // namespace platform
