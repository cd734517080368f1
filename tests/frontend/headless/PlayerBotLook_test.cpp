// The bots' shared player layer turning the camera with a finger on the touch
// field: when the game lets go of the field under the finger (controls hidden
// and shown, a dialogue, a reset), the next look presses it afresh and turns on.
#include <gtest/gtest.h>

#include "frontend/headless/bot/PlayerBot.h"
#include "platform/Engine.h"
#include "platform/app/Log.h"
#include "platform/math/Math.h"
#include "platform/ui/TouchField.h"
#include "player/ThirdPersonController.h"
#include "support/UiBuilder.h"

namespace {

using frontend::bot::Outcome;

constexpr float kPlayerBotLookStep = 1.0f / 60;

// Looks at one heading every frame; nothing else.
class LookBot : public frontend::bot::PlayerBot {
public:
    LookBot(ThirdPersonController& player, platform::ui::TouchField& field)
        : PlayerBot(frontend::AutoplayOptions{}, kPlayerBotLookStep, nullptr), field_(field) {
        tpc_ = &player;
    }
    float yaw = 0;
    Outcome Tick(platform::World& world) override {
        if (Outcome o = BeginFrame(world); o != Outcome::Running) return o;
        Look(yaw, 0);
        return Outcome::Running;
    }

protected:
    platform::ui::TouchField* LookField() const override { return &field_; }
    frontend::bot::CrossHair Aim() const override { return {}; }

private:
    platform::ui::TouchField& field_;
};

struct LookStage {
    LookStage() : ui(world, 1280, 720) {
        platform::InstallFacilities(world);
        platform::GameObject* area = ui.Box("Look", {640, 0, 640, 720});
        area->AddComponent<platform::ui::Image>();
        field = area->AddComponent<platform::ui::TouchField>();
        player = world.CreateObject("Player")->AddComponent<ThirdPersonController>();
        player->touch = field;
        world.Step(kPlayerBotLookStep);  // started: the controller's touch speed is set
    }
    // Frames of the bot and the game until the camera's heading is within a
    // degree of `yaw`; false when `frames` pass first.
    bool TurnTo(LookBot& bot, float yaw, int frames, int releaseEvery = 0) {
        bot.yaw = yaw;
        for (int i = 1; i <= frames; ++i) {
            if (std::abs(platform::math::DeltaAngle(player->_camrigTargetYaw, yaw)) < 1) return true;
            bot.Tick(world);
            world.Step(kPlayerBotLookStep);
            if (releaseEvery > 0 && i % releaseEvery == 0) field->Release();  // the game lets go
        }
        return std::abs(platform::math::DeltaAngle(player->_camrigTargetYaw, yaw)) < 1;
    }

    platform::World world;
    testsupport::UiBuilder ui;
    platform::ui::TouchField* field = nullptr;
    ThirdPersonController* player = nullptr;
};

TEST(PlayerBotLook, PressesTheFieldAgainAfterTheGameLetsGoAndKeepsTurning) {
    platform::log::LogCapture quiet;  // a bare controller reports its missing mover and camera
    struct Case {
        const char* what;
        int releaseEvery;  // frames between the game's releases; 0: never
    };
    for (const Case c : {Case{"never released", 0}, Case{"released once a second", 60},
                         Case{"released every fifth frame", 5}}) {
        LookStage s;
        LookBot bot(*s.player, *s.field);
        EXPECT_TRUE(s.TurnTo(bot, 150, 600, c.releaseEvery)) << c.what << ": yaw " << s.player->_camrigTargetYaw;
        EXPECT_TRUE(s.TurnTo(bot, -60, 600, c.releaseEvery)) << c.what << ": yaw " << s.player->_camrigTargetYaw;
    }
}

}  // namespace
