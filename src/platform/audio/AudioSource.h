#pragma once
// A sound source on a scene object: one clip played with Play (restartable,
// pausable, optionally looping) and any number of fire-and-forget one-shots.
// isPlaying() turns false once a clip's length has passed on the real clock,
// at the source's pitch.
#include <optional>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioBackend.h"
#include "platform/scene/Component.h"

namespace platform::audio {

class Audio;

class AudioSource : public Component {
public:
    AudioClipPtr clip;
    float volume = 1;  // 0..1
    float pitch = 1;   // playback rate; 0 holds the sound where it is
    bool loop = false;
    bool playOnAwake = true;  // plays `clip` whenever the source becomes enabled
    bool mute = false;

    // Starts `clip` from its beginning (a playing or paused clip restarts).
    void Play();
    // Stops the clip and every one-shot of this source.
    void Stop();
    // Holds every sound of this source where it is; UnPause resumes them.
    void Pause();
    void UnPause();
    // Plays `oneShot` once on top of whatever is playing, at volume × volumeScale.
    void PlayOneShot(const AudioClipPtr& oneShot, float volumeScale = 1);

    // The clip or a one-shot is sounding (paused sounds do not count).
    bool isPlaying() const;
    // Position of the clip in seconds (0 when it is not playing).
    float time() const;
    // Moves a playing or paused clip to `seconds`.
    void SetTime(float seconds);
    // Sounds of this source that have not ended (clip and one-shots).
    int voiceCount() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class Audio;
    struct Voice {
        VoiceId id = 0;
        AudioClipPtr clip;
        double time = 0;
        float scale = 1;
        bool oneShot = false;
        bool loop = false;  // as it was when the sound started
        bool paused = false;
        float sentVolume = 0, sentPitch = 1;
    };

    Voice Begin(const AudioClipPtr& what, float scale, bool oneShot, float offset);
    void End(Voice& voice, StopReason reason);
    void StopAll(StopReason reason);
    float EffectiveVolume(const Voice& v) const;
    // One frame of real time; called by Audio.
    void Advance(float realDelta);
    void Replay(AudioBackend& to);
    bool CanPlay(const char* what);

    Audio* audio_ = nullptr;
    std::optional<Voice> main_;
    std::vector<Voice> oneShots_;
};

}  // namespace platform::audio
