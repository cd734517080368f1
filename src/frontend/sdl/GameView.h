#pragma once
// Draws one frame of a World: the 3D scene from the live camera, then the
// user interface and whatever the ad services have on screen.
#include <memory>
#include <string>

#include "frontend/sdl/Batch2D.h"

namespace platform {
class World;
}

namespace frontend::sdl {

class SceneRenderer;
class UiRenderer;

class GameView {
public:
    GameView();
    ~GameView();
    // Needs the GL context current. False with the reason when a shader or the font fails.
    bool Init(std::string& error);
    void Draw(platform::World& world, int width, int height);

    SceneRenderer& scene() { return *scene_; }
    UiRenderer& ui() { return *ui_; }
    Batch2D& batch() { return batch_; }

private:
    std::unique_ptr<SceneRenderer> scene_;
    std::unique_ptr<UiRenderer> ui_;
    Batch2D batch_;
};

}  // namespace frontend::sdl
