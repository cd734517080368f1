/*
 * Runs a night as a chain of numbered steps. Start copies the night index from the level
 * controller and plays step 0; after that, each call of UpdateMissionText sets the mission text,
 * runs the current step and moves on by one. Steps switch scene objects, colliders and outlines,
 * and lead the player by moving through one list of path markers per night. Shared buttons, the
 * sound source and the path line are reached through the manager. An unset reference does not stop
 * a step: the rest of its work still runs.
 */
#include "night/TextController.h"

#include <fmt/format.h>

#include "core/Services.h"
#include "menu/DynamicTextController.h"
#include "night/BabyWalkController.h"
#include "night/NewModeDoorController.h"
#include "night/NewModeLevelController.h"
#include "night/NewModeManager.h"
#include "night/NightSwitches.h"
#include "platform/app/Log.h"
#include "platform/data/Registry.h"
#include "rendering/MyOutLine.h"
#include "story/MinimapFinder.h"
#include "ui/RuntimeTextLocalization.h"

NL_REGISTER_COMPONENT(TextController) {
    t.Field("newModeManager", &TextController::newModeManager);
    t.Field("runtimeTextLocalization", &TextController::runtimeTextLocalization);
    t.Field("nightText", &TextController::nightText);
    t.Field("nightTextDynamic", &TextController::nightTextDynamic);
    t.Field("doorKnock", &TextController::doorKnock);
    t.Field("babySitModel", &TextController::babySitModel);
    t.Field("babySitModel1", &TextController::babySitModel1);
    t.Field("babySitModel2", &TextController::babySitModel2);
    t.Field("babySitModel3", &TextController::babySitModel3);
    t.Field("babyWalkModel", &TextController::babyWalkModel);
    t.Field("babyWalkController", &TextController::babyWalkController);
    t.Field("headAim", &TextController::headAim);
    t.Field("newModeDoorController", &TextController::newModeDoorController);
    t.Field("bedCollider", &TextController::bedCollider);
    t.Field("bedCollider1", &TextController::bedCollider1);
    t.Field("bedCollider2", &TextController::bedCollider2);
    t.Field("bedOutline", &TextController::bedOutline);
    t.Field("broom", &TextController::broom);
    t.Field("dirt", &TextController::dirt);
    t.Field("dirtController0", &TextController::dirtController0);
    t.Field("dirtController1", &TextController::dirtController1);
    t.Field("dirt1_Outline", &TextController::dirt1_Outline);
    t.Field("dirt2_Outline", &TextController::dirt2_Outline);
    t.Field("stairsCollider", &TextController::stairsCollider);
    t.Field("kitchenCollider", &TextController::kitchenCollider);
    t.Field("babyCollider", &TextController::babyCollider);
    t.Field("babyCollider3", &TextController::babyCollider3);
    t.Field("vacuumRecipe", &TextController::vacuumRecipe);
    t.Field("magicOvenRecipe", &TextController::magicOvenRecipe);
    t.Field("magicMirrorRecipe", &TextController::magicMirrorRecipe);
    t.Field("recipe0", &TextController::recipe0);
    t.Field("recipe1", &TextController::recipe1);
    t.Field("recipe2", &TextController::recipe2);
    t.Field("ingredients", &TextController::ingredients);
    t.Field("ingredients1", &TextController::ingredients1);
    t.Field("ingredients2", &TextController::ingredients2);
    t.Field("timeMachineParticle", &TextController::timeMachineParticle);
    t.Field("timeMachineParticle1", &TextController::timeMachineParticle1);
    t.Field("timeMachineParticle2", &TextController::timeMachineParticle2);
    t.Field("dustTick", &TextController::dustTick);
    t.Field("motorTick", &TextController::motorTick);
    t.Field("buttonTick", &TextController::buttonTick);
    t.Field("handleTick", &TextController::handleTick);
    t.Field("boxTick", &TextController::boxTick);
    t.Field("redGlassTick", &TextController::redGlassTick);
    t.Field("frameTick", &TextController::frameTick);
    t.Field("faceTick", &TextController::faceTick);
    t.Field("fridgeCollider", &TextController::fridgeCollider);
    t.Field("cakeCollider", &TextController::cakeCollider);
    t.Field("cupcake", &TextController::cupcake);
    t.Field("place1", &TextController::place1);
    t.Field("place2", &TextController::place2);
    t.Field("nightFinishCollider", &TextController::nightFinishCollider);
    t.Field("wallet", &TextController::wallet);
    t.Field("babyHorror", &TextController::babyHorror);
    t.Field("night0Paths", &TextController::night0Paths);
    t.Field("night1Paths", &TextController::night1Paths);
    t.Field("night2Paths", &TextController::night2Paths);
    t.Field("night3Paths", &TextController::night3Paths);
    t.Method("UpdateMissionText", &TextController::UpdateMissionText);
    t.Method("UpdateNight1Path", &TextController::UpdateNight1Path);
    t.Method("UpdateNight2Path", &TextController::UpdateNight2Path);
    t.Method("UpdateNight3Path", &TextController::UpdateNight3Path);
    t.Method("UpdateNight4Path", &TextController::UpdateNight4Path);
    t.Method("MachinePathUpdate", &TextController::MachinePathUpdate);
    t.Method("TrueRecipe", &TextController::TrueRecipe);
    t.Method("Level1Analytics", &TextController::Level1Analytics);
    t.Method("UpdateScoreAfterTime", &TextController::UpdateScoreAfterTime);
}

namespace {

constexpr float kTitleDelay = 0.1f;
constexpr int kReportedSteps = 15;  // the first night's steps 0..14 go to analytics

}  // namespace

NewModeManager* TextController::Manager() {
    return newModeManager.get();
}

// Names the point in the chain for error lines. While a step runs, stepInProgress_ holds its
// number. Between steps it is -1 and nightMissionIndex already points at the next step, hence the
// minus one: after night 0 finishes step 3 the index is 4 and the text reads "night 0 after step
// 3".
std::string TextController::Where() const {
    if (stepInProgress_ >= 0) return fmt::format("night {} step {}", nightIndex, stepInProgress_);
    return fmt::format("night {} after step {}", nightIndex, nightMissionIndex - 1);
}

// The field name is used only for the error line. An unset reference is logged and the caller
// carries on, so the later switches of the same step are still made.
void TextController::Switch(const Object& object, bool on, const char* field) {
    if (platform::GameObject* o = object.get()) {
        o->SetActive(on);
        return;
    }
    platform::log::Error("TextController on '{}': {}: '{}' is not set", gameObject().name, Where(),
                         field);
}

// Changes only the collider, so the object keeps its visibility and its other components. Null is
// reported here with the field name; an object that has no box collider is reported by the night
// helper, which gets the night and step as the caller's name.
void TextController::SwitchBoxCollider(platform::GameObject* object, bool on, const char* field) {
    if (!object) {
        platform::log::Error("TextController on '{}': {}: '{}' is not set", gameObject().name,
                             Where(), field);
        return;
    }
    night::SetBoxCollider(*object, on, fmt::format("TextController ({})", Where()));
}

// nightIndex must be set before UpdateMissionText is called, because that call already runs step 0
// of the night. Whatever step 0 needs therefore has to be wired by the time this runs.
void TextController::Start() {
    nightMissionIndex = 0;
    NewModeManager* manager = Manager();
    NewModeLevelController* levels = manager ? manager->newModeLevelController.get() : nullptr;
    if (!levels) {
        // Without the per-night set-up there is no chain to run; an index
        // outside the nights makes every later call do nothing.
        platform::log::Error("TextController on '{}': no night manager with a newModeLevelController",
                             gameObject().name);
        nightIndex = -1;
        return;
    }
    // A private copy: the manager advances the process-wide night at the
    // night's end, and the running chain must not change under it.
    nightIndex = levels->levelIndex;
    UpdateMissionText();
}

// One call plays one step. The text key is built from night and step, so step 4 of night index 1
// asks for "night_1_4". A step number past the last case still updates the text and raises the
// index, but switches nothing.
void TextController::UpdateMissionText() {
    const int night = nightIndex;
    const int step = nightMissionIndex;
    if (night < 0 || night > 3) return;

    if (RuntimeTextLocalization* text = runtimeTextLocalization.get())
        text->UpdateLocalization(fmt::format("night_{}_{}", night, step));
    else
        platform::log::Error("TextController on '{}': 'runtimeTextLocalization' is not set",
                             gameObject().name);
    // Night 0 is left out because its step 2 shows the title itself. The other nights show it
    // again at every step. Titles count from 1, so night index 1 is shown as 2.
    if (night != 0) ShowNightTitle(night + 1);

    // Set only around the step's own work so that Where can name the running step. It has to go
    // back to -1 afterwards, or errors from later calls, such as a path update between steps,
    // would be put down to a step that has ended.
    stepInProgress_ = step;
    switch (night) {
        case 0: Night0Step(step); break;
        case 1: Night1Step(step); break;
        case 2: Night2Step(step); break;
        case 3: Night3Step(step); break;
    }
    stepInProgress_ = -1;

    // The step number becomes part of the event name: step 0 sends "Dlevel_0" and step 14 sends
    // "Dlevel_14". Other nights and later steps send nothing.
    if (night == 0 && step < kReportedSteps) Level1Analytics(fmt::format("Dlevel_{}", step));
    // Raised only after the step has run, so during the step the index still names the step being
    // played.
    nightMissionIndex = step + 1;
}

// The text object is switched on at once, while its number follows from the routine after the
// short delay. The routine is started even when nightText is unset, because the number is written
// through a separate reference, nightTextDynamic.
void TextController::ShowNightTitle(int number) {
    if (platform::ui::Text* title = nightText.get())
        title->gameObject().SetActive(true);
    else
        platform::log::Error("TextController on '{}': {}: 'nightText' is not set", gameObject().name,
                             Where());
    StartRoutine(UpdateScoreAfterTime(kTitleDelay, number));
}

// Steps 0 and 4 leave the path alone; each of the other thirteen moves it by one entry of
// night0Paths. Adding or removing an AdvancePath call shifts every later marker of the night, so
// the list has to be changed with it. Work that needs the manager is guarded separately, and the
// rest of a step runs without it.
void TextController::Night0Step(int step) {
    NewModeManager* manager = Manager();
    switch (step) {
        case 0:
            Switch(babySitModel, true, "babySitModel");
            break;
        case 1:
            Switch(bedCollider, true, "bedCollider");
            AdvancePath();
            break;
        case 2:
            ShowNightTitle(1);
            Switch(babySitModel, false, "babySitModel");
            Switch(babyWalkModel, true, "babyWalkModel");
            if (manager) night::PlayOnce(manager->objectSound, doorKnock);
            AdvancePath();
            break;
        case 3:
            Switch(babyWalkModel, true, "babyWalkModel");
            if (BabyWalkController* baby = babyWalkController.get()) {
                baby->FollowPos();
                baby->walkBool = true;
            } else {
                platform::log::Error("TextController on '{}': {}: 'babyWalkController' is not set",
                                     gameObject().name, Where());
            }
            if (NewModeDoorController* door = newModeDoorController.get())
                door->DoorOpen();
            else
                platform::log::Error("TextController on '{}': {}: 'newModeDoorController' is not set",
                                     gameObject().name, Where());
            // Only the collider goes off; the walking model stays visible until step 6.
            SwitchBoxCollider(babyWalkController ? &babyWalkController->gameObject() : nullptr, false,
                              "babyWalkController");
            // The aim's object stays active and only its weight drops to 0.
            if (auto* aim = headAim.get())
                aim->weight = 0;
            else
                platform::log::Error("TextController on '{}': {}: 'headAim' is not set",
                                     gameObject().name, Where());
            Switch(dirt, true, "dirt");
            AdvancePath();
            break;
        case 4:
            // Repeats the switch from step 3, so the collider is off from here on even if
            // something turned it on in between.
            SwitchBoxCollider(babyWalkController ? &babyWalkController->gameObject() : nullptr, false,
                              "babyWalkController");
            break;
        case 5:
            Switch(broom, true, "broom");
            AdvancePath();
            break;
        case 6:
            Switch(babyWalkModel, false, "babyWalkModel");
            AdvancePath();
            // Lights the first group of dirt; step 7 puts it out again.
            SetOutlines(dirt1_Outline, true, "dirt1_Outline");
            break;
        case 7:
            Switch(stairsCollider, true, "stairsCollider");
            AdvancePath();
            // By now entries of this list may be gone along with the dirt they belonged to. The
            // cleanedAway flag keeps missing entries, or an empty list, from being logged as
            // errors; outlines that still exist are switched off as usual.
            SetOutlines(dirt1_Outline, false, "dirt1_Outline", /*cleanedAway=*/true);
            break;
        case 8:
            // Hands over from the first dirt group to the second: one controller goes off, the
            // other comes on, and the second group's outlines light up.
            Switch(dirtController0, false, "dirtController0");
            Switch(dirtController1, true, "dirtController1");
            Switch(babyCollider, true, "babyCollider");
            Switch(broom, false, "broom");
            AdvancePath();
            SetOutlines(dirt2_Outline, true, "dirt2_Outline");
            break;
        case 9:
            AdvancePath();
            // The sitting model has been hidden since step 2. It is shown again here, and its
            // collider is switched on separately because activating an object does not enable a
            // disabled collider.
            Switch(babySitModel, true, "babySitModel");
            SwitchBoxCollider(babySitModel.get(), true, "babySitModel");
            // Called without cleanedAway, unlike step 7: this group is lit again in step 12, so
            // its entries are still expected to exist and a missing one is logged.
            SetOutlines(dirt2_Outline, false, "dirt2_Outline");
            break;
        case 10:
            Switch(vacuumRecipe, true, "vacuumRecipe");
            AdvancePath();
            break;
        case 11:
            Switch(ingredients, true, "ingredients");
            Switch(timeMachineParticle, true, "timeMachineParticle");
            AdvancePath();
            // The recipe button and the machine particles are visible only between this step and
            // step 12, which switches both off.
            if (manager) Switch(manager->recipe0Button, true, "newModeManager.recipe0Button");
            break;
        case 12:
            Switch(broom, false, "broom");
            Switch(timeMachineParticle, false, "timeMachineParticle");
            if (manager) Switch(manager->recipe0Button, false, "newModeManager.recipe0Button");
            AdvancePath();
            SetOutlines(dirt2_Outline, true, "dirt2_Outline");
            break;
        case 13:
            SwitchBoxCollider(babySitModel.get(), true, "babySitModel");
            AdvancePath();
            break;
        case 14:
            Switch(nightFinishCollider, true, "nightFinishCollider");
            AdvancePath();
            break;
        default:
            break;
    }
}

// Steps 1, 2, 3, 5 and 8 each move the path by one entry of night1Paths; the other steps leave the
// marker where it is.
void TextController::Night1Step(int step) {
    NewModeManager* manager = Manager();
    switch (step) {
        case 0:
            Switch(babySitModel1, true, "babySitModel1");
            break;
        case 1:
            Switch(kitchenCollider, true, "kitchenCollider");
            AdvancePath();
            break;
        case 2:
            SwitchBoxCollider(babySitModel1.get(), true, "babySitModel1");
            AdvancePath();
            break;
        case 3:
            Switch(magicOvenRecipe, true, "magicOvenRecipe");
            // This reference points at the collider itself, not at its object, so only the
            // component is enabled and the object's active state is not touched.
            if (platform::BoxCollider* fridge = fridgeCollider.get())
                fridge->SetEnabled(true);
            else
                platform::log::Error("TextController on '{}': {}: 'fridgeCollider' is not set",
                                     gameObject().name, Where());
            AdvancePath();
            break;
        case 4:
            Switch(ingredients1, true, "ingredients1");
            Switch(timeMachineParticle1, true, "timeMachineParticle1");
            if (manager) Switch(manager->recipe1Button, true, "newModeManager.recipe1Button");
            // Hides the line without changing the marker. It comes back with the next path move or
            // with MachinePathUpdate, since both show the line first.
            ShowPathLine(false);
            break;
        case 5:
            Switch(timeMachineParticle1, false, "timeMachineParticle1");
            Switch(cakeCollider, true, "cakeCollider");
            AdvancePath();
            if (manager) Switch(manager->recipe1Button, false, "newModeManager.recipe1Button");
            break;
        case 7:
            Switch(cupcake, true, "cupcake");
            Switch(place1, true, "place1");
            break;
        case 8:
            Switch(bedCollider1, true, "bedCollider1");
            AdvancePath();
            // The arrow is hidden only now, at the last step that does anything on this night.
            if (manager) Switch(manager->machineArrow, false, "newModeManager.machineArrow");
            break;
        default:  // step 6 only changes the text
            break;
    }
}

// Only steps 1 and 4 move the path here. Step 2 hides the line and step 3 shows it again.
void TextController::Night2Step(int step) {
    NewModeManager* manager = Manager();
    switch (step) {
        case 0:
            Switch(babySitModel2, true, "babySitModel2");
            break;
        case 1:
            Switch(magicMirrorRecipe, true, "magicMirrorRecipe");
            AdvancePath();
            break;
        case 2:
            Switch(ingredients2, true, "ingredients2");
            Switch(timeMachineParticle2, true, "timeMachineParticle2");
            ShowPathLine(false);
            if (manager) Switch(manager->recipe2Button, true, "newModeManager.recipe2Button");
            break;
        case 3:
            Switch(place2, true, "place2");
            Switch(timeMachineParticle2, false, "timeMachineParticle2");
            // Shows the line where it already leads. AdvancePath would also use up an entry of
            // night2Paths and put step 4 one marker too far.
            ShowPathLine(true);
            if (manager) Switch(manager->recipe2Button, false, "newModeManager.recipe2Button");
            break;
        case 4:
            Switch(bedCollider2, true, "bedCollider2");
            AdvancePath();
            break;
        default:
            break;
    }
}

// Steps 1 to 3 each move the path by one entry of night3Paths. Step 4 hides the line, and no later
// step of this night brings it back.
void TextController::Night3Step(int step) {
    NewModeManager* manager = Manager();
    switch (step) {
        case 0:
            Switch(babySitModel3, true, "babySitModel3");
            break;
        case 1:
            Switch(wallet, true, "wallet");
            AdvancePath();
            break;
        case 2:
            Switch(babyCollider3, true, "babyCollider3");
            Switch(babySitModel3, false, "babySitModel3");
            AdvancePath();
            break;
        case 3:
            // The manager sets up the locked door before the path moves on. Without a manager this
            // part is passed over and the path call below still runs.
            if (manager) manager->SetupLockedDoor();
            AdvancePath();
            break;
        case 4:
            ShowPathLine(false);
            break;
        case 5:
            // Enables the collider only; the object itself is not activated here.
            SwitchBoxCollider(babyHorror.get(), true, "babyHorror");
            break;
        default:
            break;
    }
}

// The line belongs to the manager, so an unset manager and a manager without a line end in the
// same error and no change. The marker objects are not touched in either direction.
void TextController::ShowPathLine(bool shown) {
    NewModeManager* manager = Manager();
    MinimapFinder* line = manager ? manager->minimapFinder.get() : nullptr;
    if (!line) {
        platform::log::Error("TextController on '{}': {}: the night manager has no minimapFinder",
                             gameObject().name, Where());
        return;
    }
    if (shown)
        line->ShowLine();
    else
        line->HideLine();
}

// Picks the list by the running night. The method names count nights from 1 and the lists from 0,
// so night index 0 goes to UpdateNight1Path, which walks night0Paths. An index outside 0 to 3 does
// nothing.
void TextController::AdvancePath() {
    switch (nightIndex) {
        case 0: UpdateNight1Path(); break;
        case 1: UpdateNight2Path(); break;
        case 2: UpdateNight3Path(); break;
        case 3: UpdateNight4Path(); break;
        default: break;
    }
}

// These four can also be called by name from outside. Each moves its own list whatever nightIndex
// is, so a caller has to pick the one for the running night.
void TextController::UpdateNight1Path() { AdvancePath(night0Paths, night0PathIndex, "night0Paths"); }
void TextController::UpdateNight2Path() { AdvancePath(night1Paths, night1PathIndex, "night1Paths"); }
void TextController::UpdateNight3Path() { AdvancePath(night2Paths, night2PathIndex, "night2Paths"); }
void TextController::UpdateNight4Path() { AdvancePath(night3Paths, night3PathIndex, "night3Paths"); }

// Position is raised before it is used, and stays raised when the entry is missing. From position
// 2 in a list of five, the call goes to entry 3. If entry 3 is unset, the markers stay as they
// are, an error is logged, and the next call tries entry 4, so later steps still meet their own
// markers.
void TextController::AdvancePath(std::vector<Object>& list, int& position, const char* listName) {
    ShowPathLine(true);
    ++position;
    const bool fits = position < static_cast<int>(list.size()) && list[position];
    if (!fits) {
        // A list sized short for its night: the line keeps leading to the
        // last marker rather than to nothing, and the night goes on.
        platform::log::Error("TextController on '{}': {}: {} has no entry {} to move the path to",
                             gameObject().name, Where(), listName, position);
        return;
    }
    // All markers go off before the new one comes on, which leaves exactly one active even if
    // several were on in the scene. In the reverse order the loop would switch the new marker off
    // again. The destination is updated last, once the new marker is the active one.
    for (const Object& entry : list)
        if (platform::GameObject* marker = entry.get()) marker->SetActive(false);
    list[position]->SetActive(true);
    if (NewModeManager* manager = Manager())
        if (MinimapFinder* line = manager->minimapFinder.get()) line->UpdateDestination();
}

// Missing entries are counted and reported in one line for the whole list instead of one line
// each. With four entries of which one is gone, three outlines are switched and the error reads
// "has 1 missing entry".
void TextController::SetOutlines(std::vector<Ref<MyOutLine>>& list, bool on, const char* listName,
                                 bool cleanedAway) {
    if (list.empty() && !cleanedAway) {
        platform::log::Error("TextController on '{}': {}: {} is empty", gameObject().name, Where(),
                             listName);
        return;
    }
    int missing = 0;
    for (const Ref<MyOutLine>& entry : list) {
        if (MyOutLine* outline = entry.get())
            outline->SetEnabled(on);
        else
            ++missing;
    }
    if (missing > 0 && !cleanedAway)
        platform::log::Error("TextController on '{}': {}: {} has {} missing {}", gameObject().name,
                             Where(), listName, missing, missing == 1 ? "entry" : "entries");
}

void TextController::MachinePathUpdate() {
    ShowPathLine(true);
    // Only the first machine part of a scene moves the path (to the time
    // machine); later ones only show the line again.
    if (!once && nightIndex >= 0 && nightIndex <= 2) AdvancePath();
    once = true;
}

// Shows the recipe that belongs to the running night. Night index 3 has none, so the call does
// nothing there, as it does after a failed start.
void TextController::TrueRecipe() {
    switch (nightIndex) {
        case 0: Switch(recipe0, true, "recipe0"); break;
        case 1: Switch(recipe1, true, "recipe1"); break;
        case 2: Switch(recipe2, true, "recipe2"); break;
        default: break;
    }
}

// Without an analytics service the event is dropped silently. The text is taken by value so that
// it can be moved on without a copy.
void TextController::Level1Analytics(std::string missionText) {
    if (GA_Manager* analytics = game::Analytics()) analytics->TriggerDesignEvent(std::move(missionText));
}

// Runs on after its caller has returned, so both parameters are taken by value; references could
// point at dead variables after the wait. The title reference is looked up only after the delay,
// so one that is gone by then is logged instead of used.
platform::Routine TextController::UpdateScoreAfterTime(float time, int index) {
    co_await platform::Seconds{time};
    if (DynamicTextController* title = nightTextDynamic.get())
        title->UpdateScore(index);
    else
        platform::log::Error("TextController on '{}': 'nightTextDynamic' is not set", gameObject().name);
}
