// The interface model on screen: placement from the reference resolution,
// group opacity, greyed buttons, radial fills, aligned text, open dropdown
// lists, and the simulated ads with a close button that works.
// Built only with the windowed front end.
#if defined(NL_HAVE_SDL)
#include <gtest/gtest.h>

#include "frontend/sdl/DisplaySupport.h"
#include "frontend/sdl/TestWindow.h"
#include "frontend/sdl/GameSession.h"
#include "frontend/sdl/UiRenderer.h"
#include "frontend/sdl/Window.h"
#include "platform/Engine.h"
#include "platform/input/Input.h"
#include "platform/render/RenderSettings.h"
#include "platform/scene/World.h"
#include "platform/services/Services.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace frontend::sdl {
namespace {

using platform::Color;
using platform::Vec2;
namespace ui = platform::ui;

// The window has half the width and half the height of the 1280x720 reference set in UiStage, so
// one reference unit is half a pixel on both axes. UiDrawingPx relies on that ratio.
constexpr int kUiDrawingW = 640, kUiDrawingH = 360;

// A test builds its interface first, then calls Open, then Render; the session is null until Open
// has filled it. Members are destroyed in reverse order, so the session goes before the window,
// and both go before the world they were opened on.
struct UiStage {
    platform::World world;
    platform::GameObject* canvas = nullptr;
    std::unique_ptr<Window> window;
    std::unique_ptr<GameSession> session;

    UiStage() {
        platform::InstallFacilities(world);
        platform::services::Services::Of(world);
        world.app.screenWidth = kUiDrawingW;
        world.app.screenHeight = kUiDrawingH;
        auto* look = world.CreateObject("Look")->AddComponent<platform::render::RenderSettings>();
        // A black sky gives empty areas a known colour: the checks for 0,0,0, the blended red and
        // the count of text pixels all depend on it.
        look->skyColor = Color::Black();
        canvas = world.CreateObject("Canvas");
        // Laid out for twice this screen: everything shows at half size.
        canvas->AddComponent<ui::Canvas>()->referenceResolution = {1280, 720};
    }
    // A box centred `at` reference pixels from the screen centre.
    platform::GameObject* Box(const char* name, platform::GameObject* parent, Vec2 at, Vec2 size) {
        // The parent is dereferenced, so it must not be null. Creation order is also sibling
        // order, which decides what is drawn on top.
        auto* o = world.CreateObject(name, &parent->transform());
        auto* rt = o->AddComponent<ui::RectTransform>();
        rt->anchoredPosition = at;
        rt->sizeDelta = size;
        return o;
    }
    // A null parent means the canvas itself.
    ui::Image* ImageBox(const char* name, Vec2 at, Vec2 size, Color c, platform::GameObject* parent = nullptr) {
        auto* img = Box(name, parent ? parent : canvas, at, size)->AddComponent<ui::Image>();
        img->color = c;
        return img;
    }
    bool Open() { return nltest::OpenTestSession(world, kUiDrawingW, kUiDrawingH, window, session); }
    Image Render() {
        // One frame is drawn for each call, so a change made by a test shows up only in the
        // picture taken after it.
        session->Frame(1.0f / 60);
        return session->Capture();
    }
};

// A pixel `at` reference pixels from the centre (y up), as drawn at half size.
const std::uint8_t* UiDrawingPx(const Image& img, Vec2 at) {
    // Halves the offset and flips y, because image rows run downwards: {-400, 200} becomes column
    // 320 - 200 = 120 and row 180 - 100 = 80. Offsets have to stay inside the 1280x720 reference
    // area.
    return img.At(int(kUiDrawingW / 2 + at.x / 2), int(kUiDrawingH / 2 - at.y / 2));
}

// Each channel may be off by up to 12, which leaves room for rounding in blending; alpha is not
// compared.
bool Rgb(const std::uint8_t* p, int r, int g, int b) {
    return std::abs(p[0] - r) <= 12 && std::abs(p[1] - g) <= 12 && std::abs(p[2] - b) <= 12;
}

// to_string prints the channels as numbers; streaming the bytes directly would print characters.
std::string Show(const std::uint8_t* p) {
    return std::to_string(p[0]) + "," + std::to_string(p[1]) + "," + std::to_string(p[2]);
}

// Each element has its own area of the canvas, so one scene and one picture serve all the checks.
TEST(UiDrawing, ImagesGroupsButtonsFillsAndText) {
    NL_NEED_DISPLAY();
    UiStage s;
    s.ImageBox("Red", {-400, 200}, {120, 120}, Color::Red());
    auto* group = s.Box("Faded", s.canvas, {0, 200}, {120, 120});
    // Only the group is faded; its child stays opaque red. Over the black sky the child should
    // come out at about 255 * 0.5 = 128.
    group->AddComponent<ui::CanvasGroup>()->alpha = 0.5f;
    s.ImageBox("FadedRed", {0, 0}, {120, 120}, Color::Red(), group);
    // White, so that the colour read back is that of the disabled tint alone.
    auto* greyed = s.ImageBox("PickButton", {400, 200}, {120, 120}, Color::White());
    greyed->gameObject().AddComponent<ui::Button>()->interactable = false;
    // The box spans x -500 to -300 and y -250 to -50. The three samples below lie 50 units from
    // its centre on each axis, well inside their quarters.
    auto* pie = s.ImageBox("Timer", {-400, -150}, {200, 200}, Color::Green());
    pie->type = ui::ImageType::Filled;
    pie->fillMethod = ui::FillMethod::Radial360;
    pie->fillAmount = 0.25f;
    // The box spans x 50 to 550 and y -200 to -100, which sets the ranges given to inkIn.
    auto* label = s.Box("Label", s.canvas, {300, -150}, {500, 100})->AddComponent<ui::Text>();
    label->text = "ЖЖЖ";
    label->fontSize = 60;
    label->color = Color::White();
    label->alignment = ui::TextAnchor::MiddleRight;
    ASSERT_TRUE(s.Open());
    s.Render();  // controls tint their graphics during the frame
    const Image img = s.Render();

    EXPECT_TRUE(Rgb(UiDrawingPx(img, {-400, 200}), 255, 0, 0)) << Show(UiDrawingPx(img, {-400, 200}));
    EXPECT_TRUE(Rgb(UiDrawingPx(img, {0, 200}), 128, 0, 0)) << "half the group's opacity: " << Show(UiDrawingPx(img, {0, 200}));
    EXPECT_TRUE(Rgb(UiDrawingPx(img, {400, 200}), 100, 100, 100)) << "greyed out: " << Show(UiDrawingPx(img, {400, 200}));
    // A quarter pie from the bottom, clockwise: the lower-left quarter.
    EXPECT_TRUE(Rgb(UiDrawingPx(img, {-450, -200}), 0, 255, 0)) << Show(UiDrawingPx(img, {-450, -200}));
    EXPECT_TRUE(Rgb(UiDrawingPx(img, {-350, -200}), 0, 0, 0));
    EXPECT_TRUE(Rgb(UiDrawingPx(img, {-450, -100}), 0, 0, 0));
    // Right-aligned text: ink in the right end of its box, none in the left.
    auto inkIn = [&](float x0, float x1) {
        int ink = 0;
        // A step of 2 reference units is one screen pixel, so each pixel is counted once. A strip
        // 200 units wide gives 100 * 40 = 4000 samples, and the red channel is enough for white on
        // black.
        for (float x = x0; x < x1; x += 2)
            for (float y = -190; y < -110; y += 2) ink += UiDrawingPx(img, {x, y})[0] > 128;
        return ink;
    };
    EXPECT_GT(inkIn(350, 550), 40);
    EXPECT_EQ(inkIn(50, 250), 0);
}

TEST(UiDrawing, OpenDropdownListsItsOptionsOnTop) {
    NL_NEED_DISPLAY();
    UiStage s;
    auto* bg = s.ImageBox("Language", {0, 100}, {400, 80}, Color{0.2f, 0.2f, 0.8f, 1});
    auto* dropdown = bg->gameObject().AddComponent<ui::Dropdown>();
    dropdown->AddOptions(std::vector<std::string>{"English", "Русский", "Français"});
    // Covers y -160 to 40, just below the dropdown's lower edge at 60, where the list opens. Its
    // channels add up to about 0.8 * 255 = 204, under the limit of 300 used for the closed
    // picture.
    s.ImageBox("Under", {0, -60}, {400, 200}, Color{0.6f, 0.1f, 0.1f, 1});  // later sibling, normally on top
    ASSERT_TRUE(s.Open());
    // Taken before Show as the baseline: the same pixel must be dark here and bright once the list
    // is open.
    const Image closed = s.Render();
    dropdown->Show();
    ASSERT_TRUE(dropdown->IsExpanded());
    const Image open = s.Render();
    const auto item = dropdown->ItemScreenRect(1);
    // The item's rectangle is in screen pixels with y upwards, so it needs the flip to image rows
    // but no halving.
    const auto* p = open.At(int(item.x + 4), int(kUiDrawingH - (item.y + item.height / 2)));
    const auto* q = closed.At(int(item.x + 4), int(kUiDrawingH - (item.y + item.height / 2)));
    EXPECT_GT(p[0] + p[1] + p[2], 600) << "the list is drawn over everything: " << Show(p);
    EXPECT_LT(q[0] + q[1] + q[2], 300) << Show(q);
}

TEST(UiDrawing, AdCardCoversTheGameAndItsCloseButtonCloses) {
    NL_NEED_DISPLAY();
    UiStage s;
    // Fills the whole canvas, so a pixel that isn't green shows that something was drawn over the
    // game.
    s.ImageBox("Game", {0, 0}, {1280, 720}, Color::Green());
    auto& screen = platform::services::Services::Of(s.world).screen();
    platform::services::BannerStrip strip;
    strip.position = platform::services::AdPosition::Bottom;
    screen.SetBanner(1, strip);
    ASSERT_TRUE(s.Open());
    Image img = s.Render();
    EXPECT_TRUE(Rgb(img.At(kUiDrawingW / 2, kUiDrawingH / 2), 0, 255, 0));
    const auto* banner = img.At(kUiDrawingW / 2, kUiDrawingH - 3);
    EXPECT_GT(banner[0], 200) << "a yellow strip at the bottom: " << Show(banner);
    // High red rules out the green game, and limited blue rules out white.
    EXPECT_LT(banner[2], 190);

    bool closed = false;
    platform::services::AdCard card;
    card.kind = platform::services::CardKind::Interstitial;
    card.network = "first";
    // Declared before the call because the callback captures it by reference and reads it when the
    // card closes, after OpenCard's result has been stored.
    std::uint64_t serial = 0;
    serial = screen.OpenCard(card, {[&] {
                                        closed = true;
                                        screen.RemoveCard(serial);  // as the simulations do
                                    },
                                    nullptr});
    ASSERT_NE(serial, 0u);
    img = s.Render();
    EXPECT_TRUE(Rgb(img.At(kUiDrawingW / 2, kUiDrawingH / 2 + 40), 20, 77, 92)) << Show(img.At(kUiDrawingW / 2, kUiDrawingH / 2 + 40));
    // Read after a Render with the card up. It is a reference into the renderer, while cx and cy
    // below are copies that the finger part uses again.
    const auto& hits = s.session->view().ui().adHits();
    ASSERT_TRUE(hits.cardUp);
    ASSERT_GT(hits.close.width, 0);

    // A click on the card's close button goes to the ad, not to the game.
    const float cx = hits.close.x + hits.close.width / 2, cy = float(kUiDrawingH) - (hits.close.y + hits.close.height / 2);
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = int(cx);
    e.motion.y = int(cy);
    s.session->HandleEvent(e);
    // SDL_Event is a union, so it is cleared to keep the motion data from being read as button
    // fields.
    e = {};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = int(cx);
    e.button.y = int(cy);
    s.session->HandleEvent(e);
    s.Render();
    EXPECT_TRUE(closed);
    EXPECT_FALSE(screen.Card().has_value());

    // A finger works the same, and the game never hears of it.
    closed = false;
    serial = screen.OpenCard(card, {[&] {
                                        closed = true;
                                        screen.RemoveCard(serial);
                                    },
                                    nullptr});
    // Draws the second card before the touch. Card and window are the same as before, so the
    // earlier button position still applies.
    s.Render();
    e = {};
    e.type = SDL_FINGERDOWN;
    e.tfinger.fingerId = 5;
    // SDL gives finger positions as fractions of the window from 0 to 1, not as pixels.
    e.tfinger.x = cx / kUiDrawingW;
    e.tfinger.y = cy / kUiDrawingH;
    s.session->HandleEvent(e);
    // Only the type changes: the finger id and position stay, so the release belongs to the same
    // touch.
    e.type = SDL_FINGERUP;
    s.session->HandleEvent(e);
    s.Render();
    EXPECT_TRUE(closed);
    EXPECT_EQ(s.world.Facility<platform::input::Input>().touchCount(), 0);
}

}  // namespace
}  // namespace frontend::sdl

#endif  // NL_HAVE_SDL
