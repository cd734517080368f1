/*
 * Consumes the parts dropped into the machine: the trigger handler finds the part, looks its id up
 * in a table for the tick to show, schedules the matching recipe callback by name, then destroys
 * the part and counts it. The count, not the table match, decides when the product appears and the
 * mission moves on. TextController is reached through the night manager looked up at start, and
 * the code carries on with less to show when either is absent.
 */
#include "night/TimeMachineController.h"

#include <string_view>

#include "night/MachineItem.h"
#include "night/NewModeManager.h"
#include "night/NightSwitches.h"
#include "night/TextController.h"
#include "platform/app/Log.h"
#include "platform/data/Registry.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/World.h"
#include "story/MinimapFinder.h"

NL_REGISTER_COMPONENT(TimeMachineController) {
    t.Field("objectPos", &TimeMachineController::objectPos);
    t.Field("instantiateObject", &TimeMachineController::instantiateObject);
    t.Field("objectCount", &TimeMachineController::objectCount);
    t.Field("counter", &TimeMachineController::counter);
    t.Field("newModeManager", &TimeMachineController::newModeManager);
    t.Method("Recipe0TrueAfterTime", &TimeMachineController::Recipe0TrueAfterTime);
    t.Method("Recipe1TrueAfterTime", &TimeMachineController::Recipe1TrueAfterTime);
    t.Method("Recipe2TrueAfterTime", &TimeMachineController::Recipe2TrueAfterTime);
}

namespace {

using Tick = platform::Ref<platform::GameObject> TextController::*;

// The tick is a pointer to a TextController member, so the table can be constant and is applied to
// the live object later. The routine name has to match one registered with t.Method above, because
// Invoke finds it by that string.
struct PartEntry {
    std::string_view id;
    Tick tick;
    const char* recipeRoutine;
};

// Which tick each known part shows, and which night's recipe comes back.
constexpr PartEntry kParts[] = {
    {"dustbag", &TextController::dustTick, "Recipe0TrueAfterTime"},
    {"motor", &TextController::motorTick, "Recipe0TrueAfterTime"},
    {"button", &TextController::buttonTick, "Recipe0TrueAfterTime"},
    {"handle", &TextController::handleTick, "Recipe1TrueAfterTime"},
    {"box", &TextController::boxTick, "Recipe1TrueAfterTime"},
    {"face", &TextController::faceTick, "Recipe2TrueAfterTime"},
    {"redGlass", &TextController::redGlassTick, "Recipe2TrueAfterTime"},
    {"frame", &TextController::frameTick, "Recipe2TrueAfterTime"},
};

}  // namespace

void TimeMachineController::Start() {
    newModeManager = world().FindObjectOfType<NewModeManager>();
    if (!newModeManager)
        platform::log::Error("TimeMachineController on '{}': the scene has no night manager",
                             night::PathOf(gameObject()));
}

void TimeMachineController::OnTriggerEnter(platform::Collider& other) {
    // The part is the object of the body the collider belongs to.
    platform::Rigidbody* body = other.attachedRigidbody();
    // A collider without a body stands for its own object.
    platform::GameObject& part = body ? body->gameObject() : other.gameObject();
    // A part with several colliders can enter more than once before it is gone; the
    // pending-destroy test makes it count once.
    if (!part.CompareTag("Finish") || part.destroyPending()) return;

    NewModeManager* manager = newModeManager.get();
    TextController* texts = manager ? manager->textController.get() : nullptr;
    if (!manager)
        platform::log::Error("TimeMachineController on '{}': no night manager to take part '{}'",
                             night::PathOf(gameObject()), night::PathOf(part));

    if (auto* item = night::Need<MachineItem>(part, "TimeMachineController", "tick off on the recipe")) {
        // An id that matches no entry shows no tick and schedules no recipe, yet the part is still
        // consumed and counted below.
        for (const PartEntry& entry : kParts) {
            if (item->id != entry.id) continue;
            if (texts) night::SetShown(texts->*entry.tick, true);
            Invoke(entry.recipeRoutine, 0.5f);
            break;
        }
    }

    if (manager) {
        night::SetShown(manager->machineArrow, false);
        if (manager->minimapFinder) manager->minimapFinder->HideLine();
        night::PlayOnce(manager->objectSound, manager->dropObject);
    }
    world().Destroy(&part);

    ++counter;
    // Equality makes the product appear once: with objectCount 3 the third part triggers it, and a
    // fourth would only raise the counter.
    if (counter == objectCount) {
        if (platform::GameObject* original = instantiateObject.get()) {
            // A template kept in the scene is hidden; what the machine makes is shown.
            world().Instantiate(*original, transform().position(), platform::Quat{1, 0, 0, 0})->SetActive(true);
        } else
            platform::log::Error("TimeMachineController on '{}': no instantiateObject to produce",
                                 night::PathOf(gameObject()));
        if (texts) texts->UpdateMissionText();
        if (manager) night::PlayOnce(manager->objectSound, manager->instantiateObject);
    }
    // Hidden until the next part is picked up.
    gameObject().SetActive(false);
}

namespace {

// The manager and its TextController are looked up when the delayed call runs, not when the part
// went in, so either may be gone by then. The ping needs only the manager.
void ShowRecipe(NewModeManager* manager, platform::Ref<platform::GameObject> TextController::*recipe) {
    if (!manager) return;
    if (TextController* texts = manager->textController.get()) night::SetShown(texts->*recipe, true);
    night::PlayOnce(manager->objectSound, manager->pingSound);
}

}  // namespace

void TimeMachineController::Recipe0TrueAfterTime() { ShowRecipe(newModeManager.get(), &TextController::recipe0); }
void TimeMachineController::Recipe1TrueAfterTime() { ShowRecipe(newModeManager.get(), &TextController::recipe1); }
void TimeMachineController::Recipe2TrueAfterTime() { ShowRecipe(newModeManager.get(), &TextController::recipe2); }
