#pragma once
// Where sounds are actually heard. The audio model (sources, timing, what is
// playing) lives in the engine; a backend only turns its decisions into
// sound. The headless run uses the RecordingBackend, which keeps a journal
// tests can read; the windowed front end plugs in a mixer.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/scene/Handle.h"

namespace platform::audio {

using VoiceId = std::uint64_t;

// One clip starting on one source.
struct VoiceStart {
    VoiceId voice = 0;
    AudioClipPtr clip;       // never null
    HandleId source;         // the AudioSource
    std::string sourceName;  // its object's name
    float volume = 1;        // effective: source volume × one-shot scale × master; 0 when muted
    float pitch = 1;
    bool loop = false;
    bool oneShot = false;
    float offset = 0;        // seconds into the clip
};

enum class StopReason {
    Stopped,   // Stop() or a restart by Play()
    Finished,  // the clip's length has passed
    Disabled,  // the source was disabled or destroyed
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // Once per frame, before any other call of that frame.
    virtual void BeginFrame(double /*realTime*/, double /*gameTime*/, std::int64_t /*frame*/) {}
    virtual void Start(const VoiceStart& start) = 0;
    virtual void Stop(VoiceId voice, StopReason reason) = 0;
    virtual void SetPaused(VoiceId voice, bool paused) = 0;
    // Volume (after mute and master volume) or pitch changed while playing.
    virtual void Update(VoiceId voice, float volume, float pitch) = 0;
};

struct AudioEvent {
    enum class Kind { Play, Stop, Pause, Resume, Update };
    Kind kind = Kind::Play;
    VoiceId voice = 0;
    std::string clip;        // the clip's name (also on stop, pause and update)
    std::string source;      // the source object's name
    HandleId sourceId;
    bool oneShot = false;
    bool loop = false;
    float volume = 0;
    float pitch = 1;
    StopReason reason = StopReason::Stopped;  // Stop only
    double realTime = 0;     // unscaled seconds of the frame it happened in
    double gameTime = 0;
    std::int64_t frame = 0;
};

// Keeps every call as an event, with the frame and clock it happened at.
class RecordingBackend : public AudioBackend {
public:
    void BeginFrame(double realTime, double gameTime, std::int64_t frame) override;
    void Start(const VoiceStart& start) override;
    void Stop(VoiceId voice, StopReason reason) override;
    void SetPaused(VoiceId voice, bool paused) override;
    void Update(VoiceId voice, float volume, float pitch) override;

    const std::vector<AudioEvent>& events() const { return events_; }
    // Play events, all or of one clip.
    std::vector<AudioEvent> Plays(std::string_view clip = {}) const;
    int PlayCount(std::string_view clip) const;
    void Clear() { events_.clear(); }

private:
    AudioEvent& Push(AudioEvent::Kind kind, VoiceId voice);

    double realTime_ = 0, gameTime_ = 0;
    std::int64_t frame_ = 0;
    std::vector<AudioEvent> events_;
};

}  // namespace platform::audio
