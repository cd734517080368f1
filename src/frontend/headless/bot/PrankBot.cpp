// The prank mode's bot: from the start-up scene it opens Pranks from the
// menu, throws every object of the bar until its stock is empty (ordinary
// throws tapped at the baby, action objects set down with a tap in the
// room), selects an empty one, watches the rewarded ad from the reward
// panel, throws that object once more and goes back to the menu, all by
// taps on the screen:
//
//   nightlight --headless --data-dir DIR --autoplay prank
//
// prints one line per object ("PrankBall: 4 throws, 3 hits"; a hit is the
// baby going into "hit", or for an action object being scared or dancing).
// --time-limit bounds the whole run in game seconds.
#include <vector>

#include <fmt/format.h>

#include "core/GameState.h"
#include "frontend/headless/bot/PlayerBot.h"
#include "platform/animation/Animator.h"
#include "platform/app/Log.h"
#include "platform/camera/Camera.h"
#include "platform/physics/Collider.h"
#include "platform/scene/World.h"
#include "platform/services/Services.h"
#include "platform/storage/PersistedStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UIEvents.h"
#include "prank/ObjectController.h"
#include "prank/ObjectInfo.h"
#include "prank/TeaserObject.h"
#include "prank/TeaserRayController.h"
#include "ui/ButtonInteractions.h"

namespace frontend::bot {

namespace ui = platform::ui;

namespace {

constexpr float kAfterPress = 0.3f;   // game seconds for a press to take effect
constexpr float kWatchThrow = 1.5f;   // an ordinary throw's flight and bounce
constexpr float kActionLimit = 10;    // an action object's wait and the baby's reaction
constexpr float kAdRetry = 3;         // press Watch again when no ad came

struct ObjectRecord {
    std::string name;
    int throws = 0;
    int hits = 0;
};

class PrankBot final : public PlayerBot {
public:
    PrankBot(const AutoplayOptions& options, float step, AutoplayInput* sink)
        : PlayerBot(options, step, sink) {}

    Outcome Tick(platform::World& world) override;

protected:
    // The room is looked at from a fixed camera: nothing to turn, no cross-hair.
    platform::ui::TouchField* LookField() const override { return nullptr; }
    CrossHair Aim() const override { return {}; }

private:
    enum class Step { Menu, Opening, Spend, AskReward, Watch, ThrowAgain, Back, Leaving };

    Outcome Menu(platform::World& world);
    Outcome Prank(platform::World& world);
    Outcome Spend(platform::World& world, int index, Step next);
    void WatchReactions(platform::World& world);

    // ---- fingers ------------------------------------------------------------------
    bool Press(platform::World& world, GameObject* target);
    bool TapInRoom(platform::World& world, const Vec3& point);

    // ---- the scene ------------------------------------------------------------------
    ui::Button* ObjectButton(int index) const;
    int Stock(platform::World& world, int index) const;
    bool BarUsable() const;
    GameObject* PanelButton(const char* name) const;
    GameObject* ButtonObject(int index) const {
        ui::Button* b = ObjectButton(index);
        return b ? &b->gameObject() : nullptr;
    }

    Step step_ = Step::Menu;
    float stepSince_ = 0;
    TeaserRayController* touch_ = nullptr;
    ObjectController* bar_ = nullptr;
    std::vector<ObjectRecord> objects_;
    int current_ = 0;      // the object being spent
    int thrown_ = -1;      // the object whose reactions are being counted
    bool selected_ = false;
    bool acting_ = false;  // waiting for an action object's reaction and the bar
    bool reacted_ = false;
    std::string lastState_;
    float lastTime_ = 0;
    int refill_ = 0;       // the object refilled by the ad
    float lastWatch_ = -100;
};

// ---- fingers ----------------------------------------------------------------------

// A tap on an interface object, when a finger there would reach it.
bool PrankBot::Press(platform::World& world, GameObject* target) {
    if (!target || !TapObject(world, *target)) return false;
    busyUntil_ = Now(world) + kAfterPress;
    return true;
}

// A tap on the room where `point` shows, unless the interface covers it there.
bool PrankBot::TapInRoom(platform::World& world, const Vec3& point) {
    platform::camera::Camera* camera = platform::camera::Camera::Main(world);
    if (!camera) return false;
    const Vec3 s = camera->WorldToScreenPoint(point);
    if (s.z <= 0) return false;
    const Vec2 at{s.x, s.y};
    const auto* events = world.GetSubsystem<ui::UIEvents>();
    if (events && events->Raycast(at)) return false;
    Tap(at);
    return true;
}

// ---- the scene --------------------------------------------------------------------

// The object buttons are the ones the baby greys after an action throw, in bar order.
ui::Button* PrankBot::ObjectButton(int index) const {
    if (!touch_ || !touch_->baby) return nullptr;
    const auto* group = touch_->baby->gameObject().GetComponent<ButtonInteractions>();
    if (!group || index < 0 || index >= static_cast<int>(group->interactionButtons.size()))
        return nullptr;
    return group->interactionButtons[static_cast<std::size_t>(index)].get();
}

int PrankBot::Stock(platform::World& world, int index) const {
    return world.store().GetInt(objects_[static_cast<std::size_t>(index)].name);
}

bool PrankBot::BarUsable() const {
    for (int i = 0; i < static_cast<int>(objects_.size()); ++i)
        if (ui::Button* b = ObjectButton(i); !b || !b->interactable) return false;
    return true;
}

GameObject* PrankBot::PanelButton(const char* name) const {
    if (!touch_ || !touch_->rewardPanel) return nullptr;
    platform::Transform* found = touch_->rewardPanel->transform().FindDeep(name);
    return found ? &found->gameObject() : nullptr;
}

// A hit is the baby going into "hit"; an action's effect is it being scared or dancing.
void PrankBot::WatchReactions(platform::World& world) {
    if (!touch_ || !touch_->baby) return;
    auto* animator = touch_->baby->gameObject().GetComponent<platform::animation::Animator>();
    if (!animator) return;
    const auto info = animator->GetCurrentAnimatorStateInfo(0);
    const bool again = info.name == lastState_ && info.normalizedTime < lastTime_;  // restarted
    const bool entered = info.name != lastState_ || again;
    if (entered && thrown_ >= 0 &&
        (info.name == "hit" || info.name == "scared" || info.name == "dancing")) {
        ++objects_[static_cast<std::size_t>(thrown_)].hits;
        if (info.name != "hit") reacted_ = true;
    }
    lastState_ = info.name;
    lastTime_ = info.normalizedTime;
    (void)world;
}

// ---- the frame --------------------------------------------------------------------

Outcome PrankBot::Tick(platform::World& world) {
    if (BeginFrame(world) == Outcome::Failed) return Outcome::Failed;
    if (Now(world) > options_.timeLimit)
        return Fail(fmt::format("not done within {} game seconds (stuck {})", options_.timeLimit,
                                step_ == Step::Menu       ? "in the menu"
                                : step_ == Step::Opening  ? "opening the prank room"
                                : step_ == Step::Spend    ? "spending the stocks"
                                : step_ == Step::AskReward ? "opening the reward panel"
                                : step_ == Step::Watch    ? "waiting for the rewarded ad's refill"
                                : step_ == Step::ThrowAgain ? "throwing the refilled object"
                                                              : "going back to the menu"));
    switch (world.activeSceneBuildIndex()) {
        case game::scenes::Startup: return Outcome::Running;
        case game::scenes::Menu: return Menu(world);
        case game::scenes::Prank: return Prank(world);
        default:
            return Fail(fmt::format("the game went to scene {}, not the prank room",
                                    world.activeSceneBuildIndex()));
    }
}

Outcome PrankBot::Menu(platform::World& world) {
    if (step_ == Step::Leaving) {
        for (const ObjectRecord& o : objects_)
            Out() << fmt::format("{}: {} throws, {} hits\n", o.name, o.throws, o.hits);
        return Outcome::Done;
    }
    if (step_ == Step::Opening) return Outcome::Running;  // the room is loading
    if (step_ != Step::Menu) return Fail("the prank room went back to the menu before the bot was done");
    if (Busy(world)) return Outcome::Running;
    auto shown = [&](const char* name) -> GameObject* {
        GameObject* o = world.Find(name);
        return o && o->activeInHierarchy() ? o : nullptr;
    };
    if (GameObject* pranks = shown("Prank")) {
        if (Press(world, pranks)) {
            platform::log::Info("autoplay: pressed Prank at frame {}", world.time.frameCount);
            step_ = Step::Opening;
            busyUntil_ = 1e9f;  // until the room opens
        }
    } else if (GameObject* play = shown("Play")) {
        Press(world, play);
    }
    return Outcome::Running;
}

Outcome PrankBot::Prank(platform::World& world) {
    if (step_ == Step::Opening) {
        touch_ = world.FindObjectOfType<TeaserRayController>();
        bar_ = world.FindObjectOfType<ObjectController>();
        if (!touch_ || !bar_) return Fail("the prank room has no TeaserRayController or ObjectController");
        for (const auto& element : bar_->hitObject) {
            const ObjectInfo* info = element ? element->GetComponent<ObjectInfo>() : nullptr;
            objects_.push_back({info ? info->objectName : std::string("?"), 0, 0});
        }
        if (objects_.empty()) return Fail("the prank room's bar has no objects");
        step_ = Step::Spend;
        busyUntil_ = Now(world) + 0.5f;  // let the bar show its counts
        stepSince_ = Now(world);
        return Outcome::Running;
    }
    if (!touch_ || !bar_) return Fail("the prank room changed under the bot");
    WatchReactions(world);
    if (Busy(world)) return Outcome::Running;

    switch (step_) {
        case Step::Spend: {
            while (current_ < static_cast<int>(objects_.size()) && !selected_ && !acting_ &&
                   Stock(world, current_) < 1)
                ++current_;
            if (current_ >= static_cast<int>(objects_.size())) {
                step_ = Step::AskReward;
                return Outcome::Running;
            }
            return Spend(world, current_, Step::Spend);
        }
        case Step::AskReward:
            // Selecting an empty object opens the reward panel instead.
            if (touch_->rewardPanel && touch_->rewardPanel->activeInHierarchy()) {
                step_ = Step::Watch;
                return Outcome::Running;
            }
            Press(world, ButtonObject(refill_));
            return Outcome::Running;
        case Step::Watch:
            if (Stock(world, refill_) == 3 && !touch_->rewardPanel->activeInHierarchy()) {
                platform::log::Info("autoplay: {} refilled by the rewarded ad", objects_[refill_].name);
                step_ = Step::ThrowAgain;
                return Outcome::Running;
            }
            // An ad on screen covers the room until it ends.
            if (auto* services = world.GetSubsystem<platform::services::Services>();
                services && services->screen().Card()) {
                lastWatch_ = Now(world);
                return Outcome::Running;
            }
            // No ad came (still loading, or none filled): the player presses again.
            if (Now(world) - lastWatch_ > kAdRetry && Press(world, PanelButton("Watch")))
                lastWatch_ = Now(world);
            return Outcome::Running;
        case Step::ThrowAgain:
            if (objects_[refill_].throws >= 4 && !selected_ && !acting_) {
                step_ = Step::Back;
                return Outcome::Running;
            }
            return Spend(world, refill_, Step::ThrowAgain);
        case Step::Back:
            if (world.Find("Canvas/TopBar/Back") && Press(world, world.Find("Canvas/TopBar/Back"))) {
                step_ = Step::Leaving;
                busyUntil_ = 1e9f;
            }
            return Outcome::Running;
        default: return Outcome::Running;
    }
}

// One throw of object `index`: select it, tap, then watch what it does.
Outcome PrankBot::Spend(platform::World& world, int index, Step) {
    ObjectRecord& record = objects_[static_cast<std::size_t>(index)];
    if (acting_) {
        // An action object: the baby reacts, then the bar comes back.
        if (reacted_ && BarUsable()) {
            acting_ = false;
            thrown_ = -1;
        } else if (Now(world) - stepSince_ > kActionLimit) {
            return Fail(fmt::format("{} was set down but the baby did not react and the bar did not "
                                    "come back within {} s",
                                    record.name, kActionLimit));
        }
        return Outcome::Running;
    }
    if (!selected_) {
        if (!BarUsable()) return Outcome::Running;
        if (Press(world, ButtonObject(index))) selected_ = true;
        return Outcome::Running;
    }
    GameObject* chosen = touch_->instantiateObj.get();
    if (!chosen) {
        selected_ = false;
        return Fail(fmt::format("pressing {}'s button selected nothing (stock {})", record.name,
                                Stock(world, index)));
    }
    const auto* teaser = chosen->GetComponent<TeaserObject>();
    const bool action = teaser && teaser->isAction;
    // Aim at the middle of the baby's first tagged body part.
    Vec3 aim = touch_->baby->position();
    for (const auto* c : touch_->baby->gameObject().GetComponentsInChildren<platform::Collider>())
        if (c->gameObject().CompareTag("TeaserBaby")) {
            aim = c->transform().position();
            break;
        }
    if (!TapInRoom(world, aim)) return Fail(fmt::format("the baby is not in sight to throw {}", record.name));
    ++record.throws;
    thrown_ = index;
    selected_ = false;
    reacted_ = false;
    stepSince_ = Now(world);
    if (action) {
        acting_ = true;
        busyUntil_ = Now(world) + kAfterPress;
    } else {
        busyUntil_ = Now(world) + kWatchThrow;
    }
    return Outcome::Running;
}

}  // namespace

NL_REGISTER_AUTOPLAY_MODE("prank", PrankBot, nullptr);

}  // namespace frontend::bot
