/*
 * Runs one story level from set-up to completion. Awake settles which level to play, places the
 * player and switches the level's content on; Update then watches the story book, while buttons
 * and mission steps call the other methods. Delayed steps are routines that wait and then act,
 * some starting the next one. The level index is static: LevelComplete raises it, and loading the
 * story scene again makes a new Awake read it, which is how the game moves on to the next level.
 */
#include "story/GameManager.h"

#include <algorithm>
#include <climits>

#include <fmt/format.h>

#include "core/FadeController.h"
#include "core/GameState.h"
#include "core/Services.h"
#include "menu/DynamicTextController.h"
#include "menu/MenuManager.h"
#include "night/FollowPlayerRoot.h"
#include "night/NightSwitches.h"
#include "platform/app/Log.h"
#include "platform/camera/CameraNoise.h"
#include "platform/data/Registry.h"
#include "platform/physics/CharacterController.h"
#include "platform/scene/World.h"
#include "platform/storage/PersistedStore.h"
#include "player/ThirdPersonController.h"
#include "story/MinimapFinder.h"
#include "story/PickController.h"
#include "ui/RuntimeTextLocalization.h"

// Counted from 0 and static, so the value outlives this object when Replay loads the scene again.
int GameManager::levelIndex = 0;
int GameManager::nightIndex = 0;

NL_REGISTER_COMPONENT(GameManager) {
    t.Field("testBool", &GameManager::testBool);
    t.Field("levelIndexText", &GameManager::levelIndexText);
    t.Field("joystick", &GameManager::joystick);
    t.Field("touchField", &GameManager::touchField);
    t.Field("player", &GameManager::player);
    t.Field("fadeController", &GameManager::fadeController);
    t.Field("storyBookPages", &GameManager::storyBookPages);
    t.Field("bookModel", &GameManager::bookModel);
    t.Field("storyPlaceObject", &GameManager::storyPlaceObject);
    t.Field("pickupItemText", &GameManager::pickupItemText);
    t.Field("minimapFinder", &GameManager::minimapFinder);
    t.Field("pickController", &GameManager::pickController);
    t.Field("appearToy", &GameManager::appearToy);
    t.Field("destroyBaby", &GameManager::destroyBaby);
    t.Field("fireParticle", &GameManager::fireParticle);
    t.Field("gasParticle", &GameManager::gasParticle);
    t.Field("levelTextIndex", &GameManager::levelTextIndex);
    t.Field("thirdPersonController", &GameManager::thirdPersonController);
    t.Field("storyBookSource", &GameManager::storyBookSource);
    t.Field("babySource", &GameManager::babySource);
    t.Field("doorSound", &GameManager::doorSound);
    t.Field("itemSound", &GameManager::itemSound);
    t.Field("mamaSound", &GameManager::mamaSound);
    t.Field("gameWin", &GameManager::gameWin);
    t.Field("phoneRing", &GameManager::phoneRing);
    t.Field("storyBookAudio", &GameManager::storyBookAudio);
    t.Field("pickButton", &GameManager::pickButton);
    t.Field("dropButton", &GameManager::dropButton);
    t.Field("storyButton", &GameManager::storyButton);
    t.Field("touchSlider", &GameManager::touchSlider);
    t.Field("smoothSlider", &GameManager::smoothSlider);
    t.Field("touchText", &GameManager::touchText);
    t.Field("smoothText", &GameManager::smoothText);
    t.Field("crossHead", &GameManager::crossHead);
    t.Field("levelText", &GameManager::levelText);
    t.Field("pausePanel", &GameManager::pausePanel);
    t.Field("loadingScreen", &GameManager::loadingScreen);
    t.Field("levelCompleteScreen", &GameManager::levelCompleteScreen);
    t.Field("gameComplete", &GameManager::gameComplete);
    t.Field("pathRewardButton", &GameManager::pathRewardButton);
    t.Field("horrorBaby", &GameManager::horrorBaby);
    t.Field("bloodImage", &GameManager::bloodImage);
    t.Field("horrorBabyCam", &GameManager::horrorBabyCam);
    t.Field("horrorSound", &GameManager::horrorSound);
    t.Field("loadPosition", &GameManager::loadPosition);
    t.Field("loadRotation", &GameManager::loadRotation);
    t.Field("levelString", &GameManager::levelString);
    t.Field("levels", &GameManager::levels);
    t.Field("playerPosition", &GameManager::playerPosition);
    t.Field("cameraRotations", &GameManager::cameraRotations);
    t.Field("playerControlsUI", &GameManager::playerControlsUI);
    t.Field("pathLine", &GameManager::pathLine);
    t.Field("levelTextDynamic", &GameManager::levelTextDynamic);
    t.Field("runtimeTextLocalization", &GameManager::runtimeTextLocalization);

    t.Method("LevelComplete", &GameManager::LevelComplete);
    t.Method("SetStoryBook", &GameManager::SetStoryBook);
    t.Method("SetupNextPage", &GameManager::SetupNextPage);
    t.Method("GamePause", &GameManager::GamePause);
    t.Method("GameResume", &GameManager::GameResume);
    t.Method("GotoMenu", &GameManager::GotoMenu);
    t.Method("Replay", &GameManager::Replay);
    t.Method("SetNextLevel", &GameManager::SetNextLevel);
    t.Method("UpdateMinimapDestination", &GameManager::UpdateMinimapDestination);
    t.Method("DropItem", &GameManager::DropItem);
    t.Method("DiaperFloatSettingsTrue", &GameManager::DiaperFloatSettingsTrue);
    t.Method("SetupAppearToy", &GameManager::SetupAppearToy);
    t.Method("SetupFireCool", &GameManager::SetupFireCool);
    t.Method("SetupFireCoolAfterTime", &GameManager::SetupFireCoolAfterTime);
    t.Method("ShowPlayerPath", &GameManager::ShowPlayerPath);
    t.Method("ShowHorrorEffect", &GameManager::ShowHorrorEffect);
    t.Method("ResetJoystickAndTouch", &GameManager::ResetJoystickAndTouch);
    t.Method("ResetTouchAndJoystick", &GameManager::ResetTouchAndJoystick);
}

namespace {

// Scene wiring that was left empty is skipped rather than stopping the rest
// of an operation half-way: a missing sound must never cost the player the
// coins of a completed level. SetShown is the night's own, which skips the
// same way.
using night::SetShown;

// An unwired source is simply silent, so callers need no check of their own.
void Play(const platform::Ref<platform::audio::AudioSource>& source) {
    if (platform::audio::AudioSource* s = source.get()) s->Play();
}

void Release(platform::ui::Joystick* joystick, platform::ui::TouchField* touch) {
    if (joystick) joystick->Release();
    if (touch) touch->Release();
}

}  // namespace

// ---- set-up -------------------------------------------------------------------

void GameManager::Awake() {
    // The test value is applied on every scene load, so while testBool is on, SetNextLevel comes
    // back to this same level.
    if (testBool) levelIndex = levelIndexText;
    // Takes the index by reference and corrects the static itself, so the content, the text key
    // and the later completion all use the same level.
    const bool playable = ClampLevel(levelIndex);
    platform::log::Info("Load my level: {}", levelIndex);

    // Looked up once and copied into both handlers below. These buttons use the component on the
    // player object, whereas GameManager::DropItem goes through the separately wired
    // pickController.
    Ref<PickController> playerPick = player ? player->GetComponent<PickController>() : nullptr;
    if (pickButton)
        pickButton->onClick.AddListener(*this, [playerPick] {
            if (playerPick) playerPick->PickUpItem();
        });
    if (dropButton)
        dropButton->onClick.AddListener(*this, [playerPick] {
            if (playerPick) playerPick->DropItem();
        });
    // Captures this rather than the page number, so each press turns the page that is current at
    // that moment.
    if (storyButton)
        storyButton->onClick.AddListener(*this, [this] { SetupNextPage(storyPageIndex); });

    // ClampLevel's true result is what makes the unchecked list accesses here and in PlacePlayer
    // valid. Only the chosen level is switched on; the others are left as the scene has them.
    if (playable) {
        PlacePlayer(levelIndex);
        if (platform::GameObject* content = levels[static_cast<std::size_t>(levelIndex)].get())
            content->SetActive(true);
    }
    // The key uses the index counted from 0: the first level asks for cutscene_0, although the
    // screen shows it as level 1.
    ShowMissionText(fmt::format("cutscene_{}", levelIndex));
    if (fadeController) fadeController->HideFade();

    StartRoutine(UpdateLevelTextAfterTime(0.1f));
    if (GA_Manager* analytics = game::Analytics())
        analytics->TriggerMissionStart("level", levelIndex);
    if (myAdManager* ads = game::AdManager()) {
        ads->showBanner();
        ads->hideBigBanner();
    }
}

// A level index the scene cannot play (a hand-edited save, a bad command
// line, per-level lists shorter than the levels) falls back to the last level
// it can play, so the player still gets a working level.
bool GameManager::ClampLevel(int& level) const {
    const auto shortest = std::min({levels.size(), playerPosition.size(), cameraRotations.size()});
    // The size is cast before the subtraction so that an empty list gives -1, not a huge unsigned
    // number. Lists of 5, 5 and 3 entries allow indices up to 2, or fewer if kLastStoryLevel is
    // lower.
    const int last = std::min(game::kLastStoryLevel, static_cast<int>(shortest) - 1);
    const std::string where = fmt::format("GameManager on '{}' in scene '{}'", gameObject().name,
                                          world().activeSceneName());
    // Has to return before the clamp below, because std::clamp is undefined when its upper bound
    // is less than its lower one.
    if (last < 0) {
        platform::log::Error(
            "{}: levels, playerPosition and cameraRotations need an entry per level "
            "(they hold {}, {} and {}); no level content can be shown",
            where, levels.size(), playerPosition.size(), cameraRotations.size());
        return false;
    }
    // Short lists are reported even when the requested level is playable; the level still starts.
    if (last < game::kLastStoryLevel)
        platform::log::Error(
            "{}: levels, playerPosition and cameraRotations hold {}, {} and {} entries "
            "but there are {} levels; levels above {} fall back to {}",
            where, levels.size(), playerPosition.size(), cameraRotations.size(),
            game::kStoryLevelCount, last, last);
    // With last = 9, an index of 12 becomes 9 and -1 becomes 0.
    if (level < 0 || level > last) {
        const int clamped = std::clamp(level, 0, last);
        platform::log::Error("{}: level index {} is outside 0..{}; playing level {}", where, level,
                             last, clamped);
        level = clamped;
    }
    return true;
}

// Expects a level that ClampLevel has accepted, since both lists are indexed without a range
// check.
void GameManager::PlacePlayer(int level) {
    platform::GameObject* body = player.get();
    platform::Transform* marker = playerPosition[static_cast<std::size_t>(level)].get();
    // Returning here leaves the camera targets as they were too, not just the player's position.
    if (!body || !marker) {
        platform::log::Error(
            "GameManager on '{}': the player or the start marker of level {} is not wired",
            gameObject().name, level);
        return;
    }
    // The mover would fight a placement by hand, so it is off while the player jumps there.
    platform::CharacterController* mover = body->GetComponent<platform::CharacterController>();
    if (mover) mover->SetEnabled(false);
    // The markers sit under a parent at the origin: their local values are world values.
    body->transform().SetPosition(marker->localPosition());
    body->transform().SetRotation(marker->localRotation());
    // The camera rig keeps target angles of its own, which turning the body does not set; x is the
    // yaw and y the pitch.
    const platform::Vec2 angles = cameraRotations[static_cast<std::size_t>(level)];
    if (thirdPersonController) {
        thirdPersonController->_camrigTargetYaw = angles.x;
        thirdPersonController->_camrigTargetPitch = angles.y;
    }
    // The early return above comes before the mover is switched off, so no path through this
    // method leaves it disabled.
    if (mover) mover->SetEnabled(true);
}

void GameManager::ShowMissionText(const std::string& key) {
    if (runtimeTextLocalization) runtimeTextLocalization->UpdateLocalization(key);
}

platform::Routine GameManager::UpdateLevelTextAfterTime(float time) {
    co_await platform::Seconds{time};
    // Players count levels from 1.
    if (levelTextDynamic) levelTextDynamic->UpdateScore(levelIndex + 1);
}

// ---- every frame --------------------------------------------------------------

void GameManager::Update() {
    if (touchSlider && touchText) touchText->text = fmt::format("{}", touchSlider->value);
    if (smoothSlider && smoothText) smoothText->text = fmt::format("{}", smoothSlider->value);
    // The end of a page animation is found by polling the animator's state, so this has to run
    // every frame.
    CheckStoryBook();
}

// ---- story book ---------------------------------------------------------------

void GameManager::SetStoryBook() {
    // Kept in the member because SetupPlayer raises the same offset to 1.5 when the book ends.
    // Steering is hidden first and the first page turns one second later, without a press.
    followPlayerRoot = world().FindObjectOfType<FollowPlayerRoot>();
    if (followPlayerRoot) followPlayerRoot->offset.y = 1.2f;
    SetShown(joystick, false);
    SetShown(touchField, false);
    StartRoutine(SetupFirstPage(storyPageIndex, 1));
}

// Only fires the trigger; CheckStoryBook separately watches the current page's animator for the
// state "finish". A page number outside the book is ignored.
void GameManager::FoldPage(int page) {
    if (page < 0 || page >= static_cast<int>(storyBookPages.size())) return;
    if (platform::animation::Animator* animator =
            storyBookPages[static_cast<std::size_t>(page)].get())
        animator->SetTrigger("pageFold");
}

void GameManager::PlayNarration(int clip) {
    // A page without a clip returns before the source is touched, so the source keeps the clip it
    // had.
    if (!storyBookSource || clip < 0 || clip >= static_cast<int>(storyBookAudio.size())) return;
    storyBookSource->clip = storyBookAudio[static_cast<std::size_t>(clip)];
    storyBookSource->Play();
}

// The page number is read from the member after the wait; the argument is not used.
platform::Routine GameManager::SetupFirstPage(int /*pageIndex*/, float time) {
    co_await platform::Seconds{time};
    FoldPage(storyPageIndex);
    if (storyPageIndex + 1 < static_cast<int>(storyBookPages.size()))
        SetShown(storyBookPages[static_cast<std::size_t>(storyPageIndex + 1)], true);
    PlayNarration(storyPageIndex);
    SetShown(storyButton, true);
    // Moves on at once: with the index going from 0 to 1, the story button's first press folds
    // page 1, and that is also the page CheckStoryBook now watches.
    ++storyPageIndex;
}

// Folds the current page and uncovers the next. It does not advance storyPageIndex; CheckStoryBook
// does that once the animation has finished.
void GameManager::SetupNextPage(int pageIndex) {
    const int pages = static_cast<int>(storyBookPages.size());
    if (pageIndex < 0 || pageIndex >= pages) {
        platform::log::Error("GameManager on '{}': page {} does not exist (the book has {} pages)",
                             gameObject().name, pageIndex, pages);
        return;
    }
    FoldPage(pageIndex);
    // The next page is shown while this one is still folding. In a book of 4 pages, index 2 shows
    // page 3, and index 3 has nothing more to show.
    if (pageIndex < pages - 1)
        SetShown(storyBookPages[static_cast<std::size_t>(pageIndex + 1)], true);
    if (pageIndex < static_cast<int>(storyBookAudio.size())) PlayNarration(storyPageIndex);
    // Arms CheckStoryBook again, which otherwise ignores every page after the first one it has
    // seen finish.
    onceAnimation = false;
}

// Advances the book when the current page finishes. With 3 pages: page 1 finishes, page 0 is
// hidden and the index becomes 2; after the next press page 2 finishes, page 1 is hidden and the
// index reaches 3, which ends the book.
void GameManager::CheckStoryBook() {
    const int pages = static_cast<int>(storyBookPages.size());
    if (storyPageIndex < 0 || storyPageIndex >= pages) return;
    platform::animation::Animator* page =
        storyBookPages[static_cast<std::size_t>(storyPageIndex)].get();
    // The state "finish" can last for many frames; onceAnimation makes it count once per page
    // turn.
    if (!page || !page->GetCurrentAnimatorStateInfo(0).IsName("finish") || onceAnimation) return;

    platform::log::Info("Animation is finish");
    if (storyPageIndex >= 1)
        SetShown(storyBookPages[static_cast<std::size_t>(storyPageIndex - 1)], false);
    onceAnimation = true;
    ++storyPageIndex;
    if (storyPageIndex < pages) return;  // the player turns the next page

    // Steps back from one past the end so the index stays valid. onceAnimation is still true,
    // which keeps the following frames from ending the book again and starting more SetupPlayer
    // routines.
    storyPageIndex = pages - 1;
    if (storyBookSource) storyBookSource->Stop();
    SetShown(storyButton, false);
    platform::log::Info("stop");
    StartRoutine(SetupPlayer(1));
}

platform::Routine GameManager::SetupPlayer(float time) {
    // Undoes what SetStoryBook did: steering returns, the book goes and the camera root's offset
    // is raised again. The mission text is passed here as a whole sentence used as the key.
    co_await platform::Seconds{time};
    SetShown(joystick, true);
    SetShown(touchField, true);
    SetShown(bookModel, false);
    if (followPlayerRoot) followPlayerRoot->offset.y = 1.5f;
    ShowMissionText("Goto the TV launch and watch TV");
    SetShown(storyPlaceObject, true);
}

// ---- level completion ---------------------------------------------------------

void GameManager::LevelComplete() {
    if (winBool) return;  // once per scene load
    // Reported before the index is raised, so the event names the level just finished.
    if (GA_Manager* analytics = game::Analytics())
        analytics->TriggerMissionComplete("level", levelIndex);
    ++levelIndex;
    Play(gameWin);
    // The completion panel comes in two steps, 2 seconds to the fade and 2 more to the panel. By
    // then CheckGameCompleteMode1 below has settled gameCompleteBool, which decides which panel is
    // shown.
    StartRoutine(LoadFadeAfterTime(2));
    winBool = true;
    // Needs the index already raised, because it compares it with the stored progress.
    CheckGameCompleteMode1();
    platform::storage::PersistedStore& store = world().store();
    // The reward is a flat 200 for replayed levels as well: a balance of 500 becomes 700, and
    // INT_MAX - 100 becomes INT_MAX.
    const int currency = store.GetInt(game::keys::Currency);
    ResetJoystickAndTouch();
    SetShown(playerControlsUI, false);
    // A balance edited up to the limit stays there instead of wrapping negative.
    store.SetInt(game::keys::Currency, currency > INT_MAX - 200 ? INT_MAX : currency + 200);
}

// Stores progress only when it grows. With 4 stored, finishing level 4 raises the index to 5 and
// stores 5; finishing level 2 again gives 3, and the store keeps 4.
void GameManager::CheckGameCompleteMode1() {
    platform::storage::PersistedStore& store = world().store();
    const int unlocked = store.GetInt(game::keys::LevelIndex);
    if (levelIndex <= unlocked) return;  // replaying an earlier level changes no progress
    // Past the last level there is nothing to unlock, so the index returns to kLastStoryLevel.
    // That keeps both the static and the stored value playable, and the flag selects the game
    // complete panel.
    if (levelIndex >= game::kStoryLevelCount) {
        levelIndex = game::kLastStoryLevel;
        gameCompleteBool = true;
    }
    store.SetInt(game::keys::LevelIndex, levelIndex);
}

// Like the other routines, it takes its parameters by value: the body resumes after the caller has
// returned, when a reference to the caller's variable could dangle.
platform::Routine GameManager::LoadFadeAfterTime(float time) {
    co_await platform::Seconds{time};
    if (fadeController) fadeController->ShowFade();
    StartRoutine(ShowLevelCompletePanelAfterTime(2));
}

platform::Routine GameManager::ShowLevelCompletePanelAfterTime(float time) {
    co_await platform::Seconds{time};
    if (gameCompleteBool) {
        SetShown(gameComplete, true);
        // Set on the class, not on an object of this scene, so the value is still there once the
        // menu scene has loaded.
        MenuManager::NightLevelMenuIndex = 1;
    } else {
        SetShown(levelCompleteScreen, true);
    }
    if (myAdManager* ads = game::AdManager()) {
        ads->showBothInterstitial();
        ads->showBigBanner();
    }
}

// ---- pause and leaving --------------------------------------------------------

void GameManager::GamePause() {
    // The scale belongs to the world, not to the panel, so GameResume, GotoMenu and Replay each
    // set it back to 1. A new way out of the pause has to do the same.
    world().time.timeScale = 0;
    SetShown(pausePanel, true);
    if (myAdManager* ads = game::AdManager()) {
        ads->showBothInterstitial();
        ads->showBigBanner();
    }
}

void GameManager::GameResume() {
    world().time.timeScale = 1;
    SetShown(pausePanel, false);
    // Reverses the banner change made by GamePause: the big one goes and the normal one returns.
    if (myAdManager* ads = game::AdManager()) {
        ads->hideBigBanner();
        ads->showBanner();
    }
}

void GameManager::GotoMenu() {
    world().time.timeScale = 1;
    SetShown(loadingScreen, true);
    // The pause and completion panels showed the big banner; the menu never
    // hides it, so it would stay over every menu screen.
    if (myAdManager* ads = game::AdManager()) ads->hideBigBanner();
    world().LoadScene(game::scenes::Menu);
}

// Leaves levelIndex alone, so a restart before completion begins the same level again.
void GameManager::Replay() {
    world().time.timeScale = 1;
    SetShown(loadingScreen, true);
    world().LoadScene(game::scenes::Story);
}

// The level index already points at the next level once one is completed.
void GameManager::SetNextLevel() {
    Replay();
}

// ---- staged effects -----------------------------------------------------------

void GameManager::SetupPhoneRing(platform::audio::AudioClipPtr clip, GameObjectRef phoneText) {
    platform::GameObject* phone = world().FindWithTag("phone");
    // A lookup that fails is logged, but the rest still runs: the text appears and the controls
    // come back on time, only without sound.
    phoneAudio = phone ? phone->GetComponent<platform::audio::AudioSource>() : nullptr;
    if (!phoneAudio)
        platform::log::Error(
            "GameManager on '{}': no active object tagged \"phone\" with a sound source",
            gameObject().name);
    // Stops what the phone's source is playing before the call is played on that same source.
    if (phoneAudio) phoneAudio->Stop();
    SetShown(playerControlsUI, false);
    if (phoneAudio) phoneAudio->PlayOneShot(clip);
    SetShown(phoneText, true);
    // The 10 seconds are fixed and do not follow the clip's length, so a longer clip would still
    // be playing when the controls return.
    StartRoutine(PlayerUITrueAfterTime(10, phoneText));
}

platform::Routine GameManager::PlayerUITrueAfterTime(float time, GameObjectRef phoneText) {
    co_await platform::Seconds{time};
    SetShown(playerControlsUI, true);
    SetShown(phoneText, false);
}

void GameManager::UpdateMinimapDestination() {
    if (minimapFinder) minimapFinder->UpdateDestination();
}

void GameManager::DropItem() {
    if (pickController) pickController->DropItem();
}

// Starts no routine to show the controls again, unlike SetupAppearToy and ShowHorrorEffect.
void GameManager::DiaperFloatSettingsTrue() {
    SetShown(playerControlsUI, false);
}

void GameManager::SetupAppearToy() {
    SetShown(appearToy, true);
    SetShown(playerControlsUI, false);
    ResetJoystickAndTouch();
    // The baby is destroyed, not hidden, so SetupDisappearToy brings back the controls but not the
    // baby.
    if (destroyBaby) world().Destroy(destroyBaby.get());
    StartRoutine(SetupDisappearToy(2));
}

platform::Routine GameManager::SetupDisappearToy(float time) {
    co_await platform::Seconds{time};
    SetShown(appearToy, false);
    SetShown(playerControlsUI, true);
    // Done after the toy has gone and the controls are back, so the minimap is refreshed just as
    // the player can move again.
    UpdateMinimapDestination();
}

// The first half of the fire sequence: it takes the controls away and aims the camera. It does not
// start the second half, SetupFireCoolAfterTime, which has to be called separately.
void GameManager::SetupFireCool() {
    SetShown(playerControlsUI, false);
    // Turns the camera to the fire.
    if (thirdPersonController) {
        thirdPersonController->_camrigTargetYaw = 186;
        thirdPersonController->_camrigTargetPitch = 54;
    }
    ResetJoystickAndTouch();
}

void GameManager::SetupFireCoolAfterTime() {
    SetShown(fireParticle, false);
    SetShown(gasParticle, false);
    // LevelComplete has its own guard, so a repeated call hides the particles again but pays no
    // second reward.
    LevelComplete();
}

// Brings the path back through its width alone; the line's object is not switched on here. The
// reward button is hidden even when no line is wired.
void GameManager::ShowPlayerPath() {
    if (pathLine) {
        pathLine->widthMultiplier = 1;
        pathLine->startWidth = 0.15f;
        pathLine->endWidth = 0.15f;
    }
    SetShown(pathRewardButton, false);
}

void GameManager::ShowHorrorEffect() {
    // Releases the controls before hiding them, so a finger still down does not keep steering
    // through the scare.
    ResetTouchAndJoystick();
    SetShown(playerControlsUI, false);
    if (horrorBabyCam) horrorBabyCam->SetNoise(2, 100);  // hard shake
    // After 3 seconds the controls return, the shake drops from (2, 100) to (0.5, 0.3), and the
    // blood image and the baby are hidden.
    StartRoutine(NormalEffectAfterTime(3));
    Play(horrorSound);
}

platform::Routine GameManager::NormalEffectAfterTime(float time) {
    co_await platform::Seconds{time};
    SetShown(playerControlsUI, true);
    if (horrorBabyCam) horrorBabyCam->SetNoise(0.5f, 0.3f);  // gentle idle shake
    SetShown(bloodImage, false);
    SetShown(horrorBaby, false);
}

// ---- releasing the controls ---------------------------------------------------

// A finger still on the screen stops steering at once.
void GameManager::ResetJoystickAndTouch() {
    // Goes through the controls the player's controller refers to and does nothing without that
    // controller. ResetTouchAndJoystick releases the ones wired to this component instead.
    if (!thirdPersonController) return;
    Release(thirdPersonController->joystick.get(), thirdPersonController->touch.get());
}

// Works without a thirdPersonController, and either control may be unwired, since Release checks
// each one separately.
void GameManager::ResetTouchAndJoystick() {
    Release(joystick.get(), touchField.get());
}
