// Reward keys reaching their targets: the menu's unlock counters and the
// prank mode's stocks.
#include "ads/AdsTestSupport.h"
#include "menu/MenuManager.h"
#include "platform/storage/PersistedStore.h"
#include "platform/ui/Button.h"
#include "prank/ObjectController.h"
#include "prank/ObjectInfo.h"

using adstest::AdsFixture;

namespace {

// Rewards are driven through the ads manager by key, and the results are read from three places:
// the process-wide counters, the store and the scene's labels. Watch leaves the next ad loaded, so
// calls to it can follow one another directly.
class Rewards : public AdsFixture {
protected:
    // One rewarded ad watched to its end, through the first network.
    void Watch(const std::string& key) {
        // A failed ASSERT leaves only this helper, not the test that called it, so the checks
        // after a failed Watch still run.
        ASSERT_TRUE(ads->rewardedAd) << "a rewarded ad is loaded";
        ads->showRewardedVideo(key);
        // Long enough to pass the ad's end, where the reward is given. The further 0.3 s is for
        // the assertion at the top of the next Watch, which needs a loaded ad.
        Run(1.05);
        Run(0.3);  // the next one has loaded
    }
    int Stored(const char* key) { return world->store().GetInt(key); }

    // Plain pointers into the world: they hold only while their objects live, which matters in the
    // test that destroys some of them.
    struct Prank {
        ObjectController* controller;
        platform::GameObject* panel;
        platform::ui::Text* duckLabel;
        platform::ui::Text* slipperLabel;
    };
    // The prank scene's bar on a later start of the mode: two empty objects, the reward panel open.
    // (GCC 12's optimiser sees an impossible memcpy overlap in the name's assignment.)
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
#endif
    // The flag is saved before the bar exists, so its start takes the one-time fill as done and
    // leaves the zeros alone. No frame is run here; the components start during the first Watch or
    // Run that follows.
    Prank MakePrankScene() {
        Prank p{};
        world->store().SetString("once", "true");
        auto* bar = world->CreateObject("ObjectBar");
        p.controller = bar->AddComponent<ObjectController>();
        auto* touch = world->CreateObject("Teaser")->AddComponent<TeaserRayController>();
        p.panel = world->CreateObject("RewardPanel");
        touch->rewardPanel = p.panel;
        p.controller->teaserRayController = touch;
        // Each pair couples a name with the address of the Prank member that is to hold its label,
        // so the assignment in the body fills duckLabel on the first pass and slipperLabel on the
        // second.
        for (auto [name, label] :
             {std::pair{"Rubber Duck", &p.duckLabel}, std::pair{"Slipper", &p.slipperLabel}}) {
            auto* element = world->CreateObject(name);
            auto* info = element->AddComponent<ObjectInfo>();
            info->objectName = name;
            auto* text = world->CreateObject(std::string(name) + " Count")
                             ->AddComponent<platform::ui::Text>();
            text->text = "0";
            info->objectCountText = text;
            *label = text;
            // Only this list is filled, without markers or templates: the tests here refill
            // objects and never select them.
            p.controller->hitObject.push_back(element);
            world->store().SetInt(name, 0);
        }
        return p;
    }
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
};

}  // namespace

TEST_F(Rewards, ThreeRewardsForAModeUnlockItInTheMenu) {
    // One row per mode. The other mode's counter is in the row too, so each pass can check that
    // rewards for one key leave it at 3.
    const struct {
        const char* key;
        int* counter;
        const char* stored;
        int* other;
        const char* progress;  // what the unlock stores
        int unlocked;          // the last button's position
    } modes[] = {{"Normal", &myAdManager::normallevelIndex, "normalLevelAd",
                  &myAdManager::nightLevelIndex, "LevelIndex", 12},
                 {"Night", &myAdManager::nightLevelIndex, "nightLevelAd",
                  &myAdManager::normallevelIndex, "NightIndex", 3}};
    for (const auto& m : modes) {
        StartAndSettle();
        auto* menu = world->CreateObject("Menu")->AddComponent<MenuManager>();
        // Thirteen level buttons end at position 12 and four night buttons at position 3, the
        // numbers the table expects in the store after the unlock.
        for (int i = 0; i < 13; ++i)
            menu->levelButtons.push_back(
                world->CreateObject("Level")->AddComponent<platform::ui::Button>());
        for (int i = 0; i < 4; ++i)
            menu->nightButtons.push_back(
                world->CreateObject("Night")->AddComponent<platform::ui::Button>());
        menu->mode1Button = world->CreateObject("Mode1Ads");
        menu->mode2Button = world->CreateObject("Mode2Ads");
        platform::GameObject* button =
            std::string(m.key) == "Normal" ? menu->mode1Button.get() : menu->mode2Button.get();
        // The counter starts at 3, so two rewards leave 2 and then 1 with nothing stored; the
        // third brings it to 0 and unlocks the mode.
        for (int expected : {2, 1}) {
            Watch(m.key);
            EXPECT_EQ(*m.counter, expected) << m.key;
            EXPECT_EQ(Stored(m.stored), 0) << m.key << ": nothing unlocked yet";
            EXPECT_TRUE(button->activeSelf());
        }
        Watch(m.key);
        EXPECT_EQ(*m.counter, 0);
        EXPECT_EQ(Stored(m.stored), 1) << m.key;
        EXPECT_EQ(Stored(m.progress), m.unlocked) << m.key;
        EXPECT_FALSE(button->activeSelf()) << "the unlock-by-ads button is gone";
        EXPECT_EQ(*m.other, 3) << "the other mode is untouched";
        EXPECT_EQ(Logged("you got a reward"), 3);
        // The next pass counts its own three reward lines and needs both counters back at 3. They
        // are process-wide, so a new start within the same test is given a clean state here.
        log.Clear();
        ResetAdsProcessState();
    }
}

TEST_F(Rewards, TheCountersStartAgainAtEveryLaunch) {
    StartAndSettle();
    Watch("Normal");
    Watch("Normal");
    EXPECT_EQ(myAdManager::normallevelIndex, 1);
    // A relaunch: the process-wide fields are back, the store is kept.
    ResetAdsProcessState();
    StartAndSettle();
    // Progress towards an unlock is kept in memory only. Two rewards before the relaunch and one
    // after make three in all, yet the counter stands at 2 and nothing is stored.
    EXPECT_EQ(myAdManager::normallevelIndex, 3);
    Watch("Normal");
    EXPECT_EQ(myAdManager::normallevelIndex, 2);
    EXPECT_EQ(Stored("normalLevelAd"), 0);
}

TEST_F(Rewards, AfterAnUnlockEveryRewardRepeatsItHarmlessly) {
    StartAndSettle();
    for (int i = 0; i < 3; ++i) Watch("Normal");
    world->store().SetInt("normalLevelAd", 0);  // to see it stored again
    // The key is for the other mode, but with the normal counter at 0 any reward stores the normal
    // unlock again. The night counter still takes its own step from 3 to 2.
    Watch("Night");
    EXPECT_EQ(Stored("normalLevelAd"), 1);
    EXPECT_EQ(myAdManager::normallevelIndex, 0);
    EXPECT_EQ(myAdManager::nightLevelIndex, 2);
    // An empty key (the test button) runs only the common steps.
    Watch("");
    EXPECT_EQ(myAdManager::nightLevelIndex, 2);
    // Three for the unlock, one for Night and one for the empty key.
    EXPECT_EQ(Logged("you got a reward"), 5);
}

TEST_F(Rewards, APrankRewardRefillsThatObjectAndClosesThePanel) {
    StartAndSettle();
    const Prank p = MakePrankScene();
    Watch("Rubber Duck");
    EXPECT_EQ(Stored("Rubber Duck"), 3);
    EXPECT_EQ(p.duckLabel->text, "3");
    EXPECT_FALSE(p.panel->activeSelf());
    EXPECT_EQ(Stored("Slipper"), 0);
    EXPECT_EQ(p.slipperLabel->text, "0");
    // The test never sets this reference; it is filled in while the game runs.
    EXPECT_EQ(ads->objectController.get(), p.controller);
    EXPECT_EQ(myAdManager::normallevelIndex, 3);
    EXPECT_EQ(myAdManager::nightLevelIndex, 3);

    // A name no object carries changes nothing; the panel stays open.
    p.panel->SetActive(true);
    // The reward before closed the panel, so it was opened again to show that closing depends on
    // finding an object of that name.
    Watch("Teddy");
    EXPECT_TRUE(p.panel->activeSelf());
    EXPECT_EQ(Stored("Slipper"), 0);
}

TEST_F(Rewards, APrankRewardStillRefillsOnceAMenuCounterIsDone) {
    StartAndSettle();
    // From here on the night counter is 0 and each reward repeats that unlock. The prank key must
    // still be handled after it.
    for (int i = 0; i < 3; ++i) Watch("Night");
    const Prank p = MakePrankScene();
    Watch("Slipper");
    EXPECT_EQ(Stored("Slipper"), 3);
    EXPECT_EQ(p.slipperLabel->text, "3");
    EXPECT_EQ(Stored("nightLevelAd"), 1);
}

TEST_F(Rewards, ARewardArrivingAfterItsSceneIsGoneTouchesNothingOfIt) {
    StartAndSettle();
    Prank p = MakePrankScene();
    ads->showRewardedVideo("Rubber Duck");
    // Half a second is the middle of the ad, which is why Watch cannot be used here. The 0.6 s
    // further down makes 1.1 s and passes the end.
    Run(0.5);
    // The prank scene goes while the ad plays (its bar and labels with it).
    for (auto& element : p.controller->hitObject) world->Destroy(element.get());
    // The controller and the panel stay, so the reward meets a bar whose listed elements are gone.
    // The frame after this lets the destruction take effect before the reward arrives.
    world->Destroy(&p.duckLabel->gameObject());
    Frames(1);
    Run(0.6);
    EXPECT_EQ(Logged("you got a reward"), 1);
    EXPECT_EQ(Stored("Rubber Duck"), 0) << "no object of that name is left to refill";
    EXPECT_TRUE(p.panel->activeSelf());
}
