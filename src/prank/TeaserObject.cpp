/*
 * Gives an object a limited life and turns its collisions into reactions. Contact with the baby
 * triggers the animator on the baby's root and plays the impact; an effect object also leaves a
 * copy of obj and destroys itself. Against anything else only effect objects react. The tag and
 * the pending destruction are the marks that stop later contacts from counting again.
 */
#include "prank/TeaserObject.h"

#include <cmath>

#include "platform/animation/Animator.h"
#include "platform/data/Registry.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/scene/World.h"
#include "prank/TeaserRayController.h"

NL_REGISTER_COMPONENT(TeaserObject) {
    t.Field("isEffect", &TeaserObject::isEffect);
    t.Field("isAction", &TeaserObject::isAction);
    t.Field("obj", &TeaserObject::obj);
    t.Field("babySpine", &TeaserObject::babySpine);
    t.Field("DestroyTime", &TeaserObject::DestroyTime);
    t.Field("soundClip", &TeaserObject::soundClip);
}

namespace {

// The shortest turn that takes `from` onto `to` (both unit length).
platform::Quat FromToRotation(const platform::Vec3& from, const platform::Vec3& to) {
    // For unit vectors this is the cosine of the angle between them, so values near 1 need no
    // turn.
    const float d = glm::dot(from, to);
    if (d > 0.999999f) return platform::Quat(1, 0, 0, 0);
    if (d < -0.999999f) {
        // Opposite: any axis at right angles will do.
        platform::Vec3 axis = glm::cross(platform::Vec3(1, 0, 0), from);
        // A vector along x gives a zero cross product, which cannot be normalised, so z is tried
        // instead.
        if (glm::length(axis) < 1e-4f) axis = glm::cross(platform::Vec3(0, 0, 1), from);
        return glm::angleAxis(float(M_PI), glm::normalize(axis));
    }
    // Normalising (1 + cos, cross product) yields the half-angle quaternion without trigonometry.
    // Turning (0,1,0) onto (1,0,0) gives d = 0 and c = (0,0,-1), which is 90 degrees about -z.
    const platform::Vec3 c = glm::cross(from, to);
    return glm::normalize(platform::Quat(1 + d, c.x, c.y, c.z));
}

}  // namespace

void TeaserObject::Start() {
    teaserRayController = world().FindObjectOfType<TeaserRayController>();
    // The upper limit of the object's life; an effect object may go earlier, on impact.
    world().Destroy(&gameObject(), DestroyTime);
}

// The sound plays on the controller's source, not on this object, which may be about to go.
void TeaserObject::PlayImpact() {
    TeaserRayController* controller = teaserRayController.get();
    if (controller && controller->objectSoundSource && soundClip)
        controller->objectSoundSource->PlayOneShot(soundClip, 1);
}

platform::GameObject* TeaserObject::MakeEffect(const platform::Collision& collision) {
    if (!obj || collision.contacts.empty()) return nullptr;
    const platform::ContactPoint& contact = collision.GetContact(0);
    platform::Vec3 normal = contact.normal;
    const float length = glm::length(normal);
    // A zero or non-finite normal would spoil the rotation, so straight up replaces it.
    normal = std::isfinite(length) && length > 0 ? normal / length : platform::Vec3(0, 1, 0);
    return world().Instantiate(*obj, contact.point, FromToRotation(platform::Vec3(0, 1, 0), normal));
}

void TeaserObject::OnCollisionEnter(const platform::Collision& collision) {
    // Already spent by an earlier contact of this step: one effect per object.
    if (gameObject().destroyPending()) return;
    platform::Collider* struck = collision.collider.get();
    platform::GameObject* other = struck ? &struck->gameObject() : nullptr;
    if (other && other->CompareTag("TeaserBaby") && gameObject().CompareTag("TeaserObject")) {
        PlayImpact();
        // Without the tag the test above fails on the next contact, so an object that stays in the
        // room still scores one hit.
        gameObject().tag = "Untagged";
        platform::Transform* root = other->transform().root();
        if (auto* animator = root->gameObject().GetComponent<platform::animation::Animator>())
            animator->SetTrigger("hit");
        if (isEffect) {
            // The struck part becomes the parent, not the root, so the effect follows that part's
            // own movement.
            babySpine = &other->transform();
            if (platform::GameObject* effect = MakeEffect(collision))
                effect->transform().SetParent(babySpine.get(), true);
            world().Destroy(&gameObject());
        }
    } else if (isEffect) {
        MakeEffect(collision);
        world().Destroy(&gameObject());
        PlayImpact();
    }
}
