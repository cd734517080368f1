/*
 * Walks an object to pos and handles the arrival once. FollowPos gives the agent its destination,
 * has the rig weight dropped and switches the solid box off; Update feeds the animator and, while
 * walkBool is set, watches the distance and reverses those changes on arrival. FollowPos does not
 * set walkBool itself, so unless it is set the agent walks but the arrival is never handled.
 */
#include "night/BabyWalkController.h"

#include <glm/geometric.hpp>

#include "night/NewModeDoorController.h"
#include "night/NewModeManager.h"
#include "night/NightSwitches.h"
#include "night/TextController.h"
#include "platform/app/Log.h"
#include "platform/data/Registry.h"
#include "platform/scene/World.h"

NL_REGISTER_COMPONENT(BabyWalkController) {
    t.Field("agent", &BabyWalkController::agent);
    t.Field("anim", &BabyWalkController::anim);
    t.Field("walkBool", &BabyWalkController::walkBool);
    t.Field("pos", &BabyWalkController::pos);
    t.Field("headAim", &BabyWalkController::headAim);
    t.Field("rig", &BabyWalkController::rig);
    t.Field("newModeManager", &BabyWalkController::newModeManager);
    t.Field("once", &BabyWalkController::once);
    t.Method("FollowPos", &BabyWalkController::FollowPos);
    t.Method("ZeroRigAfterTime", &BabyWalkController::ZeroRigAfterTime);
}

namespace {

constexpr float kArrivalDistance = 0.5f;  // metres from pos
constexpr float kMoveDamp = 0.1f;         // seconds

}  // namespace

void BabyWalkController::Start() {
    agent = GetComponent<platform::navigation::NavMeshAgent>();
    anim = GetComponent<platform::animation::Animator>();
    newModeManager = world().FindObjectOfType<NewModeManager>();
    if (!agent) night::Missing("BabyWalkController", gameObject(), "NavMeshAgent", "walk with");
    if (!newModeManager)
        platform::log::Error("BabyWalkController on '{}': the scene has no night manager",
                             night::PathOf(gameObject()));
}

// The solid box, not the trigger that finds the doors.
platform::BoxCollider* BabyWalkController::Body() const {
    // Passes over trigger boxes, so switching the body off for the walk leaves them enabled and
    // OnTriggerEnter can still meet doors.
    for (auto* box : gameObject().GetComponents<platform::BoxCollider>())
        if (!box->isTrigger) return box;
    return nullptr;
}

void BabyWalkController::FollowPos() {
    // Covers a call that comes before Start has looked the agent up.
    if (!agent) agent = GetComponent<platform::navigation::NavMeshAgent>();
    if (!pos) {
        platform::log::Error("BabyWalkController on '{}': no pos to walk to", night::PathOf(gameObject()));
    } else if (!agent) {
        night::Missing("BabyWalkController", gameObject(), "NavMeshAgent", "walk with");
    } else if (!agent->SetDestination(pos->position())) {
        platform::log::Error("BabyWalkController on '{}': no path to '{}'", night::PathOf(gameObject()),
                             night::PathOf(pos->gameObject()));
    }
    // Runs even when no destination could be set: the errors above are logged but do not return.
    StartRoutine(ZeroRigAfterTime(0.1f));
    if (auto* box = Body()) box->SetEnabled(false);
    else night::Missing("BabyWalkController", gameObject(), "BoxCollider", "switch off for the walk");
}

platform::Routine BabyWalkController::ZeroRigAfterTime(float time) {
    co_await platform::Seconds{time};
    if (auto* r = rig.get()) r->weight = 0;
}

void BabyWalkController::Update() {
    auto* walker = agent.get();
    if (auto* animator = anim.get(); animator && walker) {
        const float top = walker->speed;
        // A share of top speed: velocity 1 at speed 2 gives 0.5. A speed of 0 gives 0 instead of a
        // division by zero.
        const float move = top > 0 ? glm::length(walker->velocity()) / top : 0.0f;
        animator->SetFloat("move", move, kMoveDamp, world().time.deltaTime);
    }

    platform::Transform* target = pos.get();
    if (!target || !walkBool || once) return;
    if (glm::distance(transform().position(), target->position()) >= kArrivalDistance) return;

    // Set before the arrival steps so later frames return early; another arrival is handled only
    // if it is cleared.
    once = true;
    // The agent goes off before the rotation is set, so it no longer steers the transform when the
    // final facing is applied.
    if (walker) walker->SetEnabled(false);
    transform().SetLocalRotation(target->rotation());
    if (auto* aim = headAim.get()) aim->weight = 1;
    NewModeManager* manager = newModeManager.get();
    if (TextController* texts = manager ? manager->textController.get() : nullptr)
        texts->UpdateMissionText();
    else
        platform::log::Error("BabyWalkController on '{}': no mission texts to tell of the arrival",
                             night::PathOf(gameObject()));
    if (auto* r = rig.get()) r->weight = 1;
    platform::log::Error("is that run");
    if (auto* box = Body()) box->SetEnabled(true);
}

void BabyWalkController::OnTriggerEnter(platform::Collider& other) {
    // Other colliders are dropped by tag first, so the door controller is looked up only on
    // objects tagged Door.
    if (!other.gameObject().CompareTag("Door")) return;
    if (auto* door = night::Need<NewModeDoorController>(other.gameObject(), "BabyWalkController", "open"))
        door->DoorOpen();
}
