/*
 * Ties a World's audio sources to one backend and one clip library. Of binds the facility to its
 * world on first use; FrameBegin then hands the backend the frame's clocks before it advances the
 * registered sources by unscaled time. Sources are held as Ref handles, so an entry whose source
 * is gone reads as null and is swept out.
 */
#include "platform/audio/Audio.h"

#include <algorithm>

#include "platform/audio/AudioSource.h"
#include "platform/math/Math.h"
#include "platform/scene/World.h"

namespace platform::audio {

Audio::Audio() {
    auto recording = std::make_unique<RecordingBackend>();
    // Taken before the move below, which leaves recording null.
    recording_ = recording.get();
    backend_ = std::move(recording);
}

Audio::~Audio() = default;

Audio& Audio::Of(World& world) {
    Audio& audio = world.Facility<Audio>();
    audio.Bind(world);
    return audio;
}

void Audio::Bind(World& world) {
    if (world_) return;
    world_ = &world;
    backend_->BeginFrame(world.time.unscaledTime, world.time.time, world.time.frameCount);
}

// The first call settles the folder: a library made before Bind keeps NL_ASSETS_DIR even once a
// world is bound.
ClipLibrary& Audio::clips() {
    if (!clips_) {
        const std::filesystem::path assets =
            world_ ? world_->assetsDir() : std::filesystem::path(NL_ASSETS_DIR);
        clips_ = std::make_unique<ClipLibrary>(assets / "audio");
    }
    return *clips_;
}

void Audio::SetBackend(std::unique_ptr<AudioBackend> backend) {
    if (!backend) return;
    std::vector<AudioSource*> live;
    for (const auto& s : sources_)
        if (AudioSource* source = s.get()) live.push_back(source);
    for (AudioSource* source : live) {
        if (source->main_) backend_->Stop(source->main_->id, StopReason::Stopped);
        for (const auto& v : source->oneShots_) backend_->Stop(v.id, StopReason::Stopped);
    }
    // Destroys the old backend, which is why its voices were stopped first. recording_ pointed
    // into it and is refreshed at once; BeginFrame then precedes Replay because a backend expects
    // it ahead of a frame's other calls.
    backend_ = std::move(backend);
    recording_ = dynamic_cast<RecordingBackend*>(backend_.get());
    if (world_) backend_->BeginFrame(world_->time.unscaledTime, world_->time.time, world_->time.frameCount);
    for (AudioSource* source : live) source->Replay(*backend_);
}

void Audio::SetMasterVolume(float volume) {
    masterVolume_ = math::IsFinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 1.0f;
}

void Audio::SetMuted(bool muted) { muted_ = muted; }

void Audio::Register(AudioSource& source) {
    for (const auto& s : sources_)
        if (s.get() == &source) return;
    sources_.emplace_back(&source);
}

void Audio::Unregister(AudioSource& source) {
    std::erase_if(sources_, [&](const Ref<AudioSource>& s) { return s.get() == &source || !s; });
}

void Audio::FrameBegin(World& world) {
    Bind(world);
    backend_->BeginFrame(world.time.unscaledTime, world.time.time, world.time.frameCount);
    // A copy: a source may go away while another one advances.
    const std::vector<Ref<AudioSource>> sources = sources_;
    for (const auto& s : sources)
        if (AudioSource* source = s.get()) source->Advance(world.time.unscaledDeltaTime);
    std::erase_if(sources_, [](const Ref<AudioSource>& s) { return !s; });
}

}  // namespace platform::audio
