// The outline on screen: a red cube half hidden behind a blue one, outlined
// in each mode, read back pixel by pixel on both sides of its silhouette.
// Built only with the windowed front end.
#if defined(NL_HAVE_SDL)
#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <string>

#include "frontend/sdl/DisplaySupport.h"
#include "frontend/sdl/GameSession.h"
#include "frontend/sdl/Screenshot.h"
#include "frontend/sdl/TestWindow.h"
#include "frontend/sdl/Window.h"
#include "platform/Engine.h"
#include "platform/camera/Camera.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/RenderAssets.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Renderer.h"
#include "platform/scene/World.h"
#include "platform/services/Services.h"
#include "platform/tween/Tween.h"
#include "rendering/MyOutLine.h"

namespace frontend::sdl {
namespace {

using platform::Color;
using platform::Vec3;
using Mode = MyOutLine::Mode;
namespace render = platform::render;

constexpr int kOutlineDrawingW = 1280, kOutlineDrawingH = 720;

struct OutlineStage {
    platform::World world;
    std::unique_ptr<Window> window;
    std::unique_ptr<GameSession> session;
    MyOutLine* outline = nullptr;
    MyOutLine* babyOutline = nullptr;

    OutlineStage() {
        platform::InstallFacilities(world);
        platform::services::Services::Of(world);
        world.app.screenWidth = kOutlineDrawingW;
        world.app.screenHeight = kOutlineDrawingH;
        world.CreateObject("Look")->AddComponent<render::RenderSettings>()->skyColor = Color::Black();
        auto* eye = world.CreateObject("Camera")->AddComponent<platform::camera::Camera>();
        eye->backgroundColor = Color::Black();
        eye->gameObject().tag = "MainCamera";
        // The target's front face spans about 69 px either side of the centre;
        // the blocker covers the right half of it, rim included.
        platform::GameObject* target = Cube("Target", {0, 0, 5}, Color::Red());
        Cube("Blocker", {0.5f, 0, 3}, Color{0, 0, 1, 1});
        outline = target->AddComponent<MyOutLine>();
        // A skinned mesh has no smooth normals (channel 3 is zero): its rim
        // comes from each vertex's own normal.
        auto* baby = world.CreateObject("Baby");
        baby->transform().SetPosition({-1.6f, 0, 5});
        auto* skin = baby->AddComponent<render::SkinnedMeshRenderer>();
        skin->sharedMesh = render::RenderAssets::Of(world).Primitive(render::PrimitiveType::Cube)->Clone();
        auto material = std::make_shared<render::Material>("Baby", "Unlit");
        material->SetColor(Color::Red());
        skin->sharedMaterials = {material};
        babyOutline = baby->AddComponent<MyOutLine>();
    }
    platform::GameObject* Cube(const char* name, Vec3 at, Color color) {
        auto* o = world.CreateObject(name);
        o->transform().SetPosition(at);
        o->AddComponent<render::MeshFilter>()->sharedMesh =
            render::RenderAssets::Of(world).Primitive(render::PrimitiveType::Cube);
        auto material = std::make_shared<render::Material>(name, "Unlit");
        material->SetColor(color);
        o->AddComponent<render::MeshRenderer>()->sharedMaterials = {material};
        return o;
    }
    bool Open() { return nltest::OpenTestSession(world, kOutlineDrawingW, kOutlineDrawingH, window, session); }
    // Two frames: the properties set now reach the materials in the first.
    Image Render(const char* shot) {
        session->Frame(1.0f / 60);
        session->Frame(1.0f / 60);
        Image image = session->Capture();
        // Set NL_TEST_SHOTS to a folder to look at the frames.
        if (const char* dir = std::getenv("NL_TEST_SHOTS")) WritePng(std::string(dir) + "/" + shot + ".png", image);
        return image;
    }
};

enum class Px { Black, Red, Blue, Green };

const char* Name(Px p) {
    switch (p) {
        case Px::Black: return "black";
        case Px::Red: return "red";
        case Px::Blue: return "blue";
        case Px::Green: return "green";
    }
    return "?";
}

Px Classify(const Image& img, int x, int y) {
    const std::uint8_t* p = img.At(x, y);
    auto near = [&](int r, int g, int b) {
        return std::abs(p[0] - r) <= 8 && std::abs(p[1] - g) <= 8 && std::abs(p[2] - b) <= 8;
    };
    if (near(0, 255, 0)) return Px::Green;  // opaque green, nothing showing through
    if (near(255, 0, 0)) return Px::Red;
    if (near(0, 0, 255)) return Px::Blue;
    if (near(0, 0, 0)) return Px::Black;
    ADD_FAILURE() << "unexpected colour " << int(p[0]) << "," << int(p[1]) << "," << int(p[2]) << " at " << x
                  << "," << y;
    return Px::Black;
}

// Sample points on the middle row (screen rows from the top).
constexpr int kRow = kOutlineDrawingH / 2;
constexpr int kOpenRim = 568;      // just left of the target: the rim in plain view
constexpr int kBeyondRim = 540;    // further left: never part of the outline
constexpr int kOpenInside = 600;   // the target's visible left half
constexpr int kHiddenInside = 680; // the target behind the blocker
constexpr int kHiddenRim = 711;    // just right of the target, behind the blocker
constexpr int kBabyRim = 344;      // just left of the skinned cube

struct ModeCase {
    Mode mode;
    Px openRim, hiddenInside, hiddenRim, babyRim;
    friend void PrintTo(const ModeCase& c, std::ostream* os) { *os << static_cast<int>(c.mode); }
};

TEST(OutlineDrawing, EachModeShowsTheRimAndSilhouetteWhereItSays) {
    NL_NEED_DISPLAY();
    OutlineStage s;
    ASSERT_TRUE(s.Open());
    s.Render("start");
    // A steady width instead of the pulse, so every frame shows the same rim.
    for (MyOutLine* o : {s.outline, s.babyOutline}) {
        platform::tween::Tween::Kill(s.world, *o);
        o->OutlineWidth(10);
    }
    EXPECT_EQ(s.babyOutline->GetComponent<render::SkinnedMeshRenderer>()->sharedMesh->uvDimension(3), 2);

    const ModeCase cases[] = {
        {Mode::OutlineAll, Px::Green, Px::Blue, Px::Green, Px::Green},
        {Mode::OutlineVisible, Px::Green, Px::Blue, Px::Blue, Px::Green},
        {Mode::OutlineHidden, Px::Black, Px::Blue, Px::Green, Px::Black},
        // Where the target is covered its whole shape shows through in green.
        {Mode::OutlineAndSilhouette, Px::Green, Px::Green, Px::Green, Px::Green},
        {Mode::SilhouetteOnly, Px::Black, Px::Green, Px::Blue, Px::Black},
    };
    for (const ModeCase& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c));
        s.outline->OutlineMode(c.mode);
        s.babyOutline->OutlineMode(c.mode);
        const Image img = s.Render(platform::data::EnumNames<Mode>::names[static_cast<int>(c.mode)]);
        EXPECT_STREQ(Name(Classify(img, kOpenRim, kRow)), Name(c.openRim));
        EXPECT_STREQ(Name(Classify(img, kHiddenInside, kRow)), Name(c.hiddenInside));
        EXPECT_STREQ(Name(Classify(img, kHiddenRim, kRow)), Name(c.hiddenRim));
        EXPECT_STREQ(Name(Classify(img, kBabyRim, kRow)), Name(c.babyRim));
        EXPECT_STREQ(Name(Classify(img, kOpenInside, kRow)), "red");
        EXPECT_STREQ(Name(Classify(img, kBeyondRim, kRow)), "black");
    }

    // Disabled: the target and the blocker alone.
    s.outline->OutlineMode(Mode::OutlineAll);
    s.outline->SetEnabled(false);
    const Image off = s.Render("disabled");
    EXPECT_STREQ(Name(Classify(off, kOpenRim, kRow)), "black");
    EXPECT_STREQ(Name(Classify(off, kHiddenRim, kRow)), "blue");
    EXPECT_STREQ(Name(Classify(off, kOpenInside, kRow)), "red");
}

}  // namespace
}  // namespace frontend::sdl
#endif
