#pragma once
// A persistent holder with the ad components on a headless World whose
// services run on a frame-driven clock: each frame moves the services on by
// its step, so callbacks arrive through the service thread and the main
// thread queue exactly as in a game, on the same frames every run.
#include <memory>

#include <gtest/gtest.h>

#include "ads/AdsOnOff.h"
#include "ads/AdsProcessState.h"
#include "ads/GA_Manager.h"
#include "ads/UmpManager.h"
#include "ads/myAdManager.h"
#include "core/Instance.h"
#include "platform/app/Log.h"
#include "platform/scene/World.h"
#include "platform/services/Services.h"
#include "platform/services/ServicesTestSupport.h"
#include "platform/storage/PersistedStore.h"

namespace adstest {

namespace ps = platform::services;

struct HolderSetup {
    bool useThisPlugin = false;  // false: every switch on without asking
    bool useBanners = true;
    bool useAppOpen = true;
    bool admobTestBool = true;
    bool consent = false;     // add a UmpManager
    bool savedStore = false;  // the player's store in the data folder (else in memory)
    // An injected services clock, moved by the test with services->Advance (else one
    // that moves with the frames).
    std::shared_ptr<ps::Clock> clock;
    platform::RuntimePlatform platform = platform::RuntimePlatform::Android;
    ps::ServiceSettings settings = servicestest::QuickSettings();
    bool settingsFromFile = false;  // read services.json from the data folder instead
};

class AdsFixture : public ::testing::Test {
protected:
    // 1/64 s frames: exact in binary, so service times add up exactly.
    static constexpr float kFrame = 1.0f / 64;

    void SetUp() override { ResetAdsProcessState(); }
    void TearDown() override {
        world.reset();
        ResetAdsProcessState();
    }

    // The holder as a start-up scene would carry it; its components wake at once.
    void Start(const HolderSetup& setup = {}) {
        world.reset();
        world = std::make_unique<platform::World>(
            servicestest::HeadlessConfig(dir.path(), setup.platform));
        if (setup.savedStore)
            world->SetStore(platform::storage::PersistedStore::Open(dir.path() / "prefs.sqlite3"));
        services = &world->AddSubsystem<ps::Services>(
            *world,
            ps::Services::Options{
                .clock = setup.clock,
                .advanceWithFrames = !setup.clock,
                .settings = setup.settingsFromFile ? std::nullopt : std::optional(setup.settings)});
        holderObject = world->CreateObject("Services");
        holderObject->SetActive(false);
        holder = holderObject->AddComponent<Instance>();
        ads = holderObject->AddComponent<myAdManager>();
        ga = holderObject->AddComponent<GA_Manager>();
        onOff = holderObject->AddComponent<AdsOnOff>();
        if (setup.consent) ump = holderObject->AddComponent<UmpManager>();
        holder->my_AdManager = ads;
        holder->ga_Manager = ga;
        holder->ads_OnOff = onOff;
        onOff->UseThisPlugin = setup.useThisPlugin;
        ads->useBanners = setup.useBanners;
        ads->useAppOpen = setup.useAppOpen;
        ads->admobTestBool = setup.admobTestBool;
        ads->_androidGameId = "android-game";
        ads->_iOSGameId = "ios-game";
        holderObject->SetActive(true);
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) world->Step(kFrame);
    }
    // At least `seconds` of frames.
    void Run(double seconds) { Frames(static_cast<int>(seconds / kFrame + 0.5)); }

    int Logged(const std::string& line) const {
        return log.Count(platform::log::Level::Info, line);
    }

    // Lines of `level` that contain `fragment`.
    int LoggedContaining(platform::log::Level level, std::string_view fragment) const {
        int n = 0;
        for (const auto& e : log.Entries())
            if (e.level == level && e.message.find(fragment) != std::string::npos) ++n;
        return n;
    }

    // Start-up settled: every first load has come back.
    void StartAndSettle(const HolderSetup& setup = {}) {
        Start(setup);
        Run(1);
    }

    servicestest::DataDir dir;
    platform::log::LogCapture log;
    std::unique_ptr<platform::World> world;
    ps::Services* services = nullptr;
    platform::GameObject* holderObject = nullptr;
    Instance* holder = nullptr;
    myAdManager* ads = nullptr;
    GA_Manager* ga = nullptr;
    AdsOnOff* onOff = nullptr;
    UmpManager* ump = nullptr;
};

}  // namespace adstest
