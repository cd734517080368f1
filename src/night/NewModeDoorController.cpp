#include "night/NewModeDoorController.h"

#include <algorithm>
#include <cmath>

#include "night/NewModeManager.h"
#include "night/NightSwitches.h"
#include "platform/app/Log.h"
#include "platform/data/Registry.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/World.h"

NL_REGISTER_COMPONENT(NewModeDoorController) {
    t.Field("rotationAngle", &NewModeDoorController::rotationAngle);
    t.Field("rotateSpeed", &NewModeDoorController::rotateSpeed);
    t.Field("rotateMode", &NewModeDoorController::rotateMode);
    t.Field("boxCollider", &NewModeDoorController::boxCollider);
    t.Field("sphereCollider", &NewModeDoorController::sphereCollider);
    t.Field("newModeManager", &NewModeDoorController::newModeManager);
    t.Field("doorSoundClip", &NewModeDoorController::doorSoundClip);
    t.Field("isFridge", &NewModeDoorController::isFridge);
    t.Field("isOutDoor", &NewModeDoorController::isOutDoor);
    t.Method("DoorOpen", &NewModeDoorController::DoorOpen);
    t.Method("DoorClose", &NewModeDoorController::DoorClose);
}

using platform::tween::RotateMode;
using platform::tween::Tween;

void NewModeDoorController::Start() { FindColliders(); }

void NewModeDoorController::FindColliders() {
    if (!boxCollider) boxCollider = GetComponent<platform::BoxCollider>();
    if (!sphereCollider) sphereCollider = GetComponent<platform::SphereCollider>();
}

bool NewModeDoorController::Additive() const {
    return rotateMode == RotateMode::WorldAxisAdd || rotateMode == RotateMode::LocalAxisAdd;
}

void NewModeDoorController::Turn(const platform::Vec3& angles, RotateMode mode) {
    // A new turn replaces one still under way, so the two never fight.
    Tween::Kill(world(), platform::tween::TweenKey(*this));
    Tween::Rotate(world(), transform(), angles, rotateSpeed, mode).SetId(platform::tween::TweenKey(*this));
}

void NewModeDoorController::SetColliders(bool open) {
    FindColliders();  // a door used before its first frame has not started yet
    if (auto* box = boxCollider.get()) box->SetEnabled(!open);
    else night::Missing("NewModeDoorController", gameObject(), "BoxCollider", open ? "open" : "close");
    if (auto* sphere = sphereCollider.get()) sphere->SetEnabled(open);
    else night::Missing("NewModeDoorController", gameObject(), "SphereCollider", open ? "open" : "close");
}

void NewModeDoorController::DoorOpen() {
    if (Additive()) {
        // Added turns would pile up on a door opened twice; it turns from
        // its closed pose only.
        if (!open_) {
            closedRotation_ = transform().rotation();
            Turn(rotationAngle, rotateMode);
        }
    } else {
        Turn(rotationAngle, rotateMode);
    }
    open_ = true;
    SetColliders(true);
    if (NewModeManager* manager = newModeManager.get())
        night::PlayOnce(manager->objectSound, doorSoundClip);
}

void NewModeDoorController::DoorClose() {
    if (Additive()) {
        // Adding (0, 0, 0) would leave the door open: it turns back to where
        // the opening started instead.
        if (open_) Turn(platform::math::ToEuler(closedRotation_), RotateMode::Fast);
    } else {
        Turn({0, 0, 0}, rotateMode);
    }
    open_ = false;
    SetColliders(false);
}

bool NewModeDoorController::InsideSphere(platform::Collider& other) {
    auto* sphere = sphereCollider.get();
    auto* physics = world().GetSubsystem<platform::PhysicsWorld>();
    if (!sphere || !sphere->enabled() || !physics) return false;
    const platform::Vec3 scale = transform().lossyScale();
    const float radius = sphere->radius * std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
    const auto overlapping = physics->OverlapSphere(transform().TransformPoint(sphere->center), radius,
                                                   platform::LayerMask::Everything(),
                                                   platform::QueryTriggerInteraction::Collide);
    return std::find(overlapping.begin(), overlapping.end(), &other) != overlapping.end();
}

void NewModeDoorController::OnTriggerExit(platform::Collider& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    // Exits also come from the box being switched off as the door opens, or
    // from a closed door: only leaving the open door's sphere closes it.
    if (!open_ || InsideSphere(other)) return;
    DoorClose();
    platform::log::Info("player exit");
}
