// The menu with the real ad manager behind it: the banners it asks for and
// the unlock-by-ads counters that rewarded ads count down.
#include <string>

#include <gtest/gtest.h>

#include "ads/AdsTestSupport.h"
#include "core/GameState.h"
#include "game/Game.h"
#include "menu/MenuTestSupport.h"
#include "platform/localization/Localization.h"
#include "platform/storage/PersistedStore.h"

namespace {

class MenuAds : public adstest::AdsFixture {
protected:
    void SetUp() override {
        AdsFixture::SetUp();
        game::ResetProcessState();
    }
    void TearDown() override {
        AdsFixture::TearDown();
        game::ResetProcessState();
    }
    // One rewarded ad watched to its end.
    void Watch(const std::string& key) {
        ASSERT_TRUE(ads->rewardedAd) << "a rewarded ad is loaded";
        ads->showRewardedVideo(key);
        Run(1.05);
        Run(0.3);  // the next one has loaded
    }
};

TEST_F(MenuAds, TheMenuShowsTheBannerAndALoadingScreenSwapsTheBigBannerBackForIt) {
    StartAndSettle();
    menutest::MenuBuild m(*world);
    m.Activate();
    Frames(1);
    EXPECT_TRUE(ads->bannerShowing) << "the banner comes with the menu";

    ads->hideBanner();
    m.menu->SetMneu("NightLevels");  // loading overlay and big banner both
    EXPECT_TRUE(ads->bigBannerShowing);
    EXPECT_TRUE(m.overlay->activeSelf());
    Run(1.9);
    EXPECT_TRUE(ads->bigBannerShowing);
    EXPECT_FALSE(ads->bannerShowing);
    Run(0.2);
    EXPECT_FALSE(m.overlay->activeSelf());
    EXPECT_FALSE(ads->bigBannerShowing);
    EXPECT_TRUE(ads->bannerShowing);
}

TEST_F(MenuAds, ThreeRewardsCountTheStoryModeDownAndUnlockEveryLevel) {
    StartAndSettle();
    menutest::MenuBuild m(*world);
    m.Activate();
    Frames(2);  // the counters' texts arrive once the strings are ready
    EXPECT_EQ(m.levelAdText->text, "Ads left: 3");
    EXPECT_EQ(m.nightAdText->text, "Ads left: 3");
    for (const char* shown : {"Ads left: 2", "Ads left: 1"}) {
        Watch("Normal");
        EXPECT_EQ(m.levelAdText->text, shown);
        EXPECT_FALSE(m.Interactive(m.menu->levelButtons, 1));
        EXPECT_TRUE(m.menu->mode1Button->activeSelf());
    }
    Watch("Normal");
    EXPECT_EQ(m.levelAdText->text, "Ads left: 0");
    for (int i = 0; i < 13; ++i) {
        EXPECT_TRUE(m.Interactive(m.menu->levelButtons, i)) << i;
        EXPECT_FALSE(m.menu->levelS_lock[i]->activeSelf()) << i;
        EXPECT_EQ(m.menu->levelS_selector[i]->activeSelf(), i == 12) << i;
    }
    EXPECT_FALSE(m.menu->mode1Button->activeSelf());
    EXPECT_EQ(world->store().GetInt(game::keys::normalLevelAd), 1);
    // The night mode is untouched.
    EXPECT_EQ(m.nightAdText->text, "Ads left: 3");
    EXPECT_TRUE(m.menu->mode2Button->activeSelf());
    EXPECT_FALSE(m.Interactive(m.menu->nightButtons, 1));

    // A night reward counts the nights down and repeats the story unlock harmlessly.
    Watch("Night");
    EXPECT_EQ(m.nightAdText->text, "Ads left: 2");
    EXPECT_EQ(world->store().GetInt(game::keys::LevelIndex), 12);
}

TEST_F(MenuAds, ACounterFollowsTheLanguageOnlyWhileItIsEnabled) {
    StartAndSettle();
    menutest::MenuBuild m(*world);
    m.Activate();
    Frames(2);
    auto& loc = platform::localization::Localization::Of(*world);
    DynamicScore* counter = m.menu->levelAd.get();
    counter->gameObject().SetActive(false);
    --myAdManager::normallevelIndex;
    ASSERT_TRUE(loc.SetSelectedLocale("de"));
    Frames(1);
    EXPECT_EQ(m.levelAdText->text, "Ads left: 3") << "a disabled counter writes nothing";
    counter->gameObject().SetActive(true);
    Frames(1);
    EXPECT_EQ(m.levelAdText->text, "Videos übrig: 2") << "enabled again, it reads the counter anew";
    ASSERT_TRUE(loc.SetSelectedLocale("fr"));
    Frames(1);
    EXPECT_EQ(m.levelAdText->text, "Pubs restantes : 2");
}

}  // namespace
