// The night's staging on small scenes built in code, through the frame loop:
// the intro and the direct start, the camera tour, dialogues and their skip
// button, and the followers, head and gift.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/FadeController.h"
#include "night/CamrigController.h"
#include "night/CutsceneController.h"
#include "night/Dialogue.h"
#include "night/FollowBaby.h"
#include "night/FollowPlayerRoot.h"
#include "night/GiftController.h"
#include "night/HeadController.h"
#include "night/NewModeManager.h"
#include "night/NightStage.h"
#include "night/TextController.h"
#include "platform/animation/RigConstraint.h"
#include "platform/app/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"
#include "story/GameManager.h"
#include "ui/RuntimeTextLocalization.h"

namespace {

using nighttest::NightStage;
using platform::Vec3;
using platform::log::Level;

// ---------------------------------------------------------------- intro

struct Opening {
    NightStage s;
    CutsceneController* cutscene = nullptr;
    FadeController* fade = nullptr;
    platform::audio::AudioSource* gameplay = nullptr;
    platform::audio::AudioSource* fire = nullptr;

    // Builds the smallest scene the cutscene controller needs and runs its first frame. The night
    // index is static and outlives a test, so it is set here before anything starts and reads it.
    Opening(int night, bool cutsceneBool) {
        GameManager::nightIndex = night;
        auto* controls = s.Make("Controls");
        auto* manager = s.Add<NewModeManager>("Manager");
        manager->playerControls = controls;
        gameplay = s.Source("Gameplay");
        fire = s.Source("Fire");
        // Looping and already started, so the sound can stop only if something stops it. That
        // makes isPlaying a test of what the cutscene does to it.
        fire->loop = true;
        fire->Play();
        platform::GameObject* overlay = s.ui->Box("Fade", {0, 0, 1280, 720});
        overlay->AddComponent<platform::ui::CanvasGroup>();  // opaque: the scene opens black
        fade = overlay->AddComponent<FadeController>();
        // The player and the fade panel begin off and the cutscene camera on, so each change seen
        // later comes from the controller.
        s.Make("Player", false);
        s.Make("CutsceneCam");
        s.Make("FadePanel", false);

        cutscene = s.Add<CutsceneController>("Cutscene");
        cutscene->cutsceneBool = cutsceneBool;
        cutscene->gameplaySound = gameplay;
        cutscene->fireSound = fire;
        cutscene->fadeController = fade;
        cutscene->playerControls = controls;
        cutscene->player = &s.Object("Player");
        cutscene->cutsceneCam = &s.Object("CutsceneCam");
        cutscene->fadePanel = &s.Object("FadePanel");
        cutscene->newModeManager = manager;
        s.Frames(1);  // the scene's first frame: everything starts
    }
    // Fading to black or held there.
    bool Dark() const {
        // A fade that is clearing counts as light from its first frame, even while its alpha is
        // still close to 1.
        return !fade->fadeOut && (fade->fadeIn || fade->group->alpha >= 1);
    }
};

struct Moment {
    // The state expected at one instant, with each flag checked against the object or sound it is
    // named after.
    double at;  // seconds since the scene started
    bool gameplayPlaying, dark, camOn, playerOn, controlsOn, fireOn;
};

void CheckTimeline(Opening& o, const std::vector<Moment>& moments) {
    // The constructor has already run one frame, so the scene's start lies one frame before the
    // current time.
    const double start = o.s.world().time.time - NightStage::kFrame;
    for (const Moment& m : moments) {
        // Runs to an absolute time, so the moments must be listed in ascending order.
        o.s.RunUntilTime(start + m.at);
        SCOPED_TRACE(testing::Message() << "at " << m.at << " s");
        EXPECT_EQ(o.gameplay->isPlaying(), m.gameplayPlaying);
        EXPECT_EQ(o.Dark(), m.dark);
        EXPECT_EQ(o.s.Shown("CutsceneCam"), m.camOn);
        EXPECT_EQ(o.s.Shown("Player"), m.playerOn);
        EXPECT_EQ(o.s.Shown("Controls"), m.controlsOn);
        EXPECT_EQ(o.fire->isPlaying(), m.fireOn);
        // The panel was created inactive, so it must have been switched on before the first moment
        // and must stay on through the last.
        EXPECT_TRUE(o.s.Shown("FadePanel"));
    }
}

// The rows bracket each change: the music starts at about 10 s, the screen darkens at about 14 s,
// the camera is off by 15.1 s, and at about 16 s the player and the controls come on as the
// picture clears. The fire keeps playing throughout.
TEST(NightOpening, TheFirstNightsIntroRunsItsTimelineAndLeavesTheFireSoundAlone) {
    Opening o(0, true);
    CheckTimeline(o, {
                         // at, gameplay, dark, cam, player, controls, fire
                         {0.1, false, false, true, false, false, true},
                         {9.9, false, false, true, false, false, true},
                         {10.1, true, false, true, false, false, true},
                         {13.9, true, false, true, false, false, true},
                         {14.1, true, true, true, false, false, true},
                         {15.1, true, true, false, false, false, true},
                         {15.9, true, true, false, false, false, true},
                         {16.1, true, false, false, true, true, true},
                     });
    EXPECT_TRUE(o.fade->fadeOut);
}

// The direct start hands over the controls, cuts the fire and switches the camera off by the first
// look at 0.05 s, but holds the screen black and the player off for about one second.
TEST(NightOpening, LaterNightsAndScenesWithoutAnIntroStartDirectly) {
    struct Case {
        int night;
        bool cutsceneBool;
    };
    // The intro needs both night 0 and cutsceneBool. These cases miss one condition, then the
    // other, then both.
    for (const Case c : {Case{1, true}, Case{0, false}, Case{3, false}}) {
        SCOPED_TRACE(testing::Message() << "night " << c.night << ", cutsceneBool " << c.cutsceneBool);
        Opening o(c.night, c.cutsceneBool);
        CheckTimeline(o, {
                             {0.05, true, true, false, false, true, false},
                             {0.9, true, true, false, false, true, false},
                             {1.1, true, false, false, true, true, false},
                         });
    }
}

// ---------------------------------------------------------------- camera tour

struct Tour {
    NightStage s;
    NewModeManager* manager = nullptr;
    std::vector<platform::GameObject*> cams;
    platform::GameObject* rig = nullptr;

    // The rig is created inactive so that the tour's clock starts only when a test switches it on.
    explicit Tour(int cameras) {
        manager = s.Add<NewModeManager>("Manager");
        manager->playerControls = s.Make("Controls", false);  // off while the tour runs
        rig = s.Make("Rig", false);
        auto* tour = rig->AddComponent<CamrigController>();
        // Seconds between two cameras, and also how long the last one stays on before the end.
        tour->delayTime = 2;
        for (int i = 0; i < cameras; ++i) {
            cams.push_back(s.Make("Cam" + std::to_string(i), false));
            tour->cameras.push_back(cams.back());
        }
        // Lets the manager start before the tour does, since the tour's end is reported to it.
        s.Frames(1);
    }
    // One digit per camera in tour order, so "110" means that the first two are on and the third
    // is off.
    std::string CamsOn() const {
        std::string on;
        for (auto* cam : cams) on += cam->activeSelf() ? '1' : '0';
        return on;
    }
};

TEST(CameraTour, ThreeCamerasTwoSecondsApartThenTheTourEndsOnce) {
    Tour t(3);
    platform::log::LogCapture log;
    t.rig->SetActive(true);  // the manager enables the tour object
    t.s.Frames(1);           // its Start runs on the next frame
    // The tour's Start ran in the frame just completed, so its zero is one frame back.
    const double start = t.s.world().time.time - NightStage::kFrame;
    struct Moment {
        double at;
        const char* on;
        int completes;
    };
    // Cameras add up instead of replacing each other: they come on at 0, 2 and 4 s, and all go off
    // at 3 * 2 = 6 s. The row at 9 s would catch a tour that ended a second time.
    for (const Moment m : {Moment{0.1, "100", 0}, Moment{1.9, "100", 0}, Moment{2.1, "110", 0},
                           Moment{3.9, "110", 0}, Moment{4.1, "111", 0}, Moment{5.9, "111", 0},
                           Moment{6.1, "000", 1}, Moment{9.0, "000", 1}}) {
        t.s.RunUntilTime(start + m.at);
        SCOPED_TRACE(testing::Message() << "at " << m.at << " s");
        EXPECT_EQ(t.CamsOn(), m.on);
        EXPECT_EQ(log.Count(Level::Info, "Complete camera"), m.completes);
    }
    // The manager hands the controls back a second after the tour's end.
    EXPECT_TRUE(t.s.Shown("Controls"));
}

// The end is tied to the last camera, so with none there is no end to report and nobody hands the
// controls back.
TEST(CameraTour, AnEmptyTourNeverReportsItsEnd) {
    Tour t(0);
    platform::log::LogCapture log;
    t.rig->SetActive(true);
    // Longer than the two-second delay, so an end reported after one interval would have shown up.
    t.s.Run(3);
    EXPECT_EQ(log.Count(Level::Info, "Complete camera"), 0);
    EXPECT_FALSE(t.s.Shown("Controls"));
}

// ---------------------------------------------------------------- dialogue

struct Talk {
    NightStage s;
    NewModeManager* manager = nullptr;
    TextController* mission = nullptr;
    platform::ui::Button* skip = nullptr;
    platform::GameObject* controls = nullptr;

    // Builds what dialogues share: the controls, the manager, the skip button, the mission text
    // and the panel. The individual dialogues come from Make.
    Talk() {
        controls = s.Make("Controls");
        manager = s.Add<NewModeManager>("Manager");
        manager->playerControls = controls;
        manager->objectSound = s.Source("ObjectSound");
        // The clip's name is the key by which the tests count how often it was played.
        manager->TalkClickSound = platform::audio::AudioClip::Create("talk-click", 0.1f);
        skip = s.ui->ButtonBox("Skip", {1100, 40, 120, 60});
        // The skip button and the panel start hidden, so seeing them later means that a dialogue
        // brought them up.
        skip->gameObject().SetActive(false);
        manager->skipButton = skip;
        // Kept asleep so that only the dialogue's end moves it.
        mission = s.Make("Mission", false)->AddComponent<TextController>();
        s.ui->Box("Panel", {100, 40, 900, 160})->SetActive(false);
    }

    Dialogue* Make(const std::string& name, int lines, bool active,
                   platform::GameObject* next = nullptr) {
        // The text object is called after the dialogue, as in "IntroLine", which lets a test look
        // up the entry it shows. It sits on the one panel shared by all dialogues.
        platform::GameObject* line = s.ui->Box(name + "Line", {10, 10, 880, 140}, &s.Object("Panel"));
        auto* text = line->AddComponent<platform::ui::Text>();
        line->AddComponent<platform::localization::LocalizeStringEvent>();
        line->AddComponent<RuntimeTextLocalization>()->tableId = "Night";
        auto* d = s.Make(name, active)->AddComponent<Dialogue>();
        d->newModeManager = manager;
        d->textComponent = text;
        d->dialogueObject = &s.Object("Panel");
        // Only the number of lines matters here. What is shown comes from the string table, not
        // from these texts.
        d->lines.assign(static_cast<std::size_t>(lines), "placeholder");
        d->dialougeID = name + "_";
        d->nextDialouge = next;
        return d;
    }
    // What the manager does to show a dialogue.
    void Show(Dialogue& d) {
        // The controls go off before the dialogue starts, so finding them on again later proves
        // that the dialogue's end returned them.
        controls->SetActive(false);
        d.StartDialougeShow(controls, mission);
    }
    // Goes through a real tap, so it also needs the button to be visible and its listener
    // attached.
    void PressSkip() { testsupport::Tap(s.world(), skip->gameObject()); }
};

constexpr platform::Color kGreen{0, 1, 0, 1};
// Compared with EXPECT_EQ and without a tolerance, so the fractions have to match the dialogue's
// own colour exactly.
constexpr platform::Color kYellow{1, 235.0f / 255, 4.0f / 255, 1};

TEST(NightDialogue, ThreeLinesAlternateColoursAndTheThirdPressEndsIt) {
    Talk t;
    platform::GameObject* next = t.s.Make("Next", false);
    Dialogue* d = t.Make("Intro", 3, true, next);
    // Gives the dialogue a frame to start before it is shown.
    t.s.Frames(1);
    platform::log::LogCapture log;
    t.Show(*d);
    EXPECT_EQ(log.Count(Level::Warning, "start dialogue"), 1);
    EXPECT_TRUE(t.s.Shown("Panel"));
    EXPECT_TRUE(t.s.Shown("Skip"));

    struct Line {
        const char* entry;
        platform::Color colour;
    };
    // Lines with an even index are green and those with an odd index yellow, counted from zero.
    const Line lines[] = {{"Intro_0", kGreen}, {"Intro_1", kYellow}, {"Intro_2", kGreen}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(testing::Message() << "line " << i);
        if (i > 0) t.PressSkip();
        EXPECT_EQ(t.s.EntryOf("IntroLine"), lines[i].entry);
        EXPECT_EQ(d->textComponent->color, lines[i].colour);
        EXPECT_FALSE(t.controls->activeSelf());
        EXPECT_EQ(t.mission->nightMissionIndex, 0);
        EXPECT_EQ(t.s.Plays("talk-click"), i);
    }

    // The press after the last line still clicks, then closes everything: controls back, mission
    // one step on, panel, button and the dialogue itself off, and the next dialogue's object
    // switched on.
    t.PressSkip();
    EXPECT_EQ(t.s.Plays("talk-click"), 3);
    EXPECT_TRUE(t.controls->activeSelf());
    EXPECT_EQ(t.mission->nightMissionIndex, 1);
    EXPECT_FALSE(t.s.Shown("Panel"));
    EXPECT_FALSE(t.s.Shown("Skip"));
    EXPECT_FALSE(t.s.Shown("Intro"));
    EXPECT_TRUE(t.s.Shown("Next"));
}

TEST(NightDialogue, TheNextDialogueOfTheChainTakesTheSkipButtonAndStartsAgainAtLineZero) {
    Talk t;
    // Made first because the first dialogue needs a pointer to its object, and inactive so that
    // only the chain can wake it.
    Dialogue* second = t.Make("Second", 2, false);
    Dialogue* first = t.Make("First", 1, true, &second->gameObject());
    t.s.Frames(1);
    t.Show(*first);
    t.PressSkip();  // ends the first; the second appears and starts next frame
    t.s.Frames(1);
    // The second dialogue must replace the first one's listener. With both attached, a single
    // press would also reach the dialogue that has ended.
    EXPECT_EQ(t.skip->onClick.listenerCount(), 1);

    t.Show(*second);
    EXPECT_EQ(t.s.EntryOf("SecondLine"), "Second_0");
    t.PressSkip();
    EXPECT_EQ(t.s.EntryOf("SecondLine"), "Second_1");
    EXPECT_EQ(second->index, 2);
    EXPECT_EQ(t.mission->nightMissionIndex, 1);  // only the first has ended
    t.PressSkip();
    EXPECT_EQ(t.mission->nightMissionIndex, 2);
    EXPECT_TRUE(t.controls->activeSelf());
}

// A dialogue without lines ends as soon as it starts; it must still give the
// controls back and move the mission on, or the player is stuck.
TEST(NightDialogue, ADialogueWithoutLinesEndsAtOnceAndGivesTheControlsBack) {
    Talk t;
    platform::GameObject* next = t.s.Make("Next", false);
    Dialogue* d = t.Make("Empty", 0, true, next);
    t.s.Frames(1);
    // No press follows: with no lines, the whole ending has to happen inside this call.
    t.Show(*d);
    EXPECT_TRUE(t.controls->activeSelf());
    EXPECT_EQ(t.mission->nightMissionIndex, 1);
    EXPECT_FALSE(t.s.Shown("Panel"));
    EXPECT_FALSE(t.s.Shown("Skip"));  // no dead skip button left on screen
    EXPECT_FALSE(t.s.Shown("Empty"));
    EXPECT_TRUE(t.s.Shown("Next"));
}

// ---------------------------------------------------------------- followers

TEST(Followers, FollowBabyEasesByAClampedFractionPerFrameAndCopiesTheRotation) {
    struct Case {
        // Acts as the share of the distance covered in one frame, clamped to 0..1. From 0 toward
        // 10, 0.25 gives 2.5, 2 acts as 1 and gives 10, and -1 acts as 0 and gives 0.
        float smoothFollow;
        float expectedX;  // after one frame, from 0 toward the baby at 10
    };
    for (const Case c : {Case{2.0f, 10}, Case{1.0f, 10}, Case{0.25f, 2.5f}, Case{-1.0f, 0}}) {
        SCOPED_TRACE(testing::Message() << "smoothFollow " << c.smoothFollow);
        NightStage s;
        platform::GameObject* baby = s.Make("Baby");
        baby->transform().SetPosition({10, 0, 0});
        baby->transform().SetEulerAngles({0, 90, 0});
        auto* follower = s.Add<FollowBaby>("Follower");
        follower->babyTransform = &baby->transform();
        follower->smoothFollow = c.smoothFollow;
        s.Frames(1);
        EXPECT_NEAR(follower->transform().position().x, c.expectedX, 1e-4);
        // The rotation is copied whole in each case, even when the clamped share is 0 and the
        // position does not move.
        EXPECT_NEAR(follower->transform().eulerAngles().y, 90, 1e-3);
    }
}

TEST(Followers, FollowPlayerRootAddsTheOffsetOnWorldAxesAndKeepsItsOwnRotation) {
    NightStage s;
    platform::GameObject* player = s.Make("Player");
    player->transform().SetPosition({3, 0, 4});
    // The quarter turn tells the two readings of the offset apart. On the player's axes the result
    // would be x 4 and z 4; on world axes it is x 3 and z 5.
    player->transform().SetEulerAngles({0, 90, 0});
    auto* root = s.Add<FollowPlayerRoot>("CamRoot");
    // Differs from the player's 90 degrees, so a copied rotation would show.
    root->transform().SetEulerAngles({0, 30, 0});
    root->firstPerson = &player->transform();
    root->offset = {0, 1.5f, 1};
    s.Frames(1);
    const Vec3 at = root->transform().position();
    EXPECT_NEAR(at.x, 3, 1e-4);
    EXPECT_NEAR(at.y, 1.5f, 1e-4);
    EXPECT_NEAR(at.z, 5, 1e-4);
    EXPECT_NEAR(root->transform().eulerAngles().y, 30, 1e-3);
}

// ---------------------------------------------------------------- head

struct Head {
    NightStage s;
    platform::animation::MultiAimConstraint* aim = nullptr;
    HeadController* head = nullptr;

    void Make(float smoothHead, float timeRate) {
        // Inactive until the constraint and the settings are in place, so the controller starts
        // with its final values.
        platform::GameObject* o = s.Make("Head", false);
        aim = o->AddComponent<platform::animation::MultiAimConstraint>();
        // The controller drives only source 0, which starts at 0. Source 1 carries 0.7 as a marker
        // that must come through unchanged.
        aim->sourceObjects = {{&s.Make("Target")->transform(), 0.0f},
                              {&s.Make("Other")->transform(), 0.7f}};
        head = o->AddComponent<HeadController>();
        head->smoothHead = smoothHead;
        head->timeRate = timeRate;
        o->SetActive(true);
    }
    float Weight() const { return aim->sourceObjects[0].weight; }
};

TEST(HeadTurn, TheHeadEasesTowardTheTargetAndBackEveryIntervalLeavingOtherSourcesAlone) {
    Head h;
    h.Make(0.5f, 1);
    // Just short of the one-second interval, so neither the flag nor the weight may have moved
    // yet.
    h.s.RunUntilTime(0.9);
    EXPECT_FALSE(h.head->weightBool);
    EXPECT_FLOAT_EQ(h.Weight(), 0);

    h.s.RunUntilTime(1.05);  // flipped on the first frame past 1 s
    EXPECT_TRUE(h.head->weightBool);
    // Each frame covers half of the remaining way: 0.5 after one frame, 0.75 after two. A value
    // above 0.5 therefore shows easing over several frames.
    EXPECT_GT(h.Weight(), 0.5f);
    h.s.RunUntilTime(1.9);
    EXPECT_NEAR(h.Weight(), 1, 1e-3);

    // The second flip comes at about 2 s and eases back the same way, 0.5, 0.25, 0.125, so three
    // frames are enough to fall below 0.2.
    h.s.RunUntilTime(2.2);
    EXPECT_FALSE(h.head->weightBool);
    EXPECT_LT(h.Weight(), 0.2f);
    EXPECT_FLOAT_EQ(h.aim->sourceObjects[1].weight, 0.7f);
}

TEST(HeadTurn, AHeadCreatedLateFlipsOnItsFirstFrameAndTheSmoothingIsClamped) {
    Head h;
    // The interval is measured on the application's clock and not on the head's age, so it is
    // already over when the head is created.
    h.s.Run(3);  // the application has already run longer than the interval
    h.Make(5, 1);
    h.s.Frames(1);
    EXPECT_TRUE(h.head->weightBool);
    EXPECT_FLOAT_EQ(h.Weight(), 1);  // 5 acts as 1: straight to the target
}

// ---------------------------------------------------------------- gift

TEST(Gift, OpensAfterItsDelayThrownUpByOneStepOfContinuousForce) {
    // Each pass builds a new stage, so a gift opened in one can't affect the other.
    for (const bool punch : {true, false}) {
        SCOPED_TRACE(testing::Message() << "isPunch " << punch);
        NightStage s;
        platform::GameObject* o = s.Make("Gift", false);
        o->AddComponent<platform::BoxCollider>();
        auto* body = o->AddComponent<platform::Rigidbody>();
        // Held in place and free of gravity, so the velocity measured at the end comes from the
        // opening force alone.
        body->isKinematic = true;
        body->useGravity = false;
        body->mass = 2;
        auto* gift = o->AddComponent<GiftController>();
        gift->force = 100;
        gift->opentime = 1;
        gift->bamEffect = s.Make("Bam", false);
        gift->isPunch = punch;
        o->SetActive(true);

        // Just before the one-second opening time, when the body must still be held and the effect
        // hidden.
        s.RunUntilTime(0.9);
        EXPECT_TRUE(body->isKinematic);
        EXPECT_FALSE(s.Shown("Bam"));
        // Leaves 0.3 s after the opening, which is many physics steps. The force must act in only
        // one of them: a second would double the speed to 2.
        s.RunUntilTime(1.3);
        EXPECT_FALSE(body->isKinematic);
        // isPunch decides only whether the effect is shown; the throw below is the same in both
        // passes.
        EXPECT_EQ(s.Shown("Bam"), punch);
        // One physics step of 100 N on 2 kg: 100 * 0.02 / 2 = 1 unit per second.
        EXPECT_NEAR(body->velocity().y, 1, 1e-3);
    }
}

}  // namespace
