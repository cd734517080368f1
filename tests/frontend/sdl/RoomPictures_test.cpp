// Every room of the house in a real window, by day (the story scene) and by
// night, from a fixed camera in a corner: each picture shows a wide range of
// colours, and no pure-white band where the walls meet the ceiling (light
// leaking past the ceiling's shadow). The pictures are written to
// docs/rooms/ when NL_WRITE_ROOM_PICTURES names the docs folder.
// Built only with the windowed front end.
#if defined(NL_HAVE_SDL)
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "frontend/headless/HeadlessRunner.h"
#include "frontend/sdl/DisplaySupport.h"
#include "frontend/sdl/GameSession.h"
#include "frontend/sdl/SceneRenderer.h"
#include "frontend/sdl/TestWindow.h"
#include "frontend/sdl/Window.h"
#include "frontend/sdl/WindowedRunner.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/scene/World.h"
#include "support/TempFiles.h"

namespace frontend::sdl {
namespace {

using platform::Vec3;

constexpr int kRoomPicturesW = 1280, kRoomPicturesH = 720;

struct Room {
    const char* name;
    Vec3 eye;     // in a corner, at head height
    Vec3 target;  // the far part of the room
};

// The house is 20 x 16 m: the hallway runs front to back between x -2 and 2,
// kitchen, store room and nursery west of it, living room, bathroom and bedroom east.
const Room kRooms[] = {
    {"hallway", {0, 1.8f, -7.3f}, {0, 0.9f, 2}},
    {"kitchen", {-2.6f, 1.9f, -2.6f}, {-7, 0.7f, -6}},
    {"store-room", {-2.6f, 1.9f, 0.5f}, {-8, 0.6f, -1}},
    {"nursery", {-2.6f, 1.9f, 1.6f}, {-7.5f, 0.7f, 6}},
    {"living-room", {2.6f, 1.9f, 0.4f}, {7.5f, 0.7f, -5.5f}},
    {"bathroom", {2.5f, 1.9f, 1.5f}, {5, 0.6f, 6.5f}},
    {"bedroom", {6.5f, 1.9f, 1.5f}, {9, 0.6f, 6}},
};

// How colourful a picture is: the distinct colours at 5 bits a channel (a
// grey box has a few dozen at most) and the hues, in twelve sectors of the
// colour wheel, that each cover at least 1% of the picture with some saturation.
struct Colourfulness {
    int colours = 0;
    int hues = 0;
};

Colourfulness Measure(const Image& img) {
    std::set<int> colours;
    int hue[12] = {};
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            const auto* p = img.At(x, y);
            colours.insert((p[0] >> 3) << 10 | (p[1] >> 3) << 5 | (p[2] >> 3));
            const int hi = std::max({p[0], p[1], p[2]}), lo = std::min({p[0], p[1], p[2]});
            if (hi < 24 || hi - lo < 0.15 * hi) continue;  // too dark or too grey to have a hue
            const float d = float(hi - lo);
            float h = hi == p[0] ? float(p[1] - p[2]) / d : hi == p[1] ? 2 + float(p[2] - p[0]) / d : 4 + float(p[0] - p[1]) / d;
            if (h < 0) h += 6;
            ++hue[std::min(11, int(h * 2))];
        }
    Colourfulness c;
    c.colours = int(colours.size());
    for (int n : hue) c.hues += n >= img.width * img.height / 100;
    return c;
}

// The longest run of pure-white pixels along any row.
int LongestWhiteRun(const Image& img) {
    int longest = 0;
    for (int y = 0; y < img.height; ++y) {
        int run = 0;
        for (int x = 0; x < img.width; ++x) {
            const auto* p = img.At(x, y);
            run = p[0] >= 252 && p[1] >= 252 && p[2] >= 252 ? run + 1 : 0;
            longest = std::max(longest, run);
        }
    }
    return longest;
}

class Pictures {
public:
    bool Open(int scene) {
        frontend::RunOptions o;
        o.dataDir = dir_.path();
        o.scene = scene;
        o.headless = false;
        if (!game_.Open(o, kRoomPicturesW, kRoomPicturesH)) return false;
        platform::World& world = game_.world();
        // A camera of our own, cut to at once, wins over the game's.
        target_ = world.CreateObject("RoomCameraTarget");
        camera_ = world.CreateObject("RoomCamera")->AddComponent<platform::camera::VirtualCamera>();
        camera_->blendTime = 0;
        camera_->priority = 1000;
        camera_->lookAt = &target_->transform();
        // Past the fade-in and the first mission text.
        for (int i = 0; i < 150; ++i) game_.session().Frame(1.0f / 60);
        return true;
    }

    // The 3D picture only: the interface would hide the walls' tops.
    Image Shoot(const Room& room) {
        camera_->transform().SetPosition(room.eye);
        target_->transform().SetPosition(room.target);
        GameSession& session = game_.session();
        for (int i = 0; i < 3; ++i) session.Frame(1.0f / 60);
        session.view().scene().Draw(game_.world(), kRoomPicturesW, kRoomPicturesH);
        return session.Capture();
    }

private:
    testsupport::TempFolder dir_;
    nltest::WindowedGame game_;
    platform::camera::VirtualCamera* camera_ = nullptr;
    platform::GameObject* target_ = nullptr;
};

TEST(RoomPictures, EveryRoomByDayAndNightShowsColoursAndNoWhiteBandAtTheWallTops) {
    NL_NEED_DISPLAY();
    const char* docs = std::getenv("NL_WRITE_ROOM_PICTURES");
    if (docs) std::filesystem::create_directories(std::filesystem::path(docs) / "rooms");
    for (const auto& [scene, time] : {std::pair{2, "day"}, std::pair{3, "night"}}) {
        SCOPED_TRACE(time);
        Pictures pictures;
        ASSERT_TRUE(pictures.Open(scene));
        for (const Room& room : kRooms) {
            SCOPED_TRACE(room.name);
            const Image img = pictures.Shoot(room);
            const Colourfulness c = Measure(img);
            EXPECT_GE(c.colours, 80);
            EXPECT_GE(c.hues, 1);
            EXPECT_LT(LongestWhiteRun(img), 24);
            if (docs) {
                EXPECT_TRUE(WritePng(std::filesystem::path(docs) / "rooms" /
                                         (std::string(room.name) + "-" + time + ".png"),
                                     img));
            }
        }
    }
}

}  // namespace
}  // namespace frontend::sdl

#endif  // NL_HAVE_SDL
