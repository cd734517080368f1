/*
 * Assembles a menu on an inactive root object, so that a test can adjust it first and then wake it
 * with Activate(). The constructor wires every reference in one pass, with AddList making the
 * button rows and AddCounter the two ad counters. What it creates stays reachable through public
 * pointers, and Panel(), Shown(), Interactive() and Clicks() read back what the manager did. The
 * builder keeps a reference to the World it was given, so that World must outlive it.
 */
#pragma once
// A menu built in code the way menu.json wires it: four screens (the level
// lists behind the imitation loading overlay, the night list also asking for
// the big banner), level and night buttons with their markers and locks, the
// coin text, the two sound buttons, the unlock-by-ads buttons and their
// counters. The manager starts with the first Step after Activate().
#include <string>
#include <vector>

#include "menu/DynamicScore.h"
#include "menu/MenuManager.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioClip.h"
#include "platform/scene/World.h"
#include "platform/ui/Text.h"

namespace menutest {

// The two limits apply to both lists: with selectors = 5, the 13 levels get five markers, while
// the 4 nights still get one each.
struct MenuParts {
    int levels = 13;
    int nights = 4;
    // Shorter marker and lock lists than buttons (a scene wired carelessly).
    int selectors = -1;  // -1: as many as buttons
    // Negative gives every button a lock, and 0 gives none.
    int locks = -1;
};

class MenuBuild {
public:
    explicit MenuBuild(platform::World& world, const MenuParts& parts = {}) : world_(world) {
        root = world.CreateObject("MenuManager");
        // The root sleeps while it is put together, so the manager cannot start before its
        // references are set.
        root->SetActive(false);
        menu = root->AddComponent<MenuManager>();
        click = root->AddComponent<platform::audio::AudioSource>();
        // Waking the root must not play the clip, or Clicks() would count a press nobody made.
        click->playOnAwake = false;
        click->clip = platform::audio::AudioClip::Create("click", 0.1f);
        menu->buttonClick = click;

        // The order matters: panels and menu->menus share it, and MainMenu has to come first for
        // the index 0 used below.
        for (const char* name : {"MainMenu", "ModeSelection", "StoryLevels", "NightLevels"}) {
            platform::GameObject* panel = world.CreateObject(name);
            panels.push_back(panel);
            Menu m;
            m.menuName = name;
            m.myMenu = panel;
            m.isLoading = std::string(name) == "StoryLevels" || std::string(name) == "NightLevels";
            m.bigBanner = std::string(name) == "NightLevels";
            menu->menus.push_back(m);
        }
        backdrop = world.CreateObject("TitleBackdrop");
        menu->menus[0].menuObject = backdrop;
        overlay = world.CreateObject("MenuLoading");
        // Hidden at the start, so finding it active later means the manager has shown it.
        overlay->SetActive(false);
        menu->loadingScreen = overlay;

        AddList(parts.levels, parts.selectors, parts.locks, "Level", menu->levelButtons,
                menu->levelS_selector, menu->levelS_lock);
        AddList(parts.nights, parts.selectors, parts.locks, "Night", menu->nightButtons,
                menu->nightS_selector, menu->niightS_lock);

        coins = world.CreateObject("Coins")->AddComponent<platform::ui::Text>();
        menu->currencyText = coins;
        soundOn = world.CreateObject("SoundOn")->AddComponent<platform::ui::Button>();
        soundOff = world.CreateObject("SoundOff")->AddComponent<platform::ui::Button>();
        // Only one of the two sound buttons is visible to begin with.
        soundOff->gameObject().SetActive(false);
        menu->soundOnButton = soundOn;
        menu->soundOffButton = soundOff;
        menu->mode1Button = world.CreateObject("UnlockAllLevels");
        menu->mode2Button = world.CreateObject("UnlockAllNights");
        levelAdText = AddCounter(true, menu->levelAd);
        nightAdText = AddCounter(false, menu->nightAd);
    }

    void Activate() { root->SetActive(true); }

    // Searches the four screens only, so any other object's name, such as "MenuLoading", gives
    // null.
    platform::GameObject* Panel(const std::string& name) const {
        for (platform::GameObject* p : panels)
            if (p->name == name) return p;
        return nullptr;
    }
    // Names of the screens shown now, in list order.
    std::vector<std::string> Shown() const {
        std::vector<std::string> out;
        for (platform::GameObject* p : panels)
            if (p->activeSelf()) out.push_back(p->name);
        return out;
    }
    // The index is not checked: i must lie between 0 and the list's size minus one.
    bool Interactive(const std::vector<platform::Ref<platform::ui::Button>>& list, int i) const {
        return list[static_cast<std::size_t>(i)]->interactable;
    }
    int Clicks() {
        // Returns -1 when no recording backend is in use, which keeps "cannot tell" apart from
        // zero clicks. The name must match the clip made in the constructor.
        platform::audio::RecordingBackend* rec = platform::audio::Audio::Of(world_).recording();
        return rec ? rec->PlayCount("click") : -1;
    }

    // Set once by the constructor and not cleared later, so a pointer is good only while its
    // object exists.
    platform::GameObject* root = nullptr;
    MenuManager* menu = nullptr;
    platform::audio::AudioSource* click = nullptr;
    std::vector<platform::GameObject*> panels;
    platform::GameObject* backdrop = nullptr;
    platform::GameObject* overlay = nullptr;
    platform::ui::Text* coins = nullptr;
    platform::ui::Button* soundOn = nullptr;
    platform::ui::Button* soundOff = nullptr;
    platform::ui::Text* levelAdText = nullptr;
    platform::ui::Text* nightAdText = nullptr;

private:
    // Button, marker and lock number i share an index as far as the shorter lists reach. With
    // count 4 and selectors 2, only the buttons 0 and 1 have markers.
    void AddList(int count, int selectors, int locks, const std::string& prefix,
                 std::vector<platform::Ref<platform::ui::Button>>& buttons,
                 std::vector<platform::Ref<platform::GameObject>>& markers,
                 std::vector<platform::Ref<platform::GameObject>>& lockIcons) {
        for (int i = 0; i < count; ++i) {
            const std::string name = prefix + std::to_string(i);
            auto* b = world_.CreateObject(name)->AddComponent<platform::ui::Button>();
            buttons.push_back(b);
            if (selectors < 0 || i < selectors) {
                platform::GameObject* marker = world_.CreateObject(name + "Selector");
                // Markers start hidden, whereas the locks below stay visible until something hides
                // them.
                marker->SetActive(false);
                markers.push_back(marker);
            }
            if (locks < 0 || i < locks) lockIcons.push_back(world_.CreateObject(name + "Lock"));
        }
    }
    platform::ui::Text* AddCounter(bool normal, platform::Ref<DynamicScore>& slot) {
        platform::GameObject* o = world_.CreateObject(normal ? "LevelAds" : "NightAds");
        // Kept inactive until the text, table and key are in place, because the counter may use
        // them as soon as it is enabled.
        o->SetActive(false);
        auto* text = o->AddComponent<platform::ui::Text>();
        auto* score = o->AddComponent<DynamicScore>();
        score->textComp = text;
        score->normalLevelBool = normal;
        score->tableId = "UI";
        score->key = "ads_left";
        // The manager's slot is filled before the counter wakes.
        slot = score;
        o->SetActive(true);
        return text;
    }

    platform::World& world_;
};

}  // namespace menutest
