#pragma once
// The story scene's manager: turns the one story scene into the level named
// by the level index (content, start marker, camera angle, first mission
// text, fade-in), stages the level's one-off effects when the missions ask
// for them, completes the level (coins, progress, panels, ads) and serves the
// pause, menu, replay and next-level buttons.
#include <string>
#include <vector>

#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/math/Math.h"
#include "platform/render/LineRenderer.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/TouchField.h"

class FadeController;
class FollowPlayerRoot;
class MinimapFinder;
class PickController;
class ThirdPersonController;
class DynamicTextController;
class RuntimeTextLocalization;

class GameManager : public platform::Component {
public:
    template <class T>
    using Ref = platform::Ref<T>;
    using GameObjectRef = Ref<platform::GameObject>;
    using SoundRef = Ref<platform::audio::AudioSource>;

    bool testBool = false;  // play levelIndexText instead of the chosen level
    int levelIndexText = 0;
    // Process-wide: the story level to play (0..12) and the night to play.
    static int levelIndex;
    static int nightIndex;
    Ref<platform::ui::Joystick> joystick;
    Ref<platform::ui::TouchField> touchField;
    GameObjectRef player;
    Ref<FadeController> fadeController;
    std::vector<Ref<platform::animation::Animator>> storyBookPages;  // reading order
    int storyPageIndex = 0;
    bool onceAnimation = false;
    Ref<FollowPlayerRoot> followPlayerRoot;
    GameObjectRef bookModel;
    GameObjectRef storyPlaceObject;
    GameObjectRef pickupItemText;
    Ref<MinimapFinder> minimapFinder;
    Ref<PickController> pickController;
    GameObjectRef appearToy;
    GameObjectRef destroyBaby;
    GameObjectRef fireParticle;
    GameObjectRef gasParticle;
    Ref<platform::ui::Text> levelTextIndex;
    Ref<ThirdPersonController> thirdPersonController;
    SoundRef storyBookSource;
    SoundRef babySource;
    SoundRef doorSound;
    SoundRef itemSound;
    SoundRef mamaSound;
    SoundRef gameWin;
    SoundRef phoneRing;
    std::vector<platform::audio::AudioClipPtr> storyBookAudio;  // narration per page
    Ref<platform::ui::Button> pickButton;
    Ref<platform::ui::Button> dropButton;
    Ref<platform::ui::Button> storyButton;
    Ref<platform::ui::Slider> touchSlider;
    Ref<platform::ui::Slider> smoothSlider;
    Ref<platform::ui::Text> touchText;
    Ref<platform::ui::Text> smoothText;
    Ref<platform::ui::Image> crossHead;
    Ref<platform::ui::Text> levelText;
    GameObjectRef pausePanel;
    GameObjectRef loadingScreen;
    GameObjectRef levelCompleteScreen;
    GameObjectRef gameComplete;
    GameObjectRef pathRewardButton;
    GameObjectRef horrorBaby;
    GameObjectRef bloodImage;
    Ref<platform::camera::VirtualCamera> horrorBabyCam;
    SoundRef horrorSound;
    Ref<platform::Transform> loadPosition;
    platform::Vec2 loadRotation{0, 0};
    std::vector<std::string> levelString;
    std::vector<GameObjectRef> levels;                     // content per level
    std::vector<Ref<platform::Transform>> playerPosition;  // start marker per level
    std::vector<platform::Vec2> cameraRotations;           // x yaw, y pitch per level
    SoundRef phoneAudio;
    GameObjectRef playerControlsUI;
    Ref<platform::render::LineRenderer> pathLine;
    bool winBool = false;
    bool gameCompleteBool = false;
    Ref<DynamicTextController> levelTextDynamic;
    Ref<RuntimeTextLocalization> runtimeTextLocalization;

    // Set-up runs here, after every other object of the scene has woken and
    // before any of them starts.
    void Awake() override;
    void Update() override;

    void LevelComplete();
    void CheckGameCompleteMode1();
    void SetStoryBook();
    void SetupNextPage(int pageIndex);
    void GamePause();
    void GameResume();
    void GotoMenu();
    void Replay();
    void SetNextLevel();
    void SetupPhoneRing(platform::audio::AudioClipPtr clip, GameObjectRef phoneText);
    void UpdateMinimapDestination();
    void DropItem();
    void DiaperFloatSettingsTrue();
    void SetupAppearToy();
    void SetupFireCool();
    void SetupFireCoolAfterTime();
    void ShowPlayerPath();
    void ShowHorrorEffect();
    void ResetJoystickAndTouch();
    void ResetTouchAndJoystick();

    platform::Routine UpdateLevelTextAfterTime(float time);
    platform::Routine LoadFadeAfterTime(float time);
    platform::Routine ShowLevelCompletePanelAfterTime(float time);
    platform::Routine SetupFirstPage(int pageIndex, float time);
    platform::Routine SetupPlayer(float time);
    platform::Routine PlayerUITrueAfterTime(float time, GameObjectRef phoneText);
    platform::Routine SetupDisappearToy(float time);
    platform::Routine NormalEffectAfterTime(float time);

private:
    // Brings `level` into the range the scene can play; false when it can play none.
    bool ClampLevel(int& level) const;
    void PlacePlayer(int level);
    void CheckStoryBook();
    void ShowMissionText(const std::string& key);
    void FoldPage(int page);
    void PlayNarration(int clip);
};
