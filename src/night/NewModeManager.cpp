/*
 * Runs the night scene's flows: the buttons, timed ads, carried tools, dialogues, baking, the door
 * cutscene and the two ways a night ends. Most flows do their immediate part in a plain method and
 * leave the rest to a routine, which reads its references after each wait. playerControls is the
 * switch they share: dialogues, the camera tour and both endings hide it, and a later step or a
 * new scene brings it back. Winning ends in SetupNightFinish, whose finished_ flag makes a later
 * failure do nothing; failing first stops the routines that could show the controls again.
 */
#include "night/NewModeManager.h"

#include <string_view>

#include "core/FadeController.h"
#include "core/GameState.h"
#include "core/Services.h"
#include "menu/MenuManager.h"
#include "night/Dialogue.h"
#include "night/NewModeDoorController.h"
#include "night/NewModeInteractController.h"
#include "night/NewModeLevelController.h"
#include "night/NightSwitches.h"
#include "night/TextController.h"
#include "night/Timer.h"
#include "platform/app/Log.h"
#include "platform/data/Registry.h"
#include "platform/physics/CharacterController.h"
#include "platform/scene/World.h"
#include "platform/storage/PersistedStore.h"
#include "platform/ui/Text.h"
#include "player/ThirdPersonController.h"
#include "story/GameManager.h"
#include "story/MinimapFinder.h"

NL_REGISTER_COMPONENT(NewModeManager) {
    t.Field("torchButton", &NewModeManager::torchButton);
    t.Field("torchLight", &NewModeManager::torchLight);
    t.Field("torchOn", &NewModeManager::torchOn);
    t.Field("interactButton", &NewModeManager::interactButton);
    t.Field("broomButton", &NewModeManager::broomButton);
    t.Field("vacuumButton", &NewModeManager::vacuumButton);
    t.Field("skipButton", &NewModeManager::skipButton);
    t.Field("pauseButton", &NewModeManager::pauseButton);
    t.Field("newModeInteractController", &NewModeManager::newModeInteractController);
    t.Field("playerControls", &NewModeManager::playerControls);
    t.Field("joystick", &NewModeManager::joystick);
    t.Field("touchField", &NewModeManager::touchField);
    t.Field("textController", &NewModeManager::textController);
    t.Field("fadeController", &NewModeManager::fadeController);
    t.Field("objectSound", &NewModeManager::objectSound);
    t.Field("broomClip", &NewModeManager::broomClip);
    t.Field("glassBreak", &NewModeManager::glassBreak);
    t.Field("dropObject", &NewModeManager::dropObject);
    t.Field("instantiateObject", &NewModeManager::instantiateObject);
    t.Field("pickClip", &NewModeManager::pickClip);
    t.Field("ovenSound", &NewModeManager::ovenSound);
    t.Field("doorKnock", &NewModeManager::doorKnock);
    t.Field("horrorSound", &NewModeManager::horrorSound);
    t.Field("scarySound", &NewModeManager::scarySound);
    t.Field("flameSound", &NewModeManager::flameSound);
    t.Field("pingSound", &NewModeManager::pingSound);
    t.Field("TalkClickSound", &NewModeManager::TalkClickSound);
    t.Field("broomAnim", &NewModeManager::broomAnim);
    t.Field("camrigVirtualCamera", &NewModeManager::camrigVirtualCamera);
    t.Field("vacuumCollider", &NewModeManager::vacuumCollider);
    t.Field("vacuumAudio", &NewModeManager::vacuumAudio);
    t.Field("vacuumOn", &NewModeManager::vacuumOn);
    t.Field("vacuum", &NewModeManager::vacuum);
    t.Field("nightText", &NewModeManager::nightText);
    t.Field("pausePanel", &NewModeManager::pausePanel);
    t.Field("loadingPanel", &NewModeManager::loadingPanel);
    t.Field("thirdPersonController", &NewModeManager::thirdPersonController);
    t.Field("magicOven", &NewModeManager::magicOven);
    t.Field("newModeLevelController", &NewModeManager::newModeLevelController);
    t.Field("outDoor", &NewModeManager::outDoor);
    t.Field("inDoor", &NewModeManager::inDoor);
    t.Field("doorCutsceneCam", &NewModeManager::doorCutsceneCam);
    t.Field("minimapFinder", &NewModeManager::minimapFinder);
    t.Field("machineArrow", &NewModeManager::machineArrow);
    t.Field("recipe0Button", &NewModeManager::recipe0Button);
    t.Field("recipe1Button", &NewModeManager::recipe1Button);
    t.Field("recipe2Button", &NewModeManager::recipe2Button);
    t.Field("lighterRecipe", &NewModeManager::lighterRecipe);
    t.Field("loadingAdPanel", &NewModeManager::loadingAdPanel);
    t.Field("totalTimer", &NewModeManager::totalTimer);
    t.Field("currentTimer", &NewModeManager::currentTimer);
    t.Field("playerPositions", &NewModeManager::playerPositions);
    t.Field("playerLook", &NewModeManager::playerLook);
    t.Field("gameBG", &NewModeManager::gameBG);
    t.Field("lastMissionSound", &NewModeManager::lastMissionSound);
    t.Field("babyPosses", &NewModeManager::babyPosses);
    t.Field("timer", &NewModeManager::timer);
    t.Field("spray", &NewModeManager::spray);
    t.Field("lighter", &NewModeManager::lighter);
    t.Field("cameraHorrorBaby", &NewModeManager::cameraHorrorBaby);
    t.Field("bloodImage", &NewModeManager::bloodImage);
    t.Field("flame", &NewModeManager::flame);
    t.Field("babyFlame", &NewModeManager::babyFlame);
    t.Field("timerController", &NewModeManager::timerController);
    t.Field("once", &NewModeManager::once);

    t.Method("SetupButtons", &NewModeManager::SetupButtons);
    t.Method("LaodingAdFunc", &NewModeManager::LaodingAdFunc);
    t.Method("TorchOnOff", &NewModeManager::TorchOnOff);
    t.Method("DoorInteract", &NewModeManager::DoorInteract);
    t.Method("DoBroom", &NewModeManager::DoBroom);
    t.Method("DoVacuum", &NewModeManager::DoVacuum);
    t.Method("DropBroom", &NewModeManager::DropBroom);
    t.Method("DropVacuum", &NewModeManager::DropVacuum);
    t.Method("PauseGame", &NewModeManager::PauseGame);
    t.Method("ResumeGame", &NewModeManager::ResumeGame);
    t.Method("GotoMenu", &NewModeManager::GotoMenu);
    t.Method("OpenPanel", &NewModeManager::OpenPanel);
    t.Method("ClosePanel", &NewModeManager::ClosePanel);
    t.Method("ResetTouchAndJoystick", &NewModeManager::ResetTouchAndJoystick);
    t.Method("ShowMyDialogue", &NewModeManager::ShowMyDialogue);
    t.Method("SetupDialogue", &NewModeManager::SetupDialogue);
    t.Method("SetupMagicOven", &NewModeManager::SetupMagicOven);
    t.Method("BakeCakeInOven", &NewModeManager::BakeCakeInOven);
    t.Method("SetupNightFade", &NewModeManager::SetupNightFade);
    t.Method("SetupNightFinish", &NewModeManager::SetupNightFinish);
    t.Method("NightLevelCompleteUnlock", &NewModeManager::NightLevelCompleteUnlock);
    t.Method("SetupBabyFlame", &NewModeManager::SetupBabyFlame);
    t.Method("SetupDoorCutscene", &NewModeManager::SetupDoorCutscene);
    t.Method("SetupLockedDoor", &NewModeManager::SetupLockedDoor);
    t.Method("SetupPlayerPosition", &NewModeManager::SetupPlayerPosition);
    t.Method("SetupNightFail", &NewModeManager::SetupNightFail);
    t.Method("StartTimer", &NewModeManager::StartTimer);
    t.Method("SetupCamTrue", &NewModeManager::SetupCamTrue);
    t.Method("SetupCamFalse", &NewModeManager::SetupCamFalse);
    t.Method("CloseRecepie", &NewModeManager::CloseRecepie);
    t.Method("LoadPanelAdAfterTime", &NewModeManager::LoadPanelAdAfterTime);
    t.Method("LoadSceneAfterTime", &NewModeManager::LoadSceneAfterTime);
    t.Method("HideFadeAfterTime", &NewModeManager::HideFadeAfterTime);
    t.Method("NormalNoiseAfterTime", &NewModeManager::NormalNoiseAfterTime);
    t.Method("BakeCakeAfterTime", &NewModeManager::BakeCakeAfterTime);
    t.Method("ShowFadeAfterTime", &NewModeManager::ShowFadeAfterTime);
    t.Method("SetupTimeGameplay", &NewModeManager::SetupTimeGameplay);
    t.Method("ReloadLevel", &NewModeManager::ReloadLevel);
    t.Method("NightFinishAfterTime", &NewModeManager::NightFinishAfterTime);
    t.Method("PlayerControlsTrueAfterTime", &NewModeManager::PlayerControlsTrueAfterTime);
    t.Method("SetupCamAfterTime", &NewModeManager::SetupCamAfterTime);
}

namespace {

using night::SetShown;
using platform::GameObject;

// Names this component in the errors below and is also handed to the night:: helpers.
constexpr std::string_view kManagerWho = "NewModeManager";

}  // namespace

// ---- start and every frame ------------------------------------------------------

void NewModeManager::Start() {
    SetupButtons();
    // currentTimer holds a clock reading, not a remaining time: the first interstitial check is
    // due when the game clock reaches totalTimer.
    currentTimer = totalTimer;
    if (myAdManager* ads = game::AdManager()) {
        ads->showBanner();
        // The big banner belongs to the pause panel, so play starts with only the ordinary one
        // requested.
        ads->hideBigBanner();
    }
}

void NewModeManager::Update() {
    LaodingAdFunc();
}

void NewModeManager::SetupButtons() {
    // Each button is tested on its own, so one left unwired is passed over and the others still
    // answer.
    if (torchButton) torchButton->onClick.AddListener(*this, [this] { TorchOnOff(); });
    if (interactButton) {
        // The controller is read at the press, so a controller wired later still answers.
        interactButton->onClick.AddListener(*this, [this] {
            if (NewModeInteractController* hands = newModeInteractController.get())
                hands->InteractItem();
        });
    }
    if (broomButton) broomButton->onClick.AddListener(*this, [this] { DoBroom(); });
    if (vacuumButton) vacuumButton->onClick.AddListener(*this, [this] { DoVacuum(); });
    if (pauseButton) pauseButton->onClick.AddListener(*this, [this] { PauseGame(); });
}

// The interval runs on the game clock, so a paused game never reaches an
// interstitial; only a loaded one is announced.
void NewModeManager::LaodingAdFunc() {
    const double now = world().time.time;
    if (now < currentTimer) return;
    // The next deadline is set before the ad is looked at, so an ad that is not loaded is asked
    // for again after a full interval, not in every frame. With totalTimer 60, a check that passes
    // at 60.5 moves the deadline to 120.5.
    currentTimer = static_cast<float>(now) + totalTimer;
    myAdManager* ads = game::AdManager();
    if (!ads || !ads->InsterstitialAdBool) return;
    ResetTouchAndJoystick();
    SetShown(loadingAdPanel, true);
    StartRoutine(LoadPanelAdAfterTime(2));
}

platform::Routine NewModeManager::LoadPanelAdAfterTime(float time) {
    co_await platform::Seconds{time};
    // The ad manager is fetched again after the wait, and the panel is taken down whether or not
    // there is one, so the announcement cannot stay on the screen.
    if (myAdManager* ads = game::AdManager()) ads->AdmobInterstitialOnly();
    SetShown(loadingAdPanel, false);
}

// A finger still on the screen stops steering at once when the controls go.
void NewModeManager::ResetTouchAndJoystick() {
    if (platform::ui::Joystick* stick = joystick.get()) stick->Release();
    if (platform::ui::TouchField* field = touchField.get()) field->Release();
}

// ---- torch, broom, vacuum -------------------------------------------------------

void NewModeManager::TorchOnOff() {
    // The flag flips first and the light is set from it, so after a press the two agree whatever
    // the light showed before.
    torchOn = !torchOn;
    SetShown(torchLight, torchOn);
}

void NewModeManager::DoorInteract() {
    // The same use as the interact button's: the hands decide what happens from what they have in
    // sight, so this is not limited to doors.
    if (NewModeInteractController* hands = newModeInteractController.get()) hands->InteractItem();
}

void NewModeManager::DoBroom() {
    platform::animation::Animator* anim = broomAnim.get();
    if (!anim) {
        platform::log::Error("{} on '{}': broomAnim is not wired; the broom cannot sweep", kManagerWho,
                             gameObject().name);
        return;
    }
    // A sweep in progress finishes first.
    if (anim->GetCurrentAnimatorStateInfo(0).IsName("DoBroom")) return;
    // A press during a sweep has already returned above, so it neither queues another sweep nor
    // plays the sound a second time.
    anim->SetTrigger("DoBroom");
    night::PlayOnce(objectSound, broomClip);
}

void NewModeManager::DoVacuum() {
    // One flag drives both the collider and the sound, so each press sets them to the same state.
    // Either may be unwired without holding up the other.
    vacuumOn = !vacuumOn;
    if (platform::BoxCollider* zone = vacuumCollider.get()) zone->SetEnabled(vacuumOn);
    if (platform::audio::AudioSource* sound = vacuumAudio.get()) {
        if (vacuumOn)
            sound->Play();
        else
            sound->Stop();
    }
}

namespace {

// A carried tool falls out of the hands: no longer usable, free to fall.
void LetToolFall(GameObject& tool) {
    // On the default layer the tool is outside the hands' default layerMask, so the ray no longer
    // finds it. The animator is switched off so that it cannot go on posing the tool, the collider
    // gives it something to land on, and leaving kinematic mode lets physics move it. Without a
    // parent it stops following the hands.
    tool.layer = NewModeInteractController::kDefaultLayer;
    night::SetAnimatorEnabled(tool, false, kManagerWho);
    night::SetBoxCollider(tool, true, kManagerWho);
    night::SetKinematic(tool, false, kManagerWho);
    tool.transform().SetParent(nullptr);
}

}  // namespace

void NewModeManager::DropBroom() {
    GameObject* broom = textController ? textController->broom.get() : nullptr;
    if (broom)
        LetToolFall(*broom);
    else
        platform::log::Error(
            "{} on '{}': no broom to drop (textController or its broom is "
            "not wired)",
            kManagerWho, gameObject().name);
    // The shock and the breaking glass come even when no broom was found, so the scare does not
    // depend on the wiring of the tool.
    if (platform::camera::VirtualCamera* cam = camrigVirtualCamera.get())
        cam->SetNoise(kShockAmplitude, kShockFrequency);
    // The shake has no end of its own; this routine sets the ordinary noise again after one
    // second.
    StartRoutine(NormalNoiseAfterTime(1));
    night::PlayOnce(objectSound, glassBreak, 0.5f);
}

void NewModeManager::DropVacuum() {
    // Looked up by tag at the moment of the drop, replacing whatever the field held before.
    vacuum = world().FindWithTag("Vacuum");
    if (GameObject* tool = vacuum.get()) {
        // The same fall as the broom, in the vacuum's own order.
        night::SetAnimatorEnabled(*tool, false, kManagerWho);
        night::SetBoxCollider(*tool, true, kManagerWho);
        night::SetKinematic(*tool, false, kManagerWho);
        tool->layer = NewModeInteractController::kDefaultLayer;
        tool->transform().SetParent(nullptr);
    } else {
        platform::log::Error("{} on '{}': no active object tagged \"Vacuum\" to drop", kManagerWho,
                             gameObject().name);
    }
    // Outside the branch above, so the sound stops even when no vacuum was found.
    if (platform::audio::AudioSource* sound = vacuumAudio.get()) sound->Stop();
}

platform::Routine NewModeManager::NormalNoiseAfterTime(float time) {
    // The normal values are constants, not what the camera had before the shock. When shocks
    // overlap, the first routine to wake therefore ends them all: two shocks at 0 s and 0.4 s are
    // both over at 1 s.
    co_await platform::Seconds{time};
    if (platform::camera::VirtualCamera* cam = camrigVirtualCamera.get())
        cam->SetNoise(kNormalAmplitude, kNormalFrequency);
}

// ---- dialogues ------------------------------------------------------------------

void NewModeManager::ShowMyDialogue() {
    ResetTouchAndJoystick();
    // The controls must go before SetupDialogue is called, because it shows them again when it
    // finds no Dialogue. In the other order that rescue would be undone and the player left
    // without controls.
    SetShown(playerControls, false);
    SetupDialogue();
}

void NewModeManager::SetupDialogue() {
    // The search is made at each call, so the dialogue that is active now is the one shown.
    Dialogue* dialogue = world().FindObjectOfType<Dialogue>();
    if (!dialogue) {
        // Nothing would ever give the controls back: the player keeps playing.
        platform::log::Error("{} on '{}': no active Dialogue in the scene to show", kManagerWho,
                             gameObject().name);
        SetShown(playerControls, true);
        return;
    }
    // From here the controls stay hidden; the dialogue receives them so that it can give them
    // back.
    dialogue->StartDialougeShow(playerControls.get(), textController.get());
}

// ---- bed, oven, cake ------------------------------------------------------------

void NewModeManager::SetupNightFade() {
    if (FadeController* fade = fadeController.get()) {
        fade->gameObject().SetActive(true);
        fade->ShowFade();
    }
    // The second wait starts where the first ends: the mission text moves on at 2 s and the fade
    // is lifted at 5 s, so the text changes while the fade is up.
    StartRoutine(HideFadeAfterTime(2, 3));
}

platform::Routine NewModeManager::HideFadeAfterTime(float time, float time2) {
    co_await platform::Seconds{time};
    if (TextController* text = textController.get()) text->UpdateMissionText();
    co_await platform::Seconds{time2};
    if (FadeController* fade = fadeController.get()) fade->HideFade();
}

void NewModeManager::SetupMagicOven() {
    SetShown(magicOven, true);
}

void NewModeManager::BakeCakeInOven() {
    // The oven leaves the interactable layer at once, not when the cake is done. A second use
    // during the eight seconds would otherwise start another BakeCakeAfterTime and advance the
    // mission twice.
    if (GameObject* oven = magicOven.get()) oven->layer = NewModeInteractController::kDefaultLayer;
    night::PlayOnce(objectSound, ovenSound);
    StartRoutine(BakeCakeAfterTime(8));
}

platform::Routine NewModeManager::BakeCakeAfterTime(float time) {
    co_await platform::Seconds{time};
    if (GameObject* oven = magicOven.get()) {
        // An oven without an animator is reported, but its outline is still removed and the
        // mission still goes on.
        if (auto* anim = oven->GetComponentInChildren<platform::animation::Animator>(true))
            anim->SetTrigger("Oven");
        else
            night::Missing(kManagerWho, *oven, "Animator (on it or a child)", "bake the cake");
        night::SetOutline(*oven, false, kManagerWho);
    }
    // Outside the oven's branch, so a missing oven costs the animation and not the progress of the
    // night.
    if (TextController* text = textController.get()) text->UpdateMissionText();
}

// ---- the last night's doors -----------------------------------------------------

void NewModeManager::SetupLockedDoor() {
    // Swaps which door answers the ray: outDoor becomes usable and inDoor stops being so until
    // SetupTimeGameplay makes it usable again after the cutscene.
    night::PlayOnce(objectSound, doorKnock);
    if (NewModeDoorController* door = outDoor.get())
        door->gameObject().layer = NewModeInteractController::kInteractableLayer;
    if (NewModeDoorController* door = inDoor.get())
        door->gameObject().layer = NewModeInteractController::kDefaultLayer;
}

// From the door's use: camera and horror sound at 0 s, black and the music
// change from 1 s, the player moved at 2 s, play again at 4 s.
void NewModeManager::SetupDoorCutscene() {
    SetShown(doorCutsceneCam, true);
    night::PlayOnce(objectSound, horrorSound);
    // The carried part is let go before the player is moved, so it does not travel along with the
    // camera. The false says it is not going into the machine.
    if (NewModeInteractController* hands = newModeInteractController.get())
        hands->DropMachineObject(false);
    // The id is kept so that SetupNightFail can stop the cutscene before it gives the controls
    // back.
    doorFade_ = StartRoutine(ShowFadeAfterTime(1));
}

platform::Routine NewModeManager::ShowFadeAfterTime(float time) {
    co_await platform::Seconds{time};
    if (FadeController* fade = fadeController.get()) fade->ShowFade();
    if (GameObject* title = nightText.get()) {
        if (auto* text = title->GetComponent<platform::ui::Text>()) text->text.clear();
        title->SetActive(false);
    }
    if (platform::audio::AudioSource* music = gameBG.get()) music->Stop();
    if (platform::audio::AudioSource* music = lastMissionSound.get()) music->Play();
    // The second half is a routine of its own with its own id, known only from this moment.
    // Stopping the cutscene at any point therefore needs both ids.
    doorGameplay_ = StartRoutine(SetupTimeGameplay());
}

platform::Routine NewModeManager::SetupTimeGameplay() {
    co_await platform::Seconds{1};
    // The player is moved before the cutscene camera goes off, one second into the fade, so the
    // first view through the player's camera is already the new place.
    SetupPlayerPosition();
    SetShown(doorCutsceneCam, false);
    co_await platform::Seconds{2};
    if (FadeController* fade = fadeController.get()) fade->HideFade();
    SetShown(playerControls, true);
    SetShown(babyPosses, true);
    if (TextController* text = textController.get()) text->UpdateMissionText();
    SetShown(lighterRecipe, true);
    SetShown(spray, true);
    SetShown(lighter, true);
    // Undoes what SetupLockedDoor did to inDoor, while outDoor, the door the player came to use,
    // is closed.
    if (NewModeDoorController* door = inDoor.get())
        door->gameObject().layer = NewModeInteractController::kInteractableLayer;
    if (NewModeDoorController* door = outDoor.get()) door->DoorClose();
}

void NewModeManager::SetupPlayerPosition() {
    platform::log::Info("setup positions");
    ThirdPersonController* player = thirdPersonController.get();
    if (!player) {
        platform::log::Error(
            "{} on '{}': thirdPersonController is not wired; the player "
            "cannot be placed",
            kManagerWho, gameObject().name);
        return;
    }
    // The mover would fight a placement by hand.
    auto* mover = player->GetComponent<platform::CharacterController>();
    if (mover) mover->SetEnabled(false);
    // The spot's local position becomes the player's, so both need parents with the same frame.
    // Without a spot the player stays in place but is still turned by the two lines below.
    if (platform::Transform* spot = playerPositions.get())
        player->transform().SetLocalPosition(spot->localPosition());
    player->_camrigTargetYaw = playerLook.x;
    player->_camrigTargetPitch = playerLook.y;
    // There is no return between switching the mover off and this line, so a placement cannot
    // leave the player unable to move.
    if (mover) mover->SetEnabled(true);
}

// ---- winning, finishing, failing ------------------------------------------------

void NewModeManager::SetupBabyFlame() {
    // Without its box collider the baby cannot be hit there again during the ten seconds before
    // the night finishes.
    if (GameObject* baby = babyPosses.get()) night::SetBoxCollider(*baby, false, kManagerWho);
    SetShown(flame, true);
    SetShown(babyFlame, true);
    night::PlayOnce(objectSound, flameSound);
    night::PlayOnce(objectSound, horrorSound);
    ResetTouchAndJoystick();
    SetShown(playerControls, false);
    // finished_ is set only ten seconds from now, and until then SetupNightFail would still act.
    // Pausing the countdown keeps the time from running out in that gap.
    if (Timer* countdown = timerController.get()) countdown->Pause = true;
    StartRoutine(NightFinishAfterTime());
}

platform::Routine NewModeManager::NightFinishAfterTime() {
    co_await platform::Seconds{10};
    SetupNightFinish();
}

void NewModeManager::SetupNightFinish() {
    // Set before the fade and the load begin: from here on a failure returns at once and cannot
    // start a reload that competes with the next scene.
    finished_ = true;
    if (FadeController* fade = fadeController.get()) {
        fade->gameObject().SetActive(true);
        fade->ShowFade();
    }
    SetShown(nightText, false);
    // The routine reads nightIndex only after its three seconds, when the increment below has long
    // been made, so it chooses by the next night's index.
    StartRoutine(LoadSceneAfterTime(3));
    // Saved progress and analytics both need the index of the night just won, so they come before
    // the increment. Winning night 2 unlocks 3, reports 2 and leaves nightIndex at 3.
    NightLevelCompleteUnlock();
    if (GA_Manager* analytics = game::Analytics())
        analytics->TriggerMissionComplete("Night", GameManager::nightIndex);
    // Each call moves on by one night, so a night must be finished only once.
    ++GameManager::nightIndex;
}

// A replayed earlier night never lowers the saved progress.
void NewModeManager::NightLevelCompleteUnlock() {
    platform::storage::PersistedStore& store = world().store();
    const int unlocked = store.GetInt(game::keys::NightIndex);
    // The store holds the highest unlocked index. With 3 stored, winning night 1 changes nothing
    // and winning night 3 stores 4. There is no upper limit here: after the last of 5 nights,
    // index 4, the stored value is 5.
    if (GameManager::nightIndex >= unlocked)
        store.SetInt(game::keys::NightIndex, GameManager::nightIndex + 1);
}

platform::Routine NewModeManager::LoadSceneAfterTime(float time) {
    co_await platform::Seconds{time};
    const NewModeLevelController* nights = newModeLevelController.get();
    // A missing level controller counts as 0 nights, so an index of 0 or more leads to the menu.
    // With 5 nights, index 4 loads the night scene and 5 the menu.
    const int count = nights ? static_cast<int>(nights->levels.size()) : 0;
    if (!nights)
        platform::log::Error("{} on '{}': newModeLevelController is not wired; back to the menu",
                             kManagerWho, gameObject().name);
    // Past the last night there is no night to load: the menu opens on its
    // mode selection instead.
    if (GameManager::nightIndex >= count) {
        // A static member outlives this scene, so the menu can read it after the change; it is set
        // before the load is requested.
        MenuManager::NightLevelMenuIndex = 1;
        world().LoadScene(game::scenes::Menu);
    } else {
        world().LoadScene(game::scenes::Night);
    }
}

void NewModeManager::SetupNightFail() {
    // A won night is already on its way to the next one.
    if (finished_) return;
    // The jump-scare keeps the controls away until the reload.
    for (platform::RoutineId id : {doorFade_, doorGameplay_, camTour_, controlsBack_})
        if (id) StopRoutine(id);
    ResetTouchAndJoystick();
    SetShown(playerControls, false);
    SetShown(cameraHorrorBaby, true);
    if (platform::camera::VirtualCamera* cam = camrigVirtualCamera.get())
        cam->SetNoise(kShockAmplitude, kShockFrequency);
    // The shake is over after one second, well before the reload at four.
    StartRoutine(NormalNoiseAfterTime(1));
    SetShown(spray, false);
    // The posed baby goes as cameraHorrorBaby comes on, so the two are not shown together.
    SetShown(babyPosses, false);
    SetShown(bloodImage, true);
    StartRoutine(ReloadLevel());
    night::PlayOnce(objectSound, horrorSound);
    if (NewModeInteractController* hands = newModeInteractController.get())
        hands->DropMachineObject(false);
}

// The night index is unchanged, so the same night starts again.
platform::Routine NewModeManager::ReloadLevel() {
    // Three seconds of the scare, then one for the fade to cover the screen: the scene loads four
    // seconds after the failure.
    co_await platform::Seconds{3};
    if (FadeController* fade = fadeController.get()) fade->ShowFade();
    co_await platform::Seconds{1};
    world().LoadScene(game::scenes::Night);
}

// ---- pause, menu, panels --------------------------------------------------------

void NewModeManager::PauseGame() {
    SetShown(pausePanel, true);
    // The scale from before the pause is not remembered; ResumeGame sets 1 whatever it was.
    world().time.timeScale = 0;
    if (myAdManager* ads = game::AdManager()) {
        ads->showBigBanner();
        // This ad is separate from the timed one: it needs no announcement panel and does not move
        // currentTimer.
        ads->showBothInterstitial();
    }
}

void NewModeManager::ResumeGame() {
    world().time.timeScale = 1;
    SetShown(pausePanel, false);
    // Only the big banner is taken down; the one requested in Start is left alone.
    if (myAdManager* ads = game::AdManager()) ads->hideBigBanner();
}

// The time scale stays as it is: the menu sets it back when it starts.
void NewModeManager::GotoMenu() {
    SetShown(loadingPanel, true);
    // The pause panel showed the big banner; the menu never hides it.
    if (myAdManager* ads = game::AdManager()) ads->hideBigBanner();
    world().LoadScene(game::scenes::Menu);
}

void NewModeManager::OpenPanel(GameObject* panel) {
    // Null is accepted and does nothing, here and in ClosePanel, so a call without a panel does no
    // harm.
    if (panel) panel->SetActive(true);
}

void NewModeManager::ClosePanel(GameObject* panel) {
    if (panel) panel->SetActive(false);
}

// ---- countdown and the camera tour ----------------------------------------------

void NewModeManager::StartTimer() {
    // Activating the object is all that happens here; the countdown gets no call of its own.
    SetShown(timer, true);
}

// Only the first recipe closed in a scene starts the tour.
void NewModeManager::CloseRecepie(GameObject* cam) {
    if (once) return;
    // Set before the half-second wait, so another recipe closed during it cannot start a second
    // tour.
    once = true;
    // The id lets a failure stop the tour while it is still waiting to begin.
    camTour_ = StartRoutine(SetupCamAfterTime(0.5f, cam));
}

platform::Routine NewModeManager::SetupCamAfterTime(float time, GameObject* cam) {
    const platform::Ref<GameObject> tour = cam;  // the object may go while we wait
    co_await platform::Seconds{time};
    if (GameObject* t = tour.get())
        t->SetActive(true);
    else
        platform::log::Error("{} on '{}': CloseRecepie was given no camera tour to show", kManagerWho,
                             gameObject().name);
    // The controls are hidden only now, together with the tour, and not when the recipe is closed.
    SetupCamTrue();
}

void NewModeManager::SetupCamTrue() {
    // Release comes before hiding, as in the dialogue and the failure: a stick hidden under a
    // finger might not notice the finger leaving.
    ResetTouchAndJoystick();
    SetShown(playerControls, false);
}

void NewModeManager::SetupCamFalse() {
    // Undoes SetupCamTrue after one second. A failure within that second stops the routine through
    // this id; otherwise the controls would come back in the middle of the scare.
    controlsBack_ = StartRoutine(PlayerControlsTrueAfterTime(1));
}

platform::Routine NewModeManager::PlayerControlsTrueAfterTime(float time) {
    co_await platform::Seconds{time};
    // Nothing is checked before the controls are shown, so a flow that needs them hidden has to
    // stop this routine first.
    SetShown(playerControls, true);
}
