#include "frontend/sdl/RenderQuality.h"

#include "platform/app/Log.h"
#include "platform/scene/World.h"
#include "platform/storage/PersistedStore.h"

namespace frontend::sdl {

std::optional<Quality> ParseQuality(std::string_view name) {
    if (name == "low") return Quality::Low;
    if (name == "medium") return Quality::Medium;
    if (name == "high") return Quality::High;
    return std::nullopt;
}

const char* QualityName(Quality quality) {
    switch (quality) {
        case Quality::Low: return "low";
        case Quality::High: return "high";
        case Quality::Medium: break;
    }
    return "medium";
}

// Sized for Mesa's software rasteriser, where every pixel and every lamp a
// pixel adds up is paid for on the CPU: medium holds 60 frames a second at
// 1280 x 720 on eight threads and 30 on two.
QualitySettings SettingsFor(Quality quality) {
    QualitySettings s;
    s.quality = quality;
    switch (quality) {
        case Quality::Low:
            s.shadowMapSize = 512;
            s.shadowTaps = 1;
            s.maxLocalLights = 1;
            s.resolutionScale = 0.6f;
            s.anisotropy = 1;
            break;
        case Quality::Medium:
            s.shadowMapSize = 1024;
            s.shadowTaps = 1;
            // One lamp a surface (a spot such as the torch before the others):
            // a second doubled the cost of the lamps' light.
            s.maxLocalLights = 1;
            // 853 x 480 inside a 1280 x 720 window: three quarters held 30
            // frames a second on two driver threads only on a quiet machine.
            s.resolutionScale = 2.0f / 3.0f;
            // Anisotropic taps cost a software rasteriser a third of the frame.
            s.anisotropy = 1;
            break;
        case Quality::High:
            s.shadowMapSize = 2048;
            s.shadowTaps = 4;
            s.maxLocalLights = 4;
            s.resolutionScale = 1;
            s.anisotropy = 8;
            s.depthPrepass = true;
            break;
    }
    return s;
}

Quality ChooseQuality(platform::World& world, std::optional<Quality> commandLine) {
    if (commandLine) return *commandLine;
    auto& store = world.store();
    if (!store.HasKey(kQualityKey)) return Quality::Medium;
    // A number is never a quality; the sentinel cannot be one either.
    const std::string saved = store.GetString(kQualityKey, "\x01");
    if (auto q = ParseQuality(saved)) return *q;
    if (saved == "\x01")
        platform::log::Error("The save's {} holds a number, not low, medium or high; medium is used "
                             "(nightlight prefs set {} high --string)",
                             kQualityKey, kQualityKey);
    else
        platform::log::Error("The save's {} is \"{}\", not low, medium or high; medium is used", kQualityKey,
                             saved);
    return Quality::Medium;
}

}  // namespace frontend::sdl
