#include "night/TextController.h"

#include "menu/DynamicTextController.h"
#include "platform/data/Registry.h"
#include "ui/RuntimeTextLocalization.h"

NL_REGISTER_COMPONENT(TextController) {
    // TODO(night-c): "newModeManager", "babyWalkController", "newModeDoorController",
    // "dirt1_Outline" and "dirt2_Outline" register once their types' headers are on main.
    t.Field("runtimeTextLocalization", &TextController::runtimeTextLocalization);
    t.Field("nightText", &TextController::nightText);
    t.Field("nightTextDynamic", &TextController::nightTextDynamic);
    t.Field("doorKnock", &TextController::doorKnock);
    t.Field("babySitModel", &TextController::babySitModel);
    t.Field("babySitModel1", &TextController::babySitModel1);
    t.Field("babySitModel2", &TextController::babySitModel2);
    t.Field("babySitModel3", &TextController::babySitModel3);
    t.Field("babyWalkModel", &TextController::babyWalkModel);
    t.Field("headAim", &TextController::headAim);
    t.Field("bedCollider", &TextController::bedCollider);
    t.Field("bedCollider1", &TextController::bedCollider1);
    t.Field("bedCollider2", &TextController::bedCollider2);
    t.Field("bedOutline", &TextController::bedOutline);
    t.Field("broom", &TextController::broom);
    t.Field("dirt", &TextController::dirt);
    t.Field("dirtController0", &TextController::dirtController0);
    t.Field("dirtController1", &TextController::dirtController1);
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

void TextController::Start() {}
void TextController::UpdateMissionText() {}
void TextController::UpdateNight1Path() {}
void TextController::UpdateNight2Path() {}
void TextController::UpdateNight3Path() {}
void TextController::UpdateNight4Path() {}
void TextController::MachinePathUpdate() {}
void TextController::TrueRecipe() {}
void TextController::Level1Analytics(std::string) {}
platform::Routine TextController::UpdateScoreAfterTime(float, int) {
    co_return;
}
void TextController::Night0Step(int) {}
void TextController::Night1Step(int) {}
void TextController::Night2Step(int) {}
void TextController::Night3Step(int) {}
void TextController::AdvancePath() {}
void TextController::AdvancePath(std::vector<Object>&, int&, const char*) {}
void TextController::SetOutlines(std::vector<Ref<MyOutLine>>&, bool, const char*, bool) {}
void TextController::ShowNightTitle(int) {}
void TextController::ShowPathLine(bool) {}
void TextController::Switch(const Object&, bool, const char*) {}
void TextController::SwitchBoxCollider(platform::GameObject*, bool, const char*) {}
NewModeManager* TextController::Manager() { return nullptr; }
std::string TextController::Where() const { return {}; }
