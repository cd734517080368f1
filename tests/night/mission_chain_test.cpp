// The nights' mission chains on a night scene built in code. Each step of
// each night is checked against the step tables below: the step is run twice,
// once with every watched switch on and once with every one off, so that what
// the step turns on, turns off or leaves alone shows whatever came before.
#include <algorithm>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ads/AdsOnOff.h"
#include "ads/GA_Manager.h"
#include "core/Instance.h"
#include "menu/DynamicTextController.h"
#include "night/BabyWalkController.h"
#include "night/NewModeDoorController.h"
#include "night/NewModeLevelController.h"
#include "night/NewModeManager.h"
#include "night/NightStage.h"
#include "night/TextController.h"
#include "platform/animation/RigConstraint.h"
#include "platform/app/Log.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/physics/Collider.h"
#include "platform/render/LineRenderer.h"
#include "platform/services/Services.h"
#include "platform/ui/Text.h"
#include "rendering/MyOutLine.h"
#include "story/GameManager.h"
#include "story/MinimapFinder.h"
#include "ui/RuntimeTextLocalization.h"

namespace {

using nighttest::NightStage;
using platform::GameObject;
using platform::log::Level;

// The watched scene objects of the mission controller, by field name.
const char* const kObjects[] = {
    "babySitModel", "babySitModel1", "babySitModel2", "babySitModel3", "babyWalkModel",
    "bedCollider", "bedCollider1", "bedCollider2", "broom", "dirt", "dirtController0",
    "dirtController1", "stairsCollider", "kitchenCollider", "babyCollider", "babyCollider3",
    "vacuumRecipe", "magicOvenRecipe", "magicMirrorRecipe", "recipe0", "recipe1", "recipe2",
    "ingredients", "ingredients1", "ingredients2", "timeMachineParticle", "timeMachineParticle1",
    "timeMachineParticle2", "cakeCollider", "cupcake", "place1", "place2", "nightFinishCollider",
    "wallet", "babyHorror"};
// The night manager's objects that the chain switches.
const char* const kManagerObjects[] = {"recipe0Button", "recipe1Button", "recipe2Button",
                                       "machineArrow"};
// Long enough for the longest chain: night 0 has 13 "path" rows in kChains, so its position
// reaches 13 once they have all run, and the step test, which starts at kPathStart, looks no
// further than entry 5. A list that is too short makes the controller log an error, which is what
// the short-list test provokes on purpose.
constexpr int kPathEntries = 20;
// Three pieces let a test take away the first and the last of a group and still have the middle
// one to look at, as is done before step 7.
constexpr int kOutlinePieces = 3;

// A night scene with every object the chains touch.
struct Night {
    // Declared first and so destroyed last. The raw pointers below own nothing; they point at
    // objects in this stage's world and hold until the object is destroyed.
    NightStage s;
    NewModeManager* manager = nullptr;
    TextController* text = nullptr;
    MinimapFinder* finder = nullptr;
    BabyWalkController* baby = nullptr;
    NewModeDoorController* door = nullptr;
    // The same markers Wire puts in the controller's lists, by night. These copies keep their full
    // length when a beforeStart callback cuts the controller's own list, so the markers can still
    // be checked.
    std::vector<GameObject*> paths[4];
    std::vector<MyOutLine*> outlines[2];
    // Its name differs from the manager's "manager-knock", so Plays("chain-knock") counts knocks
    // made with the chain's clip alone.
    platform::audio::AudioClipPtr knock = platform::audio::AudioClip::Create("chain-knock", 1);

    using Setup = std::function<void(Night&)>;

    // The night index and analytics are set before any controller exists, and Mission is switched
    // on last, when everything it refers to is in place. On nights 0 to 3 the one frame run here
    // uses up step 0 and leaves nightMissionIndex at 1, so the first UpdateMissionText call of a
    // test runs step 1.
    explicit Night(int night, const Setup& beforeStart = {}) {
        GameManager::nightIndex = night;
        AdsOnOff::gameanalyticsAdsBool = true;
        platform::services::Services::Of(s.world()).analytics().Initialize();
        // Stays inactive until ga_Manager is set, so the holder does not come alive with the
        // reference still empty.
        GameObject* holder = s.Make("Services", false);
        auto* instance = holder->AddComponent<Instance>();
        instance->ga_Manager = holder->AddComponent<GA_Manager>();
        holder->SetActive(true);

        manager = s.Add<NewModeManager>("Manager");
        manager->objectSound = s.Source("ObjectSound");
        manager->doorKnock = platform::audio::AudioClip::Create("manager-knock", 1);
        manager->recipe0Button = s.Make("recipe0Button", false);
        manager->recipe1Button = s.Make("recipe1Button", false);
        manager->recipe2Button = s.Make("recipe2Button", false);
        manager->machineArrow = s.Make("machineArrow", false);
        manager->outDoor = Door("OutDoor");
        manager->inDoor = Door("InDoor");

        // Inactive until its four contents and the manager are filled in, since the choice of
        // night needs them when the object comes on. For nights such as -1 or 9 the list has no
        // entry.
        GameObject* levelsObject = s.Make("Levels", false);
        auto* levels = levelsObject->AddComponent<NewModeLevelController>();
        for (int i = 0; i < 4; ++i) levels->levels.push_back(s.Make("Night" + std::to_string(i), false));
        levels->newModeManager = manager;
        levelsObject->SetActive(true);
        manager->newModeLevelController = levels;

        GameObject* line = s.Make("PathLine", false);
        line->AddComponent<platform::render::LineRenderer>();
        // With speed 0 the agent stays put, so the frames a test runs do not carry the line's
        // object away.
        line->AddComponent<platform::navigation::NavMeshAgent>()->speed = 0;
        finder = line->AddComponent<MinimapFinder>();
        // LineShown tells a shown line from a hidden one by its width, so the finder needs a width
        // above zero.
        finder->lineWidth = 0.3f;
        line->SetActive(true);
        manager->minimapFinder = finder;

        GameObject* mission = s.Make("Mission", false);
        text = mission->AddComponent<TextController>();
        Wire(night);
        // The hook runs after Wire and before Mission is active: it sees complete lists and can
        // damage them before the controller first reads them. An empty function counts as false,
        // so tests without a hook skip it.
        if (beforeStart) beforeStart(*this);
        mission->SetActive(true);
        s.Frames(1);  // the scene's first frame: the chain shows step 0
    }

    // Both colliders are added before the controller, so it can find them from the start. The box
    // begins enabled and the sphere disabled; "-door.box" in the step tables is about the box.
    NewModeDoorController* Door(const std::string& name) {
        GameObject* o = s.Make(name);
        o->AddComponent<platform::BoxCollider>();
        o->AddComponent<platform::SphereCollider>()->SetEnabled(false);
        return o->AddComponent<NewModeDoorController>();
    }

    // Turns a name from kObjects into the controller's field of that name, through a table of
    // member pointers built on the first call. It returns a reference, so Wire can assign through
    // it and Switches can read through it.
    TextController::Object& Field(const std::string& name) {
        static const std::map<std::string, TextController::Object TextController::*> fields = {
            {"babySitModel", &TextController::babySitModel},
            {"babySitModel1", &TextController::babySitModel1},
            {"babySitModel2", &TextController::babySitModel2},
            {"babySitModel3", &TextController::babySitModel3},
            {"babyWalkModel", &TextController::babyWalkModel},
            {"bedCollider", &TextController::bedCollider},
            {"bedCollider1", &TextController::bedCollider1},
            {"bedCollider2", &TextController::bedCollider2},
            {"broom", &TextController::broom},
            {"dirt", &TextController::dirt},
            {"dirtController0", &TextController::dirtController0},
            {"dirtController1", &TextController::dirtController1},
            {"stairsCollider", &TextController::stairsCollider},
            {"kitchenCollider", &TextController::kitchenCollider},
            {"babyCollider", &TextController::babyCollider},
            {"babyCollider3", &TextController::babyCollider3},
            {"vacuumRecipe", &TextController::vacuumRecipe},
            {"magicOvenRecipe", &TextController::magicOvenRecipe},
            {"magicMirrorRecipe", &TextController::magicMirrorRecipe},
            {"recipe0", &TextController::recipe0},
            {"recipe1", &TextController::recipe1},
            {"recipe2", &TextController::recipe2},
            {"ingredients", &TextController::ingredients},
            {"ingredients1", &TextController::ingredients1},
            {"ingredients2", &TextController::ingredients2},
            {"timeMachineParticle", &TextController::timeMachineParticle},
            {"timeMachineParticle1", &TextController::timeMachineParticle1},
            {"timeMachineParticle2", &TextController::timeMachineParticle2},
            {"cakeCollider", &TextController::cakeCollider},
            {"cupcake", &TextController::cupcake},
            {"place1", &TextController::place1},
            {"place2", &TextController::place2},
            {"nightFinishCollider", &TextController::nightFinishCollider},
            {"wallet", &TextController::wallet},
            {"babyHorror", &TextController::babyHorror},
        };
        // at() throws on a name the table lacks, so a name added to kObjects but not here stops
        // the test instead of going unwatched.
        return text->*fields.at(name);
    }

    void Wire(int night) {
        // Everything watched starts inactive, so that whatever is visible after the first frame
        // was put there by the chain. The test of nights outside the four relies on this when it
        // expects all of these objects to stay hidden.
        for (const char* name : kObjects) Field(name) = s.Make(name, false);
        // These boxes start disabled. Switches looks up three of them, on babySitModel,
        // babySitModel1 and babyHorror, and uses the pointers unchecked, so those three must exist
        // here.
        for (const char* name : {"babySitModel", "babySitModel1", "babySitModel2", "babySitModel3",
                                 "babyHorror"})
            Field(name)->AddComponent<platform::BoxCollider>()->SetEnabled(false);
        text->newModeManager = manager;
        text->doorKnock = knock;

        GameObject* missionText = s.ui->Box("MissionText", {0, 600, 800, 60});
        missionText->AddComponent<platform::ui::Text>();
        missionText->AddComponent<platform::localization::LocalizeStringEvent>();
        text->runtimeTextLocalization = missionText->AddComponent<RuntimeTextLocalization>();
        GameObject* title = s.ui->Box("NightTitle", {0, 660, 400, 60});
        // Hidden at first, so that the title being shown is the work of a step.
        title->SetActive(false);
        text->nightText = title->AddComponent<platform::ui::Text>();
        auto* dynamic = title->AddComponent<DynamicTextController>();
        dynamic->textComp = text->nightText;
        text->nightTextDynamic = dynamic;

        // Inactive until the walk controller has its target in pos; only then is the baby switched
        // on.
        GameObject* babyObject = s.Make("WalkingBaby", false);
        babyObject->AddComponent<platform::BoxCollider>();
        auto* aim = babyObject->AddComponent<platform::animation::MultiAimConstraint>();
        baby = babyObject->AddComponent<BabyWalkController>();
        baby->pos = &s.Make("BabyTarget")->transform();
        babyObject->SetActive(true);
        text->babyWalkController = baby;
        text->headAim = aim;
        door = Door("BabyRoomDoor");
        text->newModeDoorController = door;
        text->fridgeCollider = s.Make("Fridge")->AddComponent<platform::BoxCollider>();
        text->fridgeCollider->SetEnabled(false);

        for (int group = 0; group < 2; ++group) {
            auto& list = group == 0 ? text->dirt1_Outline : text->dirt2_Outline;
            for (int i = 0; i < kOutlinePieces; ++i) {
                auto* o = s.Make("Dirt" + std::to_string(group + 1) + "_" + std::to_string(i))
                              ->AddComponent<MyOutLine>();
                // Outlines start dark, so a lit piece after step 6 or step 12 was lit by the
                // chain.
                o->SetEnabled(false);
                outlines[group].push_back(o);
                list.push_back(o);
            }
        }
        std::vector<TextController::Object>* lists[] = {&text->night0Paths, &text->night1Paths,
                                                         &text->night2Paths, &text->night3Paths};
        // Makes 80 markers, 20 for each night. Marker i of night n stands at (i, 0, n), so no two
        // share a place.
        for (int n = 0; n < 4; ++n)
            for (int i = 0; i < kPathEntries; ++i) {
                // Only the night being played has a marker on at the start.
                GameObject* marker =
                    s.Make("Path" + std::to_string(n) + "_" + std::to_string(i), i == 0 && n == night);
                marker->tag = "Path";
                marker->transform().SetPosition({static_cast<float>(i), 0, static_cast<float>(n)});
                paths[n].push_back(marker);
                lists[n]->push_back(marker);
            }
    }

    // Returns the controller's own counter by reference, so a test can set the position as well as
    // read it. The night must be 0 to 3, because the array is not bounds-checked; the test of
    // nights outside the four therefore stays away from it.
    int& PathIndex(int night) {
        int* positions[] = {&text->night0PathIndex, &text->night1PathIndex, &text->night2PathIndex,
                            &text->night3PathIndex};
        return *positions[night];
    }
    bool LineShown() const { return finder->line->startWidth > 0; }
    std::string Entry() const { return s.EntryOf("MissionText"); }
    std::string Title() const {
        // The title shows a number passed as the first argument of its localized string. Before
        // any number has been set there is no argument, and the result is an empty string.
        const auto& args = text->nightTextDynamic->localizeStringScore.arguments;
        return args.empty() ? std::string() : args[0].text();
    }
    std::vector<std::string> DesignEvents() {
        std::vector<std::string> names;
        // The analytics list holds other kinds of event as well, such as the night's start event,
        // so only those of kind "design" are taken.
        for (const auto& e : platform::services::Services::Of(s.world()).analyticsEvents())
            if (e.kind == "design") names.push_back(e.name);
        return names;
    }

    // Every on/off state a step may change, by the name the step tables use.
    struct Switch {
        // The pair lets a test force a state and read it back without knowing whether it is an
        // active flag, an enabled component, a layer or a weight.
        std::function<bool()> get;
        std::function<void(bool)> set;
    };
    // Path markers only of `night`: the others' wait inactive with their night's content.
    std::map<std::string, Switch> Switches(int night) {
        // The lambdas keep raw pointers, some of them to this Night, so the map must not outlive
        // it, and no watched object may be destroyed while the map is in use. The keys have to
        // match the words in kChains: a word with no switch behind it would be parsed but compared
        // with nothing.
        std::map<std::string, Switch> out;
        auto object = [](GameObject* o) {
            return Switch{[o] { return o->activeSelf(); }, [o](bool on) { o->SetActive(on); }};
        };
        auto component = [](platform::Component* c) {
            return Switch{[c] { return c->enabled(); }, [c](bool on) { c->SetEnabled(on); }};
        };
        for (const char* name : kObjects) out[name] = object(Field(name).get());
        for (const char* name : kManagerObjects) out[name] = object(&s.Object(name));
        out["nightText"] = object(&text->nightText->gameObject());
        // Adds the box as a switch of its own beside the object's, because the two change
        // separately: night 1 step 2 enables the box of babySitModel1 and leaves the object alone.
        for (const char* name : {"babySitModel", "babySitModel1", "babyHorror"})
            out[std::string(name) + ".box"] = component(Field(name)->GetComponent<platform::BoxCollider>());
        out["baby.box"] = component(baby->GetComponent<platform::BoxCollider>());
        out["door.box"] = component(door->GetComponent<platform::BoxCollider>());
        out["fridge"] = component(text->fridgeCollider.get());
        for (int group = 0; group < 2; ++group) {
            auto* pieces = &outlines[group];
            // A group reads as on when all three of its pieces are lit, so a step that lights only
            // two of them fails its "+dirt1_Outline" or "+dirt2_Outline".
            out["dirt" + std::to_string(group + 1) + "_Outline"] = Switch{
                [pieces] { return std::all_of(pieces->begin(), pieces->end(), [](auto* o) { return o->enabled(); }); },
                [pieces](bool on) { for (auto* o : *pieces) o->SetEnabled(on); }};
        }
        out["line"] = Switch{[this] { return LineShown(); },
                             [this](bool on) { on ? finder->ShowLine() : finder->HideLine(); }};
        auto* aim = text->headAim.get();
        // The constraint has a weight instead of a switch. Setting writes exactly 1 or 0, and
        // reading splits at one half.
        out["aim"] = Switch{[aim] { return aim->weight > 0.5f; }, [aim](bool on) { aim->weight = on ? 1.0f : 0.0f; }};
        out["walk"] = Switch{[this] { return baby->walkBool; }, [this](bool on) { baby->walkBool = on; }};
        // A door is usable when its object is on layer 8. The two doors are separate switches
        // because "lockedDoor" moves them in opposite directions.
        for (const char* name : {"OutDoor", "InDoor"}) {
            GameObject* o = &s.Object(name);
            out[std::string(name) + ".usable"] = Switch{[o] { return o->layer == 8; },
                                                        [o](bool on) { o->layer = on ? 8 : 0; }};
        }
        for (int i = 0; i < kPathEntries; ++i)
            out["Path" + std::to_string(night) + "_" + std::to_string(i)] = object(paths[night][i]);
        return out;
    }
};

// The step tables: what each step switches. "+x" on, "-x" off, "path" the
// night's path advance (line shown, the next marker the only one on),
// "title" the night title at step 2 of night 0 (nights 1 to 3 show it at
// every step), "knock" the knock on the manager's sound, "lockedDoor" the
// outer door made the usable one.
struct StepRow {
    // The step is the value of nightMissionIndex before the call under test, and the effects are
    // words separated by spaces that Parse reads.
    int night;
    int step;
    const char* effects;
};
// 40 rows, each run on scenes of its own, so their order carries no meaning. An empty row still
// tests something: nothing may change, apart from the title on nights 1 to 3. A new step effect
// needs its word here and, if it touches something not yet watched, an entry in Switches.
const StepRow kChains[] = {
    {0, 0, "+babySitModel"},
    {0, 1, "+bedCollider path"},
    {0, 2, "title -babySitModel +babyWalkModel knock path"},
    {0, 3, "+babyWalkModel +walk -door.box -baby.box -aim +dirt path"},
    {0, 4, "-baby.box"},
    {0, 5, "+broom path"},
    {0, 6, "-babyWalkModel path +dirt1_Outline"},
    {0, 7, "+stairsCollider path -dirt1_Outline"},
    {0, 8, "-dirtController0 +dirtController1 +babyCollider -broom path +dirt2_Outline"},
    {0, 9, "path +babySitModel +babySitModel.box -dirt2_Outline"},
    {0, 10, "+vacuumRecipe path"},
    {0, 11, "+ingredients +timeMachineParticle path +recipe0Button"},
    {0, 12, "-broom -timeMachineParticle -recipe0Button path +dirt2_Outline"},
    {0, 13, "+babySitModel.box path"},
    {0, 14, "+nightFinishCollider path"},
    {0, 15, ""},
    {0, 16, ""},
    {1, 0, "+babySitModel1"},
    {1, 1, "+kitchenCollider path"},
    {1, 2, "+babySitModel1.box path"},
    {1, 3, "+magicOvenRecipe +fridge path"},
    {1, 4, "+ingredients1 +timeMachineParticle1 +recipe1Button -line"},
    {1, 5, "-timeMachineParticle1 +cakeCollider path -recipe1Button"},
    {1, 6, ""},
    {1, 7, "+cupcake +place1"},
    {1, 8, "+bedCollider1 path -machineArrow"},
    {1, 9, ""},
    {2, 0, "+babySitModel2"},
    {2, 1, "+magicMirrorRecipe path"},
    {2, 2, "+ingredients2 +timeMachineParticle2 -line +recipe2Button"},
    {2, 3, "+place2 -timeMachineParticle2 +line -recipe2Button"},
    {2, 4, "+bedCollider2 path"},
    {2, 5, ""},
    {3, 0, "+babySitModel3"},
    {3, 1, "+wallet path"},
    {3, 2, "+babyCollider3 -babySitModel3 path"},
    {3, 3, "lockedDoor path"},
    {3, 4, "-line"},
    {3, 5, "+babyHorror.box"},
    {3, 6, ""},
};

// Away from the first marker, which Wire lights by itself, and with room to advance: a "path" step
// must move from 4 to 5.
constexpr int kPathStart = 4;  // where the path stands before the step under test

struct Expected {
    // Maps a switch name to the state it must end in, whatever it was before.
    std::map<std::string, bool> switched;  // the rest must be left alone
    bool title = false;
    bool knock = false;
    bool path = false;
};

// Turns a row into end states. Night 0 step 7, "+stairsCollider path -dirt1_Outline", gives
// stairsCollider on, dirt1_Outline off, the line on, Path0_5 on and the other nineteen Path0
// markers off. A word it does not know fails the test, so a typing slip in the table cannot pass
// as no effect.
Expected Parse(const StepRow& row) {
    Expected e;
    std::istringstream words(row.effects);
    for (std::string w; words >> w;) {
        if (w[0] == '+' || w[0] == '-') e.switched[w.substr(1)] = w[0] == '+';
        else if (w == "title") e.title = true;
        else if (w == "knock") e.knock = true;
        else if (w == "path") e.path = true;
        else if (w == "lockedDoor") e.switched["OutDoor.usable"] = true, e.switched["InDoor.usable"] = false;
        else ADD_FAILURE() << "unknown effect " << w;
    }
    // The tables leave "title" out for nights 1 to 3, so it is added here, and with it the
    // expectation that the title object is on.
    if (row.night != 0) e.title = true;
    if (e.title) e.switched["nightText"] = true;
    if (e.path) {
        e.switched["line"] = true;
        // All twenty markers are listed, not just the new one, so a step that lights marker 5 but
        // leaves marker 4 or any other one lit is caught.
        for (int i = 0; i < kPathEntries; ++i)
            e.switched["Path" + std::to_string(row.night) + "_" + std::to_string(i)] = i == kPathStart + 1;
    }
    return e;
}

TEST(NightChains, EveryStepOfEveryNightSwitchesExactlyWhatItsTableSays) {
    for (const StepRow& row : kChains) {
        SCOPED_TRACE(testing::Message() << "night " << row.night << " step " << row.step << ": "
                                        << row.effects);
        const Expected want = Parse(row);
        // Indexed by the preset: after[1] holds the states that began on, after[0] those that
        // began off.
        std::map<std::string, bool> after[2];
        for (const bool preset : {true, false}) {
            Night n(row.night);
            // The constructor has already run step 0, so the chain is put back or forward to the
            // row's step by hand.
            n.text->nightMissionIndex = row.step;
            n.PathIndex(row.night) = kPathStart;
            // Gives the title a known "0". Nights 1 to 3 would show "2" to "4", and night 0 step 2
            // shows "1", so any update is visible.
            n.text->nightTextDynamic->UpdateScore(0);
            auto switches = n.Switches(row.night);
            // Overwrites whatever step 0 did during construction, so the step under test starts
            // from one uniform state.
            for (auto& [name, sw] : switches) sw.set(preset);
            const int knocks = n.s.Plays("chain-knock");

            n.text->UpdateMissionText();
            // Read before another frame runs, so the states are those the call itself left behind
            // and not the result of later movement or timers.
            for (auto& [name, sw] : switches) after[preset][name] = sw.get();
            EXPECT_EQ(n.s.Plays("chain-knock") - knocks, want.knock ? 1 : 0);
            EXPECT_EQ(n.text->nightMissionIndex, row.step + 1);
            EXPECT_EQ(n.PathIndex(row.night), want.path ? kPathStart + 1 : kPathStart);
            if (want.path) {
                EXPECT_EQ(n.finder->destination.get(), &n.paths[row.night][kPathStart + 1]->transform());
            }
            // Three frames bring the mission text up to date but stay inside the title's delay, so
            // the next two checks can tell the immediate text from the delayed title.
            n.s.Frames(3);
            EXPECT_EQ(n.Entry(), "night_" + std::to_string(row.night) + "_" + std::to_string(row.step));
            EXPECT_EQ(n.Title(), "0") << "the title waits 0.1 s";
            n.s.Run(0.1);
            EXPECT_EQ(n.Title(), want.title ? std::to_string(row.night + 1) : "0");
        }
        for (const auto& [name, on] : after[true]) {
            const bool offAfter = after[false][name];
            const auto it = want.switched.find(name);
            if (it == want.switched.end()) {
                // Left alone means that on stayed on and off stayed off. A step that switches it
                // on would make offAfter true, and one that switches it off would make on false,
                // so either run alone would miss one of these.
                EXPECT_TRUE(on && !offAfter) << name << " should be left alone";
            } else {
                EXPECT_EQ(on, it->second) << name;
                EXPECT_EQ(offAfter, it->second) << name;
            }
        }
    }
}

TEST(NightChains, NightTwoStartsAtItsFirstEntryAndItsNextStepMovesThePathOn) {
    Night n(2);
    EXPECT_EQ(n.Entry(), "night_2_0");
    EXPECT_TRUE(n.s.Shown("babySitModel2"));
    EXPECT_NE(n.Title(), "3");
    n.s.Run(0.1);
    EXPECT_EQ(n.Title(), "3");
    EXPECT_TRUE(n.s.Shown("NightTitle"));

    // Step 0 does not advance the path, so this call, step 1, takes it from marker 0 to marker 1
    // and must put the first marker out.
    n.text->UpdateMissionText();
    n.s.Frames(1);
    EXPECT_EQ(n.Entry(), "night_2_1");
    EXPECT_TRUE(n.s.Shown("magicMirrorRecipe"));
    EXPECT_EQ(n.text->night2PathIndex, 1);
    EXPECT_FALSE(n.paths[2][0]->activeSelf());
    EXPECT_TRUE(n.paths[2][1]->activeSelf());
    EXPECT_EQ(n.finder->destination.get(), &n.paths[2][1]->transform());
}

// The first night reports each of its fifteen steps once, in order, as it
// reaches them; the other nights and later steps report nothing. Along the
// way: step 7 passes over dirt pieces already swept away, and step 12
// lights the second group's outlines again after step 9 put them out.
TEST(NightChains, TheFirstNightReportsFifteenDesignEventsAndTheOthersNone) {
    Night n(0);
    platform::log::LogCapture log;
    // Step 0 ran in the constructor and sent the first event. The loop goes on to step 18, past
    // the last row of the table, to show that nothing is reported after Dlevel_14.
    for (int step = 1; step <= 18; ++step) {
        if (step == 7) {
            // Done just before the step that puts this group's outlines out, so that step meets
            // two pieces that are gone. From here on outlines[0][0] and outlines[0][2] must not be
            // read; the checks below use the middle piece. The extra frame lets the destruction
            // take effect.
            n.s.world().Destroy(&n.outlines[0][0]->gameObject());
            n.s.world().Destroy(&n.outlines[0][2]->gameObject());
            n.s.Frames(1);
        }
        n.text->UpdateMissionText();
        if (step == 6) {
            EXPECT_TRUE(n.outlines[0][1]->enabled());
        }
        if (step == 7) {
            EXPECT_FALSE(n.outlines[0][1]->enabled());
        }
        if (step == 9) {
            EXPECT_FALSE(n.outlines[1][0]->enabled());
        }
        if (step == 12) {
            for (auto* o : n.outlines[1]) EXPECT_TRUE(o->enabled());
        }
    }
    EXPECT_FALSE(log.Contains(Level::Error, "TextController")) << "a swept piece is no scene error";
    std::vector<std::string> want;
    for (int k = 0; k < 15; ++k) want.push_back("Dlevel_" + std::to_string(k));
    EXPECT_EQ(n.DesignEvents(), want);

    for (int night = 1; night <= 3; ++night) {
        Night other(night);
        // Twelve calls run past the end of the longest of these chains, night 1, whose last row is
        // step 9.
        for (int step = 1; step <= 12; ++step) other.text->UpdateMissionText();
        EXPECT_TRUE(other.DesignEvents().empty()) << "night " << night;
    }
}

TEST(NightChains, OnlyTheFirstMachinePartOfASceneMovesThePath) {
    struct Case {
        int night;
        // On night 3 the position stays at 0, so the marker checked at the end is the one Wire
        // lit.
        int movesTo;  // path position after two parts
    };
    for (const Case c : {Case{0, 1}, Case{1, 1}, Case{2, 1}, Case{3, 0}}) {
        SCOPED_TRACE(testing::Message() << "night " << c.night);
        Night n(c.night);
        n.text->MachinePathUpdate();
        EXPECT_EQ(n.PathIndex(c.night), c.movesTo);
        // Hidden between the two calls, so a line seen afterwards must come from the second call.
        n.finder->HideLine();
        n.text->MachinePathUpdate();
        EXPECT_EQ(n.PathIndex(c.night), c.movesTo);
        EXPECT_TRUE(n.LineShown()) << "later parts show the line again";
        EXPECT_TRUE(n.paths[c.night][c.movesTo]->activeSelf());
    }
}

TEST(NightChains, TrueRecipeShowsTheNightsRecipeAndNothingOnTheLastNight) {
    const char* const recipes[] = {"recipe0", "recipe1", "recipe2"};
    for (int night = 0; night < 4; ++night) {
        SCOPED_TRACE(testing::Message() << "night " << night);
        Night n(night);
        n.text->TrueRecipe();
        // Checks all three recipes each time, so one shown on the wrong night fails too. Night 3
        // matches no r, so none may be visible.
        for (int r = 0; r < 3; ++r) EXPECT_EQ(n.s.Shown(recipes[r]), r == night) << recipes[r];
    }
}

TEST(NightChains, ANightOutsideTheFourDoesNothingAtAll) {
    for (const int night : {-1, 4, 9}) {
        SCOPED_TRACE(testing::Message() << "night " << night);
        Night n(night);
        n.text->UpdateMissionText();
        // Longer than the title's 0.1 s delay, so a late title would have appeared by now.
        n.s.Run(0.2);
        EXPECT_EQ(n.text->nightMissionIndex, 0);
        EXPECT_EQ(n.Entry(), "");
        EXPECT_FALSE(n.s.Shown("NightTitle"));
        EXPECT_TRUE(n.DesignEvents().empty());
        for (const char* name : kObjects) EXPECT_FALSE(n.s.Shown(name)) << name;
    }
}

// Lists sized short for their night's chain are scene errors: one line naming
// the list and the step, and the night goes on.
TEST(NightChains, ShortListsAreReportedByNameAndStepAndTheNightGoesOn) {
    // Created before the night, so errors logged while the scene is built and during step 0 are
    // counted as well.
    platform::log::LogCapture log;
    Night n(0, [](Night& f) {
        // Leaves entries 0 and 1. Step 1 moves to entry 1, and step 2 is the first to ask for one
        // that is missing.
        f.text->night0Paths.resize(2);                  // room for one advance only
        f.text->dirt1_Outline[1] = nullptr;             // a hole in the first group
    });
    // With step 0 from the constructor, seven steps have run in all, hence the index of 7 below.
    for (int step = 1; step <= 6; ++step) n.text->UpdateMissionText();
    int pathErrors = 0, outlineErrors = 0;
    for (const auto& e : log.Entries()) {
        if (e.level != Level::Error) continue;
        if (e.message.find("night0Paths") != std::string::npos) ++pathErrors;
        if (e.message.find("dirt1_Outline") != std::string::npos) {
            ++outlineErrors;
            EXPECT_NE(e.message.find("step 6"), std::string::npos) << e.message;
        }
    }
    EXPECT_TRUE(log.Contains(Level::Error, "night 0 step 2: night0Paths has no entry 2"));
    EXPECT_EQ(pathErrors, 4) << "steps 2, 3, 5 and 6 each advance once";
    EXPECT_EQ(outlineErrors, 1);
    EXPECT_TRUE(n.paths[0][1]->activeSelf()) << "the line keeps its last marker";
    EXPECT_EQ(n.text->nightMissionIndex, 7);
    // Step 3 switches dirt on although its path advance fails, so the failed part does not take
    // the rest of the step with it.
    EXPECT_TRUE(n.s.Shown("dirt"));
    // The hole at entry 1 does not end the walk through the group: the pieces on both sides of it
    // are lit.
    EXPECT_TRUE(n.outlines[0][0]->enabled());
    EXPECT_TRUE(n.outlines[0][2]->enabled());
}

}  // namespace
