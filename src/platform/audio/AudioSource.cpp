/*
 * Turns play, pause and stop calls on a scene component into commands for an audio backend, while
 * keeping its own clock for each voice to decide when a sound is over. Begin creates a voice and
 * announces it, Advance moves it on by real time and sends volume or pitch changes, and End tells
 * the backend to stop it. End does not remove the voice from main_ or oneShots_, so its callers
 * must. Begin uses audio_ unchecked, so it may run only after OnEnable or CanPlay has set that
 * pointer.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/app/Log.h"
#include "platform/audio/Audio.h"
#include "platform/data/Registry.h"
#include "platform/math/Math.h"
#include "platform/scene/World.h"

namespace platform::audio {

namespace {
// A clip counts as over when less than this is left, so a 1 s clip stepped
// in 1/60 s frames ends on the 60th frame despite rounding.
constexpr double kEndSlack = 1e-6;

// Only the size of the pitch counts, so −2 uses up a clip as fast as 2 does. NaN or infinity falls
// back to normal speed, which keeps a bad value out of the voice's running time.
float Rate(float pitch) { return math::IsFinite(pitch) ? std::fabs(pitch) : 1.0f; }
}  // namespace

bool AudioSource::CanPlay(const char* what) {
    if (isActiveAndEnabled()) {
        // Another component's Awake may play us before our own OnEnable ran.
        if (!audio_) {
            // OnEnable registers as well when it runs later, so the same source can reach Register
            // twice.
            audio_ = &Audio::Of(world());
            audio_->Register(*this);
        }
        return true;
    }
    log::Warning("{} on the disabled audio source '{}' was ignored", what, gameObject().name);
    return false;
}

float AudioSource::EffectiveVolume(const Voice& v) const {
    // Muting gives volume 0 instead of ending voices: Advance keeps moving them, so after unmuting
    // they are heard from where they would have been.
    if (mute || !audio_ || audio_->muted()) return 0;
    const float base = math::IsFinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
    // Unlike volume, the scale has no upper limit: volume 0.5 with scale 3 and master volume 1
    // gives 1.5.
    const float scale = math::IsFinite(v.scale) ? std::max(0.0f, v.scale) : 0.0f;
    return base * scale * audio_->masterVolume();
}

AudioSource::Voice AudioSource::Begin(const AudioClipPtr& what, float scale, bool oneShot, float offset) {
    Voice v;
    v.id = audio_->NewVoice();
    v.clip = what;
    v.scale = scale;
    v.oneShot = oneShot;
    // A one-shot never takes over the loop setting; a looping voice does not end in Advance and
    // would stay in oneShots_ until stopped.
    v.loop = !oneShot && loop;
    v.time = offset;
    // sentVolume and sentPitch remember what the backend was last told, so that Advance can send
    // an update only when something differs.
    v.sentVolume = EffectiveVolume(v);
    v.sentPitch = pitch;
    VoiceStart start;
    start.voice = v.id;
    start.clip = what;
    start.source = handleId();
    start.sourceName = gameObject().name;
    start.volume = v.sentVolume;
    start.pitch = pitch;
    start.loop = v.loop;
    start.oneShot = oneShot;
    start.offset = offset;
    audio_->backend().Start(start);
    return v;
}

void AudioSource::End(Voice& voice, StopReason reason) {
    if (audio_) audio_->backend().Stop(voice.id, reason);
}

void AudioSource::StopAll(StopReason reason) {
    if (main_) End(*main_, reason);
    main_.reset();
    for (auto& v : oneShots_) End(v, reason);
    oneShots_.clear();
}

void AudioSource::Play() {
    if (!CanPlay("Play")) return;
    // The old voice ends before the clip is checked, so Play with an empty clip still stops the
    // one that was playing. One-shots carry on.
    if (main_) {
        End(*main_, StopReason::Stopped);
        main_.reset();
    }
    if (!clip) return;  // nothing to play is not an error: scenes leave sources empty
    main_ = Begin(clip, 1, false, 0);
}

void AudioSource::Stop() { StopAll(StopReason::Stopped); }

void AudioSource::Pause() {
    auto pause = [&](Voice& v) {
        // Skipping voices already on hold means the backend gets one SetPaused per real change,
        // however often Pause is called.
        if (v.paused) return;
        v.paused = true;
        audio_->backend().SetPaused(v.id, true);
    };
    if (!audio_) return;
    if (main_) pause(*main_);
    for (auto& v : oneShots_) pause(v);
}

void AudioSource::UnPause() {
    auto resume = [&](Voice& v) {
        if (!v.paused) return;
        v.paused = false;
        audio_->backend().SetPaused(v.id, false);
    };
    if (!audio_) return;
    if (main_) resume(*main_);
    for (auto& v : oneShots_) resume(v);
}

void AudioSource::PlayOneShot(const AudioClipPtr& oneShot, float volumeScale) {
    if (!oneShot) {
        log::Warning("PlayOneShot on '{}' was given no clip", gameObject().name);
        return;
    }
    if (!CanPlay("PlayOneShot")) return;
    // The paused flag belongs to each voice, not to the source, so a one-shot started after Pause
    // sounds at once.
    oneShots_.push_back(Begin(oneShot, volumeScale, true, 0));
}

bool AudioSource::isPlaying() const {
    if (main_ && !main_->paused) return true;
    return std::any_of(oneShots_.begin(), oneShots_.end(), [](const Voice& v) { return !v.paused; });
}

float AudioSource::time() const { return main_ ? static_cast<float>(main_->time) : 0.0f; }

// Seeks by ending the voice and beginning another at the new offset, so the voice id changes and
// loop, pitch and volume are read afresh. It keeps the clip of the running voice, even if the clip
// field was changed since.
void AudioSource::SetTime(float seconds) {
    if (!main_ || !audio_) return;
    const float length = main_->clip->length;
    const float at = math::IsFinite(seconds) ? std::clamp(seconds, 0.0f, length) : 0.0f;
    const bool paused = main_->paused;
    End(*main_, StopReason::Stopped);
    // The argument refers into main_ itself. Begin copies it before the assignment replaces the
    // old voice, so main_ must not be reset between End and here.
    main_ = Begin(main_->clip, 1, false, at);
    if (paused) {
        main_->paused = true;
        audio_->backend().SetPaused(main_->id, true);
    }
}

int AudioSource::voiceCount() const { return (main_ ? 1 : 0) + static_cast<int>(oneShots_.size()); }

void AudioSource::Advance(float realDelta) {
    const double step = static_cast<double>(realDelta) * Rate(pitch);
    // Returns false when the voice has ended.
    auto advance = [&](Voice& v) {
        if (!v.paused) {
            v.time += step;
            const double length = v.clip->length;
            if (v.loop) {
                // Carries the overshoot into the next round: a 10 s clip at 9.5 s with a step of 1
                // reaches 10.5 and continues at 0.5. The length test keeps fmod from dividing by
                // zero.
                if (length > 0 && v.time >= length) v.time = std::fmod(v.time, length);
            } else if (v.time >= length - kEndSlack) {
                End(v, StopReason::Finished);
                return false;
            }
        }
        // Paused voices get here too, so a volume or pitch change made during a pause reaches the
        // backend before the sound resumes.
        const float vol = EffectiveVolume(v);
        if (vol != v.sentVolume || pitch != v.sentPitch) {
            v.sentVolume = vol;
            v.sentPitch = pitch;
            audio_->backend().Update(v.id, vol, pitch);
        }
        return true;
    };
    if (main_ && !advance(*main_)) main_.reset();
    // The predicate moves each voice on as well as testing it, so it has to run exactly once per
    // voice.
    std::erase_if(oneShots_, [&](Voice& v) { return !advance(v); });
}

// Introduces the running voices to another backend under their existing ids, so later Update and
// Stop calls still match. It passes the last sent volume and pitch, not fresh ones, which keeps
// the comparison in Advance valid for the new backend.
void AudioSource::Replay(AudioBackend& to) {
    auto replay = [&](Voice& v) {
        VoiceStart start;
        start.voice = v.id;
        start.clip = v.clip;
        start.source = handleId();
        start.sourceName = gameObject().name;
        start.volume = v.sentVolume;
        start.pitch = v.sentPitch;
        start.loop = v.loop;
        start.oneShot = v.oneShot;
        start.offset = static_cast<float>(v.time);
        to.Start(start);
        if (v.paused) to.SetPaused(v.id, true);
    };
    if (main_) replay(*main_);
    for (auto& v : oneShots_) replay(v);
}

void AudioSource::OnEnable() {
    audio_ = &Audio::Of(world());
    audio_->Register(*this);
    if (playOnAwake && clip) Play();
}

// Voices are ended, not held, so enabling the source again resumes nothing; sound returns through
// playOnAwake or a new play call.
void AudioSource::OnDisable() {
    StopAll(StopReason::Disabled);
    if (audio_) audio_->Unregister(*this);
}

NL_REGISTER_COMPONENT(AudioSource) {
    t.Field("clip", &AudioSource::clip);
    t.Field("volume", &AudioSource::volume);
    t.Field("pitch", &AudioSource::pitch);
    t.Field("loop", &AudioSource::loop);
    t.Field("playOnAwake", &AudioSource::playOnAwake);
    t.Field("mute", &AudioSource::mute);
    t.Method("Play", &AudioSource::Play);
    t.Method("Stop", &AudioSource::Stop);
    t.Method("Pause", &AudioSource::Pause);
    t.Method("UnPause", &AudioSource::UnPause);
}

}  // namespace platform::audio
