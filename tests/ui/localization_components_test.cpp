/*
 * Checks the language chooser, the run-time mission text and the saved dropdown on the sample
 * language menu scene. Menu owns the world: its constructor fixes the store and the facility's
 * start-up delay, Load brings in the scene, and frames must then be stepped before the start-up
 * choice takes effect. A choice goes from the dropdown, a button or a direct call through the
 * chooser to the Localization facility. The tests read it back as the selected locale, as the
 * texts on the screen and as the integer stored under LocaleKey.
 */
#include <gtest/gtest.h>

#include "platform/app/Log.h"
#include "platform/localization/Localization.h"
#include "platform/localization/LocalizeStringEvent.h"
#include "platform/scene/World.h"
#include "platform/storage/PersistedStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Text.h"
#include "support/TempFiles.h"
#include "ui/ChangeLanguage.h"
#include "ui/RuntimeTextLocalization.h"
#include "ui/SaveDropDown.h"

namespace {

using platform::localization::Localization;
using platform::ui::Dropdown;
using platform::ui::Text;

constexpr float kLocalizationComponentsFrame = 1.0f / 60.0f;

// The sample language menu over the game's own string tables.
struct Menu {
    // Store and delay are both set here, ahead of Load, so the scene's components start with them
    // in place.
    explicit Menu(int initFrames = 1, std::unique_ptr<platform::storage::PersistedStore> store = nullptr) {
        if (store) world.SetStore(std::move(store));
        loc.SetInitializationDelay(initFrames);
    }
    bool Load() {
        return world.LoadSceneFile(std::string(NL_TEST_DATA_DIR) + "/localization/scenes/language_menu.json");
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Step(kLocalizationComponentsFrame);
    }
    const std::string& TextOf(const char* object) { return world.Find(object)->GetComponent<Text>()->text; }
    Dropdown& languages() { return *world.Find("Languages")->GetComponent<Dropdown>(); }
    ChangeLanguage& chooser() { return *world.Find("Languages")->GetComponent<ChangeLanguage>(); }
    RuntimeTextLocalization& runtime() { return *world.Find("MissionText")->GetComponent<RuntimeTextLocalization>(); }
    // -99 is no locale's index, so a missing key cannot be mistaken for locale 0.
    int storedLocale() { return world.store().GetInt("LocaleKey", -99); }

    platform::World world;
    // Members are initialised in the order of their declaration, so this must stay below world,
    // which it is taken from.
    Localization& loc = Localization::Of(world);
};

// With nothing saved the chooser falls back to index 1, which is English, and stores it like a
// player's choice. The two frames cover the facility's delay of one.
TEST(ChangeLanguage, FirstLaunchSelectsTheSecondLocaleAndShowsOption1) {
    Menu m;
    ASSERT_TRUE(m.Load());
    EXPECT_EQ(m.TextOf("Title"), "placeholder");  // nothing until the facility is ready
    m.Frames(2);
    EXPECT_EQ(m.loc.selectedLocale()->code, "en");
    EXPECT_EQ(m.languages().value, 1);
    EXPECT_EQ(m.TextOf("Caption"), "English");
    EXPECT_EQ(m.storedLocale(), 1);
    EXPECT_FALSE(m.chooser().active);
    EXPECT_EQ(m.TextOf("Title"), "Play");
    EXPECT_EQ(m.TextOf("MissionText"), "Read the story book to the baby");
    EXPECT_EQ(m.TextOf("NightTitle"), "Night 2");
}

TEST(ChangeLanguage, ChoosingAnOptionRewritesEveryBoundTextWithoutReload) {
    Menu m;
    ASSERT_TRUE(m.Load());
    m.Frames(2);
    // Moves the mission text off the scene's own key, so the German text below shows that a
    // language change keeps the key set last.
    m.runtime().UpdateLocalization("cutscene_1");
    m.languages().SetValue(0);  // the player picks Deutsch
    m.Frames(1);
    EXPECT_EQ(m.loc.selectedLocale()->code, "de");
    EXPECT_EQ(m.storedLocale(), 0);
    EXPECT_EQ(m.TextOf("Title"), "Spielen");
    EXPECT_EQ(m.TextOf("MissionText"), "Hol die Milchflasche aus dem Kühlschrank");
    EXPECT_EQ(m.TextOf("NightTitle"), "Nacht 2");

    // The stored choice comes back at the next start of a scene with a chooser.
    Menu next(1);
    // Written before Load so that the chooser finds it when it starts: 5 gives Russian instead of
    // the first launch's 1.
    next.world.store().SetInt("LocaleKey", 5);
    ASSERT_TRUE(next.Load());
    next.Frames(2);
    EXPECT_EQ(next.loc.selectedLocale()->code, "ru");
    EXPECT_EQ(next.languages().value, 5);
    EXPECT_EQ(next.TextOf("Title"), "Играть");
}

// The delay of 4 keeps the start-up change pending after one frame, so the requests for 3 and 5
// both meet a busy chooser. Four more frames let the start-up change finish with index 1. The
// dropdown itself still holds 3, which is why reading it again afterwards selects French.
TEST(ChangeLanguage, ASelectionWhileAChangeWaitsForTheFacilityIsDropped) {
    Menu m(4);
    ASSERT_TRUE(m.Load());
    m.Frames(1);
    EXPECT_TRUE(m.chooser().active);
    m.languages().SetValue(3);  // arrives while the start-up change still waits
    m.chooser().ChangeLocale(5);
    m.Frames(4);
    EXPECT_FALSE(m.chooser().active);
    EXPECT_EQ(m.loc.selectedLocale()->code, "en");
    EXPECT_EQ(m.storedLocale(), 1);
    // Once idle, the next request goes through.
    m.chooser().GetDropDownValue();
    m.Frames(1);
    EXPECT_EQ(m.loc.selectedLocale()->code, "fr");
    EXPECT_EQ(m.storedLocale(), 3);
    EXPECT_EQ(m.TextOf("Title"), "Jouer");
}

// The six locales have the indices 0 to 5, so 6 is the first one past the end. After each refusal
// the chooser must be idle again, or the valid request for 2 at the end would be dropped.
TEST(ChangeLanguage, AnIndexOutsideTheListSelectsAndStoresNothing) {
    Menu m;
    ASSERT_TRUE(m.Load());
    m.Frames(2);
    // Start-up has already stored 1; without this the HasKey check could not tell a new write from
    // the old one.
    m.world.store().DeleteKey("LocaleKey");
    for (int bad : {6, -1, 1000}) {
        SCOPED_TRACE(bad);
        m.chooser().ChangeLocale(bad);
        m.Frames(1);
        EXPECT_FALSE(m.chooser().active);
        EXPECT_EQ(m.loc.selectedLocaleIndex(), 1);
        EXPECT_FALSE(m.world.store().HasKey("LocaleKey"));
    }
    m.chooser().ChangeLocale(2);
    m.Frames(1);
    EXPECT_EQ(m.loc.selectedLocale()->code, "es");
    EXPECT_EQ(m.storedLocale(), 2);
}

// A chooser left marked as active would drop each later request. The six frames spent switched off
// bring the total to seven, past the delay of 5, so the change to index 4 needs just one frame.
TEST(ChangeLanguage, SwitchedOffMidChangeItDoesNotStayBusy) {
    Menu m(5);
    ASSERT_TRUE(m.Load());
    m.Frames(1);
    ASSERT_TRUE(m.chooser().active);
    platform::GameObject* languages = m.world.Find("Languages");
    languages->SetActive(false);  // its routine ends with it
    m.Frames(6);
    languages->SetActive(true);
    EXPECT_FALSE(m.chooser().active);
    m.chooser().ChangeLocale(4);
    m.Frames(1);
    EXPECT_EQ(m.loc.selectedLocale()->code, "pt");
}

// With a delay of 3, the key set after the first frame has no text yet; two more frames make it
// appear.
TEST(RuntimeTextLocalization, FollowsTheLastKeyAndTheLanguage) {
    Menu m(3);
    ASSERT_TRUE(m.Load());
    m.Frames(1);
    m.runtime().UpdateLocalization("cutscene_4");
    EXPECT_EQ(m.TextOf("MissionText"), "");  // shown once the entry is available
    m.Frames(2);
    EXPECT_EQ(m.TextOf("MissionText"), "The lights are flickering. Walk down the hallway");

    // Twice in one frame: the text ends on the second key.
    m.runtime().UpdateLocalization("cutscene_3");
    m.runtime().UpdateLocalization("Goto the TV launch and watch TV");
    EXPECT_EQ(m.TextOf("MissionText"), "Go to the TV lounge and watch TV");
    // The entry is the table's key and not the text shown for it; the two are spelled differently
    // here, so the key has to match to the letter.
    EXPECT_EQ(m.runtime().localizeStringEvent->stringReference.entry, "Goto the TV launch and watch TV");
    // A result for the first key that arrived late would overwrite the text during this frame.
    m.Frames(1);
    EXPECT_EQ(m.TextOf("MissionText"), "Go to the TV lounge and watch TV");

    // A key the table lacks shows what the facility shows for it: the key.
    platform::log::LogCapture log;
    m.runtime().UpdateLocalization("cutscene_" + std::to_string(13));
    m.runtime().UpdateLocalization("cutscene_" + std::to_string(13));
    EXPECT_EQ(m.TextOf("MissionText"), "cutscene_13");
    // The same missing key was asked for twice but is logged once.
    EXPECT_EQ(log.Entries().size(), 1u);

    // No frame is stepped from here on: once the facility is ready, the new language and key show
    // at once.
    m.loc.SetSelectedLocale("pt");
    m.runtime().UpdateLocalization("cutscene_10");
    EXPECT_EQ(m.TextOf("MissionText"), "O telefone está tocando. Atenda");
}

// The object carries this component alone, so there is nothing to hand the key to. The call must
// log an error naming the object and return.
TEST(RuntimeTextLocalization, WithoutABindingItReportsAndCarriesOn) {
    platform::World world;
    auto* rt = world.CreateObject("Bare")->AddComponent<RuntimeTextLocalization>();
    platform::log::LogCapture log;
    rt->UpdateLocalization("cutscene_0");
    EXPECT_TRUE(log.Contains(platform::log::Level::Error, "'Bare' has no LocalizeStringEvent"));
}

TEST(SaveDropDown, StoresEveryChangeOnDiskAndRestoresItAtStart) {
    testsupport::TempFolder dir;
    const auto file = dir.path() / "prefs.db";
    {
        Menu m(1, platform::storage::PersistedStore::Open(file));
        ASSERT_TRUE(m.Load());
        m.Frames(1);
        auto& quality = *m.world.Find("Quality")->GetComponent<Dropdown>();
        EXPECT_EQ(quality.value, 0);
        EXPECT_FALSE(m.world.store().HasKey("optionValue"));  // 0 is already shown: nothing changed
        quality.SetValue(2);
        // Already on disk: a second store on the same file reads it.
        EXPECT_EQ(platform::storage::PersistedStore::Open(file)->GetInt("optionValue"), 2);
    }
    // The first Menu and its store ended with the block above, so the 2 can only come from the
    // file.
    Menu again(1, platform::storage::PersistedStore::Open(file));
    ASSERT_TRUE(again.Load());
    again.Frames(1);
    EXPECT_EQ(again.world.Find("Quality")->GetComponent<Dropdown>()->value, 2);
}

// Click is called on the button directly, without touch input. The dropdown must follow to 3, so
// that it and its caption agree with the language chosen by the button.
TEST(LanguageMenu, TappingAButtonChangesTheLanguageOfEveryBoundText) {
    Menu m;
    ASSERT_TRUE(m.Load());
    m.Frames(2);
    ASSERT_EQ(m.TextOf("Title"), "Play");
    m.world.Find("French")->GetComponent<platform::ui::Button>()->Click();
    m.Frames(1);
    EXPECT_EQ(m.languages().value, 3);
    EXPECT_EQ(m.TextOf("Caption"), "Français");
    EXPECT_EQ(m.TextOf("Title"), "Jouer");
    EXPECT_EQ(m.TextOf("MissionText"), "Lis l'histoire au bébé");
    EXPECT_EQ(m.TextOf("NightTitle"), "Nuit 2");
    EXPECT_EQ(m.storedLocale(), 3);
}

}  // namespace
