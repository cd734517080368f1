// The seasonal mode's bot: it opens Christmas from the menu and decorates the
// house, carrying every decoration to a free place, by turns onto a golden
// mark (the interact button) and into a basket (the drop button, thrown from
// where it lands inside). One line per decoration placed; done once every
// place is filled.
#include <algorithm>
#include <limits>
#include <set>
#include <vector>

#include <fmt/format.h>

#include "core/GameState.h"
#include "frontend/headless/bot/PlayerBot.h"
#include "platform/app/Log.h"
#include "platform/navigation/Navigation.h"
#include "platform/physics/Collider.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/TouchField.h"
#include "player/ThirdPersonController.h"
#include "seasonal/ChristmasIntractController.h"
#include "seasonal/ChristmasModeController.h"
#include "seasonal/ChristmasModeDoorController.h"
#include "seasonal/ChristmasModeObjectPlace.h"

namespace frontend::bot {
namespace {

namespace ui = platform::ui;

// Carries decorations to free places by reading the scene on each tick and turning it into taps,
// looking and walking through the PlayerBot helpers. Tick picks the handler by scene: Menu presses
// its way in, then Decorate picks something up, chooses a place and either presses or throws.
// Progress is not taken from the bot's own presses but from the set of open places shrinking
// between frames, which NoteFilledPlaces works out. Decorate has to find the mode, the hands and
// the player before Aim is called, since Aim reads two of them unchecked.
class SeasonalBot final : public PlayerBot {
public:
    SeasonalBot(const AutoplayOptions& options, float step, AutoplayInput* sink)
        : PlayerBot(options, step, sink) {}

    Outcome Tick(platform::World& world) override;

protected:
    // Null until Decorate has found the player, as in the menu, and also when the player has no
    // touch field.
    ui::TouchField* LookField() const override {
        return tpc_ && tpc_->touch ? tpc_->touch.get() : nullptr;
    }
    // Reach, mask and current item are read from the hands on each call, so the bot judges its aim
    // by the values the game is using at that moment. Neither hands_ nor mode_ is checked here:
    // call it only after Decorate's set-up has succeeded.
    CrossHair Aim() const override {
        CrossHair aim;
        aim.reach = hands_->rayLength;
        aim.mask = hands_->layerMask;
        aim.triggers = platform::QueryTriggerInteraction::Ignore;  // as the hands' ray
        aim.on = hands_->currentItem.get();
        aim.useButton = Button(mode_->interactButton);
        return aim;
    }
    // A door counts as closed while its box collider is there and enabled; one without a collider
    // is left out, as if open.
    std::vector<GameObject*> ClosedDoors(platform::World& world) override {
        std::vector<GameObject*> closed;
        for (auto* door : doors_.Active(world))
            if (door->boxCollider && door->boxCollider->enabled())
                closed.push_back(&door->gameObject());
        return closed;
    }

private:
    static GameObject* Button(const platform::Ref<ui::Button>& b) {
        return b ? &b->gameObject() : nullptr;
    }
    Outcome Menu(platform::World& world);
    Outcome Decorate(platform::World& world);
    void NoteFilledPlaces(platform::World& world);
    GameObject* Nearest(platform::World& world, const std::vector<GameObject*>& among) const;
    std::vector<GameObject*> Marks(platform::World& world) const;
    std::vector<GameObject*> Baskets(platform::World& world) const;
    std::vector<GameObject*> Decorations(platform::World& world) const;

    // The scene load the pointers below belong to; when the active id differs, Decorate looks
    // everything up again.
    platform::SceneId scene_ = 0;
    // Set on entering the seasonal scene and not cleared, so that Tick can tell the first menu
    // from an early return to it.
    bool started_ = false;
    float menuStart_ = -1;
    float runStart_ = 0;
    ChristmasModeController* mode_ = nullptr;
    ChristmasIntractController* hands_ = nullptr;
    std::set<GameObject*> open_;  // places not yet filled, last frame
    int places_ = 0;
    int placed_ = 0;
    // Overwritten only by another held item, not by empty hands, so the name is still known when a
    // place turns out filled after the item was let go.
    platform::Ref<GameObject> carried_;  // held last frame
    // Kept while the item is carried, so the goal does not change on the way; cleared once the
    // hands are empty.
    platform::Ref<GameObject> aimFor_;   // the place chosen for what is held
    Approach main_;
    SceneComponents<ChristmasModeDoorController> doors_;
    mutable SceneComponents<ChristmasModeObjectPlace> baskets_;  // Baskets() is const
};

Outcome SeasonalBot::Tick(platform::World& world) {
    if (BeginFrame(world) == Outcome::Failed) return Outcome::Failed;
    switch (world.activeSceneBuildIndex()) {
        case game::scenes::Startup: return Outcome::Running;
        case game::scenes::Menu:
            if (started_) return Fail("the game went back to the menu before the house was decorated");
            return Menu(world);
        case game::scenes::Seasonal: return Decorate(world);
        default:
            return Fail(fmt::format("the game went to scene {}, not the seasonal scene",
                                    world.activeSceneBuildIndex()));
    }
}

// Play, then Christmas.
Outcome SeasonalBot::Menu(platform::World& world) {
    StandStill();
    ReleaseLook();
    if (menuStart_ < 0) menuStart_ = Now(world);
    // The menu needs a limit of its own, because options_.timeLimit is counted from runStart_,
    // which is set in the seasonal scene.
    if (Now(world) - menuStart_ > AndLoadingBar(30)) return Fail("the menu did not open the seasonal mode within 30 s");
    if (Busy(world)) return Outcome::Running;
    // The deeper button comes first: if both are shown, Seasonal is pressed. The break holds even
    // when the tap did not get through, so Play is not pressed in its stead.
    for (const char* name : {"Seasonal", "Play"}) {
        if (GameObject* b = ShownNamed(world, name)) {
            if (TapObject(world, *b)) {
                platform::log::Info("autoplay: pressed {} at frame {}", name, world.time.frameCount);
                busyUntil_ = Now(world) + kAfterTap;
            }
            break;
        }
    }
    return Outcome::Running;
}

// NoteFilledPlaces takes a mark that drops out of this list as filled, so whatever changes this
// search changes the count too.
std::vector<GameObject*> SeasonalBot::Marks(platform::World& world) const {
    return world.FindGameObjectsWithTag("PlaceObject");
}

// As with the marks, a basket whose zone is no longer among the active ones counts as filled.
std::vector<GameObject*> SeasonalBot::Baskets(platform::World& world) const {
    std::vector<GameObject*> out;
    for (auto* zone : baskets_.Active(world))
        out.push_back(&zone->gameObject());
    return out;
}

// Decorations lying about: not held, not placed (a placed one is on layer 0).
std::vector<GameObject*> SeasonalBot::Decorations(platform::World& world) const {
    std::vector<GameObject*> out;
    for (GameObject* o : world.FindGameObjectsWithTag("Object"))
        if (o->layer == ChristmasIntractController::kInteractableLayer) out.push_back(o);
    return out;
}

// The nearest by the walk there.
GameObject* SeasonalBot::Nearest(platform::World& world, const std::vector<GameObject*>& among) const {
    auto& nav = world.Facility<platform::navigation::Navigation>();
    const Vec3 feet = tpc_->transform().position();
    // Stays null for an empty list, so callers make sure there is something to choose from.
    GameObject* best = nullptr;
    float bestCost = std::numeric_limits<float>::max();
    for (GameObject* o : among) {
        // The mesh is asked at height 0.1 below or above the object, so one that hangs high is
        // matched by its ground position. If no mesh point is found, the raw position is used.
        Vec3 there = o->transform().position();
        Vec3 onMesh;
        if (nav.FindNearestPoint(Vec3(there.x, 0.1f, there.z), onMesh)) there = onMesh;
        platform::navigation::NavMeshPath path;
        // This estimate also stands when the path is only partial. An object 4 away without a
        // complete path costs 12, so one with a complete walk of 10 is preferred.
        float cost = Flat(feet, there) * 3;  // off the mesh: far, but not out of the question
        if (nav.CalculatePath(feet, there, path) &&
            path.status == platform::navigation::NavMeshPathStatus::PathComplete)
            cost = path.Length();
        if (cost < bestCost) {
            bestCost = cost;
            best = o;
        }
    }
    return best;
}

// One line for each place that was filled since the last frame.
void SeasonalBot::NoteFilledPlaces(platform::World& world) {
    // What was open last frame and is missing from this set has been filled in between.
    std::set<GameObject*> now;
    for (GameObject* o : Marks(world)) now.insert(o);
    for (GameObject* o : Baskets(world)) now.insert(o);
    for (GameObject* place : open_) {
        if (now.count(place)) continue;
        ++placed_;
        const bool mark = place->CompareTag("PlaceObject");
        // The decoration: the one put on the mark, or the one in the basket.
        std::string what = carried_ ? carried_->name : std::string("?");
        // A thrown item may have left the hands a while ago, so the basket's decoration is found
        // by position: the closest "Object" on layer 0. If there is none, the name of the item
        // carried last stays.
        if (!mark) {
            float nearest = std::numeric_limits<float>::max();
            for (GameObject* o : world.FindGameObjectsWithTag("Object"))
                if (o->layer == 0 && glm::length(o->transform().position() -
                                                 place->transform().position()) < nearest) {
                    nearest = glm::length(o->transform().position() - place->transform().position());
                    what = o->name;
                }
        }
        const double took = Now(world) - runStart_;
        Out() << fmt::format("decoration {} of {}: {} {} {} after {:.1f} s of game time\n", placed_,
                             places_, what, mark ? "on" : "in", place->name, took)
              << std::flush;
        platform::log::Info("autoplay: {} {} {}", what, mark ? "on" : "in", place->name);
    }
    // Replacing the old set after the loop is what makes a filled place count once: next frame it
    // is no longer in open_.
    open_ = std::move(now);
}

Outcome SeasonalBot::Decorate(platform::World& world) {
    if (world.activeSceneId() != scene_) {
        scene_ = world.activeSceneId();
        started_ = true;
        mode_ = world.FindObjectOfType<ChristmasModeController>();
        hands_ = mode_ && mode_->christmasIntractController ? mode_->christmasIntractController.get()
                                                            : nullptr;
        // The player controller is expected on the same object as the hands.
        tpc_ = hands_ ? hands_->GetComponent<ThirdPersonController>() : nullptr;
        if (!mode_ || !hands_ || !tpc_)
            return Fail("the seasonal scene has no ChristmasModeController, hands or player");
        runStart_ = Now(world);
        busyUntil_ = Now(world) + 0.3f;
        // The starting set is taken before NoteFilledPlaces first runs, so nothing is reported as
        // filled on the opening frame. With 3 marks and 2 baskets, places_ becomes 5.
        open_.clear();
        for (GameObject* o : Marks(world)) open_.insert(o);
        for (GameObject* o : Baskets(world)) open_.insert(o);
        places_ = static_cast<int>(open_.size());
        placed_ = 0;
        main_ = Approach{};
        NewScene();
        platform::log::Info("autoplay: the seasonal scene starts at frame {} with {} places",
                            world.time.frameCount, places_);
        // Without this check an empty set would pass for a finished house further down.
        if (places_ == 0) return Fail("the seasonal scene has no places to fill");
    }
    // Runs before carried_ is updated, so a place filled since the last frame is named after the
    // item held then, not after one just picked up. It also runs ahead of the Busy check, so
    // places filled during a wait are counted.
    NoteFilledPlaces(world);
    if (GameObject* held = hands_->savedItem.get()) carried_ = held;
    // Tested before the time limit, so a house finished on the last allowed frame still succeeds.
    if (open_.empty()) {
        StandStill();
        ReleaseLook();
        Out() << fmt::format("every place filled: {} decorations in {:.1f} s of game time\n",
                             placed_, Now(world) - runStart_)
              << std::flush;
        return Outcome::Done;
    }
    if (Now(world) - runStart_ > options_.timeLimit)
        return Fail(fmt::format(
            "the house was not decorated within {:g} s of game time: {} of {} places filled",
            options_.timeLimit, placed_, places_));
    if (Busy(world)) {
        StandStill();
        return Outcome::Running;
    }

    GameObject* held = hands_->savedItem.get();
    if (!held) {
        aimFor_ = nullptr;
        const std::vector<GameObject*> lying = Decorations(world);
        if (lying.empty())
            return Fail(fmt::format("{} places are left, but no decoration to carry", open_.size()));
        // Stays with the decoration already being approached while it still lies loose; choosing
        // the nearest anew each frame could make the bot waver between two at similar distances.
        GameObject* next = main_.target && main_.target->layer == 8 &&
                                   main_.target->CompareTag("Object")
                               ? main_.target.get()
                               : Nearest(world, lying);
        UseTarget(world, *next, main_);
        return Outcome::Running;
    }
    // Holding one: by turns a mark and a basket, the nearest of the kind (the
    // other kind when none of it is left).
    if (!aimFor_ || !aimFor_->activeInHierarchy()) {
        std::vector<GameObject*> marks = Marks(world), baskets = Baskets(world);
        const bool wantMark = placed_ % 2 == 0;
        // With placed_ at 0 a mark is wanted, at 1 a basket, at 2 a mark again. Both lists cannot
        // be empty here, since open_ was filled from them this frame and is not empty.
        const std::vector<GameObject*>& kind =
            (wantMark && !marks.empty()) || baskets.empty() ? marks : baskets;
        aimFor_ = Nearest(world, kind);
        // A fresh approach drops what was gathered while walking to the decoration.
        main_ = Approach{};
    }
    GameObject& place = *aimFor_;
    if (place.CompareTag("PlaceObject")) {
        UseTarget(world, place, main_);
        return Outcome::Running;
    }
    const Throw how{held, hands_->dropForce, platform::LayerMask::GetMask({10}), 0.6f,
                    Button(mode_->dropButton)};
    if (!ThrowAt(world, place, main_, how)) {
        // No spot to throw from: try a mark (or another basket) instead.
        platform::log::Info("autoplay: no place to throw into '{}' from", place.name);
        // Marks come first because they need no throw. Only when none is left are the other
        // baskets tried, without the one that just failed, which would be chosen again.
        std::vector<GameObject*> others = Marks(world);
        if (others.empty()) {
            for (GameObject* b : Baskets(world))
                if (b != &place) others.push_back(b);
        }
        if (others.empty()) return Fail(fmt::format("no way to throw into '{}'", place.name));
        // This choice overrides the turn order and holds until the hands are empty or the place
        // goes inactive.
        aimFor_ = Nearest(world, others);
        main_ = Approach{};
    }
    return Outcome::Running;
}

}  // namespace

NL_REGISTER_AUTOPLAY_MODE("seasonal", SeasonalBot, nullptr);

}  // namespace frontend::bot
