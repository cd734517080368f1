/*
 * Plays a two-line script, a button press and then a dropdown choice, against the sample language
 * menu, checking the shown texts before, between and after them, and at the end the stored locale
 * index and the script's error list.
 */
#include <gtest/gtest.h>

#include "frontend/headless/InputScript.h"
#include "platform/Engine.h"
#include "platform/localization/Localization.h"
#include "platform/scene/World.h"
#include "platform/storage/PersistedStore.h"
#include "platform/ui/Text.h"

namespace {

// The sample language menu, driven headless by a script of taps as a player's
// finger would: a button picks French, then the dropdown picks Russian.
TEST(LanguageMenu, AScriptedTapChangesTheLanguageOfTheBoundTexts) {
    platform::World world;
    platform::InstallFacilities(world);
    ASSERT_TRUE(world.LoadSceneFile(std::string(NL_TEST_DATA_DIR) + "/localization/scenes/language_menu.json"));
    std::string error;
    auto script = frontend::InputScript::Parse(
        "{\"frame\": 5, \"do\": \"press\", \"button\": \"Canvas/French\"}\n"
        "{\"frame\": 20, \"do\": \"select\", \"dropdown\": \"Canvas/Languages\", \"option\": 5}\n",
        "language.jsonl", error);
    ASSERT_TRUE(script) << error;
    auto text = [&](const char* object) { return world.Find(object)->GetComponent<platform::ui::Text>()->text; };
    auto run = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            script->Apply(world);
            world.Step(1.0f / 60.0f);
        }
    };

    // Four frames stop short of the press at frame 5. Ten more make 14, past the press but before
    // the choice at frame 20, and the last twenty make 34, past both.
    run(4);
    EXPECT_EQ(text("Title"), "Play");
    EXPECT_EQ(text("NightTitle"), "Night 2");
    run(10);
    EXPECT_EQ(text("Title"), "Jouer");
    EXPECT_EQ(text("MissionText"), "Lis l'histoire au bébé");
    EXPECT_EQ(text("NightTitle"), "Nuit 2");
    EXPECT_EQ(text("Caption"), "Français");
    run(20);
    EXPECT_TRUE(script->finished());
    EXPECT_EQ(text("Title"), "Играть");
    EXPECT_EQ(text("NightTitle"), "Ночь 2");
    EXPECT_EQ(world.store().GetInt("LocaleKey"), 5);
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(script->errors().empty()) << script->errors().front();
}

}  // namespace
