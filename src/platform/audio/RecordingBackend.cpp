/*
 * Writes each audio command down as an event instead of producing sound, stamped with the times
 * and frame last given to BeginFrame. The command methods all add their event through Push, and
 * Plays and PlayCount search the resulting list. BeginFrame must come before a frame's commands,
 * or they carry the previous stamp.
 */
#include "platform/audio/AudioBackend.h"

namespace platform::audio {

void RecordingBackend::BeginFrame(double realTime, double gameTime, std::int64_t frame) {
    realTime_ = realTime;
    gameTime_ = gameTime;
    frame_ = frame;
}

// The returned reference points into events_ and is good only until the next Push, which may move
// the storage; callers fill it in at once.
AudioEvent& RecordingBackend::Push(AudioEvent::Kind kind, VoiceId voice) {
    AudioEvent e;
    e.kind = kind;
    e.voice = voice;
    e.realTime = realTime_;
    e.gameTime = gameTime_;
    e.frame = frame_;
    // Later events of a voice carry what it started with.
    for (auto it = events_.rbegin(); it != events_.rend(); ++it)
        if (it->voice == voice && it->kind == AudioEvent::Kind::Play) {
            e.clip = it->clip;
            e.source = it->source;
            e.sourceId = it->sourceId;
            e.oneShot = it->oneShot;
            e.loop = it->loop;
            // These are the starting values: a Pause that follows an Update to volume 0.3 still
            // shows the volume of the Play event.
            e.volume = it->volume;
            e.pitch = it->pitch;
            break;
        }
    events_.push_back(std::move(e));
    return events_.back();
}

void RecordingBackend::Start(const VoiceStart& start) {
    AudioEvent& e = Push(AudioEvent::Kind::Play, start.voice);
    e.clip = start.clip ? start.clip->name : std::string();
    e.source = start.sourceName;
    e.sourceId = start.source;
    e.oneShot = start.oneShot;
    e.loop = start.loop;
    e.volume = start.volume;
    e.pitch = start.pitch;
}

void RecordingBackend::Stop(VoiceId voice, StopReason reason) {
    Push(AudioEvent::Kind::Stop, voice).reason = reason;
}

void RecordingBackend::SetPaused(VoiceId voice, bool paused) {
    Push(paused ? AudioEvent::Kind::Pause : AudioEvent::Kind::Resume, voice);
}

void RecordingBackend::Update(VoiceId voice, float volume, float pitch) {
    AudioEvent& e = Push(AudioEvent::Kind::Update, voice);
    e.volume = volume;
    e.pitch = pitch;
}

std::vector<AudioEvent> RecordingBackend::Plays(std::string_view clip) const {
    std::vector<AudioEvent> out;
    for (const auto& e : events_)
        if (e.kind == AudioEvent::Kind::Play && (clip.empty() || e.clip == clip)) out.push_back(e);
    return out;
}

// Unlike in Plays, an empty name is no wildcard here; it matches only plays recorded without a
// clip name.
int RecordingBackend::PlayCount(std::string_view clip) const {
    int n = 0;
    for (const auto& e : events_)
        if (e.kind == AudioEvent::Kind::Play && e.clip == clip) ++n;
    return n;
}

}  // namespace platform::audio
