// The night mode's bot: opens a night from the menu's night grid and plays it
// the way a person reading the mission texts would. The active "Path" marker
// says where the next thing is (its parent is that thing, when it is usable);
// besides the marker it knows the night's kinds of task: dialogues (the Next
// button), recipe panels (their Close button), the time machine's parts, the
// broom and the vacuum over the dirt, the fridge, the oven and the bed. It
// acts only through the player's inputs (walking, the look drag, the
// Interact, Broom, Vacuum, Next and panel buttons), lets the game load the
// next night itself and reports each night's end.
#include <algorithm>
#include <limits>
#include <type_traits>

#include <fmt/format.h>

#include "core/GameState.h"
#include "frontend/headless/bot/PlayerBot.h"
#include "night/DirtController.h"
#include "night/NewModeDoorController.h"
#include "night/NewModeInteractController.h"
#include "night/NewModeLevelController.h"
#include "night/NewModeManager.h"
#include "night/NewModePickObject.h"
#include "night/TextController.h"
#include "platform/app/Log.h"
#include "platform/physics/Collider.h"
#include "platform/storage/PersistedStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/TouchField.h"
#include "player/ThirdPersonController.h"
#include "story/GameManager.h"
#include "ui/RuntimeTextLocalization.h"

namespace frontend::bot {
namespace {

namespace ui = platform::ui;

constexpr int kNightCount = 4;
constexpr float kLineReadTime = 0.5f;  // a dialogue line on screen before Next
constexpr float kBakeTime = 9;         // the oven's 8 s and a moment to see it open
constexpr float kNearMarker = 2.5f;    // what stands this close to a marker is what it marks

bool IsZoneTag(const GameObject& o) {
    for (const char* tag : {"Stairs", "Kitchen", "BabyRoom", "Horror", "Vacuum"})
        if (o.CompareTag(tag)) return true;
    return false;
}

// What the interact button does something with: on the interactable layer,
// with a collider that is on.
bool Usable(const GameObject& o) {
    if (!o.activeInHierarchy() || o.layer != NewModeInteractController::kInteractableLayer) return false;
    for (const auto* c : o.GetComponents<platform::Collider>())
        if (c->enabled()) return true;
    return false;
}

// A time machine part: it shows the machine's receiver when picked up.
bool IsMachinePart(const GameObject& o) {
    const auto* p = o.GetComponent<NewModePickObject>();
    return o.CompareTag("MachineItem") && p && p->machineCollider;
}

// A carriable the night's chain needs picked up (the cupcake, the mirror, the lighter).
bool IsMissionPickup(const GameObject& o) {
    const auto* p = o.GetComponent<NewModePickObject>();
    return o.CompareTag("MachineItem") && p && !p->machineCollider && (p->cupCake || p->frame || p->lighter);
}

class NightBot final : public PlayerBot {
public:
    NightBot(const AutoplayOptions& options, float step, AutoplayInput* input)
        : PlayerBot(options, step, input), nextNight_(options.firstLevel) {}

    int failureExitCode() const override { return locked_ ? 2 : 1; }

    Outcome Tick(platform::World& world) override {
        if (BeginFrame(world) == Outcome::Failed) return Outcome::Failed;
        switch (world.activeSceneBuildIndex()) {
            case game::scenes::Startup: return Outcome::Running;
            case game::scenes::Menu: return Menu(world);
            case game::scenes::Night: return Night(world);
            default:
                return Fail(fmt::format("the game went to scene {}, not a night",
                                        world.activeSceneBuildIndex()));
        }
    }

protected:
    ui::TouchField* LookField() const override {
        return mgr_ && mgr_->touchField ? mgr_->touchField.get() : nullptr;
    }
    CrossHair Aim() const override {
        CrossHair c;
        if (!hands_) return c;
        c.reach = hands_->rayLength;
        c.mask = hands_->layerMask;
        c.on = hands_->currentItem.get();
        c.useButton = mgr_ && mgr_->interactButton ? &mgr_->interactButton->gameObject() : nullptr;
        return c;
    }
    std::vector<GameObject*> ClosedDoors(platform::World& world) override {
        std::vector<GameObject*> out;
        for (NewModeDoorController* d : doors_.Active(world)) {
            GameObject& o = d->gameObject();
            const auto* box = o.GetComponent<platform::BoxCollider>();
            if (box && box->enabled() && o.layer == NewModeInteractController::kInteractableLayer && !d->isFridge)
                out.push_back(&o);
        }
        return out;
    }

private:
    // ---- the menu ------------------------------------------------------------------
    // Play, Night, then the night's button (shown counted from 1).
    Outcome Menu(platform::World& world) {
        StandStill();
        ReleaseLook();
        if (menuStart_ < 0) menuStart_ = Now(world);
        if (Now(world) - menuStart_ > AndLoadingBar(30))
            return Fail(fmt::format("the menu did not open night {} within 30 s", nextNight_));
        if (menuPressed_ || Busy(world)) return Outcome::Running;
        if (GameObject* night = ShownNamed(world, fmt::format("Night{}", nextNight_ + 1))) {
            const auto* button = night->GetComponent<ui::Button>();
            if (button && !button->IsInteractable()) {
                locked_ = true;
                return Fail(fmt::format("night {} is locked; the highest unlocked night is {}", nextNight_,
                                        std::min(world.store().GetInt(game::keys::NightIndex), kNightCount - 1)));
            }
            if (TapObject(world, *night)) {
                platform::log::Info("autoplay: pressed {} at frame {}", night->name, world.time.frameCount);
                menuPressed_ = true;
                busyUntil_ = Now(world) + kAfterTap;
            }
            return Outcome::Running;
        }
        for (const char* name : {"Night", "Play"}) {
            if (GameObject* b = ShownNamed(world, name)) {
                if (TapObject(world, *b)) busyUntil_ = Now(world) + kAfterTap;
                break;
            }
        }
        return Outcome::Running;
    }

    // ---- a night -------------------------------------------------------------------
    Outcome Night(platform::World& world) {
        if (world.activeSceneId() != scene_) {
            const bool again = scene_ != 0 && !finished_;
            scene_ = world.activeSceneId();
            mgr_ = world.FindObjectOfType<NewModeManager>();
            text_ = world.FindObjectOfType<TextController>();
            levels_ = world.FindObjectOfType<NewModeLevelController>();
            hands_ = mgr_ ? mgr_->newModeInteractController.get() : nullptr;
            tpc_ = mgr_ && mgr_->thirdPersonController ? mgr_->thirdPersonController.get() : nullptr;
            if (!mgr_ || !text_ || !hands_ || !tpc_ || !levels_)
                return Fail("the night scene has no night manager, mission texts, hands or player");
            if (again) return Fail(fmt::format("night {} started again; the mission text last shown: \"{}\"", night_, lastText_));
            night_ = levels_->levelIndex;
            if (night_ != nextNight_)
                return Fail(fmt::format("the night scene opened night {} instead of night {}", night_, nextNight_));
            nightStart_ = Now(world);
            finished_ = false;
            menuPressed_ = false;
            main_ = Approach{};
            bakedUntil_ = 0;
            lastLine_ = -100;
            NewScene();
            platform::log::Info("autoplay: night {} starts at frame {}", night_, world.time.frameCount);
        }
        if (const std::string t = MissionText(); !t.empty()) lastText_ = t;
        // The night is won once the night index has moved on (the finish advances it).
        if (!finished_ && GameManager::nightIndex > night_) {
            finished_ = true;
            const double took = Now(world) - nightStart_;
            Out() << fmt::format("night {} completed in {:.1f} s of game time\n", night_, took) << std::flush;
            platform::log::Info("autoplay: night {} completed in {:.1f} s of game time", night_, took);
            if (options_.onLevelComplete) options_.onLevelComplete(world, night_, took);
            if (night_ >= options_.lastLevel) return Outcome::Done;
            nextNight_ = night_ + 1;
        }
        if (finished_) {
            StandStill();
            ReleaseLook();
            return Outcome::Running;
        }
        if (Shown(mgr_->bloodImage) || Shown(mgr_->cameraHorrorBaby))
            return Fail(fmt::format("night {}: the countdown ran out; the mission text last shown: \"{}\"", night_,
                                    lastText_));
        if (Now(world) - nightStart_ > options_.timeLimit)
            return Fail(fmt::format("night {} was not finished within {:g} s of game time; the mission text last "
                                    "shown: \"{}\"",
                                    night_, options_.timeLimit, lastText_));
        Play(world);
        return Outcome::Running;
    }

    std::string MissionText() const {
        if (!text_ || !text_->runtimeTextLocalization) return "";
        const auto* t = text_->runtimeTextLocalization->GetComponent<ui::Text>();
        return t ? t->text : "";
    }

    // A panel of the interface in the way: a dialogue line, a recipe. (An ad card
    // in a window takes the next tap, which closes it; the bot then taps again.)
    bool HandlePanels(platform::World& world) {
        if (mgr_->skipButton && Shown(mgr_->skipButton)) {
            StandStill();
            ReleaseLook();
            if (Now(world) - lastLine_ >= kLineReadTime && TapObject(world, mgr_->skipButton->gameObject())) {
                lastLine_ = Now(world);
                busyUntil_ = Now(world) + 0.1f;
            }
            return true;
        }
        for (const auto& panel : {text_->recipe0, text_->recipe1, text_->recipe2, mgr_->lighterRecipe}) {
            if (!Shown(panel)) continue;
            StandStill();
            ReleaseLook();
            if (platform::Transform* close = panel->transform().FindDeep("Close"))
                if (TapObject(world, close->gameObject())) busyUntil_ = Now(world) + kAfterTap;
            return true;
        }
        return false;
    }

    void Play(platform::World& world) {
        if (Busy(world)) {
            StandStill();
            return;
        }
        // The game lets go of a finger on the touch field when it takes the controls
        // away (a dialogue, an ad break): lift it too, and put it down again next frame.
        if (lookDown_ && mgr_->touchField && !mgr_->touchField->Pressed) {
            ReleaseLook();
            return;
        }
        if (HandlePanels(world)) return;
        if (!Shown(mgr_->playerControls) || !Shown(mgr_->touchField)) {
            StandStill();
            ReleaseLook();
            return;
        }
        GameObject* carried = hands_->machineItem.get();
        const bool broom = Shown(mgr_->broomButton), vacuum = Shown(mgr_->vacuumButton);

        // The fridge first: what it holds cannot be reached while it is shut.
        for (NewModeDoorController* d : doors_.Active(world)) {
            const auto* box = d->GetComponent<platform::BoxCollider>();
            if (d->isFridge && box && box->enabled() && Usable(d->gameObject())) return Use(world, d->gameObject());
        }
        // A part in the hands goes into the time machine.
        if (carried && IsMachinePart(*carried)) {
            if (GameObject* machine = world.FindWithTag("TimeMachine")) return Use(world, *machine);
        }
        GameObject* marker = paths_.First(world);
        GameObject* owner = marker && marker->transform().parent() ? &marker->transform().parent()->gameObject() : nullptr;
        if (owner && owner->activeInHierarchy()) {
            if (IsZoneTag(*owner)) return EnterZone(world, *owner);
            if (owner->GetComponent<DirtController>()) {
                if (broom || vacuum) return Clean(world, vacuum);
            } else if (Usable(*owner) && !IsMachinePart(*owner) && !(carried && owner == carried)) {
                return Use(world, *owner);
            }
        }
        if (!carried && !broom && !vacuum) {
            if (GameObject* p = Nearest(world, "MachineItem", [](const GameObject& o) { return IsMachinePart(o); }))
                return Use(world, *p);
        }
        if (broom || vacuum) return Clean(world, vacuum);
        if (GameObject* oven = Nearest(world, "BakeOven", nullptr)) {
            bakedUntil_ = Now(world) + kBakeTime;
            return Use(world, *oven);
        }
        if (Now(world) < bakedUntil_) return StandStill();
        if (!carried) {
            if (GameObject* p = Nearest(world, "MachineItem", [](const GameObject& o) { return IsMissionPickup(o); }))
                return Use(world, *p);
        }
        if (GameObject* bed = Nearest(world, "FinishNight", nullptr)) return Use(world, *bed);
        if (marker) {
            // What the marker stands by: the nearest usable thing that is not a door.
            GameObject* best = nullptr;
            float bestDistance = kNearMarker;
            for (GameObject* o : world.AllObjects()) {
                if (!Usable(*o) || o->GetComponent<NewModeDoorController>() || o == carried || IsMachinePart(*o)) continue;
                const float d = Flat(AimPointOf(*o), marker->transform().position());
                if (d < bestDistance) {
                    bestDistance = d;
                    best = o;
                }
            }
            if (best) return Use(world, *best);
            bool arrived = false;
            WalkTowards(world, marker->transform().position(), 0.3f, arrived);
            if (arrived) StandStill();
            return;
        }
        StandStill();
        ReleaseLook();
    }

    template <class Test>
    GameObject* Nearest(platform::World& world, const char* tag, Test test) {
        GameObject* best = nullptr;
        float bestDistance = std::numeric_limits<float>::max();
        const Vec3 feet = tpc_->transform().position();
        for (GameObject* o : world.FindGameObjectsWithTag(tag)) {
            if (!Usable(*o)) continue;
            if constexpr (!std::is_same_v<Test, std::nullptr_t>)
                if (!test(*o)) continue;
            const float d = Flat(o->transform().position(), feet);
            if (d < bestDistance) {
                bestDistance = d;
                best = o;
            }
        }
        return best;
    }

    void Use(platform::World& world, GameObject& target) { UseTarget(world, target, main_); }

    // Walks over the nearest dirt with the tool out; the vacuum is switched on first.
    void Clean(platform::World& world, bool vacuum) {
        GameObject* dirt = nullptr;
        float best = std::numeric_limits<float>::max();
        const Vec3 feet = tpc_->transform().position();
        for (GameObject* o : world.FindGameObjectsWithTag("Dirt")) {
            if (!o->activeInHierarchy()) continue;
            const float d = Flat(o->transform().position(), feet);
            if (d < best) {
                best = d;
                dirt = o;
            }
        }
        if (!dirt) return StandStill();
        if (vacuum && !mgr_->vacuumOn) {
            StandStill();
            if (TapObject(world, mgr_->vacuumButton->gameObject())) busyUntil_ = Now(world) + kAfterTap;
            return;
        }
        if (!vacuum && best < 1.6f && Now(world) - lastSweep_ > 1.0f) {
            if (TapObject(world, mgr_->broomButton->gameObject())) lastSweep_ = Now(world);
        }
        bool arrived = false;
        WalkTowards(world, dirt->transform().position(), 0.2f, arrived);
        if (arrived) {
            // On it and it is still there: step across it.
            Look(HeadingTo(feet, dirt->transform().position()) + 40, kWalkPitch);
            Walk(world, HeadingTo(feet, dirt->transform().position()) + 40);
        }
    }

    NewModeManager* mgr_ = nullptr;
    TextController* text_ = nullptr;
    NewModeLevelController* levels_ = nullptr;
    NewModeInteractController* hands_ = nullptr;
    platform::SceneId scene_ = 0;
    int night_ = -1;
    int nextNight_ = 0;
    float nightStart_ = 0;
    bool finished_ = false;
    bool menuPressed_ = false;
    bool locked_ = false;
    float menuStart_ = -1;
    float lastLine_ = -100;
    float lastSweep_ = -100;
    float bakedUntil_ = 0;
    std::string lastText_;
    Approach main_;
    SceneComponents<NewModeDoorController> doors_;
    platform::SceneTagged paths_{"Path"};  // the path marker, asked for every tick
};

std::string CheckNightOptions(const AutoplayOptions& o) {
    if (o.firstLevel < 0 || o.lastLevel >= kNightCount || o.firstLevel > o.lastLevel)
        return fmt::format("nights {}-{} are not nights 0-{}", o.firstLevel, o.lastLevel, kNightCount - 1);
    return "";
}

}  // namespace

NL_REGISTER_AUTOPLAY_MODE("night", NightBot, CheckNightOptions);

}  // namespace frontend::bot
