#pragma once
// Buttons reach the ad manager and analytics through this bridge; nothing in
// the code calls it.
#include <string>

#include "platform/scene/Component.h"

class TestCalling : public platform::Component {
public:
    void showBanner();
    void hideBanner();
    void showBigBanner();
    void hideBigBanner();
    void ShowBothInterstitial();
    void showRewardVideo();
    void ShowRewarded(std::string name);
    void ShowAppOpen();
    void ClickButton(std::string buttonName);
    void LevelStart(int missionIndex);
    void LevelWin(int missionIndex);
    void LevelFail(int missionIndex);
};
