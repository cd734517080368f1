#pragma once
// The night scene's manager and switchboard: binds the night's on-screen
// buttons, arms the interstitial interval, runs the torch, broom and vacuum,
// and every timed sequence of a night (the bed fade, the cake, the last
// night's door sequence, the lighter win, the finish and the failure); it
// decides which scene comes next. The other night components reach each
// other through its fields.
#include "platform/animation/Animator.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/math/Math.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/TouchField.h"

class FadeController;
class MinimapFinder;
class NewModeDoorController;
class NewModeInteractController;
class NewModeLevelController;
class TextController;
class ThirdPersonController;
class Timer;

class NewModeManager : public platform::Component {
public:
    template <class T>
    using Ref = platform::Ref<T>;
    using GameObjectRef = Ref<platform::GameObject>;
    using ButtonRef = Ref<platform::ui::Button>;
    using SoundRef = Ref<platform::audio::AudioSource>;
    using Clip = platform::audio::AudioClipPtr;

    ButtonRef torchButton;
    GameObjectRef torchLight;
    bool torchOn = true;
    ButtonRef interactButton;
    ButtonRef broomButton;
    ButtonRef vacuumButton;
    ButtonRef skipButton;  // bound by the dialogue that starts last
    ButtonRef pauseButton;
    Ref<NewModeInteractController> newModeInteractController;
    GameObjectRef playerControls;  // every on-screen control; off while the player must not move
    Ref<platform::ui::Joystick> joystick;
    Ref<platform::ui::TouchField> touchField;
    Ref<TextController> textController;
    Ref<FadeController> fadeController;
    SoundRef objectSound;  // plays every one-shot effect of the night
    Clip broomClip;
    Clip glassBreak;
    Clip dropObject;
    Clip instantiateObject;
    Clip pickClip;
    Clip ovenSound;
    Clip doorKnock;
    Clip horrorSound;
    Clip scarySound;
    Clip flameSound;
    Clip pingSound;
    Clip TalkClickSound;
    Ref<platform::animation::Animator> broomAnim;              // has a "DoBroom" state and trigger
    Ref<platform::camera::VirtualCamera> camrigVirtualCamera;  // shaken at shocks
    Ref<platform::BoxCollider> vacuumCollider;  // the cleaning zone that registered last
    SoundRef vacuumAudio;                       // registered with vacuumCollider
    bool vacuumOn = false;
    GameObjectRef vacuum;  // found by its tag when dropped
    GameObjectRef nightText;
    GameObjectRef pausePanel;
    GameObjectRef loadingPanel;
    Ref<ThirdPersonController> thirdPersonController;
    GameObjectRef magicOven;
    Ref<NewModeLevelController> newModeLevelController;  // its levels give the number of nights
    Ref<NewModeDoorController> outDoor;
    Ref<NewModeDoorController> inDoor;
    GameObjectRef doorCutsceneCam;
    Ref<MinimapFinder> minimapFinder;
    GameObjectRef machineArrow;
    GameObjectRef recipe0Button;
    GameObjectRef recipe1Button;
    GameObjectRef recipe2Button;
    GameObjectRef lighterRecipe;
    GameObjectRef loadingAdPanel;
    float totalTimer = 0;                      // seconds between interstitial chances
    float currentTimer = 0;                    // game-clock time of the next chance
    Ref<platform::Transform> playerPositions;  // where the door sequence puts the player
    platform::Vec2 playerLook{0, 0};           // x yaw, y pitch there
    SoundRef gameBG;
    SoundRef lastMissionSound;
    GameObjectRef babyPosses;
    GameObjectRef timer;
    GameObjectRef spray;
    GameObjectRef lighter;
    GameObjectRef cameraHorrorBaby;
    GameObjectRef bloodImage;
    GameObjectRef flame;
    GameObjectRef babyFlame;
    Ref<Timer> timerController;
    bool once = false;  // CloseRecepie has acted

    // Camera shake levels: a shock, and the normal level it settles back to.
    static constexpr float kShockAmplitude = 2, kShockFrequency = 100;
    static constexpr float kNormalAmplitude = 0.5f, kNormalFrequency = 0.3f;

    void Start() override;
    void Update() override;

    void SetupButtons();
    void LaodingAdFunc();
    void TorchOnOff();
    void DoorInteract();
    void DoBroom();
    void DoVacuum();
    void DropBroom();
    void DropVacuum();
    void PauseGame();
    void ResumeGame();
    void GotoMenu();
    void OpenPanel(platform::GameObject* panel);
    void ClosePanel(platform::GameObject* panel);
    void ResetTouchAndJoystick();
    void ShowMyDialogue();
    void SetupDialogue();
    void SetupMagicOven();
    void BakeCakeInOven();
    void SetupNightFade();
    void SetupNightFinish();
    void NightLevelCompleteUnlock();
    void SetupBabyFlame();
    void SetupDoorCutscene();
    void SetupLockedDoor();
    void SetupPlayerPosition();
    void SetupNightFail();
    void StartTimer();
    void SetupCamTrue();
    void SetupCamFalse();
    void CloseRecepie(platform::GameObject* cam);

    platform::Routine LoadPanelAdAfterTime(float time);
    platform::Routine LoadSceneAfterTime(float time);
    platform::Routine HideFadeAfterTime(float time, float time2);
    platform::Routine NormalNoiseAfterTime(float time);
    platform::Routine BakeCakeAfterTime(float time);
    platform::Routine ShowFadeAfterTime(float time);
    platform::Routine SetupTimeGameplay();
    platform::Routine ReloadLevel();
    platform::Routine NightFinishAfterTime();
    platform::Routine PlayerControlsTrueAfterTime(float time);
    platform::Routine SetupCamAfterTime(float time, platform::GameObject* cam);

private:
    // Sequences that would hand the controls back; a failed night stops them.
    platform::RoutineId doorFade_ = 0, doorGameplay_ = 0, camTour_ = 0, controlsBack_ = 0;
    bool finished_ = false;  // the night is won: its countdown can no longer fail it
};
