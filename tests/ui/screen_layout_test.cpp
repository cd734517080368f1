// Every shipped screen laid out against the ads' places at the screen shapes
// players have: nothing of the game under the banner strip, nothing of a panel
// that comes with the big banner under the big banner, every button and text
// on the screen and no two buttons on top of each other.
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ads/AdsOnOff.h"
#include "core/GameState.h"
#include "core/Instance.h"
#include "game/Game.h"
#include "platform/Engine.h"
#include "platform/scene/World.h"
#include "platform/services/AdLayout.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "ui/AdSafeArea.h"

namespace {

namespace ps = platform::services;
using platform::Rect;

constexpr float kScreenLayoutFrame = 1.0f / 60;

struct Shape {
    int width, height;
    friend void PrintTo(const Shape& s, std::ostream* os) { *os << s.width << "x" << s.height; }
};

// Landscape and portrait, 16:9, 4:3 and a long phone.
const Shape kShapes[] = {{1920, 1080}, {1280, 720}, {1024, 768}, {2400, 1080},
                         {720, 1280},  {768, 1024}, {1080, 2400}};

// A panel of a scene and whether the big banner comes with it. An empty panel
// stands for what the scene shows when it starts (its controls and texts).
struct Panel {
    int scene;
    std::string path;
    bool bigBanner;
};

const Panel kPanels[] = {
    {game::scenes::Menu, "", false},
    {game::scenes::Menu, "Canvas/SafeArea/AdFree/ModeSelection", false},
    {game::scenes::Menu, "Canvas/SafeArea/AdFree/StoryLevels", false},
    {game::scenes::Menu, "Canvas/SafeArea/AdFree/NightLevels", false},
    {game::scenes::Menu, "Canvas/SettingsPanel", false},
    {game::scenes::Menu, "Canvas/MenuLoading", true},
    {game::scenes::Menu, "Canvas/LoadingScreen", true},
    {game::scenes::Story, "", false},
    {game::scenes::Story, "Canvas/PlayerControls/PickButton", false},
    {game::scenes::Story, "Canvas/PlayerControls/DropButton", false},
    {game::scenes::Story, "Canvas/SubtitlePanel", false},
    {game::scenes::Story, "Canvas/PausePanel", true},
    {game::scenes::Story, "Canvas/LevelCompletePanel", true},
    {game::scenes::Story, "Canvas/GameCompletePanel", true},
    // The phone calls' captions, on their levels' own canvases.
    {game::scenes::Story, "Canvas/PhoneText", false},
    {game::scenes::Story, "Levels/Level0/CallCanvas/CallSubtitle", false},
    {game::scenes::Story, "Levels/Level10/CallCanvas/CallSubtitle", false},
    {game::scenes::Story, "Levels/Level12/CallCanvas/CallSubtitle", false},
    {game::scenes::Night, "", false},
    {game::scenes::Night, "Canvas/PlayerControls/InteractButton", false},
    {game::scenes::Night, "Canvas/PlayerControls/BroomButton", false},
    {game::scenes::Night, "Canvas/PausePanel", true},
    {game::scenes::Night, "Canvas/Recipe0Panel", false},
    {game::scenes::Night, "Canvas/Recipe1Panel", false},
    {game::scenes::Night, "Canvas/Recipe2Panel", false},
    {game::scenes::Night, "Canvas/LighterRecipe", false},
    {game::scenes::Night, "Canvas/LoadingAdPanel", false},
    {game::scenes::Night, "Canvas/DialoguePanel", false},
    {game::scenes::Night, "Canvas/SkipButton", false},
    {game::scenes::Seasonal, "", false},
    {game::scenes::Seasonal, "Canvas/PlayerControls/InteractButton", false},
    {game::scenes::Prank, "", false},
    {game::scenes::Prank, "Canvas/RewardPanel", false},
};

std::string ScreenLayoutPath(const platform::GameObject& o) {
    std::string p = o.name;
    for (const platform::Transform* t = o.transform().parent(); t; t = t->parent())
        p = t->gameObject().name + "/" + p;
    return p;
}

bool ScreenLayoutInside(const Rect& inner, const Rect& outer) {
    constexpr float e = 1;  // rounding of the layout
    return inner.x >= outer.x - e && inner.y >= outer.y - e &&
           inner.x + inner.width <= outer.x + outer.width + e &&
           inner.y + inner.height <= outer.y + outer.height + e;
}

bool Meet(Rect a, Rect b) {
    // Touching edges are fine; a pixel of rounding too.
    a = {a.x + 1, a.y + 1, a.width - 2, a.height - 2};
    return ps::Overlap(a, b);
}

// Texts and controls matter; pictures around them may lie under an ad.
bool Matters(const platform::ui::Graphic& g) {
    if (dynamic_cast<const platform::ui::Text*>(&g)) return true;
    for (const platform::Transform* t = &g.gameObject().transform(); t; t = t->parent())
        if (t->gameObject().GetComponent<platform::ui::Selectable>()) return true;
    return false;
}

bool IsUnder(const platform::GameObject& o, const platform::GameObject& root) {
    for (const platform::Transform* t = &o.transform(); t; t = t->parent())
        if (&t->gameObject() == &root) return true;
    return false;
}

class ScreenLayout : public ::testing::TestWithParam<Shape> {
protected:
    void SetUp() override {
        game::ResetProcessState();
        platform::InstallFacilities(world);
        world.SetBuildList({"scenes/startup.json", "scenes/menu.json", "scenes/story.json",
                            "scenes/night.json", "scenes/seasonal.json", "scenes/prank.json"});
        // The holder with the ad manager as the game configures it, and the
        // first network switched on, so every banner may show.
        ASSERT_TRUE(world.LoadSceneIndexNow(game::scenes::Startup));
        ASSERT_TRUE(Instance::instance);
        AdsOnOff::admobAdsBool = true;
    }
    void TearDown() override { game::ResetProcessState(); }

    void Resize(const Shape& s) {
        world.app.screenWidth = s.width;
        world.app.screenHeight = s.height;
        world.app.safeArea = {0, 0, float(s.width), float(s.height)};
    }

    // What is wrong with the graphics shown under `root` (all of the scene's
    // canvases when null).
    std::vector<std::string> Faults(const platform::GameObject* root, bool bigBanner) {
        std::vector<std::string> faults;
        const Rect screen{0, 0, float(world.app.screenWidth), float(world.app.screenHeight)};
        const std::vector<Rect> ads = AdSafeArea::AdRects(world, bigBanner);
        EXPECT_EQ(ads.size(), bigBanner ? 2u : 1u);
        std::vector<std::pair<Rect, const platform::GameObject*>> buttons;
        for (platform::ui::Graphic* g : world.FindObjectsOfType<platform::ui::Graphic>()) {
            const platform::GameObject& o = g->gameObject();
            if (!g->isActiveAndEnabled() || (root && !IsUnder(o, *root))) continue;
            if (g->EffectiveColor().a <= 0 || !Matters(*g)) continue;
            const Rect r = g->GetScreenRect();
            if (ScreenLayoutInside(screen, r)) continue;  // a backdrop over the whole screen
            const std::string at = ScreenLayoutPath(o);
            if (!ScreenLayoutInside(r, screen)) faults.push_back(at + " leaves the screen");
            for (const Rect& ad : ads)
                if (Meet(r, ad)) faults.push_back(at + " is under an ad");
            if (o.GetComponent<platform::ui::Button>()) buttons.push_back({r, &o});
        }
        for (std::size_t i = 0; i < buttons.size(); ++i)
            for (std::size_t j = i + 1; j < buttons.size(); ++j)
                if (Meet(buttons[i].first, buttons[j].first))
                    faults.push_back(ScreenLayoutPath(*buttons[i].second) + " overlaps " +
                                     ScreenLayoutPath(*buttons[j].second));
        return faults;
    }

    platform::World world;
};

TEST_P(ScreenLayout, NothingOfTheGameLiesUnderAnAdOrOffTheScreen) {
    const Shape shape = GetParam();
    int loaded = -1;
    std::vector<platform::GameObject*> shown;
    for (const Panel& p : kPanels) {
        if (p.scene != loaded) {
            ASSERT_TRUE(world.LoadSceneIndexNow(p.scene)) << p.scene;
            loaded = p.scene;
            Resize(shape);
            world.Step(kScreenLayoutFrame);
        }
        platform::GameObject* panel = nullptr;
        if (!p.path.empty()) {
            for (platform::GameObject* o : world.AllObjects())
                if (ScreenLayoutPath(*o) == p.path && !o->destroyPending()) panel = o;
            ASSERT_NE(panel, nullptr) << p.path;
            // Shown with whatever holds it (a level's root), as in play.
            for (platform::Transform* t = &panel->transform(); t; t = t->parent())
                if (!t->gameObject().activeSelf()) {
                    t->gameObject().SetActive(true);
                    shown.push_back(&t->gameObject());
                }
            world.Step(0);
        }
        for (const std::string& f : Faults(panel, p.bigBanner))
            ADD_FAILURE() << "scene " << p.scene << ": " << f;
        for (platform::GameObject* o : shown) o->SetActive(false);
        shown.clear();
    }
}

// The title screen's moon is a picture beside the title: at every shape it
// covers no text or control of the menu (the title, the coin counter, the
// buttons) and lies under no ad.
TEST_P(ScreenLayout, TheMenuMoonCoversNothing) {
    ASSERT_TRUE(world.LoadSceneIndexNow(game::scenes::Menu));
    Resize(GetParam());
    world.Step(kScreenLayoutFrame);
    const Rect screen{0, 0, float(world.app.screenWidth), float(world.app.screenHeight)};
    const std::vector<Rect> ads = AdSafeArea::AdRects(world, false);
    for (const char* path :
         {"Canvas/Backdrops/TitleBackdrop/Sky/AdFree/Moon", "Canvas/Backdrops/TitleBackdrop/Sky/AdFree/MoonShade"}) {
        const platform::GameObject* part = world.Find(path);
        ASSERT_TRUE(part && part->activeInHierarchy()) << path;
        const Rect r = part->GetComponent<platform::ui::Image>()->GetScreenRect();
        EXPECT_TRUE(ScreenLayoutInside(r, screen)) << path << " leaves the screen";
        for (const Rect& ad : ads) EXPECT_FALSE(Meet(r, ad)) << path << " is under an ad";
        for (platform::ui::Graphic* g : world.FindObjectsOfType<platform::ui::Graphic>()) {
            if (!g->isActiveAndEnabled() || g->EffectiveColor().a <= 0 || !Matters(*g)) continue;
            EXPECT_FALSE(Meet(r, g->GetScreenRect())) << path << " covers " << ScreenLayoutPath(g->gameObject());
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, ScreenLayout, ::testing::ValuesIn(kShapes),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

}  // namespace
