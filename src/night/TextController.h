#pragma once
// The night's mission chain. Each UpdateMissionText shows the text of the
// current step ("night_<N>_<step>"), performs that step's scene changes and
// moves on to the next step; whatever completes a task calls it. It also moves
// the guiding path line from one marker of the night's list to the next,
// shows the night's recipe, fills the night title and reports the first
// night's steps to analytics.
#include <string>
#include <vector>

#include "platform/animation/RigConstraint.h"
#include "platform/audio/AudioClip.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Text.h"

class BabyWalkController;
class DynamicTextController;
class MyOutLine;
class NewModeDoorController;
class NewModeManager;
class RuntimeTextLocalization;

class TextController : public platform::Component {
public:
    template <class T>
    using Ref = platform::Ref<T>;
    using Object = Ref<platform::GameObject>;

    Ref<NewModeManager> newModeManager;
    int nightIndex = 0;         // private copy of the night, taken at start
    int nightMissionIndex = 0;  // the step the next UpdateMissionText shows
    Ref<RuntimeTextLocalization> runtimeTextLocalization;
    Ref<platform::ui::Text> nightText;
    Ref<DynamicTextController> nightTextDynamic;
    platform::audio::AudioClipPtr doorKnock;

    Object babySitModel, babySitModel1, babySitModel2, babySitModel3;
    Object babyWalkModel;
    Ref<BabyWalkController> babyWalkController;
    Ref<platform::animation::MultiAimConstraint> headAim;
    Ref<NewModeDoorController> newModeDoorController;
    Object bedCollider, bedCollider1, bedCollider2;
    Object bedOutline;
    Object broom;
    Object dirt;
    Object dirtController0, dirtController1;
    std::vector<Ref<MyOutLine>> dirt1_Outline, dirt2_Outline;
    Object stairsCollider, kitchenCollider;
    Object babyCollider, babyCollider3;
    Object vacuumRecipe, magicOvenRecipe, magicMirrorRecipe;
    Object recipe0, recipe1, recipe2;
    Object ingredients, ingredients1, ingredients2;
    Object timeMachineParticle, timeMachineParticle1, timeMachineParticle2;
    Object dustTick, motorTick, buttonTick, handleTick, boxTick, redGlassTick, frameTick, faceTick;
    Ref<platform::BoxCollider> fridgeCollider;
    Object cakeCollider, cupcake, place1;
    Object place2;
    Object nightFinishCollider;
    Object wallet;
    Object babyHorror;

    std::vector<Object> night0Paths, night1Paths, night2Paths, night3Paths;
    int night0PathIndex = 0, night1PathIndex = 0, night2PathIndex = 0, night3PathIndex = 0;
    bool once = false;  // MachinePathUpdate has advanced the path

    void Start() override;

    void UpdateMissionText();
    void UpdateNight1Path();
    void UpdateNight2Path();
    void UpdateNight3Path();
    void UpdateNight4Path();
    void MachinePathUpdate();
    void TrueRecipe();
    void Level1Analytics(std::string missionText);
    platform::Routine UpdateScoreAfterTime(float time, int index);

private:
    void Night0Step(int step);
    void Night1Step(int step);
    void Night2Step(int step);
    void Night3Step(int step);
    // The path advance of the night whose chain runs.
    void AdvancePath();
    void AdvancePath(std::vector<Object>& list, int& position, const char* listName);
    // Every outline of the list on or off. Pieces already cleaned away are
    // skipped quietly where `cleanedAway` allows it; elsewhere a missing
    // entry is a scene error.
    void SetOutlines(std::vector<Ref<MyOutLine>>& list, bool on, const char* listName,
                     bool cleanedAway = false);
    void ShowNightTitle(int number);
    void ShowPathLine(bool shown);
    void Switch(const Object& object, bool on, const char* field);
    void SwitchBoxCollider(platform::GameObject* object, bool on, const char* field);
    NewModeManager* Manager();
    // "night 0 step 3" while a step runs, else where the chain stands.
    std::string Where() const;

    int stepInProgress_ = -1;
};
