// The prank mode's stocks: filled once per device, spent by selection rules,
// refilled by a rewarded ad asked for from the reward panel, and kept across
// launches under each object's own name.
#include "ads/AdsTestSupport.h"
#include "prank/ObjectController.h"
#include "prank/ObjectInfo.h"
#include "prank/TeaserRayController.h"

using adstest::AdsFixture;
using adstest::HolderSetup;

namespace {

// Each test works on a bar wired by hand and compares two copies of a stock: the number saved in
// the store under the object's name, and the text of its label. Launch comes first, since MakeBar
// builds its objects in the world the launch sets up.
class PrankStocks : public AdsFixture {
protected:
    struct Bar {
        ObjectController* controller = nullptr;
        TeaserRayController* touch = nullptr;
        platform::GameObject* panel = nullptr;
        std::vector<platform::GameObject*> elements, selectors, templates;
        std::vector<platform::ui::Text*> labels;
    };

    // The saved store is what lets a second Launch within a test find the counts the first one
    // left.
    void Launch() {
        HolderSetup setup;
        setup.savedStore = true;
        StartAndSettle(setup);
    }

    // The prank scene's bar with one object per name; its components start on the next frame.
    Bar MakeBar(std::initializer_list<const char*> names) {
        Bar b;
        b.controller = world->CreateObject("ObjectBar")->AddComponent<ObjectController>();
        b.touch = world->CreateObject("Teaser")->AddComponent<TeaserRayController>();
        b.panel = world->CreateObject("RewardPanel");
        // Starts closed, so a panel found active later was opened by the bar.
        b.panel->SetActive(false);
        b.touch->rewardPanel = b.panel;
        // The two controllers refer to each other: the bar hands the selected template to the
        // touch side, and a reward asked for there comes back as a refill of the bar.
        b.touch->objectController = b.controller;
        b.controller->teaserRayController = b.touch;
        for (const char* name : names) {
            auto* element = world->CreateObject(name);
            auto* info = element->AddComponent<ObjectInfo>();
            info->objectName = name;
            auto* label = world->CreateObject(std::string(name) + " Count")
                              ->AddComponent<platform::ui::Text>();
            info->objectCountText = label;
            auto* selector = world->CreateObject(std::string(name) + " Marker");
            auto* prefab = world->CreateObject(std::string(name) + " Template");
            prefab->SetActive(false);
            // These three lists run in parallel: the index given to TrueHitObject picks the
            // element, its marker and its template. A name must add to all three, or later
            // positions no longer match.
            b.controller->hitObject.push_back(element);
            b.controller->selector.push_back(selector);
            b.controller->prefabObject.push_back(prefab);
            b.elements.push_back(element);
            b.selectors.push_back(selector);
            b.templates.push_back(prefab);
            b.labels.push_back(label);
        }
        // All the wiring has to be done before this frame, because the start it triggers fills the
        // stocks and writes the labels.
        Frames(1);
        return b;
    }

    int Stored(const std::string& key) { return world->store().GetInt(key); }
};

}  // namespace

TEST_F(PrankStocks, TheFirstStartFillsEveryStockOnceAndLaterStartsKeepTheCounts) {
    Launch();
    Bar bar = MakeBar({"Rubber Duck", "Slipper"});
    // This saved flag marks the one-time fill as done; later starts find it and leave the counts
    // alone.
    EXPECT_EQ(world->store().GetString("once"), "true");
    EXPECT_EQ(Stored("Rubber Duck"), 3);
    EXPECT_EQ(bar.labels[1]->text, "3");

    // Zero is the telling value: a second fill would turn it back into 3, while the duck's
    // untouched 3 would look the same either way.
    world->store().SetInt("Slipper", 0);
    // The mode started again (and the game launched again): the counts stand.
    Launch();
    bar = MakeBar({"Rubber Duck", "Slipper"});
    EXPECT_EQ(bar.labels[0]->text, "3");
    EXPECT_EQ(bar.labels[1]->text, "0");
}

TEST_F(PrankStocks, SelectingSpendsThroughTheSelectionAndAnEmptyObjectOpensTheRewardPanel) {
    Launch();
    Bar bar = MakeBar({"Rubber Duck", "Slipper"});
    // The first fill gives 3, so three rounds of select and throw leave 2, 1 and 0.
    for (int left : {2, 1, 0}) {
        bar.controller->TrueHitObject(0);
        EXPECT_TRUE(bar.elements[0]->activeSelf());
        EXPECT_EQ(bar.touch->instantiateObj.get(), bar.templates[0]);
        EXPECT_FALSE(bar.elements[1]->activeSelf() || bar.selectors[1]->activeSelf());
        // A throw: the bar clears, then the stock goes down.
        bar.controller->EmptyAllThings();
        // The selection has to outlive the clearing of the bar, because this call charges the
        // object still held in selectedObject.
        bar.controller->DecreaseAndSaveNumber();
        EXPECT_EQ(Stored("Rubber Duck"), left);
        EXPECT_EQ(bar.labels[0]->text, std::to_string(left));
        EXPECT_FALSE(bar.touch->instantiateObj);
    }
    // With 0 left, the call that used to arm the object takes the other path: panel and marker
    // come on, while the element stays off and no template is handed over.
    bar.controller->TrueHitObject(0);
    EXPECT_TRUE(bar.panel->activeSelf());
    EXPECT_TRUE(bar.selectors[0]->activeSelf()) << "its marker is shown";
    EXPECT_FALSE(bar.elements[0]->activeSelf());
    EXPECT_FALSE(bar.touch->instantiateObj) << "nothing to throw";
    EXPECT_EQ(bar.controller->selectedObject.get(), bar.elements[0]) << "kept from before";
}

TEST_F(PrankStocks, ARewardedAdFromThePanelRefillsTheStockAndTheRefillOutlivesTheLaunch) {
    Launch();
    Bar bar = MakeBar({"Rubber Duck", "Slipper"});
    // Set after MakeBar, whose start has just filled the stock with 3. The label still reads 3, so
    // the panel opening below shows that the selection goes by the stored number.
    world->store().SetInt("Slipper", 0);
    bar.controller->TrueHitObject(1);
    ASSERT_TRUE(bar.panel->activeSelf());

    // The panel's button: the object's name, then the ad, closed before its end.
    bar.touch->SetObjectId("Slipper");
    // The ad is asked for under the id set just before. That id stays set, so the second request
    // further down needs no new SetObjectId.
    bar.touch->ShowRewardedVideo();
    EXPECT_EQ(Logged("Slipper"), 1);
    Run(0.5);
    ASSERT_TRUE(services->screen().Close());
    Run(0.5);
    EXPECT_EQ(Stored("Slipper"), 0) << "an ad not watched to its end refills nothing";
    EXPECT_TRUE(bar.panel->activeSelf());

    Run(0.5);  // the next rewarded ad has loaded
    bar.touch->ShowRewardedVideo();
    // The ad gives its reward at its end: the half second above was too short, 1.1 s is enough.
    Run(1.1);
    EXPECT_EQ(Logged("you got a reward"), 1);
    EXPECT_EQ(Stored("Slipper"), 3);
    EXPECT_EQ(bar.labels[1]->text, "3");
    EXPECT_FALSE(bar.panel->activeSelf());
    EXPECT_FALSE(bar.elements[1]->activeSelf()) << "not selected by itself";
    // An object's name is no menu key, so the unlock counter keeps its starting value of 3.
    EXPECT_EQ(myAdManager::normallevelIndex, 3);

    // The world goes first, so the counts below are read back from the file and not from the store
    // the game had in use.
    world.reset();
    auto reopened = platform::storage::PersistedStore::Open(dir.path() / "prefs.sqlite3");
    EXPECT_EQ(reopened->GetInt("Slipper"), 3);
    EXPECT_EQ(reopened->GetInt("Rubber Duck"), 3);
}

TEST_F(PrankStocks, AnObjectNamedLikeASavedKeyNeverOverwritesIt) {
    Launch();
    // Must be saved before the bar starts, as that is when stocks are filled: a fill under this
    // name would turn 1200 into 3.
    world->store().SetInt("Currency", 1200);
    world->store().SetString("once", "");
    Bar bar = MakeBar({"Currency", "", "Slipper"});
    // Two of the three names are refused with one error each. Slipper comes last and still gets
    // its 3, so a refusal does not stop the fill.
    EXPECT_EQ(LoggedContaining(platform::log::Level::Error, "cannot hold a stock"), 2);
    EXPECT_EQ(Stored("Currency"), 1200) << "the coins are not a throw count";
    EXPECT_EQ(Stored("Slipper"), 3);
    EXPECT_EQ(bar.labels[0]->text, "0");
    bar.controller->TrueHitObject(0);
    EXPECT_TRUE(bar.panel->activeSelf()) << "an object without a stock is empty";

    // A reward for that name refills nothing either.
    ads->showRewardedVideo("Currency");
    Run(1.1);
    // The ad counts as watched and the reward is logged; only the refill is refused, which leaves
    // both the coins and the open panel as they were.
    EXPECT_EQ(Logged("you got a reward"), 1);
    EXPECT_EQ(Stored("Currency"), 1200);
    EXPECT_TRUE(bar.panel->activeSelf());
}

TEST_F(PrankStocks, AButtonWiredToAPositionTheBarLacksIsAnErrorAndChangesNothing) {
    Launch();
    Bar bar = MakeBar({"Slipper"});
    // A valid selection comes first, so the loop can show that a bad index leaves it standing.
    bar.controller->TrueHitObject(0);
    // With one object only position 0 exists: -1 lies below it, 1 is the first past the end and 7
    // is well past it. Each logs one error.
    for (int index : {-1, 1, 7}) {
        bar.controller->TrueHitObject(index);
        EXPECT_TRUE(bar.elements[0]->activeSelf()) << index;
    }
    EXPECT_EQ(LoggedContaining(platform::log::Level::Error, "TrueHitObject("), 3);
    bar.controller->selectedObject = nullptr;
    bar.controller->DecreaseAndSaveNumber();  // nothing selected: nothing spent
    EXPECT_EQ(Stored("Slipper"), 3);
}
