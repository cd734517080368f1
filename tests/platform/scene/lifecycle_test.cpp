/*
 * Fixes the order in which a World calls component hooks, and what becomes of objects and
 * references when things are switched, destroyed, cloned or moved between scenes. Recorders write
 * label and hook name into a Journal, and tests compare that list after one or more Steps.
 * Switching runs its hooks at once, while Start, Update and the removal of destroyed objects wait
 * for Step, so the position of a Step in a test decides what its journal holds. The last tests
 * cover transform parenting, refused values and Euler conversion.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/app/Log.h"
#include "support/Recorder.h"

using platform::GameObject;
using platform::World;
using testsupport::Journal;
using testsupport::Recorder;

namespace {

// The lifecycle tests count steps and do not depend on how long one lasts.
constexpr float kLifecycleFrame = 1.0f / 60.0f;

// Label and journal are set only after AddComponent returns, so hooks run during that call cannot
// be logged under this label. A test that needs the first Awake in its journal must add the
// recorder to an inactive object.
Recorder* AddRecorder(GameObject* o, const std::string& label, Journal& j) {
    auto* r = o->AddComponent<Recorder>();
    r->label = label;
    r->journal = &j;
    return r;
}

// One row of the hook-order table: act gets a sleeping parent and child with their recorders, and
// expected is the whole journal afterwards, or what follows the last Clear if act makes one.
struct LifecycleCase {
    const char* name;
    std::function<void(World&, GameObject* parent, GameObject* child, Recorder* p, Recorder* c)> act;
    std::vector<std::string> expected;
};
// GoogleTest finds this by argument-dependent lookup when it prints a parameter, so it has to stay
// in the same namespace as LifecycleCase. Without it a failure would show the raw bytes of the
// struct.
void PrintTo(const LifecycleCase& c, std::ostream* os) { *os << c.name; }

class LifecycleOrder : public ::testing::TestWithParam<LifecycleCase> {};

TEST_P(LifecycleOrder, CallsHooksInEngineOrder) {
    Journal j;  // outlives the world, whose teardown still writes to it
    World world;
    // Built inactive so the recorders exist before any hook can run.
    GameObject* parent = world.CreateObject("Parent");
    parent->SetActive(false);
    // The child's own flag stays on and it sleeps only through its parent, so activating the
    // parent wakes both.
    GameObject* child = world.CreateObject("Child", &parent->transform());
    Recorder* p = AddRecorder(parent, "P", j);
    Recorder* c = AddRecorder(child, "C", j);
    GetParam().act(world, parent, child, p, c);
    // Compared while the world is still alive, so the hooks of its teardown are not part of the
    // list.
    EXPECT_EQ(j.calls, GetParam().expected);
}

// The lambda at the end turns each case name into part of the test name, so names must be unique
// and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Switches, LifecycleOrder,
    ::testing::Values(
        LifecycleCase{"FirstActivationAwakensParentThenChild",
                      [](World& w, GameObject* p, GameObject*, Recorder*, Recorder*) {
                          // Awake and OnEnable run inside this call, as a pair for the parent and
                          // then for the child. Both Starts wait for the Step and come before the
                          // first Update.
                          p->SetActive(true);
                          w.Step(kLifecycleFrame);
                      },
                      {"P.Awake", "P.OnEnable", "C.Awake", "C.OnEnable", "P.Start", "C.Start",
                       "P.Update", "C.Update"}},
        LifecycleCase{"DisabledComponentIsAwakenedButNotEnabled",
                      [](World& w, GameObject* p, GameObject*, Recorder* pr, Recorder*) {
                          // Awake follows the object's activation, while OnEnable, Start and
                          // Update also need the component to be enabled, so P gets Awake alone.
                          pr->SetEnabled(false);
                          p->SetActive(true);
                          w.Step(kLifecycleFrame);
                      },
                      {"P.Awake", "C.Awake", "C.OnEnable", "C.Start", "C.Update"}},
        LifecycleCase{"DeactivatingParentDisablesChildOnce",
                      [](World& w, GameObject* p, GameObject*, Recorder*, Recorder* c) {
                          p->SetActive(true);
                          // Drops the Awake and OnEnable lines already written by the activation.
                          c->journal->Clear();
                          p->SetActive(false);
                          // Repeating the same state changes nothing, so no second OnDisable
                          // appears.
                          p->SetActive(false);
                          // Start was still pending when the pair went to sleep; this frame shows
                          // that it does not run on inactive objects.
                          w.Step(kLifecycleFrame);
                      },
                      {"P.OnDisable", "C.OnDisable"}},
        LifecycleCase{"ReactivationEnablesWithoutSecondAwakeOrStart",
                      [](World& w, GameObject* p, GameObject*, Recorder*, Recorder* c) {
                          p->SetActive(true);
                          // Gets Start out of the way before the journal is cleared, so a Start
                          // after reactivation would be a repeated one.
                          w.Step(kLifecycleFrame);
                          c->journal->Clear();
                          // Off and on within one frame are not merged: both pairs of hooks run,
                          // the parent before the child each time.
                          p->SetActive(false);
                          p->SetActive(true);
                          w.Step(kLifecycleFrame);
                      },
                      {"P.OnDisable", "C.OnDisable", "P.OnEnable", "C.OnEnable", "P.Update",
                       "C.Update"}},
        LifecycleCase{"ChildInactiveSelfStaysAsleepWhenParentActivates",
                      [](World& w, GameObject* p, GameObject* ch, Recorder*, Recorder*) {
                          // Switched off in its own right before the parent wakes, the child does
                          // not even get Awake.
                          ch->SetActive(false);
                          p->SetActive(true);
                          w.Step(kLifecycleFrame);
                      },
                      {"P.Awake", "P.OnEnable", "P.Start", "P.Update"}},
        LifecycleCase{"ComponentToggleRunsEnableDisable",
                      [](World& w, GameObject* p, GameObject*, Recorder*, Recorder* c) {
                          p->SetActive(true);
                          w.Step(kLifecycleFrame);
                          c->journal->Clear();
                          // OnDisable is written at once, ahead of the frame in which only P
                          // updates.
                          c->SetEnabled(false);
                          w.Step(kLifecycleFrame);
                          // No Step follows, so the list ends with OnEnable and has no further
                          // C.Update.
                          c->SetEnabled(true);
                      },
                      {"C.OnDisable", "P.Update", "C.OnEnable"}},
        LifecycleCase{"DestroyIsDeferredToFrameEnd",
                      [](World& w, GameObject* p, GameObject*, Recorder*, Recorder* c) {
                          p->SetActive(true);
                          w.Step(kLifecycleFrame);
                          c->journal->Clear();
                          w.Destroy(p);
                          // A marker in the journal: a hook run inside Destroy would appear before
                          // it.
                          c->journal->calls.push_back("queued");
                          // The queued objects still update in this frame. At its end the whole
                          // tree is disabled first, and only then does OnDestroy run, parent
                          // before child.
                          w.Step(kLifecycleFrame);
                          // A second frame shows that nothing is updated or torn down again.
                          w.Step(kLifecycleFrame);
                      },
                      {"queued", "P.Update", "C.Update", "P.OnDisable", "C.OnDisable",
                       "P.OnDestroy", "C.OnDestroy"}},
        LifecycleCase{"DestroyingNeverActivatedObjectSkipsHooks",
                      [](World& w, GameObject* p, GameObject*, Recorder*, Recorder*) {
                          // An object that never woke has no Awake to balance, so it leaves
                          // without OnDisable or OnDestroy.
                          w.Destroy(p);
                          w.Step(kLifecycleFrame);
                      },
                      {}}),
    [](const auto& info) { return std::string(info.param.name); });

// A component that destroys its neighbours and itself from Update.
class Destroyer : public platform::Component {
public:
    // Plain pointers are enough here: the owner queues itself together with its victims, so Update
    // does not run again after they are gone.
    std::vector<GameObject*> victims;
    void Update() override {
        for (GameObject* v : victims) world().Destroy(v);
        // Possible from inside its own Update because Destroy only queues; the component stays
        // alive until the frame ends.
        world().Destroy(&gameObject());
    }
};

TEST(Lifecycle, DestroyDuringIterationKeepsTheFrameConsistent) {
    Journal j;  // outlives the world, whose teardown still writes to it
    World world;
    std::vector<GameObject*> objects;
    for (int i = 0; i < 5; ++i) {
        objects.push_back(world.CreateObject("O" + std::to_string(i)));
        AddRecorder(objects.back(), "R" + std::to_string(i), j);
    }
    auto* destroyer = world.CreateObject("Destroyer")->AddComponent<Destroyer>();
    // Takes the first and last recorded objects, so the three in between must keep their order
    // once both ends are removed.
    destroyer->victims = {objects[0], objects[4]};
    platform::Ref<GameObject> first = objects[0];
    world.Step(kLifecycleFrame);
    // Every recorder still updated in the frame of the destroy, then was torn down.
    EXPECT_EQ(std::count(j.calls.begin(), j.calls.end(), "R4.Update"), 1);
    EXPECT_EQ(std::count(j.calls.begin(), j.calls.end(), "R0.OnDestroy"), 1);
    EXPECT_FALSE(first);  // the stale reference reads as null
    j.Clear();
    world.Step(kLifecycleFrame);
    // The survivors update once each in their old order, and nothing more comes from the destroyed
    // ones.
    EXPECT_EQ(j.calls, (std::vector<std::string>{"R1.Update", "R2.Update", "R3.Update"}));
}

// Components with only some of the frame hooks: the World stops calling the
// hooks a type leaves alone, and must keep calling the ones it has, in the
// order the components were enabled, however often they are switched.
struct HookJournal {
    std::vector<std::string> calls;
};
class UpdateOnly : public platform::Component {
public:
    // Null until the test fills it in, and Update uses it unchecked, so it must be set before the
    // first Step.
    HookJournal* j = nullptr;
    std::string label;
    void Update() override { j->calls.push_back(label + ".Update"); }
};
class LateOnly : public platform::Component {
public:
    HookJournal* j = nullptr;
    std::string label;
    void LateUpdate() override { j->calls.push_back(label + ".LateUpdate"); }
};

TEST(Lifecycle, FrameHooksAComponentHasKeepTheirOrderWhenItIsSwitched) {
    HookJournal j;
    World world;
    // Sets up either component type and returns it with its own type, so the caller can keep the
    // pointer for later switching.
    auto add = [&](auto* c, const char* label) {
        c->j = &j;
        c->label = label;
        return c;
    };
    auto* a = add(world.CreateObject("A")->AddComponent<UpdateOnly>(), "A");
    add(world.CreateObject("B")->AddComponent<LateOnly>(), "B");
    add(world.CreateObject("C")->AddComponent<UpdateOnly>(), "C");
    // Runs a few frames first, so the order is checked after the World has had time to stop
    // calling hooks the types lack.
    for (int i = 0; i < 3; ++i) world.Step(kLifecycleFrame);
    j.calls.clear();
    world.Step(kLifecycleFrame);
    // B was enabled before C yet comes last, since the Updates of a frame run before its
    // LateUpdates.
    EXPECT_EQ(j.calls, (std::vector<std::string>{"A.Update", "C.Update", "B.LateUpdate"}));
    a->SetEnabled(false);
    // A full frame passes while A is off, so its return is tested after the World has run without
    // it.
    world.Step(kLifecycleFrame);
    a->SetEnabled(true);
    // Switches A again through its object, right after the component switch and with no frame
    // between.
    a->gameObject().SetActive(false);
    a->gameObject().SetActive(true);
    j.calls.clear();
    world.Step(kLifecycleFrame);
    // Enabling puts A behind C, and being switched on twice still gives it just one Update per
    // frame.
    EXPECT_EQ(j.calls, (std::vector<std::string>{"C.Update", "A.Update", "B.LateUpdate"}));
}

TEST(Lifecycle, StaleReferenceThrowsAndIsLoggedNotFatal) {
    World world;
    platform::log::LogCapture log;
    struct Reacher : platform::Component {
        platform::Ref<GameObject> target;
        int reached = 0;
        void Update() override {
            // Counted before the line that may throw, so it tells how often Update was entered,
            // not how often it finished.
            ++reached;
            target->SetActive(false);  // throws once target is gone
        }
    };
    GameObject* target = world.CreateObject("Target");
    auto* reacher = world.CreateObject("Reacher")->AddComponent<Reacher>();
    reacher->target = target;
    world.Destroy(target);
    // Destruction is only queued, so the target is still reachable in this frame's Update; the
    // next frame is the one that meets the dead reference.
    world.Step(kLifecycleFrame);
    world.Step(kLifecycleFrame);
    // Both frames entered Update, and the exception ended up in the log instead of leaving Step.
    EXPECT_EQ(reacher->reached, 2);
    EXPECT_TRUE(log.Contains(platform::log::Level::Error, "null or destroyed reference"));
}

TEST(Lifecycle, HandlesOfReusedSlotsDoNotAlias) {
    World world;
    platform::Ref<GameObject> old = world.CreateObject("Old");
    world.Destroy(old.get());
    // Carries out the removal, so the old slot is free before the next object is created.
    world.Step(kLifecycleFrame);
    GameObject* fresh = world.CreateObject("Fresh");
    EXPECT_FALSE(old);
    // Even if Fresh sits where Old was, the old handle must give null and not the newcomer.
    EXPECT_NE(old.get(), fresh);
}

TEST(Lifecycle, DontDestroyOnLoadSurvivesSceneLoads) {
    Journal j;  // outlives the world, whose teardown still writes to it
    World world;
    GameObject* keeper = world.CreateObject("Keeper");
    AddRecorder(keeper, "K", j);
    world.DontDestroyOnLoad(keeper);
    GameObject* gone = world.CreateObject("Gone");
    AddRecorder(gone, "G", j);
    platform::Ref<GameObject> goneRef = gone;
    // The load itself removes unmarked objects; the reference is checked right afterwards without
    // a Step.
    ASSERT_TRUE(world.LoadSceneFile(std::string(NL_TEST_DATA_DIR) + "/scenes/minimal.json"));
    EXPECT_FALSE(goneRef);
    EXPECT_NE(world.Find("Keeper"), nullptr);
    EXPECT_NE(world.Find("Only"), nullptr);
    // The keeper must be carried over without being switched off in between, not only be present
    // afterwards.
    EXPECT_EQ(std::count(j.calls.begin(), j.calls.end(), "K.OnDisable"), 0);
}

TEST(Lifecycle, FindsSkipInactiveObjects) {
    Journal j;  // outlives the world, whose teardown still writes to it
    World world;
    GameObject* a = world.CreateObject("A");
    a->tag = "Door";
    GameObject* b = world.CreateObject("B");
    b->tag = "Door";
    // A was created first and has the same tag, so only its being inactive can make the search
    // return B.
    a->SetActive(false);
    EXPECT_EQ(world.FindWithTag("Door"), b);
    EXPECT_EQ(world.FindGameObjectsWithTag("Door").size(), 1u);
    AddRecorder(a, "A", j);
    AddRecorder(b, "B", j);
    EXPECT_EQ(world.FindObjectOfType<Recorder>()->label, "B");
    // Passing true includes inactive objects, which brings A's recorder back into the result.
    EXPECT_EQ(world.FindObjectsOfType<Recorder>(true).size(), 2u);
}

TEST(Lifecycle, InstantiateCopiesFieldsAndRemapsInnerReferences) {
    Journal j;  // outlives the world, whose teardown still writes to it
    World world;
    GameObject* original = world.CreateObject("Template");
    GameObject* child = world.CreateObject("Child", &original->transform());
    GameObject* outside = world.CreateObject("Outside");
    auto* r = AddRecorder(original, "T", j);
    r->value = 7;
    r->other = child;       // inside the copied tree: follows the copy
    r->markers = {platform::Ref<platform::Transform>(&outside->transform())};  // outside: stays
    GameObject* copy = world.Instantiate(*original);
    auto* rc = copy->GetComponent<Recorder>();
    ASSERT_NE(rc, nullptr);
    EXPECT_EQ(copy->name, "Template(Clone)");
    EXPECT_EQ(rc->value, 7);
    // The copied child is looked up by name, and the result is tested before use because Find
    // gives null when there is no such child.
    EXPECT_EQ(rc->other.get(), copy->transform().Find("Child") ? &copy->transform().Find("Child")->gameObject() : nullptr);
    EXPECT_NE(rc->other.get(), child);
    EXPECT_EQ(rc->markers[0].get(), &outside->transform());
}

TEST(Transform, ParentChangesKeepOrResetWorldPlacement) {
    World world;
    GameObject* parent = world.CreateObject("Parent");
    parent->transform().SetPosition({10, 0, 0});
    // The parent is turned as well as moved, so keeping the child in place means undoing a
    // rotation and not just an offset.
    parent->transform().SetEulerAngles({0, 90, 0});
    GameObject* keep = world.CreateObject("Keep");
    keep->transform().SetPosition({1, 2, 3});
    // With true the world position is kept and the local one is recalculated under the new parent.
    keep->transform().SetParent(&parent->transform(), true);
    EXPECT_NEAR(glm::distance(keep->transform().position(), platform::Vec3(1, 2, 3)), 0, 1e-4);

    GameObject* reset = world.CreateObject("Reset");
    reset->transform().SetLocalPosition({0, 0, 1});
    reset->transform().SetParent(&parent->transform(), false);
    // Local (0,0,1) under a parent turned 90° to the right lands one unit along +X.
    EXPECT_NEAR(glm::distance(reset->transform().position(), platform::Vec3(11, 0, 0)), 0, 1e-4);

    // A cycle is refused.
    parent->transform().SetParent(&keep->transform());
    // Keep is already a child of parent, so the refused call must leave parent as a root.
    EXPECT_EQ(parent->transform().parent(), nullptr);
}

TEST(Transform, NonFiniteValuesAreRefused) {
    World world;
    platform::log::LogCapture log;
    GameObject* o = world.CreateObject("O");
    o->transform().SetPosition({1, 2, 3});
    // One bad component rejects the whole vector: x, y and z all keep their earlier values.
    o->transform().SetPosition({NAN, 0, 0});
    o->transform().SetLocalRotation(platform::Quat(NAN, 0, 0, 0));
    EXPECT_EQ(o->transform().position(), platform::Vec3(1, 2, 3));
    EXPECT_TRUE(platform::math::IsFinite(o->transform().rotation()));
    EXPECT_TRUE(log.Contains(platform::log::Level::Error, "non-finite"));
}

TEST(MathEuler, RoundTripsAndAxes) {
    using platform::Vec3;
    // The angles that come back may differ from the ones put in and still describe the same turn,
    // so the rotations are compared and not the angles.
    for (Vec3 e : {Vec3(0, 0, 0), Vec3(30, 45, 10), Vec3(54, 186, 0), Vec3(350, 10, 5)}) {
        const Vec3 back = platform::math::ToEuler(platform::math::FromEuler(e));
        const auto q1 = platform::math::FromEuler(e);
        const auto q2 = platform::math::FromEuler(back);
        // A quaternion and its negative are the same rotation, so a dot product of 1 or -1 counts
        // as a match.
        EXPECT_NEAR(std::abs(glm::dot(q1, q2)), 1.0f, 1e-4) << e.x << "," << e.y << "," << e.z;
    }
    // Yaw 90 turns the heading to +X; a positive pitch looks down.
    const Vec3 yawed = platform::math::FromEuler({0, 90, 0}) * platform::math::kForward;
    EXPECT_NEAR(yawed.x, 1.0f, 1e-5);
    const Vec3 pitched = platform::math::FromEuler({30, 0, 0}) * platform::math::kForward;
    EXPECT_LT(pitched.y, 0.0f);
}

}  // namespace
