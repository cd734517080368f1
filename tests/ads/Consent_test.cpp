// The consent flow beside the ad start-up.
#include "ads/AdsTestSupport.h"

using adstest::AdsFixture;
using adstest::HolderSetup;
namespace ps = platform::services;

// Follows the whole flow: update, load, show, answer, load again. The interstitial is checked
// while the form is still up, which shows that the ads do not wait for the answer.
TEST_F(AdsFixture, ARequiredConsentFormIsShownUntilAnsweredAndAdsDoNotWait) {
    HolderSetup setup;
    setup.consent = true;
    setup.settings.consent.required = true;
    setup.settings.consent.testDeviceHash = "0123456789ABCDEF0123456789ABCDEF";
    setup.settings.display.consentSeconds = -1;  // the player answers by hand
    Start(setup);
    Run(0.5);
    ASSERT_TRUE(services->screen().ConsentCard());
    // Kept to tell the form loaded after the answer from this one.
    const auto firstForm = ump->_consentForm;
    EXPECT_TRUE(firstForm);
    EXPECT_TRUE(ads->interstitialAd) << "ads load while the form is up";

    const auto request = services->lastConsentRequest();
    ASSERT_TRUE(request);
    EXPECT_FALSE(request->tagForUnderAgeOfConsent);
    EXPECT_EQ(request->consentDebugSettings.debugGeography, ps::DebugGeography::EEA);
    EXPECT_EQ(request->consentDebugSettings.testDeviceHashedIds,
              (std::vector<std::string>{"", "0123456789ABCDEF0123456789ABCDEF"}));

    // Stands in for the player's answer; with consentSeconds at -1 the form would otherwise stay
    // up.
    EXPECT_TRUE(services->screen().Close());
    Run(0.5);
    // Answered: a fresh form is loaded, and not shown now that consent is obtained.
    EXPECT_NE(ump->_consentForm, firstForm);
    // The inequality above would also hold for a null form, so the new one is checked for presence
    // as well.
    EXPECT_TRUE(ump->_consentForm);
    EXPECT_FALSE(services->screen().ConsentCard());
    EXPECT_EQ(services->consent().consentStatus(), ps::ConsentStatus::Obtained);
    EXPECT_EQ(log.Count(platform::log::Level::Error, ""), 0);
}

// Loading and showing are separate steps: when consent is not required the form is still loaded
// but stays hidden, and when none is available there is nothing to load.
TEST_F(AdsFixture, ConsentThatIsNotRequiredOrHasNoFormShowsNothing) {
    const struct {
        const char* name;
        bool required;
        bool formAvailable;
        bool formLoaded;
    } cases[] = {{"not required", false, true, true}, {"no form", true, false, false}};
    for (const auto& c : cases) {
        HolderSetup setup;
        setup.consent = true;
        setup.settings.consent.required = c.required;
        setup.settings.consent.formAvailable = c.formAvailable;
        StartAndSettle(setup);
        EXPECT_EQ(static_cast<bool>(ump->_consentForm), c.formLoaded) << c.name;
        EXPECT_FALSE(services->screen().ConsentCard()) << c.name;
        ResetAdsProcessState();
    }
}

TEST_F(AdsFixture, EveryConsentErrorIsLoggedAsAnErrorAndEndsTheFlow) {
    const struct {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing. Each one makes a
        // single stage fail.
        void (*set)(ps::ConsentSettings&);
        const char* message;
    } cases[] = {
        {"update", [](ps::ConsentSettings& c) { c.updateError = "No network."; }, "No network."},
        {"load", [](ps::ConsentSettings& c) { c.loadError = "Form missing."; }, "Form missing."},
        {"show", [](ps::ConsentSettings& c) { c.showError = "Cannot show."; }, "Cannot show."},
    };
    for (const auto& c : cases) {
        HolderSetup setup;
        setup.consent = true;
        // Needed for the "show" row: a form that is not required is never shown, so its error
        // could not occur.
        setup.settings.consent.required = true;
        c.set(setup.settings.consent);
        StartAndSettle(setup);
        // A second more than the start-up needs, so a flow that tried again would log its error
        // twice and break the count of 1.
        Run(1);
        EXPECT_EQ(log.Count(platform::log::Level::Error, c.message), 1) << c.name;
        EXPECT_FALSE(services->screen().ConsentCard()) << c.name;
        EXPECT_TRUE(ads->interstitialAd) << "ads are unaffected";
        log.Clear();
        ResetAdsProcessState();
    }
}
