#pragma once
// Placement of an object in its parent's space, and the object tree. A
// Transform lives inside its GameObject; it is reached as obj.transform().
//
// World values are cached: a change to a local value or to the parent marks
// the subtree stale, and the next read recomputes it from the parent down, so
// reading a world pose costs a load when nothing moved.
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/math/Math.h"
#include "platform/scene/Handle.h"

namespace platform {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject& owner);
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return owner_; }

    // Local values, relative to the parent.
    const Vec3& localPosition() const { return localPosition_; }
    const Quat& localRotation() const { return localRotation_; }
    const Vec3& localScale() const { return localScale_; }
    Vec3 localEulerAngles() const { return math::ToEuler(localRotation_); }
    // Non-finite values are refused with an error, so a NaN never spreads.
    void SetLocalPosition(const Vec3& p);
    void SetLocalRotation(const Quat& q);
    void SetLocalScale(const Vec3& s);
    void SetLocalEulerAngles(const Vec3& degrees) { SetLocalRotation(math::FromEuler(degrees)); }

    // World values, derived through the parents.
    Vec3 position() const { return Cached().position; }
    Quat rotation() const { return Cached().rotation; }
    Vec3 lossyScale() const { return Cached().scale; }
    Vec3 eulerAngles() const { return math::ToEuler(rotation()); }
    void SetPosition(const Vec3& p);
    void SetRotation(const Quat& q);
    void SetEulerAngles(const Vec3& degrees) { SetRotation(math::FromEuler(degrees)); }
    void SetPositionAndRotation(const Vec3& p, const Quat& q) {
        SetPosition(p);
        SetRotation(q);
    }

    Vec3 forward() const;
    Vec3 right() const;
    Vec3 up() const;

    Mat4 localToWorldMatrix() const { return Cached().matrix; }
    Mat4 worldToLocalMatrix() const;

    // Grows whenever this transform's world placement may have changed (its
    // own local values or any parent's), so a system can skip what did not move.
    std::uint64_t worldStamp() const { return worldStamp_; }
    Vec3 TransformPoint(const Vec3& local) const;
    Vec3 InverseTransformPoint(const Vec3& world) const;
    Vec3 TransformDirection(const Vec3& local) const;
    Vec3 InverseTransformDirection(const Vec3& world) const;

    void Translate(const Vec3& delta, bool worldSpace = false);
    void Rotate(const Vec3& eulerDegrees, bool worldSpace = false);
    void LookAt(const Vec3& worldTarget, const Vec3& worldUp = math::kUp);

    // Tree.
    Transform* parent() const { return parent_; }
    // worldPositionStays: keep the world placement (true) or keep the local
    // values and move with the new parent (false). Refuses cycles.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& children() const { return children_; }
    // A direct child by name, or a path of names separated by '/'.
    Transform* Find(std::string_view path) const;
    // Depth-first search of the whole subtree (excluding this one).
    Transform* FindDeep(std::string_view name) const;
    Transform* root();
    bool IsChildOf(const Transform& other) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();

private:
    friend class World;
    void DetachFromParent();

    struct WorldPose {
        Mat4 matrix{1.0f};
        Vec3 position{0, 0, 0};
        Quat rotation{1, 0, 0, 0};
        Vec3 scale{1, 1, 1};
    };
    const WorldPose& Cached() const {
        if (worldStale_) Refresh();
        return world_;
    }
    void Refresh() const;
    // A stale parent always has stale children (a child is refreshed only
    // after its parent), so marking can stop at the first stale transform.
    void MarkStale();

    GameObject& owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vec3 localPosition_{0, 0, 0};
    Quat localRotation_{1, 0, 0, 0};
    Vec3 localScale_{1, 1, 1};

    mutable WorldPose world_;
    mutable Mat4 inverse_{1.0f};
    mutable bool worldStale_ = true;
    mutable bool inverseStale_ = true;
    std::uint64_t worldStamp_ = 0;
};

// A Ref to a Transform follows its GameObject's handle.
template <>
class Ref<Transform> {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(Transform* t);
    Ref(Transform& t) : Ref(&t) {}
    Transform* get() const;
    Transform* operator->() const;
    Transform& operator*() const { return *operator->(); }
    explicit operator bool() const { return get() != nullptr; }
    operator Transform*() const { return get(); }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    HandleId id() const { return id_; }

private:
    HandleId id_;
};

}  // namespace platform
