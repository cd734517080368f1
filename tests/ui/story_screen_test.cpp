// The story scene's screen texts that follow the game: the pick button says
// what a press will do with what the cross-hair is on, and the completion
// panel shows the coins just earned.
#include <string>

#include <gtest/gtest.h>

#include "core/GameState.h"
#include "game/Game.h"
#include "platform/Engine.h"
#include "platform/scene/World.h"
#include "platform/storage/PersistedStore.h"
#include "platform/ui/Text.h"
#include "story/DestinationController.h"
#include "story/GameManager.h"
#include "story/PickController.h"
#include "support/WorldSteps.h"
#include "ui/PickButtonLabel.h"

namespace {

class StoryScreen : public ::testing::Test {
protected:
    void SetUp() override {
        game::ResetProcessState();
        platform::InstallFacilities(world);
        world.SetBuildList({"scenes/startup.json", "scenes/menu.json", "scenes/story.json"});
        GameManager::levelIndex = 0;
        ASSERT_TRUE(world.LoadSceneIndexNow(game::scenes::Story));
        Frames(3);
    }
    void TearDown() override { game::ResetProcessState(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Step(testsupport::kFrameStep);
    }
    std::string TextAt(const char* path) {
        return world.Find(path)->GetComponent<platform::ui::Text>()->text;
    }
    platform::World world;
};

TEST_F(StoryScreen, ThePickButtonSaysWhatAPressWillDo) {
    auto* hands = world.FindObjectOfType<PickController>();
    ASSERT_NE(hands, nullptr);
    platform::GameObject* button = testsupport::LiveObject(world, "PickButton");
    ASSERT_NE(button, nullptr);
    // The hands' own ray would aim elsewhere (and hide the button): they hold still here.
    hands->SetEnabled(false);
    button->SetActive(true);
    auto* label = world.FindObjectOfType<PickButtonLabel>(true);
    ASSERT_NE(label, nullptr);
    auto* door = world.CreateObject("Door");
    door->tag = "Door";
    auto* phone = world.CreateObject("Phone");
    phone->AddComponent<DestinationController>()->phoneAnswer = true;
    auto* crib = world.CreateObject("Crib");
    crib->AddComponent<DestinationController>()->needItemHold = true;
    auto* toy = world.CreateObject("Toy");
    struct Case {
        platform::GameObject* aimed;
        bool carrying;
        const char* label;
    };
    const Case cases[] = {
        {toy, false, "Pick up"},  {phone, false, "Answer"},  {door, false, "Open"},
        {crib, true, "Put down"}, {crib, false, "Pick up"},  // nothing to put there
    };
    for (const Case& c : cases) {
        hands->currentItem = c.aimed;
        hands->savedItem = c.carrying ? toy : nullptr;
        Frames(2);
        EXPECT_EQ(label->label->GetComponent<platform::ui::Text>()->text, c.label) << c.aimed->name;
    }
}

TEST_F(StoryScreen, TheCompletionPanelShowsTheCoinsJustEarned) {
    auto& store = world.store();
    store.SetInt(game::keys::Currency, store.GetInt(game::keys::Currency, 0) + 200);  // as a win adds them
    Frames(1);
    testsupport::LiveObject(world, "LevelCompletePanel")->SetActive(true);
    Frames(2);
    EXPECT_EQ(TextAt("Canvas/LevelCompletePanel/AdFree/Coins"), "+200 coins");
}

}  // namespace
