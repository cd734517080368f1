#pragma once
// Draws the user-interface model: every root canvas in sorting order, its
// images and texts in hierarchy order (so later siblings cover earlier ones),
// open dropdown lists, and on top what the ad services show (a banner strip, a
// full-screen ad card with its close button, the consent form).
#include <string>
#include <vector>

#include "frontend/sdl/Batch2D.h"
#include "frontend/sdl/TextureCache.h"
#include "platform/math/Ray.h"
#include "platform/scene/SceneComponents.h"
#include "platform/ui/Canvas.h"

namespace platform {
class World;
class GameObject;
}  // namespace platform

namespace frontend::sdl {

// Where the ad overlay put its buttons this frame, in screen pixels (origin
// bottom-left), so pointer presses can reach them before the game's UI.
struct AdOverlayHits {
    bool cardUp = false;
    platform::Rect close;
    platform::Rect card;
    std::vector<platform::Rect> banners;
};

class UiRenderer {
public:
    void Draw(platform::World& world, Batch2D& batch, int width, int height);
    const AdOverlayHits& adHits() const { return adHits_; }
    // Texts drawn last frame, with their screen rectangles (tests, debugging).
    int textsDrawn() const { return textsDrawn_; }

private:
    void DrawObject(platform::GameObject& object, Batch2D& batch, int height, bool root);
    void DrawAds(platform::World& world, Batch2D& batch, int width, int height);

    TextureCache sprites_;
    // Kept until the scene's tree changes: a walk of every object each frame cost more than drawing.
    platform::SceneComponents<platform::ui::Canvas> canvases_;
    AdOverlayHits adHits_;
    int textsDrawn_ = 0;
    std::vector<platform::GameObject*> overlays_;  // open dropdown lists, drawn last
};

}  // namespace frontend::sdl
