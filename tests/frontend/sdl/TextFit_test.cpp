// Every text of every scene in every language, laid out with the font the
// window draws with: it fits its element (no word cut between letters, no
// line below the element's bottom), and nothing drawn later in its button
// covers its letters (a lock over a level number), and texts side by side
// keep their letters apart.
// Texts whose entry changes at run time are checked with every entry of
// their table.
// Built only with the windowed front end (the font atlas is its own).
#if defined(NL_HAVE_SDL)
#include <gtest/gtest.h>

#include <sstream>
#include <utility>
#include <string>
#include <vector>

#include "core/GameState.h"
#include "frontend/sdl/FontAtlas.h"
#include "game/Game.h"
#include "platform/Engine.h"
#include "platform/localization/Localization.h"
#include "platform/localization/LocalizeStringEvent.h"
#include "platform/scene/World.h"
#include "platform/services/AdLayout.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/PortraitLayout.h"
#include "ui/RuntimeTextLocalization.h"

namespace frontend::sdl {
namespace {

using platform::Rect;
namespace loc = platform::localization;

std::string Path(const platform::GameObject& o) {
    std::string p = o.name;
    for (const platform::Transform* t = o.transform().parent(); t; t = t->parent())
        p = t->gameObject().name + "/" + p;
    return p;
}

// Objects under `root` in the order the window draws them.
void DrawOrder(platform::GameObject& root, std::vector<platform::GameObject*>& out) {
    out.push_back(&root);
    for (platform::Transform* child : root.transform().children()) DrawOrder(child->gameObject(), out);
}

bool ActiveBelow(const platform::GameObject& o, const platform::GameObject& top) {
    for (const platform::Transform* t = &o.transform(); t; t = t->parent()) {
        if (!t->gameObject().activeSelf()) return false;
        if (&t->gameObject() == &top) return true;
    }
    return true;
}

std::string Fill(std::string s) {
    // Counters and levels show one or two digits.
    for (std::size_t at; (at = s.find("{0}")) != std::string::npos;) s.replace(at, 3, "13");
    return s;
}

class TextFit : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(font.Load(FontAtlas::kDefaultFont, error)) << error;
        game::ResetProcessState();
    }
    void TearDown() override { game::ResetProcessState(); }

    // What is wrong with `shown` in `text`'s element; empty when it fits.
    std::string Misfit(const platform::ui::Text& text, const std::string& shown) {
        const Rect r = text.GetScreenRect();
        auto* rt = text.rectTransform();
        const float size = float(text.fontSize) * (rt ? rt->pixelScale().y : 1.0f);
        std::istringstream words(shown);
        for (std::string w; words >> w;)
            if (font.Layout(w, size, 0, HAlign::Left).width > r.width + 0.5f)
                return "the word '" + w + "' is wider than the element";
        const TextLayout layout = font.Layout(shown, size, r.width, HAlign::Left);
        if (layout.height > r.height + 0.5f)
            return std::to_string(layout.lineWidths.size()) + " lines do not fit its height";
        return {};
    }

    // The letters' box of a text as drawn (aligned in its element).
    Rect Letters(const platform::ui::Text& text, const std::string& shown) {
        const Rect r = text.GetScreenRect();
        const float size = float(text.fontSize) * text.rectTransform()->pixelScale().y;
        const TextLayout l = font.Layout(shown, size, r.width, HAlign::Left);
        const int a = static_cast<int>(text.alignment);
        const float x = a % 3 == 0 ? r.x : a % 3 == 1 ? r.x + (r.width - l.width) / 2 : r.x + r.width - l.width;
        // Alignment rows run from the top (0) to the bottom (2); y grows upwards here.
        const float fromTop = a / 3 == 0 ? 0 : a / 3 == 1 ? (r.height - l.height) / 2 : r.height - l.height;
        return {x, r.y + r.height - fromTop - l.height, l.width, l.height};
    }

    FontAtlas font;
};

TEST_F(TextFit, EveryTextFitsItsElementInEveryLanguage) {
    // The reference landscape screen and a portrait phone, where the canvas is
    // narrow and texts wrap into more lines.
    for (const auto& [width, height] : {std::pair{1920, 1080}, std::pair{720, 1280}}) {
    SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
    platform::World world;
    platform::InstallFacilities(world);
    world.app.screenWidth = width;
    world.app.screenHeight = height;
    world.app.safeArea = {0, 0, float(width), float(height)};
    world.SetBuildList({"scenes/startup.json", "scenes/menu.json", "scenes/story.json",
                        "scenes/night.json", "scenes/seasonal.json", "scenes/prank.json"});
    auto& strings = loc::Localization::Of(world);
    const std::vector<loc::Locale> locales = strings.availableLocales();
    ASSERT_EQ(locales.size(), 6u);
    int checked = 0;
    for (int scene = game::scenes::Menu; scene <= game::scenes::Prank; ++scene) {
        ASSERT_TRUE(world.LoadSceneIndexNow(scene)) << scene;
        world.Step(1.0f / 60);
        // Hidden panels are measured where they will stand when shown.
        for (auto* layout : world.FindObjectsOfType<PortraitLayout>(true)) layout->Apply();
        for (platform::GameObject* o : world.AllObjects()) {
            auto* text = o->GetComponent<platform::ui::Text>();
            auto* event = o->GetComponent<loc::LocalizeStringEvent>();
            if (!text || !event) continue;
            // The entries this element may show.
            std::string table = event->stringReference.table;
            std::vector<std::string> keys;
            if (auto* runtime = o->GetComponent<RuntimeTextLocalization>()) {
                table = runtime->tableId;
                if (const auto* t = strings.FindTable(table)) keys = t->keys();
            } else if (!event->stringReference.entry.empty()) {
                keys.push_back(event->stringReference.entry);
            }
            const loc::StringTable* t = strings.FindTable(table);
            if (!t) continue;
            for (const loc::Locale& locale : locales)
                for (const std::string& key : keys) {
                    std::optional<std::string> shown = t->Find(key, locale.code);
                    if (!shown || shown->empty()) continue;
                    ++checked;
                    const std::string why = Misfit(*text, Fill(*shown));
                    if (!why.empty())
                        ADD_FAILURE() << "scene " << scene << ": " << Path(*o) << " [" << locale.code
                                      << "] " << table << "/" << key << " \"" << *shown << "\": " << why;
                }
        }
        // Side by side texts (a label and its value) keep their letters apart.
        for (platform::GameObject* parent : world.AllObjects()) {
            std::vector<std::pair<Rect, platform::GameObject*>> letters;
            for (platform::Transform* child : parent->transform().children()) {
                platform::GameObject& o = child->gameObject();
                auto* text = o.GetComponent<platform::ui::Text>();
                if (!text || !o.activeSelf()) continue;
                // Texts the code writes are empty until it does: a percentage's width.
                letters.push_back({Letters(*text, text->text.empty() ? "100%" : text->text), &o});
            }
            for (std::size_t i = 0; i < letters.size(); ++i)
                for (std::size_t j = i + 1; j < letters.size(); ++j)
                    if (platform::services::Overlap(letters[i].first, letters[j].first))
                        ADD_FAILURE() << "scene " << scene << ": the letters of " << Path(*letters[i].second)
                                      << " and " << Path(*letters[j].second) << " overlap";
        }
        // Nothing drawn after a button's text in that button covers the letters.
        for (auto* button : world.FindObjectsOfType<platform::ui::Button>(true)) {
            std::vector<platform::GameObject*> order;
            DrawOrder(button->gameObject(), order);
            for (std::size_t i = 0; i < order.size(); ++i) {
                auto* text = order[i]->GetComponent<platform::ui::Text>();
                if (!text || !ActiveBelow(*order[i], button->gameObject())) continue;
                const std::string shown = text->text.empty() ? "13" : text->text;
                const Rect letters = Letters(*text, shown);
                for (std::size_t j = i + 1; j < order.size(); ++j) {
                    auto* image = order[j]->GetComponent<platform::ui::Image>();
                    if (!image || image->color.a < 0.5f || !ActiveBelow(*order[j], button->gameObject()))
                        continue;
                    if (platform::services::Overlap(letters, image->GetScreenRect()))
                        ADD_FAILURE() << "scene " << scene << ": " << Path(*order[j]) << " covers the text of "
                                      << Path(*order[i]) << " \"" << shown << "\"";
                }
            }
        }
    }
    EXPECT_GT(checked, 0);
    }
}

}  // namespace
}  // namespace frontend::sdl

#endif  // NL_HAVE_SDL
