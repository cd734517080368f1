// The seasonal mode's components on a small scene (tests/data/seasonal/hands.json):
// the look ray and its cross-hair, picking up, placing on a mark, dropping,
// a basket taking one decoration, doors in every rotation mode closing
// behind the player, the layout switch, the baby's P key and the way out.
#include <string>

#include <gtest/gtest.h>

#include "core/GameState.h"
#include "platform/animation/Animator.h"
#include "platform/animation/RigConstraint.h"
#include "platform/app/Log.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioBackend.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Image.h"
#include "seasonal/ChristmasIntractController.h"
#include "seasonal/ChristmasModeDoorController.h"
#include "seasonal/ChristmasModeLevelController.h"
#include "seasonal/SeasonalBackButton.h"
#include "story/StoryScene.h"

namespace {

using platform::GameObject;
using platform::Vec3;
using platform::log::Level;
using storytest::StoryScene;

// Loads the seasonal fixture scene and gives short names to what the tests look at most. A patch
// can edit the scene's JSON, so variations need no files of their own.
struct Seasonal : StoryScene {
    explicit Seasonal(const Patch& patch = {}) : StoryScene("hands.json", patch, "seasonal") {}

    ChristmasIntractController& Hands() { return Get<ChristmasIntractController>("Player"); }
    // The arm constraint's weight: 1 while something is held and 0 with an empty hand.
    float RightHand() { return Get<platform::animation::TwoBoneIKConstraint>("RightArm").weight; }
    platform::Color CrossHair() { return Get<platform::ui::Image>("CrossHead").color; }
    // Aims at the thing and presses the interact button, which must be up.
    void Interact(const std::string& thing) {
        Aim(thing);
        // A failed ASSERT leaves only this helper, not the calling test, so the message names the
        // target to make the failures that follow understandable.
        ASSERT_TRUE(Shown("InteractButton")) << "nothing under the cross-hair at " << thing;
        Tap("InteractButton");
    }
};

// Patches one object of the fixture.
StoryScene::Patch Edit(const std::string& name, std::function<void(platform::data::Json&)> edit) {
    // Name and edit are captured by value because the patch is used after this function has
    // returned.
    return [name, edit](platform::data::Json& scene) {
        // Every object with the name is edited, and a name that is not in the scene changes
        // nothing.
        for (auto& o : scene["objects"])
            if (o.value("name", "") == name) edit(o);
    };
}

// Returns a reference into the scene's JSON, so assigning to a key of the result changes the scene
// itself.
platform::data::Json& ComponentOf(platform::data::Json& object, const std::string& type) {
    for (auto& c : object["components"])
        if (c["type"] == type) return c;
    // Throws when the object lacks the component, so a patch with a wrong type name ends the test
    // instead of testing an unpatched scene.
    throw std::runtime_error("no " + type);
}

// The wall is a target like any other for the ray: it becomes the current item and brings up the
// button. Pressing that button must leave the hand, the hint and the drop button as they were.
TEST(ChristmasMode, TheCrossHairTurnsRedOnAWallWhoseInteractionDoesNothing) {
    Seasonal s;
    platform::log::LogCapture log;
    s.AimAt({-1, 4, 1});  // nothing up there within reach
    EXPECT_FALSE(s.Shown("InteractButton"));
    EXPECT_EQ(s.CrossHair(), (platform::Color{1, 1, 1, 1}));
    EXPECT_EQ(s.Hands().currentItem.get(), nullptr);

    s.Aim("Wall");
    EXPECT_EQ(s.Hands().currentItem.get(), &s.Object("Wall"));
    EXPECT_EQ(s.CrossHair(), (platform::Color{1, 0, 0, 1}));
    ASSERT_TRUE(s.Shown("InteractButton"));
    s.Tap("InteractButton");
    EXPECT_EQ(s.Hands().savedItem.get(), nullptr);
    EXPECT_FALSE(s.Shown("Hint"));
    EXPECT_FALSE(s.Shown("DropButton"));
    // This message belongs to a mark used with an empty hand, so its absence shows that the wall
    // does not take that path.
    EXPECT_FALSE(log.Contains("item is null"));
}

// Runs the whole round with one decoration: into the hand, onto a mark, then a second mark with
// nothing left to place.
TEST(ChristmasMode, APickedDecorationGoesOntoTheMarkAndASecondMarkWantsOneInHand) {
    Seasonal s;
    platform::log::LogCapture log;
    GameObject& bauble = s.Object("Bauble");
    s.Interact("Bauble");
    EXPECT_EQ(s.Hands().savedItem.get(), &bauble);
    EXPECT_EQ(bauble.transform().parent(), &s.Object("Hand").transform());
    // The bauble sits at the hand's origin, so it moves with the hand and keeps no offset from
    // where it was picked up.
    EXPECT_NEAR(glm::length(bauble.transform().localPosition()), 0, 1e-5);
    // Kinematic while held, so gravity does not pull it out of the hand.
    EXPECT_TRUE(bauble.GetComponent<platform::Rigidbody>()->isKinematic);
    EXPECT_EQ(bauble.layer, ChristmasIntractController::kHeldLayer);
    EXPECT_EQ(s.RightHand(), 1.0f);
    EXPECT_TRUE(s.Shown("DropButton"));

    const Vec3 mark = s.Object("Mark1").transform().position();
    s.Interact("Mark1");
    EXPECT_EQ(log.Count(Level::Info, "place the item"), 1);
    EXPECT_FALSE(s.Object("Mark1").activeSelf());
    EXPECT_EQ(bauble.transform().parent(), nullptr);
    EXPECT_FALSE(bauble.GetComponent<platform::Rigidbody>()->isKinematic);
    // Placing leaves the bauble on layer 0, whereas a drop puts it back on the interactable layer.
    EXPECT_EQ(bauble.layer, 0);
    EXPECT_EQ(s.RightHand(), 0.0f);
    EXPECT_FALSE(s.Shown("DropButton"));
    EXPECT_EQ(s.Hands().savedItem.get(), nullptr);
    // Set on the mark, then down under gravity.
    EXPECT_LT(glm::distance(bauble.transform().position(), mark), 0.2f);
    s.Run(1);
    EXPECT_LT(bauble.transform().position().y, mark.y - 0.3f);
    // The fall is straight down, so placing gives no sideways push, unlike a drop.
    EXPECT_NEAR(bauble.transform().position().x, mark.x, 0.05f);

    s.Interact("Mark2");
    EXPECT_EQ(log.Count(Level::Info, "item is null"), 1);
    EXPECT_TRUE(s.Shown("Hint"));
    // A failed placement must not use up the mark; it stays available for a later try.
    EXPECT_TRUE(s.Object("Mark2").activeSelf());
    s.Run(2.1);
    EXPECT_FALSE(s.Shown("Hint")) << "the hint hides itself";
}

TEST(ChristmasMode, ADropPushesTheDecorationForwardOntoTheUsableLayer) {
    Seasonal s;
    GameObject& bauble = s.Object("Bauble");
    s.Interact("Bauble");
    s.Tap("DropButton");
    auto* body = bauble.GetComponent<platform::Rigidbody>();
    EXPECT_EQ(bauble.transform().parent(), nullptr);
    EXPECT_FALSE(body->isKinematic);
    // Back on the interactable layer, so the ray can find the bauble and it can be picked up
    // again.
    EXPECT_EQ(bauble.layer, ChristmasIntractController::kInteractableLayer);
    EXPECT_EQ(s.RightHand(), 0.0f);
    EXPECT_FALSE(s.Shown("DropButton"));
    EXPECT_EQ(s.Hands().savedItem.get(), nullptr);
    s.Frames(2);  // the push is held for the next physics step
    // 100 for one 0.02 s step on 0.5 kg: 4 units a second along the player's facing (+Z).
    EXPECT_NEAR(body->velocity().z, 4.0f, 0.3f);
    EXPECT_NEAR(body->velocity().x, 0.0f, 0.1f);

    // Dropping with empty hands only hides the button.
    s.Hands().DropItem();
    EXPECT_FALSE(s.Shown("DropButton"));
}

// The bauble must be released completely, with parent, body and layer reset, before the star takes
// its place. Otherwise two objects would hang on one hand while only the star is remembered.
TEST(ChristmasMode, ASecondPickUpLetsTheFirstGoAsADropWould) {
    Seasonal s;
    s.Interact("Bauble");
    s.Interact("Star");
    GameObject& bauble = s.Object("Bauble");
    EXPECT_EQ(s.Hands().savedItem.get(), &s.Object("Star"));
    EXPECT_EQ(bauble.transform().parent(), nullptr);
    EXPECT_FALSE(bauble.GetComponent<platform::Rigidbody>()->isKinematic);
    EXPECT_EQ(bauble.layer, ChristmasIntractController::kInteractableLayer);
    // The arm stays raised and the drop button stays up, since the hand is still full after the
    // exchange.
    EXPECT_EQ(s.RightHand(), 1.0f);
    EXPECT_TRUE(s.Shown("DropButton"));
}

// The refusal has to come before any change: the object keeps its place in the scene, nothing is
// remembered as held, and an error names the object.
TEST(ChristmasMode, ADecorationWithoutABodyIsNotTaken) {
    Seasonal s;
    platform::log::LogCapture log;
    s.Interact("Bare");
    EXPECT_EQ(s.Hands().savedItem.get(), nullptr);
    EXPECT_EQ(s.Object("Bare").transform().parent(), nullptr);
    EXPECT_TRUE(log.Contains(Level::Error, "'Bare' has no Rigidbody"));
}

TEST(ChristmasMode, ABasketTakesTheFirstDecorationOnlyAndNotOneCarriedThrough) {
    Seasonal s;
    GameObject& basket = s.Object("Basket");
    const Vec3 point = s.Object("BasketPoint").transform().position();
    // Carried into the basket in the hand: it stays in the hand.
    s.Interact("Bauble");
    s.Place({10, 0, -0.5});
    // A few frames give the basket time to notice the bauble in the player's hand, so that its
    // being ignored means something.
    s.Frames(5);
    GameObject& bauble = s.Object("Bauble");
    ASSERT_TRUE(basket.activeSelf());
    EXPECT_EQ(s.Hands().savedItem.get(), &bauble);
    // Dropped there, it is set on the basket's point and the basket is gone.
    s.Tap("DropButton");
    ASSERT_TRUE(s.RunUntil([&] { return !basket.activeSelf(); }, 1));
    EXPECT_EQ(bauble.layer, 0);
    EXPECT_EQ(basket.layer, 0);
    // Closer than a free fall would leave it: the bauble is set on the point, not just caught
    // nearby.
    EXPECT_LT(glm::distance(bauble.transform().position(), point), 0.1f);

    // A second one into the same spot stays where it falls.
    GameObject& star = s.Object("Star");
    // Put beside the point by hand, without a pick-up, on the layer where a dropped decoration
    // would be. Only the missing basket makes the difference.
    star.transform().SetPosition({10.1f, 0.6f, 0});
    s.Run(1);
    EXPECT_EQ(star.layer, ChristmasIntractController::kInteractableLayer);
    // Beyond the 0.1 allowed for the accepted bauble, so the star was not moved onto the point.
    EXPECT_GT(glm::distance(star.transform().position(), point), 0.15f);
}

// Loads a fresh scene for each rotation mode, opens the door by the button and walks the player
// out through it. The box collider and the trigger zone take turns: the box is on while the door
// is closed, the zone while it is open.
TEST(ChristmasMode, DoorsOpenAndCloseBehindThePlayerInEveryRotateMode) {
    struct Case {
        int mode;
        float startYaw, openYaw, closedYaw;
    };
    // Absolute modes turn to the world angles and close to (0, 0, 0); the
    // additive ones add the angles and swing back to where they stood.
    const Case cases[] = {{0, 0, -90, 0}, {1, 0, -90, 0}, {2, 30, -60, 30}, {3, 30, -60, 30}};
    for (const Case& c : cases) {
        SCOPED_TRACE("rotateMode " + std::to_string(c.mode));
        Seasonal s(Edit("Door", [&](platform::data::Json& door) {
            door["rotation"] = {0, c.startYaw, 0};
            ComponentOf(door, "ChristmasModeDoorController")["rotateMode"] = c.mode;
        }));
        GameObject& door = s.Object("Door");
        auto* box = door.GetComponent<platform::BoxCollider>();
        auto* zone = door.GetComponent<platform::SphereCollider>();
        // Measured as a signed angle from 0, so a world yaw reported as 270 reads as -90 and can
        // be compared with the table.
        auto yaw = [&] { return platform::math::DeltaAngle(0, door.transform().eulerAngles().y); };
        EXPECT_TRUE(box->enabled());
        EXPECT_FALSE(zone->enabled());

        // The point is given in the door's own space, so the aim also hits the door that starts
        // turned by 30 degrees.
        s.AimAt(door.transform().TransformPoint({0.6f, 1.1f, 0}));
        ASSERT_TRUE(s.Shown("InteractButton"));
        s.Tap("InteractButton");
        s.Run(0.6);
        EXPECT_NEAR(yaw(), c.openYaw, 0.5f);
        EXPECT_FALSE(box->enabled());
        EXPECT_TRUE(zone->enabled());
        EXPECT_EQ(platform::audio::Audio::Of(s.world()).recording()->PlayCount("door"), 1);

        // Through the doorway and out of the zone on the far side.
        s.Place({0, 0, -2.2f});
        EXPECT_FALSE(box->enabled()) << "still in the zone";
        // Leaving the zone is what closes the door; no button is pressed for it.
        s.Place({0, 0, -4.5f});
        s.Run(0.6);
        EXPECT_NEAR(yaw(), c.closedYaw, 0.5f);
        EXPECT_TRUE(box->enabled());
        EXPECT_FALSE(zone->enabled());
    }
}

// Covers a valid test layout, the switch turned off and an index just past the end. With three
// layouts the valid indexes are 0 to 2, so 3 shows nothing and logs an error.
TEST(ChristmasMode, TheLevelControllerSwitchesOnTheTestLayout) {
    struct Case {
        bool test;
        int index;
        int shown;  // -1: none
        bool error;
    };
    const Case cases[] = {{true, 2, 2, false}, {false, 2, -1, false}, {true, 3, -1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.test) + " " + std::to_string(c.index));
        // Created before the scene, so that errors logged while the scene starts are captured too.
        platform::log::LogCapture log;
        Seasonal s(Edit("ChristmasMode", [&](platform::data::Json& o) {
            auto& levels = ComponentOf(o, "ChristmasModeLevelController");
            levels["testLevelBool"] = c.test;
            levels["testLevelIndex"] = c.index;
        }));
        // No layout has index -1, so for those rows every layout must be off.
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(s.Object("Layout" + std::to_string(i)).activeSelf(), i == c.shown) << i;
        EXPECT_EQ(log.Contains(Level::Error, "testLevelIndex 3 is not one of the 3 layouts"), c.error);
    }
}

TEST(ChristmasMode, ThePKeyLetsTheBabyFallAsALooseBody) {
    Seasonal s;
    auto* spine = s.Object("Spine").GetComponent<platform::Rigidbody>();
    auto* anim = s.Object("Baby").GetComponent<platform::animation::Animator>();
    const Vec3 before = s.Object("Spine").transform().position();
    // Ten frames without the key show that the baby does not come loose by itself.
    s.Frames(10);
    EXPECT_TRUE(spine->isKinematic);
    EXPECT_TRUE(anim->enabled());

    auto& input = s.world().Facility<platform::input::Input>();
    // Held for exactly one frame and then released, so a single press is enough.
    input.PushKey(platform::input::Key::P, true);
    s.Frames(1);
    input.PushKey(platform::input::Key::P, false);
    s.Run(0.5);
    EXPECT_FALSE(anim->enabled());
    EXPECT_FALSE(spine->isKinematic);
    // Checked along z and not downwards, because a straight fall alone would not move the spine
    // forward.
    EXPECT_GT(s.Object("Spine").transform().position().z, before.z + 0.05f);
}

TEST(ChristmasMode, TheBackButtonLoadsTheMenuAtFullSpeed) {
    Seasonal s;
    const auto scene = s.world().activeSceneId();
    // Stops time as a pause would, so the check below proves that leaving restores it.
    s.world().time.timeScale = 0;
    s.Get<SeasonalBackButton>("ChristmasMode").GoToMenu();
    EXPECT_EQ(s.world().time.timeScale, 1.0f);
    // The scene change is not expected at once; two frames are allowed for it.
    s.Frames(2);
    EXPECT_EQ(s.world().activeSceneBuildIndex(), game::scenes::Menu);
    // The id identifies the loaded scene, so a different one shows that the old scene was really
    // replaced.
    EXPECT_NE(s.world().activeSceneId(), scene);
}

}  // namespace
