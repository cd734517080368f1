#pragma once
// The game started as a player starts it (the start-up scene, then the menu)
// in a data folder of its own, then one scene opened and given time to
// settle: the benchmarks that time a scene of the shipped game start here.
#include <functional>
#include <memory>

#include "core/GameState.h"
#include "frontend/headless/HeadlessRunner.h"
#include "game/Game.h"
#include "platform/app/Log.h"
#include "platform/scene/World.h"
#include "support/TempFiles.h"

namespace bench {

struct GameAt {
    testsupport::TempFolder dir;
    std::unique_ptr<platform::World> world;

    // `choose` runs at the menu, before `scene` loads (it sets the level or
    // night); `settleFrames` frames of 1/60 s run after. `world` is empty
    // when the game or the scene did not start.
    GameAt(int scene, const std::function<void()>& choose, int settleFrames) {
        if (dir.path().empty()) return;
        frontend::RunOptions options;
        options.dataDir = dir.path();
        world = frontend::CreateGameWorld(options);
        if (!world) return;
        platform::log::Init(dir.path(), /*console=*/false);  // the lines would swamp the timings
        for (int i = 0; i < 600 && world->activeSceneBuildIndex() != game::scenes::Menu; ++i)
            world->Step(kFrame);
        choose();
        if (!world->LoadSceneIndexNow(scene)) world.reset();
        for (int i = 0; world && i < settleFrames; ++i) world->Step(kFrame);
    }
    ~GameAt() {
        world.reset();
        platform::log::Init({});
        game::ResetProcessState();
    }
    GameAt(const GameAt&) = delete;
    GameAt& operator=(const GameAt&) = delete;

    static constexpr float kFrame = 1.0f / 60;
};

}  // namespace bench
