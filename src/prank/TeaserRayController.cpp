/*
 * Turns a press on the prank room into one throw or placement. Update takes the press position,
 * asks whether the interface covers it, and picks ActionThrow or OrdinaryThrow by the TeaserObject
 * on the selected prefab. Both make a copy, then clear the bar and lower the stock through
 * ObjectController, which also supplies the prefab on selection. The remaining methods serve
 * buttons and action objects: sounds, baby animations, panels, the reward video and scene loading.
 */
#include "prank/TeaserRayController.h"

#include <cmath>

#include "core/Services.h"
#include "platform/animation/Animator.h"
#include "platform/app/Log.h"
#include "platform/camera/Camera.h"
#include "platform/data/Registry.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/World.h"
#include "platform/ui/UIEvents.h"
#include "player/Vector2Extensions.h"
#include "prank/ObjectController.h"
#include "prank/TeaserObject.h"
#include "ui/ButtonInteractions.h"

NL_REGISTER_COMPONENT(TeaserRayController) {
    t.Field("instantiateObj", &TeaserRayController::instantiateObj);
    t.Field("prefabPos", &TeaserRayController::prefabPos);
    t.Field("forceSpeed", &TeaserRayController::forceSpeed);
    t.Field("objectController", &TeaserRayController::objectController);
    t.Field("baby", &TeaserRayController::baby);
    t.Field("danceAudio", &TeaserRayController::danceAudio);
    t.Field("objectSoundSource", &TeaserRayController::objectSoundSource);
    t.Field("throughClip", &TeaserRayController::throughClip);
    t.Field("buttonClip", &TeaserRayController::buttonClip);
    t.Field("rewardPanel", &TeaserRayController::rewardPanel);
    t.Field("loadingScreen", &TeaserRayController::loadingScreen);
    t.Method("PlayHitAnimation", &TeaserRayController::PlayHitAnimation);
    t.Method("PlayDanceAnimation", &TeaserRayController::PlayDanceAnimation);
    t.Method("ButtonClick", &TeaserRayController::ButtonClick);
    t.Method("SetObjectId", &TeaserRayController::SetObjectId);
    t.Method("ShowRewardedVideo", &TeaserRayController::ShowRewardedVideo);
    t.Method("ClosePanel", &TeaserRayController::ClosePanel);
    t.Method("TruePanel", &TeaserRayController::TruePanel);
    t.Method("LoadMenu", &TeaserRayController::LoadMenu);
}

using platform::input::TouchPhase;

void TeaserRayController::Start() {
    if (myAdManager* ads = game::AdManager()) ads->hideBigBanner();
}

void TeaserRayController::Update() {
    const auto& in = world().Facility<platform::input::Input>();
    platform::Vec2 position;
    bool mouse = false;
    // Touches take precedence: while a finger is down the mouse is not asked. Only the frame in
    // which the first touch begins counts, so holding or dragging does not throw again.
    if (in.touchCount() > 0) {
        const platform::input::Touch first = in.GetTouch(0);
        if (first.phase != TouchPhase::Began) return;
        position = first.position;
    } else if (in.mousePresent() && in.GetMouseButtonDown(0)) {
        position = in.mousePosition();
        mouse = true;
    } else {
        return;
    }
    // ObjectController empties this after a throw and when the chosen object has no stock, so each
    // throw needs a fresh selection.
    if (!instantiateObj) return;

    platform::camera::Camera* camera = platform::camera::Camera::Main(world());
    if (!camera) return;
    const platform::Ray ray = camera->ScreenPointToRay(position);
    // The shared test answers "no" while the mouse rests on the interface (it
    // is meant for fingers), so a click is asked about the mouse pointer itself.
    if (mouse) {
        const auto* events = world().GetSubsystem<platform::ui::UIEvents>();
        // Without an interface subsystem this is false, and the click goes through to the room.
        isOverUI = events && events->IsPointerOverUI(position);
    } else {
        isOverUI = Vector2Extensions::IsPointOverUIObject(position, world());
    }

    // A prefab without a TeaserObject counts as an ordinary throw.
    const TeaserObject* teaser = instantiateObj->GetComponent<TeaserObject>();
    if (teaser && teaser->isAction) {
        if (isOverUI) return;
        ActionThrow();
    } else {
        if (isOverUI) return;
        OrdinaryThrow(ray);
    }
}

void TeaserRayController::ActionThrow() {
    PlayOnce(throughClip);
    const platform::GameObject& original = *instantiateObj;
    // The copy takes the baby's position but keeps the prefab's own rotation. It has to be made
    // before EmptyAllThings, which clears instantiateObj.
    world().Instantiate(original, baby->position(), original.transform().rotation());
    objectController->EmptyAllThings();
    objectController->DecreaseAndSaveNumber();
    if (auto* buttons = baby->gameObject().GetComponent<ButtonInteractions>())
        buttons->InteractionFalse();
}

void TeaserRayController::OrdinaryThrow(const platform::Ray& ray) {
    platform::RaycastHit hit;
    // A ray that strikes nothing gives no target, so the press makes no sound, costs no stock and
    // leaves the selection in place.
    if (!world().Facility<platform::PhysicsWorld>().Raycast(ray, hit)) return;
    PlayOnce(throughClip);
    const platform::GameObject& original = *instantiateObj;
    platform::GameObject* copy =
        world().Instantiate(original, prefabPos->position(), original.transform().rotation());
    if (auto* body = copy->GetComponent<platform::Rigidbody>()) {
        // A kinematic body ignores forces, so this has to come before the push.
        body->isKinematic = false;
        // The push runs from the copy to the struck point, not along the camera ray, which starts
        // elsewhere. From (0,1,0) to (0,1,4) the difference is (0,0,4) and its length 4, so the
        // direction is (0,0,1) and the force is forceSpeed at any distance.
        platform::Vec3 d = hit.point - copy->transform().position();
        const float length = glm::length(d);
        // A target practically at the copy's own position gives no force instead of a division by
        // nearly zero.
        d = length > 0.00001f ? d / length : platform::Vec3(0);
        body->AddForce(d * forceSpeed, platform::ForceMode::Force);
    }
    objectController->EmptyAllThings();
    objectController->DecreaseAndSaveNumber();
}

// A missing source or clip means silence, so callers need no test of their own.
void TeaserRayController::PlayOnce(const platform::audio::AudioClipPtr& clip) {
    if (objectSoundSource && clip) objectSoundSource->PlayOneShot(clip, 1);
}

// Null both without a baby and without an Animator on it; the two methods below then skip the
// trigger.
platform::animation::Animator* TeaserRayController::BabyAnimator() const {
    return baby ? baby->gameObject().GetComponent<platform::animation::Animator>() : nullptr;
}

void TeaserRayController::PlayHitAnimation() {
    // This sets "scare", despite the method's name. The "hit" trigger is set by TeaserObject when
    // a thrown object strikes the baby.
    if (auto* animator = BabyAnimator()) animator->SetTrigger("scare");
}

void TeaserRayController::PlayDanceAnimation() {
    if (auto* animator = BabyAnimator()) animator->SetTrigger("dance");
    // Independent of the animator, so the music starts even when no dance can be shown.
    if (danceAudio) danceAudio->Play();
}

void TeaserRayController::ButtonClick() {
    PlayOnce(buttonClip);
}

// Only remembers the id. ShowRewardedVideo passes on whatever was stored last, so this has to be
// called before it.
void TeaserRayController::SetObjectId(std::string id) {
    objectID = std::move(id);
}

void TeaserRayController::ShowRewardedVideo() {
    platform::log::Info(objectID);
    if (myAdManager* ads = game::AdManager()) ads->showRewardedVideo(objectID);
}

void TeaserRayController::ClosePanel(platform::GameObject* panel) {
    if (panel) panel->SetActive(false);
}

void TeaserRayController::TruePanel(platform::GameObject* panel) {
    if (panel) panel->SetActive(true);
}

void TeaserRayController::LoadMenu(int sceneIndex) {
    // Switched on before the load is requested, so the screen is already active when loading
    // begins.
    if (loadingScreen) loadingScreen->SetActive(true);
    world().LoadScene(sceneIndex);
}
