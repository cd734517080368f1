// The front ends pause a game scene through the scene's own pause operation,
// found by name, and only where a pause panel is wired.
#include <gtest/gtest.h>

#include "frontend/headless/GamePause.h"
#include "platform/data/Registry.h"
#include "platform/scene/World.h"

namespace frontend_test {

// Stands in for a scene's manager. It counts the calls and stops or restarts game time as a real
// pause would, which the front end relies on to tell a paused scene from a running one.
class PauseHost : public platform::Component {
public:
    platform::Ref<platform::GameObject> pausePanel;
    int pauses = 0, resumes = 0;
    void GamePause() {
        ++pauses;
        world().time.timeScale = 0;
    }
    void GameResume() {
        ++resumes;
        world().time.timeScale = 1;
    }
};

// The same role under another method name, and with no resume operation at all.
class NightPauseHost : public platform::Component {
public:
    platform::Ref<platform::GameObject> pausePanel;
    int pauses = 0;
    void PauseGame() {
        ++pauses;
        world().time.timeScale = 0;
    }
};

// The front end looks these members up by their registered strings, so a method left out here
// would not be found, though the class has it.
NL_REGISTER_COMPONENT(PauseHost) {
    t.Field("pausePanel", &PauseHost::pausePanel);
    t.Method("GamePause", &PauseHost::GamePause);
    t.Method("GameResume", &PauseHost::GameResume);
}

NL_REGISTER_COMPONENT(NightPauseHost) {
    t.Field("pausePanel", &NightPauseHost::pausePanel);
    t.Method("PauseGame", &NightPauseHost::PauseGame);
}

TEST(GamePause, CallsTheScenesPauseOnlyWithAPanelAndNotTwice) {
    platform::World world;
    auto* host = world.CreateObject("Manager")->AddComponent<PauseHost>();
    EXPECT_FALSE(frontend::PauseGame(world)) << "no panel wired: the menu, the start-up scene";
    EXPECT_EQ(host->pauses, 0);

    host->pausePanel = world.CreateObject("PausePanel");
    EXPECT_TRUE(frontend::PauseGame(world));
    EXPECT_EQ(host->pauses, 1);
    // The first pause set timeScale to 0, so this request is turned down without reaching the
    // host.
    EXPECT_FALSE(frontend::PauseGame(world)) << "already paused";
    EXPECT_EQ(host->pauses, 1);

    // Esc and Start toggle.
    EXPECT_TRUE(frontend::TogglePause(world));
    // Toggling a paused scene resumes it; the next toggle pauses it again and brings pauses from 1
    // to 2.
    EXPECT_EQ(host->resumes, 1);
    EXPECT_TRUE(frontend::TogglePause(world));
    EXPECT_EQ(host->pauses, 2);

    // A disabled manager is not asked.
    host->SetEnabled(false);
    // The last toggle left the scene paused. Time runs again here so that the refusal below can
    // only come from the disabled host.
    world.time.timeScale = 1;
    EXPECT_FALSE(frontend::PauseGame(world));
}

TEST(GamePause, TheNightManagersNamesWorkToo) {
    platform::World world;
    auto* host = world.CreateObject("NightManager")->AddComponent<NightPauseHost>();
    host->pausePanel = world.CreateObject("PausePanel");
    EXPECT_TRUE(frontend::PauseGame(world));
    EXPECT_EQ(host->pauses, 1);
    // The scene is paused by now, so the toggle looks for a way to resume.
    EXPECT_FALSE(frontend::TogglePause(world)) << "no resume operation to call";
}

}  // namespace frontend_test
