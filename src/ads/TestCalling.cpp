/*
 * Forwards scene calls to the ad manager and the analytics component that hang on
 * Instance::instance. It keeps no state and makes no checks of its own: whether an ad appears or
 * an event is sent is decided by the receiver's switches. Instance::instance and the manager in
 * question must be set before a method here runs.
 */
#include "ads/TestCalling.h"

#include "ads/GA_Manager.h"
#include "ads/myAdManager.h"
#include "core/Instance.h"
#include "platform/data/Registry.h"

NL_REGISTER_COMPONENT(TestCalling) {
    t.Method("showBanner", &TestCalling::showBanner);
    t.Method("hideBanner", &TestCalling::hideBanner);
    t.Method("showBigBanner", &TestCalling::showBigBanner);
    t.Method("hideBigBanner", &TestCalling::hideBigBanner);
    t.Method("ShowBothInterstitial", &TestCalling::ShowBothInterstitial);
    t.Method("showRewardVideo", &TestCalling::showRewardVideo);
    t.Method("ShowRewarded", &TestCalling::ShowRewarded);
    t.Method("ShowAppOpen", &TestCalling::ShowAppOpen);
    t.Method("ClickButton", &TestCalling::ClickButton);
    t.Method("LevelStart", &TestCalling::LevelStart);
    t.Method("LevelWin", &TestCalling::LevelWin);
    t.Method("LevelFail", &TestCalling::LevelFail);
}

void TestCalling::showBanner() {
    Instance::instance->my_AdManager->showBanner();
}
void TestCalling::hideBanner() {
    Instance::instance->my_AdManager->hideBanner();
}
void TestCalling::showBigBanner() {
    Instance::instance->my_AdManager->showBigBanner();
}
void TestCalling::hideBigBanner() {
    Instance::instance->my_AdManager->hideBigBanner();
}
void TestCalling::ShowBothInterstitial() {
    Instance::instance->my_AdManager->showBothInterstitial();
}
void TestCalling::showRewardVideo() {
    // The empty key is neither "Normal" nor "Night", so the reward lowers neither unlock counter.
    Instance::instance->my_AdManager->showRewardedVideo("");
}
void TestCalling::ShowRewarded(std::string name) {
    // The name becomes the reward key, which GiveReward compares with the two modes and with
    // object names.
    Instance::instance->my_AdManager->showRewardedVideo(name);
}
void TestCalling::ShowAppOpen() {
    Instance::instance->my_AdManager->ShowAppOpenAd();
}
void TestCalling::ClickButton(std::string buttonName) {
    Instance::instance->ga_Manager->TriggerDesignEvent(buttonName);
}
void TestCalling::LevelStart(int missionIndex) {
    // With an empty mode the event name starts with a space: mission 3 gives " mission3_started".
    // The win and fail events do the same.
    Instance::instance->ga_Manager->TriggerMissionStart("", missionIndex);
}
void TestCalling::LevelWin(int missionIndex) {
    Instance::instance->ga_Manager->TriggerMissionComplete("", missionIndex);
}
void TestCalling::LevelFail(int missionIndex) {
    Instance::instance->ga_Manager->TriggerMissionFailed("", missionIndex);
}
