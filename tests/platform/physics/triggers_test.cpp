/*
 * Drives small physics worlds frame by frame and compares the enter and exit messages that probes
 * write into a shared string log, in order. The usual path is to place a body by its transform,
 * run some frames so the physics notices, then compare the log and clear it before the next phase.
 * ZoneRoom holds the common setup of one zone and one mover, and the parameterised suite uses it
 * for the ways an overlap can end while the mover is still inside. The other tests cover static
 * pairs, child colliders, events that destroy or switch off their receivers, and a scene change.
 * As both sides write to one log, the expected lists also fix which side hears first.
 */
#include <gtest/gtest.h>

#include <functional>

#include "PhysicsFixture.h"

using namespace physicstest;
using platform::World;

namespace {

using Log = std::vector<std::string>;

// A trigger zone at the origin and a kinematic "Mover" body that starts
// outside it; tests slide the mover in and out by its transform.
struct ZoneRoom {
    World world;
    Log log;
    GameObject* zone = nullptr;
    GameObject* mover = nullptr;
    Probe* zoneProbe = nullptr;
    Probe* moverProbe = nullptr;

    // The zone is made before the mover, so its collider is the older one; kEnter and kExit depend
    // on that order. The two frames at the end let the world settle while the mover is outside, so
    // a test begins with an empty log.
    ZoneRoom() {
        zone = Box(world, "Zone", {0, 0, 0}, {2, 2, 2}, true);
        zoneProbe = zone->AddComponent<Probe>();
        zoneProbe->log = &log;
        zoneProbe->label = "zone";
        mover = Box(world, "Mover", {5, 0, 0}, {0.5f, 0.5f, 0.5f});
        // A kinematic body is not pushed by gravity or contacts, so SetPosition alone decides
        // where the mover is.
        mover->AddComponent<platform::Rigidbody>()->isKinematic = true;
        moverProbe = mover->AddComponent<Probe>();
        moverProbe->log = &log;
        moverProbe->label = "mover";
        Frames(world, 2);
    }
    // This changes the transform and nothing else. The overlap is noticed by a later step, so
    // callers run Frames before they look at the log.
    void MoveIn() { mover->transform().SetPosition({0.5f, 0, 0}); }
    void MoveOut() { mover->transform().SetPosition({5, 0, 0}); }
};

const Log kEnter{"zone: enter Mover", "mover: enter Zone"};
const Log kExit{"zone: exit Mover", "mover: exit Zone"};

TEST(Triggers, EnterComesOnceAndExitOnLeaving) {
    ZoneRoom r;
    EXPECT_TRUE(r.log.empty());
    r.MoveIn();
    // Ten frames inside must still give a single enter for each side; a message per frame would
    // make the log longer than kEnter.
    Frames(r.world, 10);
    EXPECT_EQ(r.log, kEnter);
    r.log.clear();
    r.mover->transform().SetPosition({0.2f, 0.3f, 0});  // still inside
    Frames(r.world, 5);
    EXPECT_TRUE(r.log.empty());
    r.MoveOut();
    Frames(r.world, 3);
    EXPECT_EQ(r.log, kExit);
}

struct TriggersEndCase {
    const char* name;
    // Ends the overlap without moving the mover out of the zone.
    std::function<void(ZoneRoom&)> end;
    // The messages that follow the ending, without the two enters that came before it.
    Log expected;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// TriggersEndCase. It makes failures show the case's name instead of the raw bytes of the struct.
void PrintTo(const TriggersEndCase& c, std::ostream* os) {
    *os << c.name;
}

class TriggerEndsInside : public ::testing::TestWithParam<TriggersEndCase> {};

TEST_P(TriggerEndsInside, SendsExitOnce) {
    ZoneRoom r;
    r.MoveIn();
    Frames(r.world, 2);
    // Entering is only the setup here, so its two messages are dropped and the comparison covers
    // the ending alone.
    r.log.clear();
    GetParam().end(r);
    // Running past the first frame gives a repeated exit the chance to show up in the log.
    Frames(r.world, 5);
    EXPECT_EQ(r.log, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, TriggerEndsInside,
    ::testing::Values(
        // The switched-off side hears nothing: its object is no longer active.
        TriggersEndCase{"MoverObjectSwitchedOff",
                [](ZoneRoom& r) { r.mover->SetActive(false); },
                {"zone: exit Mover"}},
        TriggersEndCase{
            "MoverDestroyed", [](ZoneRoom& r) { r.world.Destroy(r.mover); }, {"zone: exit Mover"}},
        // A zone whose collider switches off (a mission zone that fired) tells both.
        TriggersEndCase{
            "ZoneColliderSwitchedOff",
            [](ZoneRoom& r) { r.zone->GetComponent<platform::BoxCollider>()->SetEnabled(false); },
            kExit},
        TriggersEndCase{
            "ZoneDestroyed", [](ZoneRoom& r) { r.world.Destroy(r.zone); }, {"mover: exit Zone"}},
        TriggersEndCase{"LayersStopColliding",
                [](ZoneRoom& r) {
                    // The mover goes to layer 9 and the pair 0 and 9 is then told to ignore each
                    // other, which ends the overlap because the zone is on layer 0. Both objects
                    // stay active, so both hear the exit.
                    r.mover->layer = 9;
                    Physics(r.world).IgnoreLayerCollision(0, 9);
                },
                kExit},
        TriggersEndCase{
            "ZoneStopsBeingATrigger",
            [](ZoneRoom& r) { r.zone->GetComponent<platform::BoxCollider>()->isTrigger = false; },
            kExit}));

TEST(Triggers, SwitchedBackOnInsideEntersAgain) {
    ZoneRoom r;
    r.MoveIn();
    Frames(r.world, 2);
    auto* box = r.zone->GetComponent<platform::BoxCollider>();
    // No frame runs between off and on, yet the overlap must not count as unbroken. The log is not
    // cleared in this test, so it ends with two enters, two exits and two new enters.
    box->SetEnabled(false);
    box->SetEnabled(true);
    Frames(r.world, 2);
    // The zone's collider is now the newer one, so the mover hears first.
    EXPECT_EQ(r.log, (Log{"zone: enter Mover", "mover: enter Zone", "zone: exit Mover",
                          "mover: exit Zone", "mover: enter Zone", "zone: enter Mover"}));
}

// No object here has a Rigidbody and none is moved after it is made. The zone overlaps both the
// floor and the other zone from the start, and neither pair may be reported.
TEST(Triggers, StaticCollidersNeverReportEachOther) {
    World world;
    Log log;
    GameObject* zone = Box(world, "Zone", {0, 0, 0}, {2, 2, 2}, true);
    zone->AddComponent<Probe>()->log = &log;
    Box(world, "Floor", {0, -1, 0}, {10, 1, 10});  // static, overlapping the zone
    GameObject* other = Box(world, "OtherZone", {0.5f, 0, 0}, {2, 2, 2}, true);
    other->AddComponent<Probe>()->log = &log;
    Frames(world, 5);
    EXPECT_TRUE(log.empty());
}

TEST(Triggers, AColliderMovedByCodeMeetsStaticOnes) {
    // A walking character without a body: its zone still finds the door.
    World world;
    Log log;
    Box(world, "Door", {0, 1, 5}, {2, 2, 0.2f});
    GameObject* walker = Box(world, "Walker", {0, 1, 0}, {1, 1, 1}, true);
    // This probe gets no label, which is why the expected entry has no prefix.
    walker->AddComponent<Probe>()->log = &log;
    Frames(world, 2);
    // Fifty moves of 0.1 bring the walker from z = 0 to the door's centre at z = 5. A step follows
    // each move, so the overlap starts on the way and the later steps must not repeat the enter.
    // The walk stops inside, so no exit is due.
    for (int i = 1; i <= 50; ++i) {
        walker->transform().SetPosition({0, 1, i * 0.1f});
        world.Step(kFrame);
    }
    EXPECT_EQ(log, (Log{"enter Door"}));
}

TEST(Triggers, ReachTheBodysObjectFromAChildCollider) {
    World world;
    Log log;
    Box(world, "Zone", {0, 0, 0}, {2, 2, 2}, true);
    GameObject* toy = world.CreateObject("Toy");
    toy->transform().SetPosition({0, 0, 0});
    toy->AddComponent<platform::Rigidbody>()->isKinematic = true;
    auto* probe = toy->AddComponent<Probe>();
    probe->log = &log;
    // The collider is on the child while the body and the probe are on Toy, so the event has to go
    // from the collider to the object that holds its body.
    GameObject* part = world.CreateObject("Part", &toy->transform());
    part->AddComponent<platform::SphereCollider>()->radius = 0.25f;
    Frames(world, 2);
    EXPECT_EQ(log, (Log{"enter Zone"}));
}

// Destroys the listed probes as soon as it hears of any overlap.
class Wrecker : public platform::Component {
public:
    std::vector<Probe*> victims;
    // The probes are destroyed while the events of this same overlap are still being handed out,
    // one on this object and one on the other.
    void OnTriggerEnter(platform::Collider&) override {
        for (Probe* p : victims) world().Destroy(p);
    }
};

TEST(Triggers, AComponentDestroyedByAnEarlierEventHearsNoMore) {
    World world;
    Log log;
    // Built by hand instead of with Box, so that the Wrecker can be added ahead of the collider
    // and the probe.
    GameObject* zone = world.CreateObject("Zone");
    auto* wrecker = zone->AddComponent<Wrecker>();  // first in the zone's list
    auto* box = zone->AddComponent<platform::BoxCollider>();
    box->size = {2, 2, 2};
    box->isTrigger = true;
    auto* zoneProbe = zone->AddComponent<Probe>();
    zoneProbe->log = &log;
    GameObject* mover = Box(world, "Mover", {5, 0, 0}, {0.5f, 0.5f, 0.5f});
    mover->AddComponent<platform::Rigidbody>()->isKinematic = true;
    auto* moverProbe = mover->AddComponent<Probe>();
    moverProbe->log = &log;
    wrecker->victims = {zoneProbe, moverProbe};
    Frames(world, 2);
    mover->transform().SetPosition({0, 0, 0});
    Frames(world, 3);
    // The text after << is evaluated only when the check fails, so front() is not called on an
    // empty log.
    EXPECT_TRUE(log.empty()) << log.front();
}

TEST(Triggers, ZoneSwitchingItselfOffInEnterGivesExitsAfterwards) {
    // A mission zone: the first entry fires it, and it switches its own
    // collider off so it cannot fire again.
    class OneShot : public platform::Component {
    public:
        Log* log = nullptr;
        void OnTriggerEnter(platform::Collider& other) override {
            log->push_back("fire for " + other.gameObject().name);
            // The mover has not heard its enter yet when this runs, so the exits caused here have
            // to wait until that has been delivered.
            GetComponent<platform::BoxCollider>()->SetEnabled(false);
        }
    };
    ZoneRoom r;
    // Added after the zone's Probe, so "fire for Mover" comes after "zone: enter Mover" in the
    // log.
    r.zone->AddComponent<OneShot>()->log = &r.log;
    r.MoveIn();
    Frames(r.world, 5);
    // Leaving and coming back adds nothing: the exits went out when the collider was switched off,
    // and it is still off.
    r.MoveOut();
    Frames(r.world, 2);
    r.MoveIn();
    Frames(r.world, 5);
    // Both sides hear the enter before either hears the exit.
    EXPECT_EQ(r.log, (Log{"zone: enter Mover", "fire for Mover", "mover: enter Zone",
                          "zone: exit Mover", "mover: exit Zone"}));
}

}  // namespace

namespace {

TEST(Triggers, SceneUnloadEndsOverlapsSilently) {
    Log log;
    World world;
    GameObject* zone = Box(world, "Zone", {0, 1, 0}, {2, 2, 2}, true);
    zone->AddComponent<Probe>()->log = &log;
    GameObject* keeper = Box(world, "Keeper", {0, 1, 0}, {0.5f, 0.5f, 0.5f});
    keeper->AddComponent<platform::Rigidbody>()->isKinematic = true;
    keeper->AddComponent<Probe>()->log = &log;
    // The keeper survives the load while the zone goes with its scene. Destroying a zone by itself
    // sends the survivor an exit; a scene change must not.
    world.DontDestroyOnLoad(keeper);
    Frames(world, 2);
    // One enter for each side. Without this overlap, the silence checked after the load would
    // prove nothing, so the test stops here if it is absent.
    ASSERT_EQ(log.size(), 2u);
    log.clear();
    ASSERT_TRUE(world.LoadSceneFile(std::string(NL_TEST_DATA_DIR) + "/physics/bodies.json"));
    Frames(world, 3);
    EXPECT_TRUE(log.empty());
    // The survivor still works with the new scene's colliders.
    keeper->transform().SetPosition({0, 1, 0});  // inside the new scene's crate
    Frames(world, 2);
    EXPECT_TRUE(Physics(world).CheckSphere({0, 1, 0}, 0.1f, platform::LayerMask::GetMask({8})));
}

}  // namespace
