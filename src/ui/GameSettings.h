#pragma once
// The settings a player expects beside language and sound: how fast the
// camera turns for the mouse or a finger, whether up and down are swapped,
// and the subtitles. Each control shows the saved value when the settings
// open and writes a change to the save at once, under the keys the command
// line uses ("frontend.lookSensitivity" in percent, "frontend.invertPitch",
// "frontend.subtitles"). The window reads the look keys again when the next
// scene starts.
#include "platform/scene/Component.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

class GameSettings : public platform::Component {
public:
    static constexpr const char* kSensitivityKey = "frontend.lookSensitivity";
    static constexpr const char* kInvertKey = "frontend.invertPitch";
    static constexpr int kMinSensitivity = 5, kMaxSensitivity = 1000;  // percent

    platform::Ref<platform::ui::Slider> lookSensitivity;  // percent
    platform::Ref<platform::ui::Text> lookSensitivityValue;  // "150%"
    platform::Ref<platform::ui::Toggle> invertLook;
    platform::Ref<platform::ui::Toggle> subtitles;

    void Start() override;
    // Shows the saved values (also when the panel opens again).
    void OnEnable() override;

private:
    void ShowSaved();
    void ShowSensitivity(int percent);
    bool listening_ = false;
};
