#pragma once
// The audio model heard through SDL_mixer: one mixer channel a voice, clips
// decoded once and kept. SDL_mixer cannot change pitch, so pitch is ignored.
#include <map>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/audio/AudioBackend.h"

struct Mix_Chunk;

namespace frontend::sdl {

class MixerBackend : public platform::audio::AudioBackend {
public:
    // Null (with the reason logged) when there is no audio device; the game then
    // runs silent.
    static std::unique_ptr<MixerBackend> Open();
    ~MixerBackend() override;

    void Start(const platform::audio::VoiceStart& start) override;
    void Stop(platform::audio::VoiceId voice, platform::audio::StopReason reason) override;
    void SetPaused(platform::audio::VoiceId voice, bool paused) override;
    void Update(platform::audio::VoiceId voice, float volume, float pitch) override;

    // Pauses every channel while the window is in the background.
    void PauseAll(bool paused);
    int playingVoices() const;

private:
    MixerBackend() = default;
    Mix_Chunk* ChunkFor(const platform::audio::AudioClip& clip);

    struct Voice {
        int channel = -1;
        Mix_Chunk* chunk = nullptr;      // what the channel was started with
        Mix_Chunk* ownedSlice = nullptr; // a start part-way into a clip
        bool paused = false;             // paused by the model (not by PauseAll)
    };
    void Release(Voice& v);
    bool StillOurs(const Voice& v) const;

    int frequency_ = 0;
    unsigned short format_ = 0;
    int channels_ = 0;
    bool allPaused_ = false;
    std::map<std::string, Mix_Chunk*> chunks_;  // by file, or by clip name for clips made in code
    std::unordered_map<platform::audio::VoiceId, Voice> voices_;
};

}  // namespace frontend::sdl
