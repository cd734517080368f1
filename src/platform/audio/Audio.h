#pragma once
// The audio facility: the clip library, the backend that makes the sound and
// the clock of every playing voice. Sounds run on the real (unscaled) clock:
// a pause that sets the time scale to 0 does not freeze a click or a
// narration halfway (see docs/audio.md).
#include <memory>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioClip.h"
#include "platform/scene/Handle.h"
#include "platform/scene/Subsystem.h"

namespace platform {
class World;
}

namespace platform::audio {

class AudioSource;

class Audio : public Subsystem {
public:
    Audio();
    ~Audio() override;

    // The World's audio facility, added on first use.
    static Audio& Of(World& world);

    // Clips under the World's assets/audio folder.
    ClipLibrary& clips();

    AudioBackend& backend() { return *backend_; }
    // The recording backend while it is the one in use (headless runs, tests).
    RecordingBackend* recording() { return recording_; }
    // Voices already playing move over to the new backend at their position.
    void SetBackend(std::unique_ptr<AudioBackend> backend);

    // Scales every source; 0..1.
    float masterVolume() const { return masterVolume_; }
    void SetMasterVolume(float volume);
    // Silences everything without stopping it (the menu's sound switch).
    bool muted() const { return muted_; }
    void SetMuted(bool muted);

    void FrameBegin(World& world) override;

    // ---- used by AudioSource ---------------------------------------------------
    VoiceId NewVoice() { return nextVoice_++; }
    void Register(AudioSource& source);
    void Unregister(AudioSource& source);

private:
    void Bind(World& world);

    World* world_ = nullptr;
    std::unique_ptr<ClipLibrary> clips_;
    std::unique_ptr<AudioBackend> backend_;
    RecordingBackend* recording_ = nullptr;
    std::vector<Ref<AudioSource>> sources_;
    VoiceId nextVoice_ = 1;
    float masterVolume_ = 1;
    bool muted_ = false;
};

}  // namespace platform::audio
