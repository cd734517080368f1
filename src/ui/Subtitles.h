#pragma once
// Subtitles for what is spoken: while a sound source of the scene plays a
// clip listed in `lines`, `panel` is shown with that line's string-table
// entry in the chosen language. Other texts that already carry spoken words
// (the phone call's caption) are listed in `captions` and follow the same
// switch. On by default; the player turns them off in the settings, kept in
// the save under "frontend.subtitles".
#include <string>
#include <vector>

#include "platform/data/FieldCodec.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneComponents.h"
#include "ui/RuntimeTextLocalization.h"

namespace platform {
class World;
namespace audio {
class AudioSource;
}
}  // namespace platform

struct SubtitleLine {
    std::string clip;  // the clip's name, as scenes name clips ("story_page_0")
    std::string key;   // the entry of the text's table that says it

    static void Reflect(platform::data::StructFields<SubtitleLine>& s) {
        s.Field("clip", &SubtitleLine::clip);
        s.Field("key", &SubtitleLine::key);
    }
};

class Subtitles : public platform::Component {
public:
    static constexpr const char* kPrefKey = "frontend.subtitles";

    std::vector<SubtitleLine> lines;
    platform::Ref<RuntimeTextLocalization> subtitleText;   // shows the line spoken
    platform::Ref<platform::GameObject> panel;             // its backdrop, shown while one is
    std::vector<platform::Ref<platform::GameObject>> captions;

    bool subtitlesOn = true;  // read from the save when the scene starts
    std::string shownKey;     // the line on screen; empty when none is

    // The player's choice in the save (on unless turned off).
    static bool SavedChoice(platform::World& world);

    void Start() override;
    void LateUpdate() override;

private:
    void Show(const std::string& key);

    platform::SceneComponents<platform::audio::AudioSource> sources_;
};
