// Subtitles in the shipped story scene: the story book's narration is written
// on screen while it is spoken, in the chosen language, and the settings'
// switch takes them (and the phone call's caption) away.
#include <string>

#include <gtest/gtest.h>

#include "core/GameState.h"
#include "game/Game.h"
#include "platform/Engine.h"
#include "platform/localization/Localization.h"
#include "platform/scene/World.h"
#include "platform/storage/PersistedStore.h"
#include "platform/ui/Text.h"
#include "story/GameManager.h"
#include "support/WorldSteps.h"
#include "ui/Subtitles.h"

namespace {

class StorySubtitles : public ::testing::Test {
protected:
    void SetUp() override {
        game::ResetProcessState();
        platform::InstallFacilities(world);
        world.SetBuildList({"scenes/startup.json", "scenes/menu.json", "scenes/story.json"});
    }
    void TearDown() override { game::ResetProcessState(); }

    void OpenLevelZero() {
        GameManager::levelIndex = 0;
        ASSERT_TRUE(world.LoadSceneIndexNow(game::scenes::Story));
        Frames(3);
        manager = world.FindObjectOfType<GameManager>();
        ASSERT_NE(manager, nullptr);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Step(testsupport::kFrameStep);
    }
    platform::GameObject* Panel() { return testsupport::LiveObject(world, "SubtitlePanel"); }
    bool Shown() { return Panel() && Panel()->activeInHierarchy(); }
    std::string Line() {
        return world.Find("Canvas/SubtitlePanel/Text")->GetComponent<platform::ui::Text>()->text;
    }

    platform::World world;
    GameManager* manager = nullptr;
};

TEST_F(StorySubtitles, TheNarrationIsWrittenWhileItIsSpokenInTheChosenLanguage) {
    OpenLevelZero();
    EXPECT_FALSE(Shown()) << "nothing is said yet";
    manager->SetupNextPage(0);
    Frames(2);
    ASSERT_TRUE(Shown());
    EXPECT_EQ(Line(), "Once upon a time, a little bear could not fall asleep.");

    auto& strings = platform::localization::Localization::Of(world);
    ASSERT_TRUE(strings.SetSelectedLocale("de"));
    Frames(1);
    EXPECT_EQ(Line(), "Es war einmal ein kleiner Bär, der nicht einschlafen konnte.");

    // When the page has been read out, the line goes.
    ASSERT_TRUE(testsupport::StepUntil(world, [&] { return !Shown(); }, 15));
}

TEST_F(StorySubtitles, TurnedOffTheyStayAwayAndSoDoesThePhoneCaption) {
    world.store().SetInt(Subtitles::kPrefKey, 0);
    OpenLevelZero();
    manager->SetupNextPage(0);
    Frames(2);
    EXPECT_FALSE(Shown());
    platform::GameObject* caption = testsupport::LiveObject(world, "CallSubtitle");
    ASSERT_NE(caption, nullptr);
    caption->SetActive(true);  // as the phone call shows it
    Frames(1);
    EXPECT_FALSE(caption->activeSelf());
}

}  // namespace
