#pragma once
// The parts of the user-interface drawing that read the controls (sliders,
// dropdowns, the joystick) and the ad services' screen.
#include <optional>
#include <string>
#include <vector>

#include "frontend/sdl/Batch2D.h"
#include "platform/services/FirstAdNetwork.h"

namespace platform {
class World;
class Component;
class GameObject;
}  // namespace platform

namespace frontend::sdl {

struct AdView {
    struct Banner {
        platform::services::AdSize size;  // density-independent units
        platform::services::AdPosition position = platform::services::AdPosition::Top;
        std::string label;
    };
    struct Card {
        bool consent = false;
        std::string title, body, closeLabel = "\xC3\x97";  // ×
        float progress = -1;  // how far the ad has played, 0..1; < 0: not shown
    };
    std::vector<Banner> banners;
    std::optional<Card> card;
};

AdView CurrentAds(platform::World& world);

// Where look drags start: the centre of the touch field, else of the right
// half of the screen (pixels from the bottom-left).
platform::Vec2 LookCentreOf(platform::World& world);

// The gamepad's A and B press the on-screen button for the job: the first
// active, interactable button whose object name starts with "Pick", "Interact"
// or "Use" (A), or "Drop" (B), ignoring case.
// Returns the button's centre in pixels from the bottom-left, for a tap.
enum class ButtonRole { Pick, Drop };
std::optional<platform::Vec2> NamedButtonCentre(platform::World& world, ButtonRole role);

// Controls drawn beyond their images and texts: the caret of a dropdown and
// its open list (queued in `overlays` to be drawn above everything).
void DrawControl(platform::Component& control, Batch2D& batch, int height,
                 std::vector<platform::GameObject*>& overlays);
void DrawControlOverlay(platform::GameObject& object, Batch2D& batch, int height);

}  // namespace frontend::sdl
