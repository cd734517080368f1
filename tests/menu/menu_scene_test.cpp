// The shipped menu scene played with taps alone: its wiring, the saved
// language on the first frame, the settings, and the modes without a scene.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/GameState.h"
#include "game/Game.h"
#include "menu/MenuManager.h"
#include "platform/Engine.h"
#include "platform/app/Log.h"
#include "platform/audio/Audio.h"
#include "platform/input/Input.h"
#include "platform/localization/Localization.h"
#include "platform/localization/LocalizeStringEvent.h"
#include "platform/scene/World.h"
#include "platform/storage/PersistedStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "story/GameManager.h"
#include "support/WorldSteps.h"

namespace {

// Loads the menu scene from the build list and plays it by finding objects by name and tapping
// them, so each check covers the scene's own wiring as well as the menu code. A test first
// prepares the store or the link opener if it needs to, then calls Open, then alternates taps with
// checks on what is shown, stepping frames where something takes time. Apart from the dropdown,
// whose value is set directly, the tests change screens and settings only by tapping.
constexpr float kMenuSceneFrame = 1.0f / 60;

class MenuScene : public ::testing::Test {
protected:
    void SetUp() override {
        game::ResetProcessState();
        platform::InstallFacilities(world);
        // The list ends with the menu, so a button that asks for a later scene finds none and the
        // menu stays open for the next tap.
        world.SetBuildList({"scenes/startup.json", "scenes/menu.json"});
    }
    void TearDown() override { game::ResetProcessState(); }

    // Kept out of SetUp so that a test can fill the store before the scene reads it. Three frames
    // let the components start and the first screen settle.
    void Open() {
        ASSERT_TRUE(world.LoadSceneIndexNow(game::scenes::Menu));
        Frames(3);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Step(kMenuSceneFrame);
    }
    // The shown object of that name first (every list has its own "Back").
    platform::GameObject* Named(const std::string& name) {
        platform::GameObject* hidden = nullptr;
        for (platform::GameObject* o : world.AllObjects()) {
            // An object waiting to be destroyed is still listed, so it is passed over; otherwise a
            // dying object could be returned in place of a live one of the same name.
            if (o->name != name || o->destroyPending()) continue;
            if (o->activeInHierarchy()) return o;
            // Kept as a fallback: the first hidden match is returned if no shown one turns up, and
            // null if the name is not there at all.
            if (!hidden) hidden = o;
        }
        return hidden;
    }
    bool Shown(const std::string& name) {
        // A missing object and a hidden one both give false, so a false result does not prove that
        // the object exists.
        platform::GameObject* o = Named(name);
        return o && o->activeInHierarchy();
    }
    std::string TextOf(platform::GameObject* o) {
        // The object must exist and hold a Text; neither is checked here.
        return o->GetComponentInChildren<platform::ui::Text>()->text;
    }
    void Tap(const std::string& name) {
        platform::GameObject* o = Named(name);
        ASSERT_NE(o, nullptr) << name;
        // A hidden button fails the test here instead of being tapped, so each Tap also checks
        // that the player could reach the button. A failed ASSERT leaves only this helper, and the
        // test goes on.
        ASSERT_TRUE(o->activeInHierarchy()) << name;
        testsupport::Tap(world, *o);
    }

    platform::log::LogCapture log;
    platform::World world;
};

TEST_F(MenuScene, EveryScreenIsReachedByTapsAndBackAgain) {
    Open();
    EXPECT_FALSE(log.Contains(platform::log::Level::Error, ""));
    EXPECT_FALSE(log.Contains(platform::log::Level::Warning, "MenuManager"));
    const std::vector<std::string> screens{"MainMenu", "ModeSelection", "StoryLevels",
                                           "NightLevels"};
    // True only if the named screen is shown and the other three are not, so a screen left on
    // underneath fails it too.
    auto only = [&](const std::string& screen) {
        for (const std::string& s : screens)
            if (Shown(s) != (s == screen)) return false;
        return true;
    };
    EXPECT_TRUE(only("MainMenu"));
    EXPECT_EQ(TextOf(Named("Coins")), "0$");
    EXPECT_EQ(TextOf(Named("Title")), "Nightlight");

    Tap("Play");
    EXPECT_TRUE(only("ModeSelection"));
    Tap("Night");
    EXPECT_TRUE(only("NightLevels"));
    EXPECT_TRUE(Shown("MenuLoading"));
    // 130 frames at 60 a second are about 2.17 s, just past the two seconds that the overlay stays
    // up.
    Frames(130);
    EXPECT_FALSE(Shown("MenuLoading"));
    for (int n = 1; n <= 4; ++n) {
        platform::GameObject* night = Named("Night" + std::to_string(n));
        // Nothing is saved yet, so only the first night is open. Object names count from 1, while
        // the indices in the code count from 0.
        EXPECT_EQ(night->GetComponent<platform::ui::Button>()->interactable, n == 1) << n;
        EXPECT_EQ(TextOf(night), "Night " + std::to_string(n));
    }
    // Several lists have a Back button of their own; Named picks the one on the open screen, so
    // the same name works on each.
    Tap("Back");
    EXPECT_TRUE(only("ModeSelection"));
    Tap("Story");
    EXPECT_TRUE(only("StoryLevels"));
    Frames(130);
    for (int n = 1; n <= 13; ++n)
        EXPECT_EQ(
            Named("Level" + std::to_string(n))->GetComponent<platform::ui::Button>()->interactable,
            n == 1)
            << n;
    EXPECT_EQ(TextOf(Named("AdsLeft")), "Ads left: 3");

    // A story level button sets its level before the load is asked for.
    Tap("Level1");
    EXPECT_EQ(GameManager::levelIndex, 0);

    // Each screen's Back leads one screen up, to the title.
    Tap("Back");
    EXPECT_TRUE(only("ModeSelection"));
    Tap("Back");
    EXPECT_TRUE(only("MainMenu"));
}

// Every bound text of the menu, shown or not, names an entry that the tables
// hold, and shows a text of its own (not its key) in each of the six languages.
TEST_F(MenuScene, EveryBoundTextHasItsEntryInEveryLanguage) {
    Open();
    auto& loc = platform::localization::Localization::Of(world);
    std::vector<platform::localization::LocalizeStringEvent*> bindings;
    // Hidden objects are listed as well, so texts on screens that were never opened are checked
    // too.
    for (platform::GameObject* o : world.AllObjects())
        if (auto* b = o->GetComponent<platform::localization::LocalizeStringEvent>())
            bindings.push_back(b);
    // Without this, a scene with no bindings would pass, because the loops below would have
    // nothing to check.
    ASSERT_FALSE(bindings.empty());
    for (auto* b : bindings)
        EXPECT_TRUE(loc.HasEntry(b->stringReference.table, b->stringReference.entry))
            << b->gameObject().name << ": " << b->stringReference.table << "/"
            << b->stringReference.entry;
    // Stops the test if the number differs, since the loop below uses 0 to 5 as indices into this
    // list.
    ASSERT_EQ(loc.availableLocales().size(), 6u);
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(loc.availableLocales()[static_cast<std::size_t>(i)].code);
        ASSERT_TRUE(loc.SetSelectedLocale(i));
        for (auto* b : bindings) {
            const std::string text = loc.GetString(b->stringReference.table, b->stringReference.entry);
            EXPECT_FALSE(text.empty()) << b->stringReference.entry;
            // A lookup that fell back to the key would still give a text that is not empty, so
            // both checks are needed.
            EXPECT_NE(text, b->stringReference.entry);
        }
    }
    // The log was never cleared, so this covers the opening of the scene and the lookups in all
    // six languages.
    for (const char* problem : {"No string table", "has no entry", "has no text in"})
        EXPECT_FALSE(log.Contains(platform::log::Level::Warning, problem)) << problem;
}

TEST_F(MenuScene, ModesWithoutASceneStayInTheMenuAndSayWhy) {
    Open();
    Tap("Play");
    for (const char* mode : {"Seasonal", "Prank"}) {
        // Cleared so that the second mode must give its own warning and cannot pass on the first
        // one's.
        log.Clear();
        Tap(mode);
        EXPECT_TRUE(log.Contains(platform::log::Level::Warning, "no scene at build index")) << mode;
        EXPECT_FALSE(Shown("LoadingScreen")) << mode;
        // Leaves time for a load that might have been put off. The screen must still be
        // ModeSelection, which is also what lets the next mode be tapped.
        Frames(5);
        EXPECT_EQ(world.activeSceneBuildIndex(), game::scenes::Menu);
        EXPECT_TRUE(Shown("ModeSelection"));
    }
}

TEST_F(MenuScene, TheSavedLanguageShowsAtOnceAndTheSettingsChangeItAndTheSound) {
    // Must be stored before Open, since the language is picked up while the scene starts. Index 5
    // is the last of the six languages.
    world.store().SetInt(game::keys::LocaleKey, 5);
    Open();
    EXPECT_EQ(TextOf(Named("Play")), "Играть") << "without opening the settings";

    Tap("Settings");
    ASSERT_TRUE(Shown("SettingsPanel"));
    auto* dropdown = Named("Language")->GetComponent<platform::ui::Dropdown>();
    EXPECT_EQ(dropdown->value, 5);
    dropdown->SetValue(3);  // the player's pick
    Frames(2);
    EXPECT_EQ(TextOf(Named("Play")), "Jouer");
    // The pick is written to the same key that was read at the start, so the next launch would
    // open in that language.
    EXPECT_EQ(world.store().GetInt(game::keys::LocaleKey), 3);

    Tap("SoundOn");
    EXPECT_FALSE(MenuManager::soundBool);
    EXPECT_TRUE(platform::audio::Audio::Of(world).muted());
    EXPECT_FALSE(Shown("SoundOn"));
    // The two buttons swap places: the first tap hid SoundOn and showed SoundOff, so the way back
    // goes through the other name.
    Tap("SoundOff");
    EXPECT_TRUE(MenuManager::soundBool);
    EXPECT_TRUE(Shown("SoundOn"));
    Tap("Close");
    EXPECT_FALSE(Shown("SettingsPanel"));
    EXPECT_TRUE(Shown("MainMenu"));
}

TEST_F(MenuScene, QuitEndsTheGameAndThePrivacyLinkIsOpened) {
    std::vector<std::string> opened;
    world.app.urlOpener = [&](const std::string& url) { opened.push_back(url); };
    Open();
    Tap("Privacy");
    EXPECT_EQ(opened, std::vector<std::string>{"https://nightlight-game.example/privacy"});
    Tap("Quit");
    // Quitting only raises a request on the app, so the test can go on and read it.
    EXPECT_TRUE(world.app.quitRequested());
}

}  // namespace
