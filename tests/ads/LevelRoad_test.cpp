// The ads and events of one story level, called through the persistent
// holder at the moments the story manager calls them.
#include "ads/AdsTestSupport.h"

using adstest::AdsFixture;
namespace ps = platform::services;

TEST_F(AdsFixture, AStoryLevelShowsTheBannerThenAnInterstitialWithTheBigBannerAndReportsBoth) {
    StartAndSettle();
    myAdManager& adManager = *Instance::instance->my_AdManager;
    GA_Manager& analytics = *Instance::instance->ga_Manager;

    // The level starts.
    analytics.TriggerMissionStart("level", 3);
    adManager.showBanner();
    adManager.hideBigBanner();
    auto banners = services->screen().Banners();
    ASSERT_EQ(banners.size(), 1u);
    EXPECT_EQ(banners[0].size, ps::AdSize::Banner());

    // Completed: the report at once, the panel with its ads 4 s later.
    Run(10);
    analytics.TriggerMissionComplete("level", 3);
    Run(4);
    adManager.showBothInterstitial();
    adManager.showBigBanner();
    const auto card = services->screen().Card();
    ASSERT_TRUE(card);
    EXPECT_EQ(card->kind, ps::CardKind::Interstitial);
    banners = services->screen().Banners();
    ASSERT_EQ(banners.size(), 2u);
    EXPECT_EQ(banners[1].size, ps::AdSize::MediumRectangle());
    Frames(2);
    EXPECT_EQ(Logged("Interstitial ad opening."), 1);

    const std::string events = dir.Read("analytics.jsonl");
    EXPECT_NE(
        events.find(R"("kind":"progression","status":"start","name":"level mission3_started")"),
        std::string::npos);
    EXPECT_NE(events.find(
                  R"("kind":"progression","status":"complete","name":"level mission3_completed")"),
              std::string::npos);
}
