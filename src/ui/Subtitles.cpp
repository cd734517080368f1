/*
 * LateUpdate looks through the active sound sources for one playing a listed clip and gives that
 * line's key, or an empty one, to Show. Show switches the panel and updates the text only for a
 * new key. Start reads the saved choice into subtitlesOn, which LateUpdate checks first.
 */
#include "ui/Subtitles.h"

#include "platform/audio/AudioSource.h"
#include "platform/data/Registry.h"
#include "platform/scene/World.h"
#include "platform/storage/PersistedStore.h"

NL_REGISTER_COMPONENT(Subtitles) {
    t.Field("lines", &Subtitles::lines);
    t.Field("subtitleText", &Subtitles::subtitleText);
    t.Field("panel", &Subtitles::panel);
    t.Field("captions", &Subtitles::captions);
}

bool Subtitles::SavedChoice(platform::World& world) {
    return world.store().GetInt(kPrefKey, 1) != 0;
}

void Subtitles::Start() {
    subtitlesOn = SavedChoice(world());
    Show({});
}

void Subtitles::Show(const std::string& key) {
    if (platform::GameObject* p = panel.get()) {
        if (p->activeSelf() != !key.empty()) p->SetActive(!key.empty());
    }
    // An empty key leaves the old text in place, but clearing shownKey makes the same line count
    // as new when it is next spoken.
    if (key.empty() || key == shownKey) {
        shownKey = key;
        return;
    }
    shownKey = key;
    if (RuntimeTextLocalization* text = subtitleText.get()) text->UpdateLocalization(key);
}

// After Update, so a clip started this frame is already playing.
void Subtitles::LateUpdate() {
    if (!subtitlesOn) {
        Show({});
        // Repeated every frame while subtitles are off, so a caption activated later is hidden
        // again.
        for (const auto& caption : captions)
            if (platform::GameObject* c = caption.get(); c && c->activeSelf()) c->SetActive(false);
        return;
    }
    std::string speaking;
    sources_.ForEachActive(world(), [&](platform::audio::AudioSource& source) {
        if (!speaking.empty()) return;  // the first one speaking wins
        if (!source.isActiveAndEnabled() || !source.clip || !source.isPlaying()) return;
        // If a clip is listed twice, the later entry wins.
        for (const SubtitleLine& line : lines)
            if (line.clip == source.clip->name) speaking = line.key;
    });
    Show(speaking);
}
