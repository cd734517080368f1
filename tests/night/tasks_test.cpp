// The night's task props on the tasks fixture (tests/data/night/tasks.json):
// cleaning zones and dirt groups, the time machine, the house's zones and
// the doors, each driven through the frame loop by moving the colliders that
// walking, sweeping or carrying would move.
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "night/BroomTrigger.h"
#include "night/DirtController.h"
#include "night/MachineItem.h"
#include "night/NewModeDoorController.h"
#include "night/NewModeManager.h"
#include "night/TextController.h"
#include "night/TimeMachineController.h"
#include "night/NightTaskScene.h"
#include "platform/app/Log.h"
#include "platform/physics/Collider.h"

namespace {

using nighttest::NightTaskScene;
using platform::Vec3;
using platform::log::Level;

constexpr const char* kTasksFixture = "tasks.json";

int TasksMissionStep(NightTaskScene& s) { return s.Get<TextController>("Texts").nightMissionIndex; }

// ---- cleaning ------------------------------------------------------------------

// The broom's zone (a child of the broom) swept over a point of the floor.
void Sweep(NightTaskScene& s, const Vec3& at) { s.Place("Broom", at); }

TEST(Cleaning, TheZoneThatStartsLastIsTheVacuumZone) {
    NightTaskScene s(kTasksFixture);
    s.Frames(1);
    auto& manager = s.Get<NewModeManager>("Manager");
    EXPECT_EQ(manager.vacuumCollider.get(), &s.Get<platform::BoxCollider>("VacuumZone"));
    EXPECT_EQ(manager.vacuumAudio.get(), s.Object("VacuumZone").GetComponent<platform::audio::AudioSource>());
}

TEST(Cleaning, OnlyDirtIsSweptAndDirtOutsideAGroupIsAnErrorNotACrash) {
    NightTaskScene s(kTasksFixture);
    platform::log::LogCapture log;
    Sweep(s, {6, 0, 5});  // the untagged crumb
    s.Frames(2);
    EXPECT_NE(s.Find("Crumb"), nullptr);

    Sweep(s, {10, 0, 5});  // dirt with no group above it
    EXPECT_EQ(s.Find("StrayDirt"), nullptr);
    EXPECT_TRUE(log.Contains(Level::Error, "StrayDirt"));
}

TEST(Cleaning, ABroomGroupIsCleanOneSecondAfterItsLastPiece) {
    NightTaskScene s(kTasksFixture);
    auto& group = s.Get<DirtController>("BroomDirt");
    for (float x : {0.0f, 2.0f}) {
        Sweep(s, {x, 0, 5});
        s.Run(1.5);
    }
    EXPECT_EQ(group.dirtObject.size(), 1u);  // swept pieces leave the list
    EXPECT_TRUE(s.Shown("BroomButton"));

    Sweep(s, {4, 0, 5});
    EXPECT_EQ(s.Find("BroomDirt3"), nullptr);
    s.Run(0.9);
    EXPECT_TRUE(s.Shown("BroomButton"));  // still within the second
    EXPECT_FALSE(group.cleaned());
    s.Run(0.2);
    EXPECT_TRUE(group.dirtObject.empty());
    EXPECT_TRUE(group.cleaned());
    EXPECT_FALSE(s.Shown("BroomButton"));
    // The broom is let go: off the usable layers, falling, with the break sound.
    EXPECT_EQ(s.Object("Broom").layer, 0);
    EXPECT_EQ(s.Played("prank_splat"), 1);
}

TEST(Cleaning, LastPiecesSweptWithinOneSecondHandTheTaskOnOnce) {
    NightTaskScene s(kTasksFixture);
    auto& group = s.Get<DirtController>("BroomDirt");
    Sweep(s, {0, 0, 5});
    s.Run(1.5);
    Sweep(s, {2, 0, 5});
    s.Run(0.3);
    Sweep(s, {4, 0, 5});
    // The second piece's routine finds the group clean first.
    ASSERT_TRUE(s.RunUntil([&] { return group.cleaned(); }, 1));
    EXPECT_FALSE(s.Shown("BroomButton"));
    // Shown again by hand: a second completion would hide it again.
    s.Object("BroomButton").SetActive(true);
    s.Run(1.5);
    EXPECT_TRUE(s.Shown("BroomButton"));
    EXPECT_EQ(s.Played("prank_splat"), 1);  // dropped once
}

TEST(Cleaning, AVacuumGroupIsCleanAtItsDirtCount) {
    NightTaskScene s(kTasksFixture);
    auto& group = s.Get<DirtController>("VacuumDirt");
    s.Place("VacuumZone", {0, 0, 15});
    s.Run(1.1);
    EXPECT_TRUE(group.cleaned());  // one of two left is clean for this group
    EXPECT_FALSE(s.Shown("VacuumButton"));
    EXPECT_TRUE(s.Shown("BroomButton"));
    EXPECT_NE(s.Find("VacuumDirt2"), nullptr);
}

// ---- time machine ------------------------------------------------------------------

// A part as the hands leave it over the machine: tagged "Finish", off the usable layer.
platform::GameObject& DropPart(NightTaskScene& s, const std::string& id, const std::string& tag = "Finish") {
    platform::GameObject* part = s.world().CreateObject(tag + "_" + id);
    part->tag = tag;
    part->AddComponent<platform::BoxCollider>()->size = Vec3(0.2f);
    part->AddComponent<MachineItem>()->id = id;
    part->transform().SetPosition({20, 5, 30});
    s.Object("TimeMachine").SetActive(true);  // a pick-up shows the machine again
    s.Frames(1);
    part->transform().SetPosition({20, 0.5f, 0});  // it falls in
    s.Frames(1);
    return *part;
}

TEST(TimeMachine, TicksEachPartAtOnceShowsTheRecipeHalfASecondLaterAndProducesOnTheThird) {
    NightTaskScene s(kTasksFixture);
    auto& machine = s.Get<TimeMachineController>("TimeMachine");
    s.Frames(1);

    // Anything not put in by the hands is ignored.
    DropPart(s, "motor", "Untagged");
    EXPECT_TRUE(s.Shown("TimeMachine"));
    EXPECT_EQ(machine.counter, 0);
    EXPECT_FALSE(s.Shown("MotorTick"));

    struct Step {
        const char* id;
        const char* tick;  // null: an id outside the recipes
    };
    const Step steps[] = {{"dustbag", "DustTick"}, {"mystery", nullptr}, {"motor", "MotorTick"}};
    int pings = 0;
    const int step = TasksMissionStep(s);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(steps[i].id);
        s.Object("MachineArrow").SetActive(true);
        s.Object("Recipe0").SetActive(false);
        DropPart(s, steps[i].id);
        s.Frames(1);
        EXPECT_EQ(s.Find(std::string("Finish_") + steps[i].id), nullptr);
        EXPECT_EQ(machine.counter, i + 1);
        EXPECT_FALSE(s.Shown("TimeMachine"));
        EXPECT_FALSE(s.Shown("MachineArrow"));
        EXPECT_EQ(s.Played("item_place"), i + 1);
        if (steps[i].tick) {
            EXPECT_TRUE(s.Shown(steps[i].tick));
        }
        EXPECT_FALSE(s.Shown("Recipe0"));
        s.Run(0.5);
        // The recipe comes back although the machine is hidden by now.
        if (steps[i].tick) ++pings;
        EXPECT_EQ(s.Shown("Recipe0"), steps[i].tick != nullptr);
        EXPECT_EQ(s.Played("prank_click"), pings);
        EXPECT_FALSE(s.Shown("Recipe1"));
        EXPECT_EQ(s.Played("win"), i == 2 ? 1 : 0);
        EXPECT_EQ(TasksMissionStep(s), step + (i == 2 ? 1 : 0));
    }
    EXPECT_FALSE(s.Shown("ButtonTick"));
    EXPECT_FALSE(s.Shown("HandleTick"));

    // One copy of the template, at the machine, unturned; the template stays hidden.
    EXPECT_FALSE(s.Shown("Gift"));
    int gifts = 0;
    for (platform::GameObject* o : s.world().AllObjects()) {
        if (o->name != "Gift(Clone)" || !o->activeInHierarchy()) continue;
        ++gifts;
        EXPECT_NEAR(glm::distance(o->transform().position(), Vec3(20, 0.5f, 0)), 0, 1e-4);
        EXPECT_NEAR(glm::length(o->transform().eulerAngles()), 0, 1e-3);
    }
    EXPECT_EQ(gifts, 1);
}

// ---- the house's zones ------------------------------------------------------------------

struct ZoneCase {
    const char* zone;
    Vec3 at;
    bool switchedOff;
    int missionSteps;  // the vacuum room advances the mission, the others start a dialogue
    friend void PrintTo(const ZoneCase& c, std::ostream* os) { *os << c.zone; }
};

class HouseZone : public ::testing::TestWithParam<ZoneCase> {};

TEST_P(HouseZone, ActsOnceAndSwitchesItselfOff) {
    const ZoneCase c = GetParam();
    NightTaskScene s(kTasksFixture);
    platform::log::LogCapture log;
    s.Frames(1);
    const int step = TasksMissionStep(s);
    s.Place("PlayerSensor", c.at);
    EXPECT_EQ(s.Shown(c.zone), !c.switchedOff);
    // Out and in again: a spent zone is not there to meet.
    s.Place("PlayerSensor", {0, 0, -10});
    s.Place("PlayerSensor", c.at);
    EXPECT_EQ(s.Shown(c.zone), !c.switchedOff);
    EXPECT_EQ(TasksMissionStep(s), step + c.missionSteps);
    EXPECT_FALSE(log.Contains(Level::Error, "CheckCollider"));
}

INSTANTIATE_TEST_SUITE_P(Zones, HouseZone,
                         ::testing::Values(ZoneCase{"KitchenZone", {5, 0, -10}, true, 0},
                                           ZoneCase{"StairsZone", {10, 0, -10}, true, 0},
                                           ZoneCase{"VacuumRoom", {15, 0, -10}, true, 1},
                                           ZoneCase{"Couch", {20, 0, -10}, false, 0}),
                         [](const auto& info) { return std::string(info.param.zone); });

// ---- doors ------------------------------------------------------------------

float DoorYaw(NightTaskScene& s) {
    const Vec3 f = s.Object("Door").transform().forward();
    return glm::degrees(std::atan2(f.x, f.z));
}

TEST(Door, OpensThenClosesWhenThePlayerLeavesItsSphereButNotForOthers) {
    NightTaskScene s(kTasksFixture);
    platform::log::LogCapture log;
    s.Frames(1);
    auto& door = s.Get<NewModeDoorController>("Door");
    door.DoorOpen();
    s.Run(0.55);
    EXPECT_NEAR(DoorYaw(s), 90, 0.5);
    EXPECT_FALSE(s.Get<platform::BoxCollider>("Door").enabled());
    EXPECT_TRUE(s.Get<platform::SphereCollider>("Door").enabled());
    EXPECT_EQ(s.Played("door"), 1);

    // The cat comes and goes: the door stays open.
    s.Place("Cat", {-20, 1, 1});
    s.Place("Cat", {-20, 1, 4});
    EXPECT_TRUE(door.isOpen());

    s.Place("Player", {-20, 1, 1});
    EXPECT_TRUE(door.isOpen());
    s.Place("Player", {-20, 1, 3});
    EXPECT_FALSE(door.isOpen());
    EXPECT_EQ(log.Count(Level::Info, "player exit"), 1);
    EXPECT_TRUE(s.Get<platform::BoxCollider>("Door").enabled());
    EXPECT_FALSE(s.Get<platform::SphereCollider>("Door").enabled());
    s.Run(0.55);
    EXPECT_NEAR(DoorYaw(s), 0, 0.5);
    EXPECT_EQ(s.Played("door"), 1);  // closing is silent

    // Walking past the closed door does not close it again.
    s.Place("Player", {-20, 1, 1});
    s.Place("Player", {-20, 1, 3});
    EXPECT_EQ(log.Count(Level::Info, "player exit"), 1);
}

// A player standing in the doorway as it opens keeps it open until leaving.
TEST(Door, OpenedWithThePlayerInsideItsSphereStaysOpen) {
    NightTaskScene s(kTasksFixture);
    s.Place("Player", {-20, 1, 0.5f});
    auto& door = s.Get<NewModeDoorController>("Door");
    door.DoorOpen();
    s.Frames(3);
    EXPECT_TRUE(door.isOpen());
    s.Place("Player", {-20, 1, 3});
    EXPECT_FALSE(door.isOpen());
}

struct TurnCase {
    const char* name;
    platform::tween::RotateMode mode;
    friend void PrintTo(const TurnCase& c, std::ostream* os) { *os << c.name; }
};

class DoorTurn : public ::testing::TestWithParam<TurnCase> {};

TEST_P(DoorTurn, OpensToTheAngleAndClosesBackInEveryRotateMode) {
    NightTaskScene s(kTasksFixture);
    s.Frames(1);
    auto& door = s.Get<NewModeDoorController>("Door");
    door.rotateMode = GetParam().mode;
    door.DoorOpen();
    s.Run(0.25);
    EXPECT_GT(DoorYaw(s), 10);  // on its way
    EXPECT_LT(DoorYaw(s), 85);
    door.DoorOpen();                  // the baby bumping into it again
    s.Run(0.6);
    EXPECT_NEAR(DoorYaw(s), 90, 0.5);
    door.DoorClose();
    s.Run(0.55);
    EXPECT_NEAR(DoorYaw(s), 0, 0.5);
}

INSTANTIATE_TEST_SUITE_P(Modes, DoorTurn,
                         ::testing::Values(TurnCase{"Fast", platform::tween::RotateMode::Fast},
                                           TurnCase{"FastBeyond360", platform::tween::RotateMode::FastBeyond360},
                                           TurnCase{"WorldAxisAdd", platform::tween::RotateMode::WorldAxisAdd},
                                           TurnCase{"LocalAxisAdd", platform::tween::RotateMode::LocalAxisAdd}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
