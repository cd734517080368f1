// The prank mode on a small room built in code: a camera, a floor, a baby of
// two tagged parts with the shipped animator, a bar of objects and its
// buttons. Taps go in through the Input facility as fingers do.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/animation/AnimationSystem.h"
#include "platform/animation/Animator.h"
#include "platform/animation/Rig.h"
#include "platform/app/Log.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/camera/Camera.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/World.h"
#include "platform/storage/PersistedStore.h"
#include "platform/ui/Text.h"
#include "prank/ActionObject.h"
#include "prank/MiceController.h"
#include "prank/ObjectController.h"
#include "prank/ObjectInfo.h"
#include "prank/RigEnable.h"
#include "prank/TeaserDestroy.h"
#include "prank/TeaserObject.h"
#include "prank/TeaserRayController.h"
#include "support/UiBuilder.h"
#include "support/WorldSteps.h"
#include "ui/ButtonInteractions.h"

namespace {

using platform::GameObject;
using platform::Vec2;
using platform::Vec3;
using platform::audio::AudioClip;
using testsupport::kFrameStep;

// One value serves as the index into templates, the bar's lists and the "Object<n>" store keys, so
// the order here must match what SetUp pushes. kSlots is the count and has to stay last.
enum Slot { kBall, kTomato, kRat, kSlowRat, kSpeaker, kSlots };

// Each test gets a fresh room. Most tests select an object through bar, tap through ui, step the
// world, and then read the result from the live clones, the stored counts, the animator state and
// the recorded sounds.
class PrankRoom : public ::testing::Test {
protected:
    void SetUp() override {
        // Comes before anything that asks the world for a facility, such as the audio backend and
        // the animation system below.
        platform::InstallFacilities(world);
        ui = std::make_unique<testsupport::UiBuilder>(world, 1000, 500);
        audio = platform::audio::Audio::Of(world).recording();

        GameObject* cam = world.CreateObject("Main Camera");
        cam->tag = "MainCamera";
        cam->transform().SetPosition({0, 1, -4});
        camera = cam->AddComponent<platform::camera::Camera>();
        GameObject* floor = world.CreateObject("Floor");
        floor->transform().SetPosition({0, -0.5f, 0});
        // A box 1 high centred at y = -0.5 puts the floor's surface at y = 0, the height the splat
        // test expects.
        floor->AddComponent<platform::BoxCollider>()->size = {20, 1, 20};

        baby = world.CreateObject("Baby");
        animator = baby->AddComponent<platform::animation::Animator>();
        std::string error;
        animator->controller = world.Facility<platform::animation::AnimationSystem>().LoadController(
            world.assetsDir(), "animations/prank_baby.json", error);
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs with a missing
        // controller.
        ASSERT_TRUE(animator->controller) << error;
        babyButtons = baby->AddComponent<ButtonInteractions>();
        GameObject* rigObject = world.CreateObject("LookRig", &baby->transform());
        rig = rigObject->AddComponent<platform::animation::Rig>();
        // Starts at 0 so the hit test can see the reaction raise it to 1.
        rig->weight = 0;
        baby->AddComponent<RigEnable>()->rigEnable = rig;
        body = Part("Body", {0, 0.5f, 0}, 0.3f);
        head = Part("Head", {0, 1.05f, 0}, 0.2f);

        GameObject* holder = world.CreateObject("Templates");
        // Switched off before the templates are added, so they are created under an inactive
        // parent and serve as sources for clones.
        holder->SetActive(false);
        splat = world.CreateObject("Splat", &holder->transform());
        splat->AddComponent<TeaserDestroy>()->destroyTime = 1;
        templates[kBall] = Throwable(holder, "Ball", false, false, 3);
        templates[kTomato] = Throwable(holder, "Tomato", true, false, 3);
        templates[kTomato]->GetComponent<TeaserObject>()->obj = splat;
        templates[kRat] = Action(holder, "Rat", 2, 0.5f, false);
        // Lives 0.5 s but waits 1.0 s to act, so it is gone before its delay ends. The rat (2 s
        // against 0.5 s) and the speaker (3 s against 0.3 s) outlive theirs.
        templates[kSlowRat] = Action(holder, "SlowRat", 0.5f, 1.0f, false);
        templates[kSpeaker] = Action(holder, "Speaker", 3, 0.3f, true);
        // A turn other than identity, so the placement test can tell a kept template rotation from
        // a default one.
        templates[kRat]->transform().SetRotation(platform::math::FromEuler({0, 30, 0}));

        GameObject* spawnPoint = world.CreateObject("Spawn");
        spawnPoint->transform().SetPosition({0, 1, -3});
        danceMusic = world.CreateObject("DanceMusic")->AddComponent<platform::audio::AudioSource>();
        // Keeps the source quiet at start, so a recorded "dance" play comes from the reaction.
        danceMusic->playOnAwake = false;
        danceMusic->clip = AudioClip::Create("dance", 4);
        sounds = world.CreateObject("Sounds")->AddComponent<platform::audio::AudioSource>();
        sounds->playOnAwake = false;

        touch = world.CreateObject("Teaser")->AddComponent<TeaserRayController>();
        bar = world.CreateObject("Bar")->AddComponent<ObjectController>();
        touch->prefabPos = &spawnPoint->transform();
        touch->forceSpeed = 250;  // 10 m/s for a 0.5 kg object over one 0.02 s step
        touch->objectController = bar;
        touch->baby = &baby->transform();
        touch->danceAudio = danceMusic;
        touch->objectSoundSource = sounds;
        touch->throughClip = AudioClip::Create("throw", 0.3f);
        panel = world.CreateObject("RewardPanel");
        panel->SetActive(false);
        touch->rewardPanel = panel;
        bar->teaserRayController = touch;
        for (int i = 0; i < kSlots; ++i) {
            GameObject* element = world.CreateObject("Ready" + std::to_string(i));
            element->SetActive(false);
            auto* info = element->AddComponent<ObjectInfo>();
            // The same string is the store key that Stock() reads, so the two must be changed
            // together.
            info->objectName = "Object" + std::to_string(i);
            labels.push_back(world.CreateObject("Count")->AddComponent<platform::ui::Text>());
            info->objectCountText = labels.back();
            GameObject* marker = world.CreateObject("Marker" + std::to_string(i));
            marker->SetActive(false);
            buttons.push_back(ui->ButtonBox("Button" + std::to_string(i), {20.0f + 70 * i, 10, 60, 60}));
            // Gives the baby's ButtonInteractions the same buttons that BarUsable() checks, which
            // is how the end of a reaction can release the bar.
            babyButtons->interactionButtons.push_back(buttons.back());
            bar->hitObject.push_back(element);
            bar->prefabObject.push_back(templates[i]);
            bar->selector.push_back(marker);
            markers.push_back(marker);
            elements.push_back(element);
        }
        // One frame passes before the test body, so the components made above have been stepped
        // once when the first tap arrives.
        world.Step(kFrameStep);
    }

    GameObject* Part(const std::string& name, Vec3 at, float radius) {
        GameObject* part = world.CreateObject(name, &baby->transform());
        part->tag = "TeaserBaby";
        part->transform().SetLocalPosition(at);
        part->AddComponent<platform::SphereCollider>()->radius = radius;
        return part;
    }
    // Builds a template with a kinematic body; a thrown clone is expected to have that switched
    // off. Action objects get no collider here, as they are set down and not thrown. The clip is
    // called name + " sound", the key the tests pass to PlayCount.
    GameObject* Throwable(GameObject* holder, const std::string& name, bool effect, bool action,
                          float life) {
        GameObject* o = world.CreateObject(name, &holder->transform());
        o->tag = "TeaserObject";
        auto* body = o->AddComponent<platform::Rigidbody>();
        body->isKinematic = true;
        body->mass = 0.5f;
        if (!action) o->AddComponent<platform::SphereCollider>()->radius = 0.1f;
        auto* teaser = o->AddComponent<TeaserObject>();
        teaser->isEffect = effect;
        teaser->isAction = action;
        teaser->DestroyTime = life;
        teaser->soundClip = AudioClip::Create(name + " sound", 0.5f);
        return o;
    }
    // Adds the delayed behaviour to a Throwable made with action set. The speaker flag sets
    // exactly one of isRat and isSpeaker; life is how long the object exists and delay how long it
    // waits before it acts.
    GameObject* Action(GameObject* holder, const std::string& name, float life, float delay,
                       bool speaker) {
        GameObject* o = Throwable(holder, name, false, true, life);
        auto* action = o->AddComponent<ActionObject>();
        action->isRat = !speaker;
        action->isSpeaker = speaker;
        action->animationPlaytime = delay;
        return o;
    }

    Vec2 ScreenOf(Vec3 point) const {
        const Vec3 s = camera->WorldToScreenPoint(point);
        return {s.x, s.y};
    }
    // Must agree with the boxes made in SetUp: left edge 20 + 70i plus half of 60 gives 50 + 70i,
    // and 10 + 30 gives 40. Button 4 is therefore centred at (330, 40).
    Vec2 ButtonCentre(int i) const { return {50.0f + 70 * i, 40}; }
    Vec2 AtBaby() const { return ScreenOf(head->transform().position()); }
    // Selects again each time, because a throw clears the selection.
    void Throw(int slot, Vec2 at) {
        bar->TrueHitObject(slot);
        ui->Tap(at);
    }
    // Leaves out objects already marked for destruction but still listed by the world. Clones
    // carry the "(Clone)" suffix, so searching for "Ball(Clone)" does not find the template
    // "Ball". Results keep the order of AllObjects().
    std::vector<GameObject*> Live(const std::string& name) {
        std::vector<GameObject*> out;
        for (GameObject* o : world.AllObjects())
            if (o->name == name && !o->destroyPending()) out.push_back(o);
        return out;
    }
    // Reads the persisted count, not the label. No test sets it first; the expected values start
    // from 3 for each object.
    int Stock(int slot) { return world.store().GetInt("Object" + std::to_string(slot)); }
    // Adding 0.5 before the cast rounds to the nearest whole frame, so a quotient that lands just
    // under an integer does not lose a step.
    void Run(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kFrameStep + 0.5); ++i) world.Step(kFrameStep);
    }
    std::string State() { return animator->GetCurrentAnimatorStateInfo(0).name; }
    // One greyed button is enough to make this false.
    bool BarUsable() const {
        for (auto* b : buttons)
            if (!b->interactable) return false;
        return true;
    }

    // Declared first and so destroyed last, after log and ui, which was built on a reference to
    // it. The raw pointers below do not own what they point to.
    platform::World world;
    platform::log::LogCapture log;
    std::unique_ptr<testsupport::UiBuilder> ui;
    platform::audio::RecordingBackend* audio = nullptr;
    platform::camera::Camera* camera = nullptr;
    GameObject *baby = nullptr, *body = nullptr, *head = nullptr, *splat = nullptr, *panel = nullptr;
    platform::animation::Animator* animator = nullptr;
    platform::animation::Rig* rig = nullptr;
    ButtonInteractions* babyButtons = nullptr;
    GameObject* templates[kSlots] = {};
    platform::audio::AudioSource *sounds = nullptr, *danceMusic = nullptr;
    TeaserRayController* touch = nullptr;
    ObjectController* bar = nullptr;
    std::vector<platform::ui::Text*> labels;
    std::vector<platform::ui::Button*> buttons;
    std::vector<GameObject*> markers, elements;
};

TEST_F(PrankRoom, OneTapThrowsOnceTowardsThePointAndClearsTheSelection) {
    bar->TrueHitObject(kBall);
    ui->Down(0, AtBaby());
    // The clone exists before the finger lifts, so the press throws and not the release.
    ASSERT_EQ(Live("Ball(Clone)").size(), 1u);
    for (int i = 0; i < 10; ++i) ui->Step();  // the finger held still
    ui->Up(0, AtBaby());
    ASSERT_EQ(Live("Ball(Clone)").size(), 1u) << "a held finger throws once";

    GameObject* ball = Live("Ball(Clone)")[0];
    auto* flying = ball->GetComponent<platform::Rigidbody>();
    EXPECT_FALSE(flying->isKinematic);
    // The ball has about 2.7 m to cover from z = -3 before it touches the head, some 0.27 s at 10
    // m/s. The velocity has to be read within that time, while the ball is still in flight.
    EXPECT_GT(flying->velocity().z, 8.0f) << "launched at the baby";
    EXPECT_EQ(audio->PlayCount("throw"), 1);
    EXPECT_EQ(Stock(kBall), 2);
    EXPECT_EQ(labels[kBall]->text, "2");
    EXPECT_FALSE(touch->instantiateObj);
    // The throw drops the selection and also hides its display: the ready element and the marker
    // both go inactive.
    EXPECT_FALSE(elements[kBall]->activeSelf() || markers[kBall]->activeSelf());

    ui->Tap(AtBaby());
    EXPECT_EQ(Live("Ball(Clone)").size(), 1u) << "nothing is selected after a throw";
    EXPECT_EQ(Stock(kBall), 2);
}

TEST_F(PrankRoom, TapsThatMustNotThrowSpendNothingAndKeepTheSelection) {
    // The cases share one room and run in order, so the stock staying at 3 in the last also shows
    // that the earlier ones spent nothing.
    struct Case {
        const char* what;
        std::function<void()> input;
    } cases[] = {
        {"a finger that begins on a button and moves into the room",
         [&] {
             ui->Down(0, ButtonCentre(4));
             ui->MoveTo(0, AtBaby());
             ui->Up(0, AtBaby());
         }},
        {"a second finger while the first rests on a button",
         [&] {
             ui->Down(0, ButtonCentre(4));
             ui->Tap(AtBaby(), 1);
             ui->Up(0, ButtonCentre(4));
         }},
        {"a tap whose ray meets nothing (the sky)", [&] { ui->Tap({500, 495}); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bar->TrueHitObject(kBall);
        c.input();
        EXPECT_TRUE(Live("Ball(Clone)").empty());
        EXPECT_EQ(Stock(kBall), 3);
        // The selection holds the template itself, not a copy of it.
        EXPECT_EQ(touch->instantiateObj.get(), templates[kBall]);
        EXPECT_TRUE(elements[kBall]->activeSelf());
    }
    bar->EmptyAllThings();
    ui->Tap(AtBaby());
    EXPECT_TRUE(Live("Ball(Clone)").empty()) << "nothing selected";
    // Checked once at the end, so it covers the three cases and the tap with nothing selected.
    EXPECT_EQ(audio->PlayCount("throw"), 0);
}

TEST_F(PrankRoom, ALeftClickStandsInForAFingerAndAClickOnAButtonNeverThrows) {
    auto& input = world.Facility<platform::input::Input>();
    // Steps between press and release so that each falls in a frame of its own; pushed together,
    // both could be taken in by a single step.
    auto click = [&](Vec2 at) {
        input.PushMousePosition(at);
        input.PushMouseButton(0, true);
        ui->Step();
        input.PushMouseButton(0, false);
        ui->Step();
    };
    bar->TrueHitObject(kBall);
    click(ButtonCentre(3));
    EXPECT_TRUE(Live("Ball(Clone)").empty());
    // Uses the selection made before the button click, which shows that the click on the button
    // left it in place.
    click(AtBaby());
    EXPECT_EQ(Live("Ball(Clone)").size(), 1u);
    EXPECT_EQ(Stock(kBall), 2);
}

TEST_F(PrankRoom, ThreeThrowsEmptyAnObjectAndThenOnlyTheRewardPanelOpens) {
    // The starting stock of 3 goes down to 0. The balls live 3 s, so the three throws must fit
    // within that time for the count of three clones below to hold.
    for (int i = 0; i < 3; ++i) Throw(kBall, AtBaby());
    EXPECT_EQ(labels[kBall]->text, "0");
    bar->TrueHitObject(kBall);
    EXPECT_TRUE(panel->activeSelf());
    // An empty object still gets its marker when chosen, but the tap that follows throws nothing
    // and the stock stays at 0 instead of going negative.
    EXPECT_TRUE(markers[kBall]->activeSelf());
    ui->Tap(AtBaby());
    EXPECT_EQ(Live("Ball(Clone)").size(), 3u);
    EXPECT_EQ(Stock(kBall), 0);
}

TEST_F(PrankRoom, AThrowAimedAtTheSpawnPointItselfGetsNoForceAndFalls) {
    // A trigger in the air catches the ray; the spawn point is put where it does.
    GameObject* target = world.CreateObject("Target");
    target->transform().SetPosition({1.5f, 2, 0});
    auto* zone = target->AddComponent<platform::BoxCollider>();
    zone->size = {0.5f, 0.5f, 0.5f};
    zone->isTrigger = true;
    // Lets the world take in the new collider before the raycast below looks for it.
    ui->Step();
    const Vec2 at = ScreenOf({1.5f, 2, 0});
    platform::RaycastHit hit;
    ASSERT_TRUE(world.Facility<platform::PhysicsWorld>().Raycast(camera->ScreenPointToRay(at), hit));
    // With spawn and target at the same point, the throw direction has length zero. Normalising
    // such a vector would give NaN, which the EXPECT_NEAR checks below would reject.
    touch->prefabPos->SetPosition(hit.point);

    Throw(kBall, at);
    ASSERT_EQ(Live("Ball(Clone)").size(), 1u);
    GameObject* ball = Live("Ball(Clone)")[0];
    Run(0.3);
    const Vec3 v = ball->GetComponent<platform::Rigidbody>()->velocity();
    EXPECT_NEAR(v.x, 0, 1e-3);
    EXPECT_NEAR(v.z, 0, 1e-3);
    // At ordinary gravity 0.3 s of falling gives about -2.9 m/s, so -1 leaves a wide margin while
    // still ruling out a ball that hangs in the air.
    EXPECT_LT(v.y, -1.0f) << "it simply falls";
    EXPECT_LT(ball->transform().position().y, hit.point.y);
}

TEST_F(PrankRoom, AThrownObjectCountsOneHitHowEverOftenItTouchesTheBaby) {
    int hits = 0;
    std::string last = State();
    Throw(kBall, AtBaby());
    GameObject* ball = Live("Ball(Clone)")[0];
    // The loop must also end within the ball's 3 s lifetime, since the ball is read afterwards.
    for (int i = 0; i < 150; ++i) {  // long enough to bounce off the head onto the body
        ui->Step();
        const std::string now = State();
        // Counts entries into the state and not frames spent in it, so one hit clip lasting many
        // frames adds 1.
        if (now == "hit" && last != "hit") ++hits;
        last = now;
    }
    EXPECT_EQ(hits, 1);
    // Losing the "TeaserObject" tag marks the ball as used, which goes with its later touches on
    // the baby adding no hit or sound.
    EXPECT_EQ(ball->tag, "Untagged");
    EXPECT_EQ(audio->PlayCount("Ball sound"), 1);
    // The hit also switches the baby's look rig on (its animator calls RigEnableFunc).
    EXPECT_EQ(log.Count("hello"), 1);
    EXPECT_FLOAT_EQ(rig->weight, 1);
}

TEST_F(PrankRoom, AnEffectSticksToTheStruckPartAndFollowsItOrStandsWhereItLanded) {
    Throw(kTomato, AtBaby());
    ASSERT_TRUE(testsupport::StepUntil(world, [&] { return !Live("Splat(Clone)").empty(); }, 1));
    GameObject* stuck = Live("Splat(Clone)")[0];
    platform::Transform* part = stuck->transform().parent();
    // Either part will do, because the tomato may meet the head or the body first.
    ASSERT_TRUE(part == &head->transform() || part == &body->transform());
    const float radius = part->gameObject().GetComponent<platform::SphereCollider>()->radius;
    EXPECT_NEAR(glm::length(stuck->transform().position() - part->position()), radius, 0.05f)
        << "on the part's surface";
    // Its up is the contact normal: away from the part's centre.
    const Vec3 out = glm::normalize(stuck->transform().position() - part->position());
    // A dot product of 0.95 allows a tilt of about 18 degrees from the outward direction.
    EXPECT_GT(glm::dot(stuck->transform().up(), out), 0.95f);
    ui->Step();
    EXPECT_TRUE(Live("Tomato(Clone)").empty()) << "the tomato is gone at the end of the frame";
    EXPECT_EQ(audio->PlayCount("Tomato sound"), 1);
    const Vec3 before = stuck->transform().position();
    baby->transform().SetPosition({0.7f, 0, 0.2f});
    // The baby started at the origin, so its new position is also the distance moved, and a splat
    // parented to the part must shift by the same amount.
    EXPECT_NEAR(glm::length(stuck->transform().position() - (before + Vec3(0.7f, 0, 0.2f))), 0, 1e-4);

    // One that lands on the floor in front of the baby leaves a splat of its own.
    Throw(kTomato, ScreenOf({-1.5f, 0, -1}));
    // Both splats must be alive at once, so this one has to land within the first one's 1 s life.
    // The flight is about 2.7 m, or 0.27 s at 10 m/s.
    ASSERT_TRUE(testsupport::StepUntil(world, [&] { return Live("Splat(Clone)").size() == 2; }, 1));
    // Index 1 is taken as the newer splat, which relies on AllObjects() listing the older one
    // first.
    GameObject* onFloor = Live("Splat(Clone)")[1];
    EXPECT_EQ(onFloor->transform().parent(), nullptr);
    EXPECT_NEAR(onFloor->transform().position().y, 0, 0.02f);
    EXPECT_GT(onFloor->transform().up().y, 0.99f);
    EXPECT_EQ(audio->PlayCount("Tomato sound"), 2);
    Run(1.1);
    EXPECT_TRUE(Live("Splat(Clone)").empty()) << "splats clear themselves away";
}

TEST_F(PrankRoom, AnOrdinaryObjectThatMissesIsSilentAndGoneAfterItsLifetime) {
    // The floor point is 1.5 m to the side, well clear of the body's 0.3 m radius.
    Throw(kBall, ScreenOf({-1.5f, 0, -1}));
    Run(2.5);
    EXPECT_EQ(Live("Ball(Clone)").size(), 1u) << "rolling on";
    EXPECT_EQ(audio->PlayCount("Ball sound"), 0);
    EXPECT_EQ(State(), "idle");
    // 2.5 s plus 0.6 s makes 3.1 s, just past the ball's 3 s DestroyTime.
    Run(0.6);
    EXPECT_TRUE(Live("Ball(Clone)").empty());
}

TEST_F(PrankRoom, ActionObjectsAreSetDownAtTheBabyAndActAfterTheirDelay) {
    struct Case {
        Slot slot;
        const char* name;
        const char* reaction;  // null: the object is gone before its delay
    } cases[] = {
        {kRat, "Rat(Clone)", "scared"},
        {kSpeaker, "Speaker(Clone)", "dancing"},
        {kSlowRat, "SlowRat(Clone)", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bar->TrueHitObject(c.slot);
        // The tap on the button must leave the selection alone, because the next tap places the
        // object without choosing it again.
        ui->Tap(ButtonCentre(4));
        EXPECT_TRUE(Live(c.name).empty()) << "not over the interface";
        ui->Tap(ScreenOf({2, 2, 3}));  // anywhere in the room: the ray need not hit
        ASSERT_EQ(Live(c.name).size(), 1u);
        const GameObject* placed = Live(c.name)[0];
        // Placement takes the baby's position and ignores both the tapped point and the spawn
        // point.
        EXPECT_NEAR(glm::length(placed->transform().position() - baby->transform().position()), 0, 1e-5);
        EXPECT_NEAR(glm::dot(placed->transform().rotation(), templates[c.slot]->transform().rotation()),
                    1, 1e-5);
        EXPECT_EQ(Stock(c.slot), 2);
        EXPECT_FALSE(BarUsable()) << "the bar is greyed until the baby has reacted";

        bool reacted = false;
        // With no reaction to wait for, the slow rat's case runs the full 90 frames, long enough
        // to show that nothing happens once the object is gone.
        for (int i = 0; i < 90 && !reacted; ++i) {
            ui->Step();
            // The null check has to come first, since comparing a std::string with a null pointer
            // is undefined.
            reacted = c.reaction && State() == c.reaction;
        }
        if (!c.reaction) {
            EXPECT_TRUE(Live(c.name).empty());
            EXPECT_EQ(State(), "idle") << "its wait ended with it";
            continue;
        }
        ASSERT_TRUE(reacted);
        // The scene binding: the end of the reaction makes the bar usable again.
        ASSERT_TRUE(testsupport::StepUntil(world, [&] { return BarUsable(); }, 5));
        // Returning to idle matters to the next case too, which would otherwise begin in the
        // middle of this reaction.
        EXPECT_TRUE(testsupport::StepUntil(world, [&] { return State() == "idle"; }, 0.5));
    }
    EXPECT_EQ(audio->PlayCount("Rat sound"), 1) << "the scare's sound";
    EXPECT_EQ(audio->PlayCount("dance"), 1) << "the dance music";
    EXPECT_EQ(audio->PlayCount("SlowRat sound"), 0);
}

// A dir of 180 becomes 0 at a turn, and the other values tried become 180: 45 goes to 180 and then
// to 0. Each start value gets its own world, so the counts and positions begin afresh.
TEST(MiceController, TurnsRoundAtTheEndOfEveryRun) {
    struct Case {
        float start, afterFirst, afterSecond;
    } cases[] = {{180, 0, 180}, {0, 180, 0}, {45, 180, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        platform::World world;
        platform::InstallFacilities(world);
        platform::log::LogCapture log;
        GameObject* mouse = world.CreateObject("Mouse");
        auto* mice = mouse->AddComponent<MiceController>();
        mice->micePos = {2, 0, 0};
        // Acts as the seconds taken by one run, not as a speed: the mouse covers 2 units in 0.5 s,
        // where 0.5 units per second would need 4 s.
        mice->movementSpeed = 0.5f;
        mice->loopType = platform::tween::LoopType::Yoyo;
        mice->dir = c.start;
        auto run = [&](double s) {
            // A step of 1/64 s is exact in binary floating point, so no rounding error builds up
            // and 0.5 s is exactly 32 steps.
            for (int i = 0; i < static_cast<int>(s * 64 + 0.5); ++i) world.Step(1.0f / 64);
        };
        // Goes one frame past the turn, 33 steps in all, so the end of the first run has been
        // handled. The mouse is then already slightly on its way back, hence the 0.1 tolerance.
        run(0.5 + 1.0 / 64);
        EXPECT_EQ(mice->dir, c.afterFirst);
        EXPECT_NEAR(mouse->transform().position().x, 2, 0.1f);
        const platform::Quat expected = platform::math::FromEuler({-90, 90, c.afterFirst});
        // A quaternion and its negative describe the same rotation, so the sign of the dot product
        // is dropped.
        EXPECT_NEAR(std::abs(glm::dot(mouse->transform().localRotation(), expected)), 1, 1e-5);
        run(0.5);
        EXPECT_EQ(mice->dir, c.afterSecond);
        EXPECT_NEAR(mouse->transform().position().x, 0, 0.1f) << "back where it started";
        // One message for each finished run: out and back.
        EXPECT_EQ(log.Count("loop complete"), 2);
    }
}

}  // namespace
