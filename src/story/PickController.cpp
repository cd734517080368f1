/*
 * Lets the player aim at, pick up, place and throw objects. Each physics step CheckRaycast
 * refreshes currentItem and the buttons, and PickUpItem then acts on that target. A target with a
 * DestinationController goes through UseDestination first, which either finishes the press or lets
 * it continue as a pick-up. Attach puts an item into the hand and DropItem reverses most of that.
 * savedItem is the item held, while carrying_ remembers that something was held, so the two
 * together reveal an item destroyed by other code.
 */
#include "story/PickController.h"

#include "platform/animation/Animator.h"
#include "platform/app/Log.h"
#include "platform/audio/AudioSource.h"
#include "platform/camera/Camera.h"
#include "platform/data/Registry.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Renderer.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "story/DestinationController.h"
#include "story/DoorController.h"
#include "story/GameManager.h"
#include "story/ItemPosition.h"
#include "story/MinimapFinder.h"
#include "story/MissionText.h"

NL_REGISTER_COMPONENT(PickController) {
    t.Field("layerMask", &PickController::layerMask);
    t.Field("envMask", &PickController::envMask);
    t.Field("rayLength", &PickController::rayLength);
    t.Field("wallOrgin", &PickController::wallOrgin);
    t.Field("envRayLength", &PickController::envRayLength);
    t.Field("originTransform", &PickController::originTransform);
    t.Field("itemStoreTransform", &PickController::itemStoreTransform);
    t.Field("leftHnadRig", &PickController::leftHnadRig);
    t.Field("rightHandRig", &PickController::rightHandRig);
    t.Field("babyBody", &PickController::babyBody);
    t.Method("PickUpItem", &PickController::PickUpItem);
    t.Method("DropItem", &PickController::DropItem);
    t.Method("CheckRaycast", &PickController::CheckRaycast);
}

namespace {

using platform::GameObject;

void SetPickShown(const platform::Ref<GameObject>& object, bool shown) {
    if (GameObject* o = object.get()) o->SetActive(shown);
}

void PlaySound(const platform::Ref<platform::audio::AudioSource>& source) {
    if (platform::audio::AudioSource* s = source.get()) s->Play();
}

}  // namespace

void PickController::Start() {
    gameManager = world().FindObjectOfType<GameManager>();
    // The argument true includes inactive children, so a finder that is switched off at start is
    // still found.
    minimapFinder = gameObject().GetComponentInChildren<MinimapFinder>(true);
    if (!gameManager)
        platform::log::Error("PickController on '{}': no GameManager in the scene",
                             gameObject().name);
}

GameManager* PickController::Manager() {
    if (!gameManager) gameManager = world().FindObjectOfType<GameManager>();
    return gameManager.get();
}

void PickController::FixedUpdate() {
    CheckRaycast();
}

// ---- aiming ---------------------------------------------------------------------

void PickController::CheckRaycast() {
    // Two rays are cast per step: the first picks the target under the cross-hair, the second
    // looks for a wall in front of the player. The buttons are then set from both results.
    platform::PhysicsWorld& physics = world().Facility<platform::PhysicsWorld>();
    GameManager* gm = Manager();
    // The carried item was destroyed by something else (a staged effect):
    // the hands let go of nothing.
    if (carrying_ && !savedItem) DropItem();

    platform::Ray aim;
    // The aim comes from the wired origin if there is one, else from the main camera through the
    // middle of the screen (960, 540 on a 1920 by 1080 screen), else from this object's own
    // forward direction.
    if (platform::Transform* origin = originTransform.get()) {
        aim = {origin->position(), origin->forward()};
    } else if (platform::camera::Camera* camera = platform::camera::Camera::Main(world())) {
        aim = camera->ScreenPointToRay(camera->screenSize() * 0.5f);
    } else {
        aim = {transform().position(), transform().forward()};
    }
    const bool aimed = physics.Raycast(aim, rayLength, layerMask, hit);
    // The target is copied out of `hit` now because the wall ray below writes into the same
    // variable.
    currentItem = aimed ? hit.gameObject() : nullptr;
    // A child collider of the carried item may still sit on a usable layer;
    // what the player holds is never a target of its own.
    if (GameObject* carried = savedItem.get();
        carried && currentItem && currentItem->transform().IsChildOf(carried->transform()))
        currentItem = nullptr;
    if (gm) {
        if (gm->crossHead)
            gm->crossHead->color =
                currentItem ? platform::Color{1, 0, 0, 1} : platform::Color{1, 1, 1, 1};
        if (gm->pickButton) gm->pickButton->gameObject().SetActive(bool(currentItem));
    }

    bool wallAhead = false;
    if (platform::Transform* chest = wallOrgin.get())
        wallAhead =
            physics.Raycast({chest->position(), chest->forward()}, envRayLength, envMask, hit);
    // A wall close ahead hides the drop button even while carrying, so an item cannot be thrown
    // into it. With no wall and empty hands the button is left as it is; the code that empties the
    // hands has already hidden it.
    if (wallAhead) {
        ShowDropButton(false);
    } else if (savedItem) {
        // While carrying, the drop button is there except when the cross-hair
        // rests on a place for the item: there the pick button places it, and
        // a throw would only send it past.
        const GameObject* aimedAt = currentItem.get();
        const bool atPlace =
            aimedAt && (aimedAt->CompareTag("Destination") || aimedAt->CompareTag("PlaceObject"));
        ShowDropButton(!atPlace);
    }
}

void PickController::ShowDropButton(bool shown) {
    GameManager* gm = Manager();
    if (gm && gm->dropButton) gm->dropButton->gameObject().SetActive(shown);
}

// The callers pass 1 when an item is attached and 0 when the hands become empty; a weight above 0
// also sets the "carry" animation.
void PickController::SetRightHand(float weight) {
    if (rightHandRig) rightHandRig->weight = weight;
    // The body's arms go forward to hold what the hand has (the player's
    // animator, when it has the parameter).
    if (auto* body = GetComponent<platform::animation::Animator>(); body && body->HasParameter("carry"))
        body->SetBool("carry", weight > 0);
}

// ---- the pick button ------------------------------------------------------------

void PickController::PickUpItem() {
    // A press that reaches nothing (the aim was lost, or the call came from
    // elsewhere) must not throw away what the player carries.
    GameObject* target = currentItem.get();
    if (!target) return;
    GameManager* gm = Manager();

    // A true result means the press is used up. On false the target is pickable and goes on
    // through the steps below like an ordinary item.
    if (DestinationController* record = target->GetComponent<DestinationController>())
        if (UseDestination(*target, *record)) return;

    if (target->CompareTag("Door")) {
        if (DoorController* door = target->GetComponent<DoorController>())
            door->DoorAction();
        else
            platform::log::Error("PickController: the door '{}' has no DoorController",
                                 target->name);
        if (gm) PlaySound(gm->doorSound);
        return;
    }

    // Picking up while carrying swaps the items: the old one is thrown before the new one is
    // taken. A target with a DestinationController never gets here with an item still held, since
    // UseDestination has consumed it.
    if (savedItem) DropItem();

    if (target->CompareTag("Baby")) {
        // The arms' baby takes over; the floor baby can be aimed at no more.
        if (auto* box = target->GetComponent<platform::BoxCollider>()) {
            box->SetEnabled(false);
            world().Destroy(box);
        }
        // The collider that was hit may sit below the baby's root, so the carried object is the
        // nearest one, from the target upwards, that has an ItemPosition.
        ItemPosition* root = target->GetComponentInParent<ItemPosition>();
        savedItem = root ? &root->gameObject() : nullptr;
        if (gm) PlaySound(gm->mamaSound);
        if (GameObject* baby = savedItem.get()) {
            destination = baby->GetComponent<DestinationController>();
            if (destination && destination->placeAction) {
                // The lists go first because they may enable the marker that UpdateDestination is
                // about to look for.
                if (MissionText* step = baby->GetComponent<MissionText>()) step->ApplyLists();
                if (minimapFinder) {
                    minimapFinder->UpdateDestination();
                    if (destination->showPath) minimapFinder->ShowPath();
                }
            }
        } else {
            platform::log::Error(
                "PickController: the baby '{}' has no ItemPosition on it or a parent, so it "
                "cannot be carried",
                target->name);
        }
    } else {
        savedItem = target;
    }

    GameObject* item = savedItem.get();
    if (!item) return;
    // The tag is now read from the root that will be carried, not from the collider that was hit,
    // so the root needs the "Baby" tag as well. babyBody is then shown in place of the item's own
    // skins, which DropItem turns back on.
    if (item->CompareTag("Baby")) {
        SetPickShown(babyBody, true);
        if (platform::Transform* hips = item->transform().FindDeep("BabyHips")) {
            hips->SetLocalPosition({0, 0, 0});
            hips->SetLocalRotation({1, 0, 0, 0});
        }
        for (auto* skin :
             item->GetComponentsInChildren<platform::render::SkinnedMeshRenderer>(true))
            skin->SetEnabled(false);
        if (auto* animator = item->GetComponentInChildren<platform::animation::Animator>(true))
            animator->SetEnabled(false);
    }
    Attach(*item);
}

// Applies the target's switches and returns true when the press is finished, or false when the
// target itself should now be picked up. The order matters: the carried item is used up first, and
// whether there was one then decides if the placement may go ahead.
bool PickController::UseDestination(GameObject& target, DestinationController& record) {
    GameManager* gm = Manager();
    destination = &record;
    if (record.phoneAnswer) {
        if (MissionText* step = target.GetComponent<MissionText>())
            step->OnInteractItem();
        else
            platform::log::Error("PickController: the phone '{}' has no MissionText", target.name);
        return true;
    }

    // Whatever is held is consumed here; it is not compared with the target. Clearing carrying_
    // together with savedItem keeps the next CheckRaycast from treating the item as lost and
    // calling DropItem.
    if (GameObject* carried = savedItem.get()) {
        // The target takes the carried item.
        SetRightHand(0);
        SetPickShown(babyBody, false);
        world().Destroy(carried);
        savedItem = nullptr;
        carrying_ = false;
        ShowDropButton(false);
        if (record.levelWin && gm) gm->LevelComplete();
        Item = true;
    } else {
        savedItem = nullptr;  // a carried item destroyed elsewhere counts as none
        Item = false;
    }

    if (record.removePath && minimapFinder)
        if (platform::render::LineRenderer* line = minimapFinder->Line()) line->SetEnabled(false);

    // Item says whether something was held at the press. With needItemHold set, empty hands give
    // false against true and bring up the hint, while a held item matches. With needItemHold
    // clear, empty hands are the match.
    const bool handsRight = Item == record.needItemHold;
    if (!handsRight) ShowPickupHint();

    if (record.placeAction) {
        if (record.diaperFloat && gm) gm->DiaperFloatSettingsTrue();
        MissionText* step = target.GetComponent<MissionText>();
        // With the wrong hands the target stays active and its lists stay unapplied, so the player
        // can come back and try again.
        if (step && handsRight) {
            step->ShowMissionText();
            // The target is hidden before the lists run, so a list that names the target has the
            // last word on it.
            target.SetActive(false);
            step->ApplyLists();
            if (gm && record.babySound) PlaySound(gm->babySource);
            if (record.assignLayer) {
                // Moving layerObject to the interactable layer is how one placement unlocks the
                // next object.
                if (GameObject* usable = step->layerObject.get())
                    usable->layer = kInteractableLayer;
            }
            if (gm) PlaySound(gm->itemSound);
            if (minimapFinder) minimapFinder->UpdateDestination();
        }
    }

    if (record.pickWin && gm) gm->LevelComplete();

    if (!record.Pickable) return true;
    platform::log::Info("picked");
    // placeAction may have just hidden the target, and it has to be visible again to be carried.
    target.SetActive(true);
    return false;
}

void PickController::ShowPickupHint() {
    GameManager* gm = Manager();
    if (!gm || !gm->pickupItemText) return;
    gm->pickupItemText->SetActive(true);
    // Each wrong press keeps the hint up for the full time again.
    if (hintRoutine_) StopRoutine(hintRoutine_);
    // hintRoutine_ is 0 when no hide is pending. Restarting the wait stops an earlier press from
    // hiding the hint too soon.
    hintRoutine_ = StartRoutine(HidePickupHintAfterTime(kHintSeconds));
}

platform::Routine PickController::HidePickupHintAfterTime(float time) {
    co_await platform::Seconds{time};
    hintRoutine_ = 0;
    if (GameManager* gm = Manager()) SetPickShown(gm->pickupItemText, false);
}

// Puts the item under the hold point and makes it passive, so that it follows the hand instead of
// being simulated.
void PickController::Attach(GameObject& item) {
    GameManager* gm = Manager();
    SetRightHand(1);
    carrying_ = true;
    platform::Transform& t = item.transform();
    if (platform::Transform* hold = itemStoreTransform.get()) {
        // The parent is set first because the placement is local to it. Zero is the default, and
        // an ItemPosition on the item replaces it below.
        t.SetParent(hold);
        t.SetLocalPosition({0, 0, 0});
        t.SetLocalRotation({1, 0, 0, 0});
    } else {
        platform::log::Error("PickController on '{}': no itemStoreTransform to hold '{}' at",
                             gameObject().name, item.name);
    }
    if (const ItemPosition* placing = item.GetComponent<ItemPosition>()) {
        t.SetLocalPosition(placing->position);
        t.SetLocalEulerAngles(placing->rotation);
    }
    item.layer = kHeldItemLayer;
    ShowDropButton(true);
    // Being kinematic keeps gravity and forces from pulling the body out of the hand.
    if (auto* body = item.GetComponentInChildren<platform::Rigidbody>(true))
        body->isKinematic = true;
    for (auto* body : item.GetComponentsInChildren<platform::Rigidbody>(true))
        body->gameObject().layer = kHeldItemLayer;
    // As triggers the boxes no longer push the player or the scenery while the item is carried.
    for (auto* box : item.GetComponentsInChildren<platform::BoxCollider>(true))
        box->isTrigger = true;
    if (MissionText* step = item.GetComponent<MissionText>()) step->ShowMissionText();
    if (gm) PlaySound(gm->itemSound);
}

// ---- the drop button ------------------------------------------------------------

void PickController::DropItem() {
    // Runs for the drop button, for a swap in PickUpItem, and from CheckRaycast when the held item
    // has vanished. The fields are cleared first and the local pointer carries the item through
    // the rest.
    GameManager* gm = Manager();
    GameObject* item = savedItem.get();
    savedItem = nullptr;
    carrying_ = false;
    if (!item) {
        // Nothing in the hands (or it was destroyed meanwhile): only make sure
        // the hands and the button say so. No throw, no sound.
        SetRightHand(0);
        SetPickShown(babyBody, false);
        ShowDropButton(false);
        return;
    }
    if (item->CompareTag("Baby")) {
        item->SetActive(true);
        SetPickShown(babyBody, false);
    }
    if (auto* body = item->GetComponentInChildren<platform::Rigidbody>(true)) {
        // The body must stop being kinematic before the push, since a kinematic body does not
        // respond to forces. The throw goes along this object's forward direction, not along the
        // aim ray.
        body->isKinematic = false;
        body->AddForce(transform().forward() * kThrowForce, platform::ForceMode::Force);
    }
    SetRightHand(0);
    for (auto* box : item->GetComponentsInChildren<platform::BoxCollider>(true))
        box->isTrigger = false;
    for (auto* skin : item->GetComponentsInChildren<platform::render::SkinnedMeshRenderer>(true))
        skin->SetEnabled(true);
    // Back on the interactable layer, the item and its bodies can be targeted and picked up again.
    item->layer = kInteractableLayer;
    for (auto* body : item->GetComponentsInChildren<platform::Rigidbody>(true))
        body->gameObject().layer = kInteractableLayer;
    // Without a parent the item no longer moves with the hand.
    item->transform().SetParent(nullptr);
    ShowDropButton(false);
    if (gm) PlaySound(gm->itemSound);
}
