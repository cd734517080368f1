/*
 * Draws the 3D scene first and the interface over it, with the 2D batch opened and closed around
 * the interface pass alone.
 */
#include "frontend/sdl/GameView.h"

#include "frontend/sdl/SceneRenderer.h"
#include "frontend/sdl/UiRenderer.h"
#include "platform/scene/World.h"

namespace frontend::sdl {

GameView::GameView() : scene_(std::make_unique<SceneRenderer>()), ui_(std::make_unique<UiRenderer>()) {}
GameView::~GameView() = default;

bool GameView::Init(std::string& error) {
    // Stops at the first failure, so `error` keeps that step's reason.
    return batch_.Init(error) && scene_->Init(error);
}

void GameView::Draw(platform::World& world, int width, int height) {
    scene_->Draw(world, width, height);
    batch_.Begin(width, height);
    ui_->Draw(world, batch_, width, height);
    batch_.End();
}

}  // namespace frontend::sdl
