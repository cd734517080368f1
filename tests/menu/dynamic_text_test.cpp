// A localised text with one number: the level and night titles of the game scenes.
#include <string>

#include <gtest/gtest.h>

#include "menu/DynamicTextController.h"
#include "platform/Engine.h"
#include "platform/localization/Localization.h"
#include "platform/scene/World.h"
#include "platform/ui/Text.h"

namespace {

TEST(DynamicText, ShowsZeroFirstThenTheNumberItIsGivenInTheChosenLanguage) {
    platform::World world;
    platform::InstallFacilities(world);
    platform::GameObject* o = world.CreateObject("LevelTitle");
    o->SetActive(false);
    auto* text = o->AddComponent<platform::ui::Text>();
    auto* title = o->AddComponent<DynamicTextController>();
    title->textComp = text;
    title->tableId = "Game";
    title->key = "level_title";
    o->SetActive(true);
    world.Step(1.0f / 60);
    world.Step(1.0f / 60);
    EXPECT_EQ(text->text, "Level 0");
    EXPECT_EQ(title->getScore(), 0);

    title->UpdateScore(6);
    EXPECT_EQ(text->text, "Level 6");
    EXPECT_EQ(title->getScore(), 0) << "the number shown is not a score";
    ASSERT_TRUE(platform::localization::Localization::Of(world).SetSelectedLocale("ru"));
    world.Step(1.0f / 60);
    EXPECT_EQ(text->text, "Уровень 6");

    // Gone with its object: a later language change must not reach it.
    world.Destroy(o);
    world.Step(1.0f / 60);
    ASSERT_TRUE(platform::localization::Localization::Of(world).SetSelectedLocale("es"));
    world.Step(1.0f / 60);
}

}  // namespace
