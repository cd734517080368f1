#pragma once
// One windowed run's frame: SDL events in, the game's step, the picture out.
// The runner loops it; tests and the benchmark drive it frame by frame.
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "frontend/headless/Replay.h"
#include "frontend/sdl/GameView.h"
#include "frontend/sdl/InputMapper.h"
#include "frontend/sdl/RenderQuality.h"
#include "frontend/sdl/Screenshot.h"
#include "platform/scene/SceneComponents.h"
#include "platform/ui/TouchField.h"

namespace platform {
class World;
}

namespace frontend::sdl {

class Window;
class MixerBackend;

class GameSession {
public:
    GameSession(platform::World& world, Window& window);
    ~GameSession();
    bool Init(std::string& error);

    void SetRecorder(ReplayRecorder* recorder) { recorder_ = recorder; }
    void SetMixer(MixerBackend* mixer) { mixer_ = mixer; }
    // The quality given on the command line, over the save's for this run.
    void SetQualityOverride(std::optional<Quality> quality);

    // Drains SDL's queue into the game's input. False when the window was closed.
    bool PollEvents();
    // Feeds one event (tests push events here as SDL would).
    void HandleEvent(const SDL_Event& event);
    // The screen size and safe area from the window.
    void UpdateScreen();
    // Input of this frame into the game, one World::Step, then the drawing.
    void Frame(float dt);
    void Present();
    // The frame just drawn, as an image or a PNG file.
    Image Capture() const;
    bool SaveScreenshot(const std::filesystem::path& file) const;

    InputMapper& mapper() { return mapper_; }
    GameView& view() { return view_; }
    platform::World& world() { return world_; }
    double lastStepMs() const { return stepMs_; }
    double lastDrawMs() const { return drawMs_; }

private:
    void Give(const InputCommand& command);
    platform::Vec2 LookCentre() const;
    void PressGamepadButtons();
    // Applies the quality again when the save's choice changed (a settings screen).
    void FollowQuality(bool force);

    platform::World& world_;
    Window& window_;
    GameView view_;
    InputMapper mapper_;
    ReplayRecorder* recorder_ = nullptr;
    MixerBackend* mixer_ = nullptr;
    std::vector<InputCommand> pending_;  // this frame's input, for the replay
    std::vector<InputCommand> scratch_;
    std::set<int> adFingers_;  // fingers that went down on an ad
    bool adMouse_ = false;     // the left button went down on a banner
    bool quit_ = false;
    bool screenshotAsked_ = false;
    bool jumpHeld_ = false;  // the gamepad's A is holding the jump key
    int lookScene_ = -1;     // the scene the look settings were read for
    bool captured_ = false;  // the pointer is in relative mode for a look
    double stepMs_ = 0, drawMs_ = 0;
    std::optional<Quality> qualityOverride_;
    std::optional<std::string> savedQuality_;  // the save's value last applied
    platform::SceneComponents<platform::ui::TouchField> touchFields_;  // kept until the tree changes
};

}  // namespace frontend::sdl
