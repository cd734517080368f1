// The windowed front end draws real pictures: a lit scene with its path line,
// particles and interface text, different scenes differently, and PNG
// screenshots that read back as drawn. Runs under Xvfb when there is no display.
// Built only with the windowed front end.
#if defined(NL_HAVE_SDL)
#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <set>

#include "frontend/headless/HeadlessRunner.h"
#include "frontend/sdl/GameSession.h"
#include "frontend/sdl/SceneRenderer.h"
#include "frontend/sdl/UiRenderer.h"
#include "frontend/sdl/Window.h"
#include "frontend/sdl/DisplaySupport.h"
#include "frontend/sdl/TestWindow.h"
#include "platform/Engine.h"
#include "platform/camera/Camera.h"
#include "platform/scene/World.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "support/TempFiles.h"

namespace frontend::sdl {
namespace {

constexpr int kWindowSmokeW = 640, kWindowSmokeH = 360;

struct WindowSmokeStage {
    platform::World world;
    std::unique_ptr<Window> window;
    std::unique_ptr<GameSession> session;

    bool Open(const char* scene) {
        platform::InstallFacilities(world);
        world.app.screenWidth = kWindowSmokeW;
        world.app.screenHeight = kWindowSmokeH;
        if (!world.LoadSceneFile(std::string(NL_TEST_DATA_DIR) + "/sdl/" + scene)) return false;
        return nltest::OpenTestSession(world, kWindowSmokeW, kWindowSmokeH, window, session);
    }
    Image Render(int frames = 3) {
        for (int i = 0; i < frames; ++i) session->Frame(1.0f / 60);
        return session->Capture();
    }
};

int CountPixels(const Image& img, bool (*pred)(const std::uint8_t*)) {
    int n = 0;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) n += pred(img.At(x, y));
    return n;
}

// Fraction of pixels in a screen rectangle (origin bottom-left) that differ clearly between two images.
double ChangedIn(const Image& a, const Image& b, const platform::Rect& r) {
    int changed = 0, total = 0;
    for (int y = int(r.y); y < int(r.y + r.height); ++y)
        for (int x = int(r.x); x < int(r.x + r.width); ++x) {
            const int row = a.height - 1 - y;
            if (x < 0 || row < 0 || x >= a.width || row >= a.height) continue;
            const auto* p = a.At(x, row);
            const auto* q = b.At(x, row);
            changed += std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 40;
            ++total;
        }
    return total ? double(changed) / total : 0;
}

double MeanDifference(const Image& a, const Image& b) {
    double sum = 0;
    for (std::size_t i = 0; i < a.pixels.size(); ++i) sum += std::abs(int(a.pixels[i]) - int(b.pixels[i]));
    return sum / double(a.pixels.size());
}

TEST(WindowSmoke, SceneDrawsLitObjectsLineParticlesAndText) {
    NL_NEED_DISPLAY();
    WindowSmokeStage s;
    ASSERT_TRUE(s.Open("room.json"));
    const Image img = s.Render();
    ASSERT_EQ(img.width, kWindowSmokeW);
    ASSERT_EQ(img.height, kWindowSmokeH);

    // Not one flat colour: a shaded room has many.
    std::set<int> colours;
    for (std::size_t i = 0; i < img.pixels.size(); i += 4)
        colours.insert((img.pixels[i] >> 3) << 10 | (img.pixels[i + 1] >> 3) << 5 | (img.pixels[i + 2] >> 3));
    EXPECT_GT(colours.size(), 200u);

    // The sky at the top corners, the red ball, the green path line and the orange fire.
    const auto* corner = img.At(2, 2);
    EXPECT_NEAR(corner[2], 0xd8, 12) << "sky colour";
    EXPECT_GT(CountPixels(img, [](const std::uint8_t* p) { return p[0] > 120 && p[1] < 70 && p[2] < 70; }), 200);
    EXPECT_GT(CountPixels(img, [](const std::uint8_t* p) { return p[1] > 150 && p[0] < 90 && p[2] < 190; }), 80);
    EXPECT_GT(CountPixels(img, [](const std::uint8_t* p) { return p[0] > 180 && p[1] > 60 && p[1] < 170 && p[2] < 80; }),
              20);
    // Shadows darken part of the floor.
    s.session->view().scene().shadows = false;
    const Image unshadowed = s.Render(1);
    int darker = 0;
    for (std::size_t i = 0; i < img.pixels.size(); i += 4) {
        const int lit = unshadowed.pixels[i] + unshadowed.pixels[i + 1] + unshadowed.pixels[i + 2];
        darker += lit - (img.pixels[i] + img.pixels[i + 1] + img.pixels[i + 2]) > 60;
    }
    EXPECT_GT(darker, 300) << "pixels in shadow";
    s.session->view().scene().shadows = true;

    // The mission text: clear it and only its own rectangle changes.
    auto* text = s.world.Find("Canvas/MissionPanel/MissionText")->GetComponent<platform::ui::Text>();
    ASSERT_NE(text, nullptr);
    const platform::Rect box = text->GetScreenRect();
    ASSERT_GT(box.width, 100);
    const Image withText = s.Render(1);
    EXPECT_GT(s.session->view().ui().textsDrawn(), 0);
    text->text.clear();
    const Image withoutText = s.Render(1);
    EXPECT_GT(ChangedIn(withText, withoutText, box), 0.05) << "the text region differs from its background";
    EXPECT_LT(ChangedIn(withText, withoutText, {0, 0, float(kWindowSmokeW), box.y - 2}), 0.001) << "nothing else moved";
}

TEST(WindowSmoke, DifferentScenesGiveDifferentPictures) {
    NL_NEED_DISPLAY();
    WindowSmokeStage s;
    ASSERT_TRUE(s.Open("room.json"));
    const Image day = s.Render();
    ASSERT_TRUE(s.world.LoadSceneFile(std::string(NL_TEST_DATA_DIR) + "/sdl/night.json"));
    const Image night = s.Render();
    EXPECT_GT(MeanDifference(day, night), 30.0);
    // The night's red timer text is drawn in the top-right corner.
    int red = 0;
    for (int y = 0; y < 80; ++y)
        for (int x = kWindowSmokeW - 220; x < kWindowSmokeW; ++x) {
            const auto* p = night.At(x, y);
            red += p[0] > 150 && p[1] < 120;
        }
    EXPECT_GT(red, 50);
}

TEST(WindowSmoke, OutlinePassesDrawARimAroundTheObjectOnly) {
    NL_NEED_DISPLAY();
    WindowSmokeStage s;
    ASSERT_TRUE(s.Open("outline.json"));
    // Full resolution: a scaled picture would soften the rim's edges.
    s.session->SetQualityOverride(Quality::High);
    const Image img = s.Render();
    EXPECT_EQ(s.session->view().scene().stats().outlinePasses, 2);
    auto yellow = [](const std::uint8_t* p) { return p[0] > 200 && p[1] > 200 && p[2] < 80; };
    auto blue = [](const std::uint8_t* p) { return p[2] > 90 && p[0] < 90; };
    EXPECT_TRUE(blue(img.At(kWindowSmokeW / 2, kWindowSmokeH / 2))) << "the box itself is not covered";
    // Walking right from the centre: box, then rim, then sky.
    int x = kWindowSmokeW / 2;
    while (x < kWindowSmokeW && blue(img.At(x, kWindowSmokeH / 2))) ++x;
    int rim = 0;
    while (x < kWindowSmokeW && yellow(img.At(x, kWindowSmokeH / 2))) ++x, ++rim;
    EXPECT_GE(rim, 3);
    EXPECT_LE(rim, 12);
    ASSERT_LT(x, kWindowSmokeW);
    EXPECT_LT(img.At(x + 2, kWindowSmokeH / 2)[0], 30) << "sky past the rim";
}

// The game's own menu and first story level, once they are in the build list.
TEST(WindowSmoke, MenuAndStoryLevelRenderWithContent) {
    NL_NEED_DISPLAY();
    std::vector<Image> shots;
    for (int scene : {1, 2}) {
        const testsupport::TempFolder dir;
        RunOptions o;
        o.dataDir = dir.path();
        o.scene = 0;
        o.headless = false;
        auto world = CreateGameWorld(o);
        ASSERT_TRUE(world);
        if (world->sceneCountInBuildSettings() <= scene) GTEST_SKIP() << "scene " << scene << " is not built yet";
        ASSERT_TRUE(world->LoadSceneIndexNow(scene));
        world->app.screenWidth = kWindowSmokeW;
        world->app.screenHeight = kWindowSmokeH;
        std::string error;
        auto window = nltest::OpenTestWindow(kWindowSmokeW, kWindowSmokeH, error);
        ASSERT_TRUE(window) << error;
        {
            GameSession session(*world, *window);
            ASSERT_TRUE(session.Init(error)) << error;
            // Long enough for a fade-in to clear.
            for (int i = 0; i < 90; ++i) session.Frame(1.0f / 30);
            shots.push_back(session.Capture());
            EXPECT_GT(session.view().ui().textsDrawn(), 0) << "scene " << scene << " shows some text";
        }
        std::set<int> colours;
        const Image& img = shots.back();
        for (std::size_t i = 0; i < img.pixels.size(); i += 4)
            colours.insert((img.pixels[i] >> 3) << 10 | (img.pixels[i + 1] >> 3) << 5 | (img.pixels[i + 2] >> 3));
        EXPECT_GT(colours.size(), 50u) << "scene " << scene << " is not one flat colour";
        world.reset();
        window.reset();
    }
    EXPECT_GT(MeanDifference(shots[0], shots[1]), 10.0) << "the menu and the story level look different";
}

// A rig's arm that swings the camera through the ceiling: the picture is
// drawn from just under it, on the same line of sight, never from above.
// Something loose in the way (a body) does not move the view.
TEST(WindowSmoke, ViewThroughTheCeilingIsDrawnFromInside) {
    NL_NEED_DISPLAY();
    WindowSmokeStage s;
    ASSERT_TRUE(s.Open("low_ceiling.json"));
    s.Render();
    const auto* cam = platform::camera::Camera::Main(s.world);
    ASSERT_NE(cam, nullptr);
    const auto rig = cam->pose();
    ASSERT_GT(rig.position.y, 2.9f) << "the fixture's arm reaches above the ceiling";
    const CameraView drawn = s.session->view().scene().lastCamera();
    EXPECT_LT(drawn.position.y, 2.8f);
    EXPECT_GT(drawn.position.y, 2.6f) << "just under the ceiling, not at the player";
    const platform::Vec3 forward = rig.rotation * platform::math::kForward;
    const platform::Vec3 moved = drawn.position - rig.position;
    EXPECT_NEAR(glm::length(glm::cross(moved, forward)), 0.0f, 1e-3f) << "same line of sight";
    EXPECT_GT(glm::dot(moved, forward), 0.0f);

    platform::GameObject* ceiling = s.world.Find("Ceiling");
    platform::GameObject* crate = s.world.Find("Crate");
    ASSERT_TRUE(ceiling && crate);
    ceiling->SetActive(false);
    crate->transform().SetPosition({0, 1.6f, -1.5f});
    s.Render();
    const CameraView clear = s.session->view().scene().lastCamera();
    EXPECT_NEAR(glm::distance(clear.position, cam->pose().position), 0.0f, 1e-4f);
}

TEST(WindowSmoke, ScreenshotPngReadsBackAsDrawn) {
    NL_NEED_DISPLAY();
    WindowSmokeStage s;
    ASSERT_TRUE(s.Open("night.json"));
    const Image img = s.Render();
    const testsupport::TempFolder shotDir;
    const auto file = shotDir.path() / "shot.png";
    ASSERT_TRUE(WritePng(file, img));
    int w = 0, h = 0, n = 0;
    unsigned char* back = stbi_load(file.string().c_str(), &w, &h, &n, 4);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(w, kWindowSmokeW);
    EXPECT_EQ(h, kWindowSmokeH);
    EXPECT_TRUE(std::equal(img.pixels.begin(), img.pixels.end(), back));
    stbi_image_free(back);
    // Named after the time, never overwriting an earlier one.
    const testsupport::TempFolder dir;
    const auto first = NextScreenshotPath(dir.path());
    ASSERT_TRUE(WritePng(first, img));
    EXPECT_NE(NextScreenshotPath(dir.path()), first);
}

}  // namespace
}  // namespace frontend::sdl

#endif  // NL_HAVE_SDL
