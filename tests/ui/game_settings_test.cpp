// The settings panel of the shipped menu: it opens on the saved look and
// subtitle and graphics settings and writes a change to the save at once, under the keys
// the command line and the window use.
#include <gtest/gtest.h>

#include "core/GameState.h"
#include "game/Game.h"
#include "platform/Engine.h"
#include "platform/scene/World.h"
#include "platform/storage/PersistedStore.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "support/WorldSteps.h"
#include "ui/GameSettings.h"
#include "ui/Subtitles.h"

namespace {

TEST(GameSettingsPanel, ShowsTheSavedSettingsAndSavesEachChange) {
    game::ResetProcessState();
    platform::World world;
    platform::InstallFacilities(world);
    world.SetBuildList({"scenes/startup.json", "scenes/menu.json"});
    auto& store = world.store();
    store.SetInt(GameSettings::kSensitivityKey, 5000);  // a hand-edited save, beyond the range
    store.SetInt(GameSettings::kInvertKey, 1);
    ASSERT_TRUE(world.LoadSceneIndexNow(game::scenes::Menu));
    world.Step(testsupport::kFrameStep);
    platform::GameObject* panel = testsupport::LiveObject(world, "SettingsPanel");
    ASSERT_NE(panel, nullptr);
    panel->SetActive(true);
    world.Step(testsupport::kFrameStep);

    auto* settings = world.FindObjectOfType<GameSettings>();
    ASSERT_NE(settings, nullptr);
    platform::ui::Slider& look = *settings->lookSensitivity;
    platform::ui::Toggle& invert = *settings->invertLook;
    platform::ui::Toggle& subtitles = *settings->subtitles;
    EXPECT_EQ(look.value, look.maxValue) << "the saved value, brought into the slider's range";
    EXPECT_TRUE(invert.isOn);
    EXPECT_TRUE(subtitles.isOn) << "subtitles are on unless turned off";

    look.SetValue(150);
    invert.SetIsOn(false);
    subtitles.SetIsOn(false);
    EXPECT_EQ(store.GetInt(GameSettings::kSensitivityKey), 150);
    EXPECT_EQ(settings->lookSensitivityValue->text, "150%");
    EXPECT_EQ(store.GetInt(GameSettings::kInvertKey, 1), 0);
    EXPECT_EQ(store.GetInt(Subtitles::kPrefKey, 1), 0);

    // The quality button goes round medium, high, low and says which.
    store.SetString(GameSettings::kQualityKey, "ultra");  // not one the window knows: medium
    auto text = [&] { return settings->graphicsQualityText->GetComponent<platform::ui::Text>()->text; };
    for (const char* next : {"high", "low", "medium"}) {
        settings->NextGraphicsQuality();
        world.Step(testsupport::kFrameStep);
        EXPECT_EQ(store.GetString(GameSettings::kQualityKey), next);
    }
    EXPECT_EQ(text(), "Medium");

    // Closed and opened again, the panel shows what is saved.
    store.SetInt(GameSettings::kSensitivityKey, 60);
    panel->SetActive(false);
    panel->SetActive(true);
    EXPECT_EQ(look.value, 60);
    EXPECT_FALSE(subtitles.isOn);
    game::ResetProcessState();
}

}  // namespace
