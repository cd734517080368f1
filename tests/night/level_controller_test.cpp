// The night's choice when the night scene is created (levels fixture,
// tests/data/night/levels.json): the content shown, the player's start and
// camera angles, all in place before anything of the scene starts, and the
// start event.
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ads/AdsOnOff.h"
#include "ads/GA_Manager.h"
#include "core/Instance.h"
#include "night/NewModeLevelController.h"
#include "night/NightTaskScene.h"
#include "platform/app/Log.h"
#include "platform/data/Registry.h"
#include "platform/services/Services.h"
#include "player/ThirdPersonController.h"

// Notes, when it starts, which nights' content is shown and where the player stands.
class NightStartProbe : public platform::Component {
public:
    platform::Ref<platform::GameObject> player;
    std::vector<platform::Ref<platform::GameObject>> levels;
    std::vector<bool> shownAtStart;
    platform::Vec3 playerAtStart{0};

    void Start() override {
        for (const auto& level : levels) shownAtStart.push_back(level && level->activeInHierarchy());
        if (player) playerAtStart = player->transform().position();
    }
};

NL_REGISTER_COMPONENT(NightStartProbe) {
    t.Field("player", &NightStartProbe::player);
    t.Field("levels", &NightStartProbe::levels);
}

namespace {

using nighttest::NightTaskScene;
using platform::Vec3;

// The persistent holder with its analytics, switched on, as start-up leaves it.
void AddHolder(platform::World& world) {
    platform::GameObject* holder = world.CreateObject("Services");
    holder->SetActive(false);
    auto* instance = holder->AddComponent<Instance>();
    instance->ga_Manager = holder->AddComponent<GA_Manager>();
    holder->SetActive(true);
    AdsOnOff::gameanalyticsAdsBool = true;
    platform::services::Services::Of(world).analytics().Initialize();
}

std::vector<std::string> StartEvents(platform::World& world) {
    std::vector<std::string> names;
    for (const auto& e : platform::services::Services::Of(world).analyticsEvents())
        if (e.status == "start") names.push_back(e.name);
    return names;
}

struct NightCase {
    const char* name;
    int nightIndex;
    bool testLevelBool;
    int testLevelIndex;
    int played;  // the content shown and the start used
    friend void PrintTo(const NightCase& c, std::ostream* os) { *os << c.name; }
};

class NightChoice : public ::testing::TestWithParam<NightCase> {};

TEST_P(NightChoice, ShowsTheNightPlacesThePlayerBeforeAnythingStartsAndReportsTheChosenNight) {
    const NightCase c = GetParam();
    NightTaskScene s(
        "levels.json", c.nightIndex,
        [&](platform::data::Json& scene) {
            for (auto& o : scene["objects"])
                if (o["name"] == "Levels") {
                    o["components"][0]["testLevelBool"] = c.testLevelBool;
                    o["components"][0]["testLevelIndex"] = c.testLevelIndex;
                }
        },
        AddHolder);
    const auto& probe = s.Get<NightStartProbe>("Probe");
    ASSERT_EQ(probe.shownAtStart.size(), 0u);  // nothing has started yet
    s.Frames(1);

    EXPECT_EQ(s.Get<NewModeLevelController>("Levels").levelIndex, c.played);
    std::vector<bool> expected(4, false);
    expected[static_cast<std::size_t>(c.played)] = true;
    EXPECT_EQ(probe.shownAtStart, expected);
    EXPECT_NEAR(glm::distance(probe.playerAtStart, Vec3(1.0f + static_cast<float>(c.played), 0, 0)), 0, 1e-4)
        << "the marker's local position is copied";
    const auto& player = s.Get<ThirdPersonController>("Player");
    EXPECT_FLOAT_EQ(player._camrigTargetYaw, 10.0f * static_cast<float>(c.played + 1));
    EXPECT_FLOAT_EQ(player._camrigTargetPitch, static_cast<float>(c.played + 1));

    // The start event names the night the menu chose, also in test mode.
    EXPECT_EQ(StartEvents(s.world()),
              std::vector<std::string>{"Night mission" + std::to_string(c.nightIndex) + "_started"});
}

INSTANTIATE_TEST_SUITE_P(Nights, NightChoice,
                         ::testing::Values(NightCase{"ChosenNight", 1, false, 3, 1},
                                           NightCase{"TestLevel", 0, true, 2, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(NightChoice, ANightTheSceneDoesNotHaveIsOneErrorNotACrash) {
    platform::log::LogCapture log;
    NightTaskScene s("levels.json", 7);
    s.Frames(2);
    EXPECT_TRUE(log.Contains(platform::log::Level::Error, "levels has no entry for night 7"));
    for (const char* night : {"Night0", "Night1", "Night2", "Night3"}) EXPECT_FALSE(s.Shown(night));
}

}  // namespace
