// The player's hands on a small story scene (tests/data/story/hands.json):
// aiming, carrying, throwing, mission targets against the hand state, the
// pickable target, doors, the baby, the phone and the hint, all through the
// frame loop and taps on the on-screen buttons.
#include <cmath>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "core/GameState.h"
#include "platform/animation/Animator.h"
#include "platform/animation/RigConstraint.h"
#include "platform/app/Log.h"
#include "platform/audio/AudioSource.h"
#include "platform/paths/PathCreator.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Renderer.h"
#include "platform/storage/PersistedStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "story/DestinationController.h"
#include "story/DoorController.h"
#include "story/GameManager.h"
#include "story/MinimapFinder.h"
#include "story/PathFollowMine.h"
#include "story/PickController.h"
#include "story/PickupItemFirst.h"
#include "story/StoryScene.h"

namespace {

using platform::Vec3;
using platform::log::Level;
using storytest::StoryScene;

constexpr const char* kPickControllerFixture = "hands.json";

// The player's PickController, whose currentItem is what the cross-hair has picked and whose
// savedItem is what the hand carries.
PickController& PickControllerHands(StoryScene& s) {
    return s.Get<PickController>("Player");
}
bool Playing(StoryScene& s, const std::string& source) {
    return s.Get<platform::audio::AudioSource>(source).isPlaying();
}
// Stops the named sources so that a later Playing check proves a sound was started after this
// call. Without it the sound of an earlier pick-up could satisfy the check. The phone's own source
// is not on the list.
void Silence(StoryScene& s) {
    for (const char* name : {"BabySound", "DoorSound", "ItemSound", "MamaSound", "WinSound"})
        s.Get<platform::audio::AudioSource>(name).Stop();
}
// The weight of the right arm's IK constraint, which the tests expect to be exactly 1 while
// something is carried and 0 with empty hands.
float RightHand(StoryScene& s) {
    return s.Get<platform::animation::TwoBoneIKConstraint>("RightArm").weight;
}

// Aims at `item` (or at `aim`, a part of it), taps the pick button and
// checks the item is now in the hand.
void Carry(StoryScene& s, const std::string& item, const std::string& aim = "") {
    s.Aim(aim.empty() ? item : aim);
    // Fatal checks in a helper leave the helper but not the calling test, so after a failure here
    // the test's later checks still run and may fail as a consequence.
    ASSERT_TRUE(s.Shown("PickButton")) << "nothing usable under the cross-hair at " << item;
    s.Tap("PickButton");
    ASSERT_EQ(PickControllerHands(s).savedItem.get(), &s.Object(item));
}

// Checks the whole carried state at once: parent, layers, physics, arm and drop button. Because it
// expects the button to be shown, call it where neither a wall ahead nor a place for the item
// under the cross-hair would hide it.
void ExpectHeld(StoryScene& s, const std::string& name) {
    platform::GameObject& item = s.Object(name);
    EXPECT_EQ(item.transform().parent(), &s.Object("Hand").transform()) << name;
    EXPECT_EQ(item.layer, PickController::kHeldItemLayer) << name;
    // The body is searched for through the children too, since the ball has it on the item itself
    // while the baby has it on BabyBody.
    auto* body = item.GetComponentInChildren<platform::Rigidbody>(true);
    EXPECT_TRUE(body->isKinematic) << name;
    EXPECT_EQ(body->gameObject().layer, PickController::kHeldItemLayer) << name;
    for (auto* box : item.GetComponentsInChildren<platform::BoxCollider>(true))
        EXPECT_TRUE(box->isTrigger) << name;
    EXPECT_EQ(RightHand(s), 1.0f);
    EXPECT_TRUE(s.Shown("DropButton"));
}

// The reverse of ExpectHeld for the item alone. It leaves out the arm and the drop button because
// another item may be in the hand by then, as when the cup replaces the ball. It reads the body
// from the item itself, so an item whose body sits on a child, like the baby, needs its own
// checks.
void ExpectLoose(StoryScene& s, const std::string& name) {
    platform::GameObject& item = s.Object(name);
    EXPECT_EQ(item.transform().parent(), nullptr) << name;
    EXPECT_EQ(item.layer, PickController::kInteractableLayer) << name;
    EXPECT_FALSE(item.GetComponent<platform::Rigidbody>()->isKinematic) << name;
    for (auto* box : item.GetComponentsInChildren<platform::BoxCollider>(true))
        EXPECT_FALSE(box->isTrigger) << name;
}

// ---- aiming -----------------------------------------------------------------------

struct AimCase {
    const char* name;
    Vec3 stand;         // where the player stands
    const char* look;   // object looked at, or "" for the sky
    const char* aimed;  // what the cross-hair picks, or "" for nothing
    friend void PrintTo(const AimCase& c, std::ostream* os) { *os << c.name; }
};

class Aiming : public ::testing::TestWithParam<AimCase> {};

TEST_P(Aiming, CrossHairAndPickButtonFollowTheRay) {
    const AimCase c = GetParam();
    StoryScene s(kPickControllerFixture);
    s.Place(c.stand);
    // An empty name means the sky: a point five units above and one in front of the eye, where the
    // ray meets nothing usable.
    if (*c.look)
        s.Aim(c.look);
    else
        s.AimAt(s.Object("Eye").transform().position() + Vec3(0, 5, 1));

    // An empty expected name stands for no hit, and then three things must agree: no current item,
    // no pick button and a white cross-hair instead of a red one.
    const bool hit = *c.aimed != 0;
    platform::GameObject* current = PickControllerHands(s).currentItem.get();
    EXPECT_EQ(current, hit ? &s.Object(c.aimed) : nullptr);
    EXPECT_EQ(s.Shown("PickButton"), hit);
    const platform::Color colour = s.Get<platform::ui::Image>("CrossHead").color;
    EXPECT_EQ(colour, hit ? (platform::Color{1, 0, 0, 1}) : (platform::Color{1, 1, 1, 1}));
}

// usableItem and outOfReach look at the same ball and differ in the standing place alone, so
// together they show that the reach of the ray decides.
INSTANTIATE_TEST_SUITE_P(
    Story, Aiming,
    ::testing::Values(AimCase{"sky", {0, 0, 0}, "", ""},
                      AimCase{"usableItem", {0, 0, 0}, "Ball", "Ball"},
                      // A child collider of a body stands for the body's object.
                      AimCase{"childColliderOfABody", {0, 0, 0}, "CupHandle", "Cup"},
                      AimCase{"notOnTheUsableLayer", {0, 0, 0}, "Lamp", ""},
                      AimCase{"outOfReach", {0, 0, 5.5f}, "Ball", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- carrying and throwing ----------------------------------------------------------

TEST(StoryHands, PickingPlacesTheItemAtTheHandAndTakesItOffTheUsableLayer) {
    StoryScene s(kPickControllerFixture);
    Carry(s, "Ball");
    ExpectHeld(s, "Ball");
    const platform::Transform& ball = s.Object("Ball").transform();
    // These values are local, so they are measured from the hand the ball now hangs on, not from
    // the room.
    EXPECT_NEAR(glm::distance(ball.localPosition(), Vec3(0, 0, 0.1f)), 0, 1e-4);
    EXPECT_NEAR(ball.localEulerAngles().y, 90, 1e-3);
    EXPECT_TRUE(Playing(s, "ItemSound"));
    // Held things are never under the cross-hair, not even by a child collider.
    s.Aim("Cup");
    Carry(s, "Cup");
    // The handle moves with the cup, so its position is read after the pick-up. The ray goes to
    // where the held handle is, and the cup must still not be found, although a loose cup is found
    // by its handle.
    s.AimAt(s.Object("CupHandle").transform().position());
    EXPECT_NE(PickControllerHands(s).currentItem.get(), &s.Object("Cup"));
}

// One tap does both halves here: the ball leaves the hand and the cup enters it. The ball must
// come out fully restored, not just unparented, or it could not be taken again.
TEST(StoryHands, PickingWhileCarryingThrowsTheCarriedOneFirst) {
    StoryScene s(kPickControllerFixture);
    Carry(s, "Ball");
    Carry(s, "Cup");
    ExpectLoose(s, "Ball");
    ExpectHeld(s, "Cup");
    // The carried item's own mission text shows when it is taken.
    EXPECT_EQ(s.MissionEntry(), "m_cup");
}

TEST(StoryHands, DroppingThrowsForwardAndTheItemCanBeTakenAgain) {
    StoryScene s(kPickControllerFixture);
    Carry(s, "Ball");
    // Picking the ball up has already started ItemSound, so it is stopped here to let the check
    // after the tap stand for the throw.
    Silence(s);
    // Taken before the tap, as the start of the throw that the landing point is measured against.
    const Vec3 held = s.Object("Ball").transform().position();
    s.Tap("DropButton");

    ExpectLoose(s, "Ball");
    EXPECT_EQ(RightHand(s), 0.0f);
    EXPECT_FALSE(s.Shown("DropButton"));
    EXPECT_TRUE(Playing(s, "ItemSound"));
    EXPECT_EQ(PickControllerHands(s).savedItem.get(), nullptr);
    // It flies along the player's forward (+Z), falls and comes to rest on the floor.
    s.Frames(2);
    EXPECT_GT(s.Get<platform::Rigidbody>("Ball").velocity().z, 1.0f);
    s.Run(2);
    const Vec3 landed = s.Object("Ball").transform().position();
    EXPECT_GT(landed.z, held.z + 0.5f);
    // The accepted resting height is 0.10 to 0.20, so a ball still in the air or sunk into the
    // floor fails.
    EXPECT_NEAR(landed.y, 0.15f, 0.05f);

    // Taking it a second time shows that the throw gave back what aiming and picking rely on, and
    // that nothing of the first carry is left over.
    Carry(s, "Ball");
    ExpectHeld(s, "Ball");
}

// Where the drop button is while carrying: hidden in front of a wall and
// while aiming at a place for the item, shown otherwise.
struct DropButtonCase {
    const char* name;
    Vec3 stand;
    // Degrees about the vertical axis: 0 faces +Z and 180 faces -Z, which turns the player towards
    // the wall in the last case.
    float yaw;
    const char* look;  // "" for the sky
    bool shown;
    friend void PrintTo(const DropButtonCase& c, std::ostream* os) { *os << c.name; }
};

class DropButtonWhileCarrying : public ::testing::TestWithParam<DropButtonCase> {};

TEST_P(DropButtonWhileCarrying, FollowsWallAndAim) {
    const DropButtonCase c = GetParam();
    StoryScene s(kPickControllerFixture);
    // The ball is taken from the starting place first, and the player is moved afterwards, because
    // the case's own place may be out of its reach.
    Carry(s, "Ball");
    s.Place(c.stand, c.yaw);
    if (*c.look)
        s.Aim(c.look);
    else
        s.AimAt(s.Object("Eye").transform().position() + Vec3(0, 5, 1));
    EXPECT_EQ(s.Shown("DropButton"), c.shown);
}

// wallRightAhead looks at the same kind of sky point as openRoom, so the place and the yaw are
// what hide the button there, not the aim.
INSTANTIATE_TEST_SUITE_P(
    Story, DropButtonWhileCarrying,
    ::testing::Values(DropButtonCase{"openRoom", {0, 0, 0}, 0, "", true},
                      DropButtonCase{"aimingAtAPlainItem", {0, 0, 0}, 0, "Cup", true},
                      DropButtonCase{"aimingAtADestination", {0, 0, 0}, 0, "Basket", false},
                      DropButtonCase{"aimingAtAPlaceObject", {0, 0, 0}, 0, "Bottle", false},
                      DropButtonCase{"wallRightAhead", {0, 0, -9.5f}, 180, "", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StoryHands, DropWithEmptyHandsDoesNothing) {
    StoryScene s(kPickControllerFixture);
    s.Frames(3);
    Silence(s);
    const Vec3 ball = s.Object("Ball").transform().position();
    // Called directly because the drop button is hidden with empty hands and offers no way to tap
    // it.
    s.Get<GameManager>("GameManager").DropItem();  // what a dropObject zone does
    s.Frames(3);
    EXPECT_FALSE(Playing(s, "ItemSound"));
    EXPECT_FALSE(s.Shown("DropButton"));
    EXPECT_EQ(RightHand(s), 0.0f);
    EXPECT_NEAR(glm::distance(s.Object("Ball").transform().position(), ball), 0, 1e-3);
}

// ---- mission targets against the hand state -----------------------------------------

struct TargetCase {
    const char* name;
    bool needItemHold;
    bool levelWin;
    bool carry;  // the ball is carried when the basket is used
    // From here on the fields are expected results. In the table, placed is true exactly when
    // carry equals needItemHold, hint is its opposite, and win needs both placed and levelWin.
    bool placed;
    bool hint;
    bool win;
    friend void PrintTo(const TargetCase& c, std::ostream* os) { *os << c.name; }
};

class UsingATarget : public ::testing::TestWithParam<TargetCase> {};

TEST_P(UsingATarget, PlacementHintAndWinFollowTheHands) {
    const TargetCase c = GetParam();
    // Edits the scene data before the scene is built from it. The switches are written to the
    // second component in the basket's list, so that order in the fixture matters. If the basket
    // is renamed or moved out of Level, nothing is changed and the cases run on the fixture's own
    // values.
    StoryScene s(kPickControllerFixture, [&](platform::data::Json& scene) {
        for (auto& top : scene["objects"])
            if (top["name"] == "Level")
                for (auto& o : top["children"])
                    if (o["name"] == "Basket") {
                        o["components"][1]["needItemHold"] = c.needItemHold;
                        o["components"][1]["levelWin"] = c.levelWin;
                    }
    });
    if (c.carry) Carry(s, "Ball");
    // Silenced after the ball is taken, so that BabySound below can come from the target alone.
    Silence(s);
    s.Aim("Basket");
    s.Tap("PickButton");
    s.Frames(1);

    PickController& hands = PickControllerHands(s);
    // Item still tells whether something was carried at the press, although savedItem is already
    // empty by now.
    EXPECT_EQ(hands.Item, c.carry);
    EXPECT_EQ(hands.destination.get(), s.Object("Basket").GetComponent<DestinationController>());
    // A carried item goes into the target whatever the target needs.
    EXPECT_EQ(s.Find("Ball") == nullptr, c.carry);
    EXPECT_EQ(hands.savedItem.get(), nullptr);
    EXPECT_EQ(RightHand(s), 0.0f);

    // A placement swaps the basket for the full one and the first marker for the second. A refusal
    // must leave all four as they were, with the opening cutscene text still up.
    EXPECT_EQ(s.Shown("Basket"), !c.placed);
    EXPECT_EQ(s.Shown("BasketFull"), c.placed);
    EXPECT_EQ(s.Shown("Marker2"), c.placed);
    EXPECT_EQ(s.Shown("Marker1"), !c.placed);
    EXPECT_EQ(Playing(s, "BabySound"), c.placed);
    EXPECT_EQ(s.Object("Lamp").layer, c.placed ? 8 : 0);
    EXPECT_EQ(s.MissionEntry(), c.placed ? "m_basket" : "cutscene_0");
    EXPECT_EQ(s.Get<MinimapFinder>("Guide").destination.get(),
              &s.Object(c.placed ? "Marker2" : "Marker1").transform());

    GameManager& gm = s.Get<GameManager>("GameManager");
    EXPECT_EQ(gm.winBool, c.win);
    // The win pays 200 into the store. A refused target pays nothing even when its levelWin switch
    // is set.
    EXPECT_EQ(s.world().store().GetInt(game::keys::Currency), c.win ? 200 : 0);

    EXPECT_EQ(s.Shown("PickupItemText"), c.hint);
    if (c.hint) {
        // The hint lasts two seconds: still up after 1.9, gone after 2.1.
        s.Run(1.9);
        EXPECT_TRUE(s.Shown("PickupItemText"));
        s.Run(0.2);
        EXPECT_FALSE(s.Shown("PickupItemText"));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Story, UsingATarget,
    ::testing::Values(TargetCase{"needsItemAndHasOne", true, false, true, true, false, false},
                      TargetCase{"needsItemHandsEmpty", true, false, false, false, true, false},
                      TargetCase{"needsEmptyHandsCarrying", false, false, true, false, true, false},
                      TargetCase{"needsEmptyHandsAndHasThem", false, false, false, true, false,
                                 false},
                      TargetCase{"levelWinWithTheItem", true, true, true, true, false, true},
                      TargetCase{"levelWinHandsEmpty", true, true, false, false, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The first press alone would hide the hint at 2.0 seconds. The second press comes at 1.5 and
// moves the end to 3.5, so the hint is up at 3.0 and gone at 3.6.
TEST(StoryHands, EveryWrongPressKeepsTheHintUpForTwoMoreSeconds) {
    StoryScene s(kPickControllerFixture);
    s.Aim("Basket");
    s.Tap("PickButton");
    s.Run(1.5);
    s.Tap("PickButton");
    s.Run(1.5);
    EXPECT_TRUE(s.Shown("PickupItemText"));
    s.Run(0.6);
    EXPECT_FALSE(s.Shown("PickupItemText"));
}

TEST(StoryHands, PickWinAndRemovePathActEvenWithTheWrongHands) {
    StoryScene s(kPickControllerFixture, [](platform::data::Json& scene) {
        for (auto& top : scene["objects"])
            if (top["name"] == "Level")
                for (auto& o : top["children"])
                    if (o["name"] == "Basket") {
                        // These two switches do not wait for the hand check. With empty hands the
                        // basket is refused, shown by the hint and the missing full basket, yet
                        // the level is won and the path line goes off.
                        o["components"][1]["pickWin"] = true;
                        o["components"][1]["removePath"] = true;
                    }
    });
    s.Aim("Basket");
    s.Tap("PickButton");
    EXPECT_TRUE(s.Shown("PickupItemText"));
    EXPECT_FALSE(s.Shown("BasketFull"));
    EXPECT_TRUE(s.Get<GameManager>("GameManager").winBool);
    EXPECT_FALSE(s.Get<platform::render::LineRenderer>("Guide").enabled());
}

TEST(StoryHands, APickableTargetIsUsedAndThenCarried) {
    StoryScene s(kPickControllerFixture);
    // Must exist before the pick-up so that it catches the message. The count of exactly one shows
    // that a single tap does not pick twice.
    platform::log::LogCapture log;
    Carry(s, "Bottle");
    EXPECT_EQ(log.Count(Level::Info, "picked"), 1);
    // The target's own effects come first, here the spot appearing. Unlike the basket, the bottle
    // stays visible after use because it goes on into the hand.
    EXPECT_TRUE(s.Shown("BottleSpot"));
    EXPECT_TRUE(s.Shown("Bottle"));
    EXPECT_FALSE(s.Shown("PickupItemText"));
    EXPECT_EQ(s.MissionEntry(), "m_bottle");
    ExpectHeld(s, "Bottle");
}

TEST(StoryHands, TheChangerHidesTheControlsAndTheDiaperFliesThemBack) {
    StoryScene s(kPickControllerFixture);
    GameManager& gm = s.Get<GameManager>("GameManager");
    s.Aim("Changer");
    s.Tap("PickButton");
    EXPECT_FALSE(s.Shown("Controls"));
    EXPECT_FALSE(s.Get<platform::render::LineRenderer>("Guide").enabled());
    ASSERT_TRUE(s.Shown("Diaper"));
    EXPECT_EQ(s.MissionEntry(), "m_changer");

    // The flight: 35 units at 5 per second, along the drawn path.
    auto& path = s.Get<platform::paths::PathCreator>("DiaperPath");
    // 35 units at 5 per second take 7 seconds. The checks fall at 3 seconds, at 6.8 with the
    // diaper still flying, and at 7.2 with it arrived.
    s.Run(3);
    auto& flight = s.Get<PathFollowMine>("Diaper");
    // The expected point comes from the distance the flight itself reports, so the check does not
    // depend on how many frames have run. The flight component goes away with the diaper on
    // arrival, so use the reference before then.
    const Vec3 expected = path.GetPointAtDistance(flight.distanceTravelled,
                                                  platform::paths::EndOfPathInstruction::Reverse);
    EXPECT_NEAR(glm::distance(s.Object("Diaper").transform().position(), expected), 0, 1e-3);
    EXPECT_FALSE(s.Shown("Controls"));
    s.Run(3.8);
    EXPECT_FALSE(s.Shown("PickDiaper"));
    s.Run(0.4);
    EXPECT_TRUE(s.Shown("Controls"));
    EXPECT_TRUE(s.Shown("PickDiaper"));
    EXPECT_TRUE(s.Shown("BedParticle"));
    EXPECT_FALSE(s.Shown("DiaperCam"));
    EXPECT_TRUE(s.Get<platform::render::LineRenderer>("Guide").enabled());
    EXPECT_EQ(s.Find("Diaper"), nullptr);
    EXPECT_EQ(gm.minimapFinder->destination.get(), &s.Object("Marker1").transform());
}

// Hiding the controls does not depend on the placement. With the ball in hand the changer refuses,
// no diaper appears and the hint shows, but the controls are hidden all the same.
TEST(StoryHands, TheChangerHidesTheControlsEvenWhenThePlacementIsRefused) {
    StoryScene s(kPickControllerFixture);
    Carry(s, "Ball");
    s.Aim("Changer");
    s.Tap("PickButton");
    EXPECT_FALSE(s.Shown("Controls"));
    EXPECT_FALSE(s.Shown("Diaper"));
    EXPECT_TRUE(s.Shown("PickupItemText"));
}

// ---- doors, the baby, the phone -------------------------------------------------------

TEST(StoryHands, ADoorOpensAndClosesWithASoundEachTime) {
    StoryScene s(kPickControllerFixture);
    auto& door = s.Get<platform::animation::Animator>("Door");
    const platform::Transform& leaf = s.Object("Door").transform();
    s.Aim("Door");
    // The second round relies on the first having left the door fully open, so the order of the
    // two values matters.
    for (bool open : {true, false}) {
        Silence(s);
        s.Tap("PickButton");
        EXPECT_EQ(door.GetBool("door"), open);
        EXPECT_TRUE(Playing(s, "DoorSound"));
        s.Frames(2);
        EXPECT_EQ(door.GetCurrentAnimatorStateInfo(0).name, open ? "open" : "closed");
        // The hinge swings the leaf 80 degrees at 160 per second.
        s.Run(0.25);
        const float halfway = std::abs(leaf.localEulerAngles().y);
        EXPECT_GT(halfway, 20);
        EXPECT_LT(halfway, 60);
        s.Run(0.4);
        EXPECT_NEAR(std::abs(leaf.localEulerAngles().y), open ? 80 : 0, 1e-3);
        // The leaf has moved, so the old aim may miss it. Without aiming again the next tap might
        // find no pick button.
        s.Aim("Door");
    }
    EXPECT_EQ(PickControllerHands(s).savedItem.get(), nullptr);
}

TEST(StoryHands, TakingTheBabyShowsItInTheArmsAndMovesTheMissionOn) {
    StoryScene s(kPickControllerFixture);
    // Switched off first, so that finding it on later proves that taking the baby turned it on.
    s.Get<platform::render::LineRenderer>("Guide").SetEnabled(false);
    // The ray has to meet the collider on BabyBody, but the item that ends up in the hand is its
    // owner, Baby.
    Carry(s, "Baby", "BabyBody");
    s.Frames(1);
    platform::GameObject& baby = s.Object("Baby");
    EXPECT_TRUE(s.Shown("BabyInArms"));
    EXPECT_EQ(s.Object("BabyBody").GetComponent<platform::BoxCollider>(), nullptr);
    EXPECT_TRUE(Playing(s, "MamaSound"));
    // The baby's own mesh and animator are off while BabyInArms is shown, so the player does not
    // see two babies.
    EXPECT_FALSE(s.Get<platform::render::SkinnedMeshRenderer>("BabyMesh").enabled());
    EXPECT_FALSE(baby.GetComponent<platform::animation::Animator>()->enabled());
    const platform::Transform& hips = s.Object("BabyHips").transform();
    // The hips are set back to zero position and rotation, which removes whatever offset the
    // animation had given them.
    EXPECT_NEAR(glm::length(hips.localPosition()), 0, 1e-5);
    EXPECT_NEAR(glm::length(hips.localEulerAngles()), 0, 1e-3);
    ExpectHeld(s, "Baby");
    // The baby's own record: its lists and the path move on, and the line shows.
    EXPECT_TRUE(s.Shown("Crib"));
    EXPECT_TRUE(s.Shown("Marker2"));
    EXPECT_FALSE(s.Shown("Marker1"));
    EXPECT_EQ(s.Get<MinimapFinder>("Guide").destination.get(), &s.Object("Marker2").transform());
    EXPECT_TRUE(s.Get<platform::render::LineRenderer>("Guide").enabled());
    EXPECT_EQ(s.MissionEntry(), "m_baby");

    // Into the crib: the baby is consumed and the level is won.
    s.Place({2.5f, 0, -1});
    // The crib can be aimed at now because taking the baby made it visible. Using it ends the
    // carry as well as the level.
    s.Aim("Crib");
    s.Tap("PickButton");
    s.Frames(1);
    EXPECT_EQ(s.Find("Baby"), nullptr);
    EXPECT_FALSE(s.Shown("BabyInArms"));
    EXPECT_TRUE(s.Get<GameManager>("GameManager").winBool);
    EXPECT_EQ(s.MissionEntry(), "m_crib");
}

TEST(StoryHands, DroppingTheBabyPutsItBackOnTheFloorWithoutItsAnimator) {
    StoryScene s(kPickControllerFixture);
    Carry(s, "Baby", "BabyBody");
    s.Tap("DropButton");
    s.Frames(1);
    platform::GameObject& baby = s.Object("Baby");
    EXPECT_TRUE(baby.activeInHierarchy());
    EXPECT_FALSE(s.Shown("BabyInArms"));
    EXPECT_TRUE(s.Get<platform::render::SkinnedMeshRenderer>("BabyMesh").enabled());
    // Dropping brings the mesh back but not everything: the animator stays off and the box
    // collider on BabyBody stays removed.
    EXPECT_FALSE(baby.GetComponent<platform::animation::Animator>()->enabled());
    EXPECT_EQ(s.Object("BabyBody").GetComponent<platform::BoxCollider>(), nullptr);
    // Checked by hand here because the body is on the child, where ExpectLoose does not look.
    EXPECT_FALSE(s.Get<platform::Rigidbody>("BabyBody").isKinematic);
    EXPECT_EQ(baby.transform().parent(), nullptr);
    EXPECT_EQ(baby.layer, PickController::kInteractableLayer);
    EXPECT_EQ(s.Object("BabyBody").layer, PickController::kInteractableLayer);
}

TEST(StoryHands, ACarriedItemDestroyedElsewhereLeavesTheHandsEmpty) {
    StoryScene s(kPickControllerFixture);
    Carry(s, "Baby", "BabyBody");
    s.world().Destroy(&s.Object("Baby"));  // as the toy effect does with its baby
    // Nothing tells the hands about the loss through a drop, so they get a few frames to notice
    // it. The arm, the button and BabyInArms must all reset, and the next pick-up must work as if
    // from empty hands.
    s.Frames(3);
    EXPECT_FALSE(s.Shown("BabyInArms"));
    EXPECT_FALSE(s.Shown("DropButton"));
    EXPECT_EQ(RightHand(s), 0.0f);
    Carry(s, "Ball");
    ExpectHeld(s, "Ball");
}

TEST(StoryHands, AnsweringThePhone) {
    StoryScene s(kPickControllerFixture);
    auto& ringing = s.Get<platform::audio::AudioSource>("Phone");
    // The ring has to be playing beforehand, otherwise the single voice counted after the answer
    // would not show that the call replaced it.
    ASSERT_TRUE(ringing.isPlaying());
    Carry(s, "Ball");  // answering keeps the item in the hand
    s.Aim("Phone");
    s.Tap("PickButton");

    // With its collider off, the phone can no longer be hit by the ray and so cannot be answered
    // twice.
    EXPECT_FALSE(s.Get<platform::BoxCollider>("Phone").enabled());
    EXPECT_FALSE(s.Shown("Ring"));
    EXPECT_EQ(ringing.voiceCount(), 1);  // the call, not the ring
    EXPECT_EQ(s.MissionEntry(), "m_phone");
    EXPECT_TRUE(s.Shown("PhoneText"));
    EXPECT_FALSE(s.Shown("Controls"));
    EXPECT_TRUE(s.Shown("Marker2"));
    EXPECT_FALSE(s.Shown("Marker1"));
    EXPECT_EQ(s.Get<MinimapFinder>("Guide").destination.get(), &s.Object("Marker2").transform());
    EXPECT_EQ(PickControllerHands(s).savedItem.get(), &s.Object("Ball"));
    // The phone's step greys the drop button out.
    EXPECT_FALSE(s.Get<platform::ui::Button>("DropButton").interactable);

    // The subtitle and the hidden controls last ten seconds: unchanged at 9.8, swapped back at
    // 10.1.
    s.Run(9.8);
    EXPECT_TRUE(s.Shown("PhoneText"));
    s.Run(0.3);
    EXPECT_FALSE(s.Shown("PhoneText"));
    EXPECT_TRUE(s.Shown("Controls"));
    // Looking at the sky rules out the other reason for a missing drop, a place for the item under
    // the cross-hair, so the greyed-out button is what keeps the ball in the hand.
    s.AimAt(s.Object("Eye").transform().position() + Vec3(0, 5, 1));
    s.Tap("DropButton");
    EXPECT_EQ(PickControllerHands(s).savedItem.get(), &s.Object("Ball"));  // a greyed-out button does nothing
}

// ---- the self-hiding hint ------------------------------------------------------------

TEST(StoryHands, PickupItemFirstHidesItsObjectTwoSecondsAfterEachShowing) {
    StoryScene s(kPickControllerFixture);
    platform::GameObject& hint = s.Object("PickupItemText");
    hint.AddComponent<PickupItemFirst>();
    // The second round shows that the countdown starts afresh with each activation and is not used
    // up by the first.
    for (int round = 0; round < 2; ++round) {
        hint.SetActive(true);
        s.Run(1.9);
        EXPECT_TRUE(hint.activeSelf()) << round;
        s.Run(0.2);
        EXPECT_FALSE(hint.activeSelf()) << round;
    }
}

}  // namespace
