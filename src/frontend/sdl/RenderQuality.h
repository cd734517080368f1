#pragma once
// The picture's quality: low, medium (the default) or high, chosen in the
// save ("frontend.quality") or for one run with --quality. Each level sets
// the shadow map's size and filtering, how many lamps light a surface, the
// scale of the 3D picture against the window, texture filtering and
// whether the scene's depth is drawn first.
// Plain data with no GL, so it is read and tested without a window.
#include <optional>
#include <string>
#include <string_view>

namespace platform {
class World;
}

namespace frontend::sdl {

enum class Quality { Low, Medium, High };

struct QualitySettings {
    Quality quality = Quality::Medium;
    int shadowMapSize = 1024;  // texels on a side; 0: no sun shadows
    int shadowTaps = 1;        // filtered compares per pixel: 1 (2 x 2 hardware filter) or 4 (a 3 x 3 texel area)
    int maxLocalLights = 4;    // lamps and torches per surface, nearest first
    float resolutionScale = 1; // the 3D picture's size against the window's; the interface is always full size
    float anisotropy = 1;      // texture filtering taps at grazing angles
    // Depth first, then colour: each pixel lit once. It pays only when
    // lighting a pixel costs far more than drawing the scene twice.
    bool depthPrepass = false;
};

// The save's key, read when a window opens.
inline constexpr std::string_view kQualityKey = "frontend.quality";

// "low", "medium", "high" (exactly these); nothing for anything else.
std::optional<Quality> ParseQuality(std::string_view name);
const char* QualityName(Quality quality);
QualitySettings SettingsFor(Quality quality);

// The quality a window draws at: `commandLine` when given (already checked),
// else the save's, else medium. A save that holds anything else is reported
// in the log with the key and the value, and medium is used; the save is not
// changed.
Quality ChooseQuality(platform::World& world, std::optional<Quality> commandLine);

}  // namespace frontend::sdl
