// The night's hands on the cut-down night scene (tests/data/night/manager.json):
// aiming, doors, machine parts carried, swapped, set on a place and put into
// the time machine, the oven, the last night's door sequence, and scene
// objects that lack what the hands switch.
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "night/ManagerScene.h"
#include "night/NewModeDoorController.h"
#include "night/NewModeInteractController.h"
#include "night/NewModeManager.h"
#include "night/TextController.h"
#include "night/TimeMachineController.h"
#include "platform/animation/Animator.h"
#include "platform/app/Log.h"
#include "platform/audio/AudioSource.h"
#include "platform/camera/Camera.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "player/ThirdPersonController.h"
#include "rendering/MyOutLine.h"

namespace {

using nighttest::ManagerScene;
using platform::Vec3;
using platform::log::Level;

NewModeInteractController& Hands(ManagerScene& s) {
    return s.Get<NewModeInteractController>("Eye");
}
int NightInteractionMissionStep(ManagerScene& s) {
    // Returns the value and not a reference, so a step kept in a local still holds the earlier
    // number after the mission moves on.
    return s.Get<TextController>("TextController").nightMissionIndex;
}
// Goes the player's way, through the button, which appears only with something usable under the
// cross-hair. A failed ASSERT_TRUE leaves this helper but not the calling test, so the checks
// after it still run and may fail as a consequence.
void Use(ManagerScene& s, const std::string& thing) {
    s.Aim(thing);
    ASSERT_TRUE(s.Shown("InteractButton")) << "nothing usable under the cross-hair at " << thing;
    s.Tap("InteractButton");
}
platform::Transform& CameraTransform(ManagerScene& s) {
    // Looks up the main camera on each call, so the scene must have one: the result is used
    // without a check.
    return platform::camera::Camera::Main(s.world())->transform();
}

// Being carried is four things at once: attached to the camera, on the held layer, not moved by
// physics, and with its box off. The object needs both a Rigidbody and a BoxCollider, which is why
// the test of the broom without a body does not call this.
void ExpectCarried(ManagerScene& s, const std::string& name) {
    platform::GameObject& o = s.Object(name);
    EXPECT_EQ(o.transform().parent(), &CameraTransform(s)) << name;
    EXPECT_EQ(o.layer, NewModeInteractController::kHeldItemLayer) << name;
    EXPECT_TRUE(s.Get<platform::Rigidbody>(name).isKinematic) << name;
    EXPECT_FALSE(s.Get<platform::BoxCollider>(name).enabled()) << name;
}

// ---- aiming ---------------------------------------------------------------------

TEST(NightHands, CrossHairAndInteractButtonFollowTheRay) {
    ManagerScene s(0);
    s.Aim("Cake");
    EXPECT_EQ(Hands(s).currentItem.get(), &s.Object("Cake"));
    EXPECT_TRUE(s.Shown("InteractButton"));
    EXPECT_EQ(s.Get<platform::ui::Image>("CrossHead").color, (platform::Color{1, 0, 0, 1}));

    // Looking away has to undo all three signs of a hit: the current item, the button and the red
    // cross-hair.
    s.AimAtNothing();
    EXPECT_EQ(Hands(s).currentItem.get(), nullptr);
    EXPECT_FALSE(s.Shown("InteractButton"));
    EXPECT_EQ(s.Get<platform::ui::Image>("CrossHead").color, (platform::Color{1, 1, 1, 1}));
}

TEST(NightHands, UsingNothingOrAnEmptyHandedTimeMachineChangesNothing) {
    ManagerScene s(0);
    // Taken before both uses, so one comparison at the end covers the use of nothing as well as
    // that of the machine.
    const int step = NightInteractionMissionStep(s);
    s.AimAtNothing();
    s.Get<NewModeManager>("NewModeManager").DoorInteract();
    Use(s, "TimeMachine");
    EXPECT_EQ(NightInteractionMissionStep(s), step);
    EXPECT_EQ(Hands(s).machineItem.get(), nullptr);
    EXPECT_TRUE(s.Shown("TimeMachine"));
}

// ---- doors ----------------------------------------------------------------------

TEST(NightHands, TheFridgeDoorAdvancesTheMissionOnce) {
    ManagerScene s(1);
    const int step = NightInteractionMissionStep(s);
    Use(s, "Fridge");
    auto& fridge = s.Get<NewModeDoorController>("Fridge");
    EXPECT_TRUE(fridge.isOpen());
    EXPECT_FALSE(fridge.isFridge);
    EXPECT_FALSE(s.Get<platform::BoxCollider>("Fridge").enabled());
    EXPECT_EQ(NightInteractionMissionStep(s), step + 1);

    // The open door's zone still answers the cross-hair; using it again
    // moves the mission no further.
    s.Aim("Fridge");
    // Calls the hands directly, so this second use does not depend on the button being shown.
    Hands(s).InteractItem();
    EXPECT_EQ(NightInteractionMissionStep(s), step + 1);
}

TEST(NightHands, TheOuterDoorRunsTheDoorSequenceOnItsTimeline) {
    ManagerScene s(3);
    // Kept for the count of "setup positions" below, which shows that the player is moved once and
    // not on every frame after the 2 s mark.
    platform::log::LogCapture log;
    NewModeManager& gm = s.Get<NewModeManager>("NewModeManager");
    gm.SetupLockedDoor();
    EXPECT_EQ(s.Object("OuterDoor").layer, 8);
    EXPECT_EQ(s.Object("Fridge").layer, 0);  // the inner door is locked
    EXPECT_EQ(s.Played("door"), 1);

    Use(s, "OuterDoor");
    // Read after the button press, so the one step expected at the end belongs to the sequence and
    // not to the press.
    const int step = NightInteractionMissionStep(s);
    EXPECT_TRUE(s.Get<NewModeDoorController>("OuterDoor").isOpen());
    EXPECT_FALSE(s.Shown("PlayerControls"));
    EXPECT_TRUE(s.Shown("DoorCutsceneCam"));
    EXPECT_EQ(s.Object("OuterDoor").layer, 0);
    EXPECT_EQ(s.Played("scare"), 1);
    auto& music = s.Get<platform::audio::AudioSource>("GameBG");
    auto& lastMusic = s.Get<platform::audio::AudioSource>("LastMissionSound");

    // The runs stop just short of and just past each mark: 0.95, 1.05, 2.05, 3.95 and 4.05 s after
    // the press. Changing one of them shifts all the later checks.
    s.Run(0.95);
    EXPECT_TRUE(music.isPlaying());
    s.Run(0.1);  // 1 s: black, the last mission's music
    EXPECT_FALSE(music.isPlaying());
    EXPECT_TRUE(lastMusic.isPlaying());
    EXPECT_FALSE(s.Shown("NightText"));
    EXPECT_EQ(s.Get<platform::ui::Text>("NightText").text, "");
    s.Run(1);  // 2 s: the player moved
    EXPECT_EQ(log.Count(Level::Info, "setup positions"), 1);
    EXPECT_EQ(s.Object("Player").transform().position(), Vec3(10, 0, -10));
    // The cutscene camera goes off at 2 s, but the controls come back only at 4 s, so for two
    // seconds both are hidden.
    EXPECT_FALSE(s.Shown("DoorCutsceneCam"));
    EXPECT_FALSE(s.Shown("PlayerControls"));
    s.Run(1.9);
    EXPECT_FALSE(s.Shown("PlayerControls"));
    s.Run(0.1);  // 4 s: play again
    EXPECT_TRUE(s.Shown("PlayerControls"));
    for (const char* shown : {"BabyPosses", "LighterRecipe", "Spray", "Lighter"})
        EXPECT_TRUE(s.Shown(shown)) << shown;
    EXPECT_EQ(NightInteractionMissionStep(s), step + 1);
    // The layers have swapped back: the inner door is usable again, and the outer one, on layer 0
    // since it was used, is closed.
    EXPECT_EQ(s.Object("Fridge").layer, 8);
    EXPECT_FALSE(s.Get<NewModeDoorController>("OuterDoor").isOpen());
    EXPECT_EQ(s.Get<ThirdPersonController>("Player")._camrigTargetYaw, 120);
}

// ---- machine parts --------------------------------------------------------------

TEST(NightHands, APartIsCarriedInFrontOfTheCameraAndShowsTheMachine) {
    ManagerScene s(0);
    // Switched off first, so that finding it shown later proves the pickup brought it back.
    s.Object("TimeMachine").SetActive(false);
    const int step = NightInteractionMissionStep(s);
    Use(s, "PartA");
    ExpectCarried(s, "PartA");
    EXPECT_EQ(Hands(s).machineItem.get(), &s.Object("PartA"));
    EXPECT_EQ(s.Object("PartA").transform().localPosition(), Vec3(0.2f, -0.3f, 0.8f));
    EXPECT_TRUE(s.Shown("MachineArrow"));
    EXPECT_TRUE(s.Shown("TimeMachine"));
    EXPECT_EQ(s.Played("phone_ring"), 1);
    EXPECT_EQ(NightInteractionMissionStep(s), step + 1);  // PartA advances the mission
}

TEST(NightHands, ACarriedPartTurnsWithTheView) {
    ManagerScene s(0);
    Use(s, "PartB");
    platform::Transform& part = s.Object("PartB").transform();
    // The offset from the camera, in world space. The rig's turn may move the camera as well, so
    // positions alone could not be compared. An offset of (0.2, -0.3, 0.8), for example, has to
    // become (0.8, -0.3, -0.2).
    const Vec3 before = part.position() - CameraTransform(s).position();
    s.Object("Camrig").transform().SetEulerAngles({0, 90, 0});
    s.Frames(2);
    const Vec3 after = part.position() - CameraTransform(s).position();
    // A quarter turn about the vertical: (x, z) becomes (z, -x).
    EXPECT_NEAR(after.x, before.z, 1e-3);
    EXPECT_NEAR(after.z, -before.x, 1e-3);
    EXPECT_NEAR(after.y, before.y, 1e-3);
}

TEST(NightHands, ASecondPartThrowsTheFirstAwayToBePickedUpAgain) {
    ManagerScene s(0);
    Use(s, "PartA");
    // A copy, so both distances below are measured from the same point even if the eye moves
    // meanwhile.
    const Vec3 eye = s.Object("Eye").transform().position();
    Use(s, "PartB");
    ExpectCarried(s, "PartB");

    platform::GameObject& first = s.Object("PartA");
    EXPECT_EQ(first.transform().parent(), nullptr);
    EXPECT_EQ(first.layer, NewModeInteractController::kInteractableLayer);
    EXPECT_FALSE(s.Get<platform::Rigidbody>("PartA").isKinematic);
    EXPECT_TRUE(s.Get<platform::BoxCollider>("PartA").enabled());
    const float near = glm::distance(first.transform().position(), eye);
    // A part that merely dropped or stayed would not gain this distance so quickly; ten frames are
    // enough for a thrown one to get more than 0.1 further away.
    s.Frames(10);
    EXPECT_GT(glm::distance(first.transform().position(), eye), near + 0.1f);

    // The swap also works the other way: PartA can be taken again, and PartB in turn goes back to
    // the layer on which it can be picked up.
    Use(s, "PartA");
    ExpectCarried(s, "PartA");
    EXPECT_EQ(s.Object("PartB").layer, NewModeInteractController::kInteractableLayer);
}

TEST(NightHands, APartPutIntoTheMachineGoesToItsSlotMarkedFinished) {
    ManagerScene s(0);
    Use(s, "PartB");
    s.Aim("TimeMachine");
    // Called directly, with no frame run before the checks, so the part is still exactly at the
    // slot and has not begun to fall.
    Hands(s).InteractItem();
    EXPECT_EQ(Hands(s).machineItem.get(), nullptr);
    platform::GameObject& part = s.Object("PartB");
    EXPECT_EQ(part.transform().parent(), nullptr);
    EXPECT_TRUE(part.CompareTag("Finish"));
    EXPECT_EQ(part.layer, 0);
    EXPECT_EQ(part.transform().position(), s.Object("MachineSlot").transform().position());
    EXPECT_FALSE(s.Get<platform::Rigidbody>("PartB").isKinematic);

    // It falls into the machine's zone, which takes it.
    auto& machine = s.Get<TimeMachineController>("TimeMachine");
    // Waits up to 1 s for the fall, since the moment of contact depends on the physics. Once the
    // counter is 1 the part is gone, so the reference above must not be used any more.
    ASSERT_TRUE(s.RunUntil([&] { return machine.counter == 1; }, 1));
    EXPECT_EQ(testsupport::LiveObject(s.world(), "PartB"), nullptr);
}

// After a "Place" has been used, a drop sets the part down on what the
// cross-hair is on; with nothing there it simply falls like any drop.
struct PlaceCase {
    const char* name;
    const char* aimAt;  // "" for nothing
    bool setDown;
    friend void PrintTo(const PlaceCase& c, std::ostream* os) { *os << c.name; }
};

class AfterAPlace : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(AfterAPlace, ADropGoesToWhatIsAimedAt) {
    const PlaceCase c = GetParam();
    ManagerScene s(1);
    Use(s, "PartA");
    // Using the place puts the first part down there and raises isPlace, the state the second drop
    // depends on.
    Use(s, "Place");
    EXPECT_TRUE(Hands(s).isPlace);
    EXPECT_FALSE(s.Shown("Place"));
    EXPECT_TRUE(s.Shown("DialoguePanel"));
    platform::GameObject& first = s.Object("PartA");
    EXPECT_EQ(first.transform().position(), s.Object("Place").transform().position());
    EXPECT_TRUE(first.CompareTag("Finish"));
    EXPECT_EQ(first.layer, 0);

    s.Aim("PartB");
    Hands(s).InteractItem();
    // Tests the first character: an empty string means that nothing is to be aimed at.
    if (*c.aimAt)
        s.Aim(c.aimAt);
    else
        s.AimAtNothing();
    // Taken after aiming and right before the drop, because a carried part moves with the view.
    // With nothing aimed at, the part must be left at exactly this point.
    const Vec3 held = s.Object("PartB").transform().position();
    Hands(s).DropMachineObject(false);

    platform::GameObject& second = s.Object("PartB");
    EXPECT_EQ(second.transform().parent(), nullptr);
    // A part set down is finished: it takes the target's position, loses any turn it had in the
    // hand, and its tag and layer no longer offer it for pickup. Otherwise it keeps its
    // "MachineItem" tag and can be taken again.
    if (c.setDown) {
        EXPECT_EQ(second.transform().position(), s.Object(c.aimAt).transform().position());
        EXPECT_TRUE(second.CompareTag("Finish"));
        EXPECT_EQ(second.layer, 0);
        EXPECT_EQ(second.transform().rotation(), platform::Quat(1, 0, 0, 0));
    } else {
        EXPECT_EQ(second.transform().position(), held);
        EXPECT_TRUE(second.CompareTag("MachineItem"));
        EXPECT_EQ(second.layer, NewModeInteractController::kInteractableLayer);
    }
}

INSTANTIATE_TEST_SUITE_P(Night, AfterAPlace,
                         ::testing::Values(PlaceCase{"aimedAtSomething", "Cake", true},
                                           PlaceCase{"aimedAtNothing", "", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- the oven -------------------------------------------------------------------

TEST(NightHands, ACarriedOvenIsRemovedWhenTheCakeSpotIsUsed) {
    ManagerScene s(1);
    Use(s, "Oven");
    ExpectCarried(s, "Oven");
    EXPECT_TRUE(s.Get<platform::animation::Animator>("Oven").enabled());
    EXPECT_FALSE(s.Get<MyOutLine>("Oven").enabled());
    // Read after the oven is picked up, so the step gained below is the one for using the cake
    // spot.
    const int step = NightInteractionMissionStep(s);

    Use(s, "Cake");
    EXPECT_TRUE(s.Shown("MagicOven"));
    EXPECT_FALSE(s.Shown("Cake"));
    EXPECT_EQ(Hands(s).machineItem.get(), nullptr);
    EXPECT_EQ(NightInteractionMissionStep(s), step + 1);
    // The oven leaves the hand at once, but its removal may need the frame to finish. It is then
    // looked for by tag and by name.
    s.Frames(1);
    EXPECT_EQ(s.world().FindWithTag("Oven"), nullptr);
    EXPECT_EQ(testsupport::LiveObject(s.world(), "Oven"), nullptr);
}

// ---- scene errors ---------------------------------------------------------------

TEST(NightHands, AToolWithoutAPhysicsBodyIsStillCarriedAfterOneError) {
    // Edits the scene data before it is loaded: the broom's second component, its Rigidbody, is
    // taken out.
    ManagerScene s(0, [](platform::data::Json& scene) {
        for (auto& o : scene["objects"])
            if (o.value("name", "") == "Things")
                for (auto& thing : o["children"])
                    if (thing["name"] == "Broom") thing["components"].erase(1);
    });
    platform::log::LogCapture log;
    Use(s, "Broom");
    EXPECT_EQ(s.Object("Broom").transform().parent(), &CameraTransform(s));
    EXPECT_EQ(s.Object("Broom").layer, NewModeInteractController::kHeldItemLayer);
    EXPECT_TRUE(s.Shown("BroomButton"));
    // Counts instead of asking whether the message is there, so an error repeated on later frames
    // would fail as well.
    int errors = 0;
    for (const auto& e : log.Entries())
        if (e.level == Level::Error &&
            e.message.find("Broom' has no Rigidbody") != std::string::npos)
            ++errors;
    EXPECT_EQ(errors, 1);
}

}  // namespace
