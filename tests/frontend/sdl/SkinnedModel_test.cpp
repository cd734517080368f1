// The people models in a real window: skinned on the GPU, posed by their
// animators. Runs under Xvfb when there is no display. With NL_SHOTS_DIR set
// the pictures are also written there (that is how docs/people-*.png are made).
#if defined(NL_HAVE_SDL)
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "frontend/sdl/DisplaySupport.h"
#include "frontend/sdl/GameSession.h"
#include "frontend/sdl/Screenshot.h"
#include "frontend/sdl/TestWindow.h"
#include "platform/Engine.h"
#include "platform/animation/Animator.h"
#include "platform/render/Renderer.h"
#include "platform/scene/World.h"

namespace frontend::sdl {
namespace {

constexpr int kSkinnedModelW = 640, kSkinnedModelH = 480;

struct People {
    platform::World world;
    std::unique_ptr<Window> window;
    std::unique_ptr<GameSession> session;

    bool Open(const char* scene = "people.json") {
        platform::InstallFacilities(world);
        world.app.screenWidth = kSkinnedModelW;
        world.app.screenHeight = kSkinnedModelH;
        if (!world.LoadSceneFile(std::string(NL_TEST_DATA_DIR) + "/sdl/" + scene)) return false;
        return nltest::OpenTestSession(world, kSkinnedModelW, kSkinnedModelH, window, session);
    }
    platform::animation::Animator& Animator(const char* name) {
        return *world.Find(name)->GetComponent<platform::animation::Animator>();
    }
    Image Run(float seconds) {
        for (int i = 0, n = int(seconds * 60); i < n; ++i) session->Frame(1.0f / 60);
        return session->Capture();
    }
    void Keep(const Image& img, const char* name) {
        if (const char* dir = std::getenv("NL_SHOTS_DIR")) {
            EXPECT_TRUE(WritePng(std::filesystem::path(dir) / name, img));
        }
    }
};

// Pixels of rows [top, bottom) (from the top of the picture) that differ clearly.
int ChangedRows(const Image& a, const Image& b, int top, int bottom) {
    int changed = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < a.width; ++x) {
            const auto* p = a.At(x, y);
            const auto* q = b.At(x, y);
            changed += std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 60;
        }
    return changed;
}

TEST(SkinnedModels, WalkingMovesTheLimbsOfTheStandingFigures) {
    NL_NEED_DISPLAY();
    People s;
    ASSERT_TRUE(s.Open());
    const Image standing = s.Run(0.5f);
    s.Keep(standing, "people-standing.png");
    // Standing still twice gives the same legs: only breathing moves.
    const Image stillStanding = s.Run(0.05f);
    const int legsTop = kSkinnedModelH * 62 / 100, legsBottom = kSkinnedModelH * 96 / 100;
    const int idleChange = ChangedRows(standing, stillStanding, legsTop, legsBottom);

    s.Animator("Player").SetFloat("vertical", 1);
    s.Animator("Baby").SetFloat("move", 1);
    const Image walking = s.Run(0.55f);
    s.Keep(walking, "people-walking.png");
    const int walkChange = ChangedRows(standing, walking, legsTop, legsBottom);
    EXPECT_GT(walkChange, 1500) << "the legs stride";
    EXPECT_GT(walkChange, 10 * std::max(idleChange, 1)) << "far more than breathing moves them";
    // The figures stay where they stand: the sky at the top is untouched.
    EXPECT_LT(ChangedRows(standing, walking, 0, kSkinnedModelH / 20), 50);
}

TEST(SkinnedModels, BabiesSitSleepAndAreCarriedAndSwitchedOffRenderersHideThem) {
    NL_NEED_DISPLAY();
    People s;
    ASSERT_TRUE(s.Open("people_poses.json"));
    s.Animator("Player").SetBool("carry", true);
    const Image posed = s.Run(1.0f);
    s.Keep(posed, "people-poses.png");
    // As the pick-up does: the baby's skinned renderers off, and it is gone.
    for (auto* r : s.world.Find("Baby")->GetComponentsInChildren<platform::render::SkinnedMeshRenderer>()) r->SetEnabled(false);
    const Image hidden = s.Run(0.05f);
    int changed = 0;
    for (int y = 0; y < kSkinnedModelH; ++y)
        for (int x = 0; x < kSkinnedModelW; ++x) {
            const auto* p = posed.At(x, y);
            const auto* q = hidden.At(x, y);
            changed += std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 60;
        }
    EXPECT_GT(changed, 800) << "the sitting baby was drawn, and no longer is";
}

}  // namespace
}  // namespace frontend::sdl
#endif
