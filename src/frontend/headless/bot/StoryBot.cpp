// The story mode's bot: it plays levels one after another from the menu. It
// reads the scene to decide what to do next (the active "Path" marker and the
// mission step it marks, the items, the closed doors on the way), and prints
// one line per completed level with the game time it took.
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include <fmt/format.h>

#include "core/GameState.h"
#include "frontend/headless/bot/PlayerBot.h"
#include "platform/animation/Animator.h"
#include "platform/app/Log.h"
#include "platform/navigation/Navigation.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/World.h"
#include "platform/storage/PersistedStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/Text.h"
#include "platform/ui/TouchField.h"
#include "player/ThirdPersonController.h"
#include "story/DestinationController.h"
#include "story/DoorController.h"
#include "story/DoorHinge.h"
#include "story/GameManager.h"
#include "story/ItemPosition.h"
#include "story/PickController.h"
#include "ui/RuntimeTextLocalization.h"

namespace frontend::bot {
namespace {

using platform::input::Key;
namespace math = platform::math;
namespace ui = platform::ui;

// Plays a range of story levels without a script, deciding anew on each tick from what the scene
// shows. Tick sends the frame to Menu or Story; Story sets up a freshly loaded level, handles
// winning and time limits, and otherwise calls Play. Play first deals with whatever covers the
// controls, then asks Decide for a Goal and carries it out by walking, entering, throwing or
// using. nextLevel_ ties the parts together: the menu looks for its button, the completion panel
// advances it and the loaded level is compared with it. The manager, player and hands must be
// found before Play or Aim runs.
constexpr float kStoryPageWait = 2;  // a page's narration, before the next press

// What the bot is after this frame.
struct Goal {
    // The order matters: Play uses the kind as an index into kKinds for its log line, so a new
    // kind needs its text at the same position.
    enum Kind { None, WalkTo, EnterZone, ThrowInto, Use } kind = None;
    // Null only for None and for walking to a marker without an active parent; Play dereferences
    // it for the other kinds.
    GameObject* target = nullptr;
    Vec3 point{0, 0, 0};
};

// One bot lives through all the levels, so its fields fall into two groups: those Story resets on
// a new scene load, and those that carry over, such as nextLevel_.
class StoryBot final : public PlayerBot {
public:
    StoryBot(const AutoplayOptions& options, float step, AutoplayInput* sink)
        : PlayerBot(options, step, sink), nextLevel_(options.firstLevel) {}

    Outcome Tick(platform::World& world) override;

protected:
    ui::TouchField* LookField() const override {
        return gm_ && gm_->touchField ? gm_->touchField.get() : nullptr;
    }
    ui::Joystick* Stick(platform::World& world) const override {
        return gm_ && gm_->joystick ? gm_->joystick.get() : PlayerBot::Stick(world);
    }
    // Reads pick_ and gm_ unchecked, so it may be called only once Story has found them. The
    // values come from the hands themselves, to match the reach and layers in use.
    CrossHair Aim() const override {
        CrossHair aim;
        aim.reach = pick_->rayLength;
        aim.mask = pick_->layerMask;
        aim.on = pick_->currentItem.get();
        aim.useButton = gm_->pickButton ? &gm_->pickButton->gameObject() : nullptr;
        return aim;
    }
    std::vector<GameObject*> ClosedDoors(platform::World& world) override;
    void UseTarget(platform::World& world, GameObject& target, Approach& a) override;

private:
    Outcome Menu(platform::World& world);
    Outcome Story(platform::World& world);
    void Play(platform::World& world);
    Goal Decide(platform::World& world);
    void ThrowInto(platform::World& world, GameObject& zone, Approach& a);
    bool Fetch(platform::World& world, GameObject& forStep);
    std::string MissionText() const;

    // The level being played.
    platform::SceneId scene_ = 0;
    int level_ = -1;
    int nextLevel_ = 0;
    float levelStart_ = 0;
    bool reported_ = false;
    bool handedOver_ = false;
    // Counted in seconds from levelStart_, not in world time.
    double completedAt_ = 0;
    // Keeps the menu from pressing a second time while the level loads; Story clears it.
    bool menuPressed_ = false;
    float menuStart_ = -1;
    bool pathShown_ = false;
    // Far in the past, so the first page needs no wait: at second 1 the gap is already 101, well
    // over kStoryPageWait.
    float lastStoryPress_ = -100;
    GameManager* gm_ = nullptr;
    PickController* pick_ = nullptr;
    // Outlives the hold on purpose: Fetch uses it to go back for an item that was put down or
    // thrown.
    platform::Ref<GameObject> lastCarried_;
    // Serves only to log a goal when it changes; no decision depends on it.
    Goal lastGoal_;
    Approach main_;  // the mission's next thing
    SceneComponents<DoorController> doors_;
    platform::SceneTagged paths_{"Path"};  // the path marker, asked for every tick
};

// ---- the frame --------------------------------------------------------------------

Outcome StoryBot::Tick(platform::World& world) {
    if (BeginFrame(world) == Outcome::Failed) return Outcome::Failed;
    switch (world.activeSceneBuildIndex()) {
        case game::scenes::Startup:
            return Outcome::Running;
        case game::scenes::Menu:
            return Menu(world);
        case game::scenes::Story:
            return Story(world);
        default:
            return Fail(fmt::format("the game went to scene {}, not a story level",
                                    world.activeSceneBuildIndex()));
    }
}

// Play, Story, then the level's button (shown counted from 1) once the
// levels' loading overlay has gone.
Outcome StoryBot::Menu(platform::World& world) {
    StandStill();
    ReleaseLook();
    if (menuStart_ < 0) menuStart_ = Now(world);
    if (Now(world) - menuStart_ > AndLoadingBar(30))
        return Fail(fmt::format("the menu did not open level {} within 30 s", nextLevel_));
    if (menuPressed_ || tapDown_ || Now(world) < busyUntil_) return Outcome::Running;
    auto shown = [&](const std::string& name) { return ShownNamed(world, name); };
    // Level 0 looks for "Level1". This button is looked for before Story and Play, so once it
    // shows, the pages leading to it are not pressed again.
    if (GameObject* level = shown(fmt::format("Level{}", nextLevel_ + 1))) {
        const auto* button = level->GetComponent<ui::Button>();
        // A locked level will not open by waiting, so the bot gives up at once with the saved
        // progress instead of running into the 30 s limit.
        if (button && !button->IsInteractable())
            return Fail(fmt::format("level {} is locked in the menu (saved progress: level {})",
                                    nextLevel_, world.store().GetInt(game::keys::LevelIndex)));
        if (TapObject(world, *level)) {
            platform::log::Info("autoplay: pressed {} at frame {}", level->name,
                                world.time.frameCount);
            // Set only when the tap got through; otherwise the next tick tries again.
            menuPressed_ = true;
            busyUntil_ = Now(world) + kAfterTap;
        }
        return Outcome::Running;
    }
    for (const char* name : {"Story", "Play"}) {
        if (GameObject* b = shown(name)) {
            if (TapObject(world, *b)) {
                platform::log::Info("autoplay: pressed {} at frame {}", name,
                                    world.time.frameCount);
                busyUntil_ = Now(world) + kAfterTap;
            }
            break;
        }
    }
    return Outcome::Running;
}

Outcome StoryBot::Story(platform::World& world) {
    if (world.activeSceneId() != scene_) {
        // A fresh load of the story scene: the level the manager set up.
        scene_ = world.activeSceneId();
        // These pointers belong to one load of the scene. Levels share the build index, so it is
        // the changed scene id that shows they must be looked up again.
        gm_ = world.FindObjectOfType<GameManager>();
        tpc_ = gm_ && gm_->thirdPersonController ? gm_->thirdPersonController.get() : nullptr;
        pick_ = gm_ && gm_->pickController ? gm_->pickController.get() : nullptr;
        if (!gm_ || !tpc_ || !pick_)
            return Fail("the story scene has no story manager, player or hands");
        level_ = GameManager::levelIndex;
        if (level_ != nextLevel_ && level_ >= options_.firstLevel)
            return Fail(fmt::format("the story scene opened level {} instead of level {}", level_,
                                    nextLevel_));
        levelStart_ = Now(world);
        platform::log::Info("autoplay: level {} starts at frame {}", level_, world.time.frameCount);
        // Left over from the level before, reported_ would suppress this level's completion line
        // and pathShown_ would skip its path button.
        reported_ = false;
        pathShown_ = false;
        busyUntil_ = Now(world) + 0.2f;
        lastStoryPress_ = -100;
        lastCarried_ = nullptr;
        main_ = Approach{};
        NewScene();
        menuPressed_ = false;
    }
    // Catches a set-up that failed earlier: scene_ was already updated then, so the block above
    // does not run a second time.
    if (!gm_) return Fail("the story scene has no story manager");

    // Handled before the time limit, so a level that is won no longer runs out of time; the wait
    // for its panel has a limit of its own.
    if (gm_->winBool) {
        StandStill();
        ReleaseLook();
        const double took = Now(world) - levelStart_;
        if (!reported_) {
            reported_ = true;
            Out() << fmt::format("level {} completed in {:.1f} s of game time\n", level_, took)
                << std::flush;
            platform::log::Info("autoplay: level {} completed in {:.1f} s of game time", level_,
                                took);
            // Freezes the time of the win, while took goes on growing. A level won at 42.5 s fails
            // if it is still here past 72.5 s.
            completedAt_ = took;
        }
        const bool panel = Shown(gm_->levelCompleteScreen) || Shown(gm_->gameComplete);
        if (took - completedAt_ > 30)
            return Fail(fmt::format(
                "level {} was won, but its completion panel did not lead on within 30 s", level_));
        if (!panel) return Outcome::Running;
        // The callback runs once per win and only when a panel is up, not at the moment of
        // winning. It is given the frozen time, so the wait for the panel is not included.
        if (!handedOver_) {
            handedOver_ = true;
            if (options_.onLevelComplete) options_.onLevelComplete(world, level_, completedAt_);
        }
        // Comes before the Next button, so the run ends with the last level's panel still open.
        if (level_ >= options_.lastLevel) return Outcome::Done;
        if (!Shown(gm_->levelCompleteScreen))
            return Fail(
                fmt::format("level {} ended the game; there is no next level to play", level_));
        if (tapDown_ || Now(world) < busyUntil_) return Outcome::Running;
        // The panel's next-level button.
        if (platform::Transform* next = gm_->levelCompleteScreen->transform().FindDeep("Next"))
            if (TapObject(world, next->gameObject())) {
                // Advanced only with a successful tap, because Story compares the next loaded
                // level with it.
                nextLevel_ = level_ + 1;
                busyUntil_ = Now(world) + kAfterTap;
            }
        return Outcome::Running;
    }
    // Reached only while the level is not won, which makes the callback ready for the next win.
    handedOver_ = false;

    if (Now(world) - levelStart_ > options_.timeLimit)
        return Fail(
            fmt::format("level {} was not finished within {:g} s of game time; the mission text "
                        "last shown: \"{}\"",
                        level_, options_.timeLimit, MissionText()));
    Play(world);
    return Outcome::Running;
}

// Used for the time-out message; a missing manager, localization or text component gives an empty
// text instead of failing.
std::string StoryBot::MissionText() const {
    if (!gm_ || !gm_->runtimeTextLocalization) return "";
    const auto* text = gm_->runtimeTextLocalization->GetComponent<ui::Text>();
    return text ? text->text : "";
}

// The order of the checks is the order of what can cover the game: a pending tap, the story book,
// hidden controls, the path button. Each returns early, so Decide runs only when the player can
// really move.
void StoryBot::Play(platform::World& world) {
    if (tapDown_ || Now(world) < busyUntil_) {
        StandStill();
        return;
    }
    // The story book: the next page once the narration of this one had its time.
    if (gm_->storyButton && Shown(gm_->storyButton)) {
        StandStill();
        ReleaseLook();
        // A page pressed at 10.0 s is followed by the next press at 12.0 s at the earliest.
        if (Now(world) - lastStoryPress_ >= kStoryPageWait &&
            TapObject(world, gm_->storyButton->gameObject())) {
            lastStoryPress_ = Now(world);
            busyUntil_ = Now(world) + kAfterTap;
        }
        return;
    }
    // Controls hidden (a call, the toy, the scare, the floating diaper, the fire)
    // or the book still open: hands off until they come back.
    if (!Shown(gm_->playerControlsUI) || !Shown(gm_->touchField) || !Shown(gm_->joystick)) {
        StandStill();
        ReleaseLook();
        return;
    }
    // The path line, once a level: the path button reveals it.
    if (!pathShown_ && Shown(gm_->pathRewardButton)) {
        // The bot does nothing else until this tap gets through, since pathShown_ is set only
        // then.
        StandStill();
        if (TapObject(world, *gm_->pathRewardButton)) {
            pathShown_ = true;
            busyUntil_ = Now(world) + 0.1f;
        }
        return;
    }
    // Noted before deciding, because the steps below may need the item on a later tick when the
    // hands are already empty.
    if (GameObject* carried = pick_->savedItem.get()) lastCarried_ = carried;

    // No plan is kept between ticks: a finished step shows by the active marker having changed.
    const Goal goal = Decide(world);
    if (goal.kind != lastGoal_.kind || goal.target != lastGoal_.target) {
        static constexpr const char* kKinds[] = {"wait", "walk to", "walk into", "throw into",
                                                 "use"};
        platform::log::Info("autoplay: level {}: {} '{}'", level_, kKinds[goal.kind],
                            goal.target ? goal.target->name : std::string("marker"));
        lastGoal_ = goal;
    }
    switch (goal.kind) {
        case Goal::None:
            StandStill();
            ReleaseLook();
            return;
        case Goal::WalkTo: {
            bool arrived = false;
            WalkTowards(world, goal.point, 0.25f, arrived);
            if (arrived) StandStill();
            return;
        }
        case Goal::EnterZone:
            return EnterZone(world, *goal.target);
        case Goal::ThrowInto:
            return ThrowInto(world, *goal.target, main_);
        case Goal::Use:
            return UseTarget(world, *goal.target, main_);
    }
}

// ---- what to do ---------------------------------------------------------------

// The active path marker leads to the next thing to do; the step it belongs to
// (the marker's parent) says what that is.
Goal StoryBot::Decide(platform::World& world) {
    Goal goal;
    GameObject* marker = paths_.First(world);
    // Without an active marker the kind is still None, and Play stands still until one appears.
    if (!marker) return goal;
    platform::Transform* parent = marker->transform().parent();
    GameObject* owner = parent ? &parent->gameObject() : nullptr;
    goal.point = marker->transform().position();
    goal.kind = Goal::WalkTo;
    // With no active parent the marker itself is all there is to go by, so the bot just walks to
    // it and target stays null.
    if (!owner || !owner->activeInHierarchy()) return goal;
    goal.target = owner;
    const auto* record = owner->GetComponent<DestinationController>();
    const auto* zone = owner->GetComponent<platform::BoxCollider>();
    if (record && zone && zone->isTrigger && zone->enabled()) {
        // playerTrigger wins if both flags are set: the bot then walks in itself. With neither
        // flag it only walks to the marker.
        goal.kind = record->playerTrigger ? Goal::EnterZone
                    : record->triggerBaby ? Goal::ThrowInto
                                          : Goal::WalkTo;
        return goal;
    }
    // A record also ends up here when its box is missing, disabled or no trigger, and is then
    // worked by hand. A parent that matches none of these keeps WalkTo.
    if (record || owner->CompareTag("Door") || owner->CompareTag("Baby") ||
        owner->GetComponent<ItemPosition>())
        goal.kind = Goal::Use;
    return goal;
}

// The doors the story's hands can open that are shut now.
std::vector<GameObject*> StoryBot::ClosedDoors(platform::World& world) {
    std::vector<GameObject*> closed;
    for (DoorController* door : doors_.Active(world)) {
        GameObject& o = door->gameObject();
        auto* anim = o.GetComponent<platform::animation::Animator>();
        const auto* hinge = o.GetComponent<DoorHinge>();
        // Either sign is enough, and the hinge may swing both ways: at -45 the door is open, at 20
        // it still counts as shut. A door with neither animator parameter nor hinge is taken as
        // closed.
        const bool open = (anim && anim->HasParameter("door") && anim->GetBool("door")) ||
                          (hinge && std::abs(hinge->angle) > 30);
        if (!open) closed.push_back(&o);
    }
    return closed;
}

// The item the step needs, when the hands are empty: the one carried last.
bool StoryBot::Fetch(platform::World& world, GameObject& forStep) {
    // False means there is nothing to fetch and the caller goes on with its step; true means this
    // tick was spent on the item and the caller must return.
    GameObject* item = lastCarried_.get();
    if (!item || item == &forStep || !item->activeInHierarchy() ||
        item->layer != PickController::kInteractableLayer)
        return false;
    // UseTarget may call Fetch again for the item itself, but then item equals forStep and Fetch
    // returns false, so the two do not call each other endlessly.
    UseTarget(world, *item, main_);
    return true;
}

void StoryBot::UseTarget(platform::World& world, GameObject& target, Approach& a) {
    GameObject* carried = pick_->savedItem.get();
    // Steps with phoneAnswer set skip the rules about full or empty hands and go straight to
    // aiming.
    if (const auto* record = target.GetComponent<DestinationController>();
        record && !record->phoneAnswer) {
        const bool consumes =
            record->placeAction || record->Pickable || record->levelWin || record->pickWin;
        if (carried && !record->needItemHold && consumes && &target != carried) {
            // It wants empty hands and would swallow what is carried: put it down first.
            StandStill();
            // If the drop button is hidden or the tap does not get through, the bot turns by 90
            // degrees and tries again on a later tick. Either way the target is not pressed while
            // the item is held.
            if (gm_->dropButton && Shown(gm_->dropButton) &&
                TapObject(world, gm_->dropButton->gameObject()))
                busyUntil_ = Now(world) + kAfterTap;
            else
                Look(tpc_->_camrigTargetYaw + 90, kWalkPitch);  // away from the wall
            return;
        }
        // If the item cannot be fetched, the target is approached with empty hands all the same.
        if (!carried && record->needItemHold && Fetch(world, target)) return;
    }
    AimAndPress(world, target, a);
}


// Whether an item let go at `feet` facing `yaw` flies into the zone: the drop
// pushes it forward at 100 / mass units a second from where the hand holds it.
void StoryBot::ThrowInto(platform::World& world, GameObject& zone, Approach& a) {
    // The item may have missed the zone and be lying about, so fetching it is tried before walking
    // in.
    if (!pick_->savedItem) {
        if (Fetch(world, zone)) return;
        return EnterZone(world, zone);  // nothing to throw: anything entering fires it
    }
    // Force, mask and ray length are the hands' own, so the throw is worked out with the values
    // the game drops with.
    const Throw how{pick_->savedItem.get(), PickController::kThrowForce, pick_->envMask,
                    pick_->envRayLength,
                    gm_->dropButton ? &gm_->dropButton->gameObject() : nullptr};
    if (!ThrowAt(world, zone, a, how)) {
        platform::log::Info("autoplay: no place to throw into '{}' from; walking into it",
                            zone.name);
        EnterZone(world, zone);
    }
}

// Both ends are included, so 2-2 is a valid range of one level, while 3-2 is refused. The last
// level must be at most kStoryLevelCount - 1.
std::string CheckLevels(const AutoplayOptions& autoplay) {
    if (autoplay.firstLevel < 0 || autoplay.lastLevel >= game::kStoryLevelCount ||
        autoplay.firstLevel > autoplay.lastLevel)
        return fmt::format("levels {}-{} are not story levels 0-{}", autoplay.firstLevel,
                           autoplay.lastLevel, game::kStoryLevelCount - 1);
    return "";
}

}  // namespace

NL_REGISTER_AUTOPLAY_MODE("story", StoryBot, CheckLevels);

}  // namespace frontend::bot
