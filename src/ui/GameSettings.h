#pragma once
// The settings a player expects beside language and sound: how fast the
// camera turns for the mouse or a finger, whether up and down are swapped,
// the subtitles and the graphics quality. Each control shows the saved value
// when the settings open and writes a change to the save at once, under the
// keys the command line uses ("frontend.lookSensitivity" in percent,
// "frontend.invertPitch", "frontend.subtitles", "frontend.quality"). The
// window reads the look keys again when the next scene starts and the quality
// when it opens.
#include <string>

#include "platform/scene/Component.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "ui/RuntimeTextLocalization.h"

namespace platform {
class World;
}

class GameSettings : public platform::Component {
public:
    static constexpr const char* kSensitivityKey = "frontend.lookSensitivity";
    static constexpr const char* kInvertKey = "frontend.invertPitch";
    static constexpr const char* kQualityKey = "frontend.quality";
    static constexpr int kMinSensitivity = 5, kMaxSensitivity = 1000;  // percent

    platform::Ref<platform::ui::Slider> lookSensitivity;  // percent
    platform::Ref<platform::ui::Text> lookSensitivityValue;  // "150%"
    platform::Ref<platform::ui::Toggle> invertLook;
    platform::Ref<platform::ui::Toggle> subtitles;
    // A press moves on to the next quality; the text names the chosen one
    // (entries "quality_low", "quality_medium", "quality_high").
    platform::Ref<RuntimeTextLocalization> graphicsQualityText;

    // The saved quality as the window takes it: "low", "medium" or "high"
    // (anything else is medium).
    static std::string SavedQuality(platform::World& world);
    void NextGraphicsQuality();

    void Start() override;
    // Shows the saved values (also when the panel opens again).
    void OnEnable() override;

private:
    void ShowSaved();
    void ShowSensitivity(int percent);
    void ShowQuality(const std::string& quality);
    bool listening_ = false;
};
