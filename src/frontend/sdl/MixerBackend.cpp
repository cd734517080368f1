/*
 * Plays the audio model's voices on SDL_mixer channels. Open sets up the device and yields the
 * only way to get an instance; the destructor undoes that setup. Start obtains a decoded chunk
 * from a cache, picks a channel and records both under the voice id, and the other calls look the
 * voice up there. Channels finish and get reused without notice, so a recorded channel is checked
 * with StillOurs before it is touched.
 */
#include "frontend/sdl/MixerBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>

#include <algorithm>
#include <cstring>

#include "platform/app/Log.h"

namespace frontend::sdl {

using platform::audio::VoiceId;

namespace {

void IgnoreAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

// Without a sound card ALSA prints half a screen of its own errors before SDL
// gives up on it; the one warning below says the same. SDL loads the library
// itself at run time, so it is reached the same way (and stays loaded).
void QuietAlsa() {
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    void* lib = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
    if (!lib) return;
    // If the library lacks this function, the messages simply stay on.
    if (auto set = reinterpret_cast<int (*)(Handler)>(dlsym(lib, "snd_lib_error_set_handler")))
        set(&IgnoreAlsaMessage);
}

}  // namespace

std::unique_ptr<MixerBackend> MixerBackend::Open() {
    // Has to run before the audio subsystem starts, since that is when ALSA is probed and prints.
    QuietAlsa();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        platform::log::Warning("no audio device, playing silent: {}", SDL_GetError());
        return nullptr;
    }
    Mix_Init(MIX_INIT_OGG);
    // Asks for 16-bit stereo at 44100 Hz with a buffer of 1024 frames, about 23 ms. On failure,
    // the steps already done are undone in reverse order.
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        platform::log::Warning("no audio device, playing silent: {}", Mix_GetError());
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::unique_ptr<MixerBackend> b(new MixerBackend());
    // Reads back what was really opened; ChunkFor converts to this format and Start computes byte
    // offsets from it.
    Mix_QuerySpec(&b->frequency_, &b->format_, &b->channels_);
    Mix_AllocateChannels(32);
    return b;
}

MixerBackend::~MixerBackend() {
    // Playback stops before any memory is freed. Slices go before chunks because they point into
    // the chunks' samples.
    Mix_HaltChannel(-1);
    for (auto& [id, v] : voices_)
        if (v.ownedSlice) Mix_FreeChunk(v.ownedSlice);
    for (auto& [name, chunk] : chunks_)
        if (chunk) Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// The cache owns the returned chunk, so callers must not free it. Null means the clip cannot be
// played.
Mix_Chunk* MixerBackend::ChunkFor(const platform::audio::AudioClip& clip) {
    // The prefix keeps a clip's name from matching a file path. Clips made in code that share a
    // name also share the first one's sound.
    const std::string key = clip.file.empty() ? "clip:" + clip.name : clip.file.string();
    if (auto it = chunks_.find(key); it != chunks_.end()) return it->second;
    Mix_Chunk* chunk = nullptr;
    if (!clip.file.empty()) {
        chunk = Mix_LoadWAV(clip.file.string().c_str());
        if (!chunk) platform::log::Warning("sound {} cannot be played: {}", clip.file.string(), Mix_GetError());
    } else if (!clip.samples.empty() && clip.frequency > 0 && clip.channels > 0) {
        // A clip made in code: convert its float samples to the device format.
        SDL_AudioCVT cvt;
        if (SDL_BuildAudioCVT(&cvt, AUDIO_F32SYS, static_cast<Uint8>(clip.channels), clip.frequency,
                              format_, static_cast<Uint8>(channels_), frequency_) >= 0) {
            const std::size_t bytes = clip.samples.size() * sizeof(float);
            cvt.len = static_cast<int>(bytes);
            // Conversion happens in place, so the buffer is len_mult times the input to leave room
            // for growth. It comes from SDL_malloc because both Mix_FreeChunk and the failure path
            // release it with SDL_free.
            auto* buf = static_cast<Uint8*>(SDL_malloc(bytes * std::max(1, cvt.len_mult)));
            std::memcpy(buf, clip.samples.data(), bytes);
            cvt.buf = buf;
            if (SDL_ConvertAudio(&cvt) == 0) {
                chunk = Mix_QuickLoad_RAW(buf, static_cast<Uint32>(cvt.len_cvt));
                if (chunk) chunk->allocated = 1;  // Mix_FreeChunk frees the buffer
            }
            if (!chunk) SDL_free(buf);
        }
    }
    chunks_[key] = chunk;  // a failure is remembered, so it is reported once
    return chunk;
}

// A channel number alone proves nothing once the mixer has reused it, so the chunk on it is
// compared too. Mix_Playing also reports paused channels, so a paused voice still counts as ours.
bool MixerBackend::StillOurs(const Voice& v) const {
    if (v.channel < 0) return false;
    const Mix_Chunk* playing = Mix_GetChunk(v.channel);
    return playing == (v.ownedSlice ? v.ownedSlice : v.chunk) && Mix_Playing(v.channel);
}

void MixerBackend::Release(Voice& v) {
    // The channel is halted before its slice is freed, as it may still be reading from it.
    if (StillOurs(v)) Mix_HaltChannel(v.channel);
    if (v.ownedSlice) Mix_FreeChunk(v.ownedSlice);
    v = {};
}

void MixerBackend::Start(const platform::audio::VoiceStart& s) {
    if (!s.clip || s.clip->missing) return;
    Mix_Chunk* chunk = ChunkFor(*s.clip);
    if (!chunk) return;
    Voice v;
    v.chunk = chunk;
    Mix_Chunk* toPlay = chunk;
    if (s.offset > 0) {
        const int frameBytes = (SDL_AUDIO_BITSIZE(format_) / 8) * channels_;
        // The offset is cut to whole frames before being multiplied by the frame size; otherwise
        // playback could begin in the middle of a sample. At 44100 Hz in 16-bit stereo, 0.5
        // seconds is 22050 frames of 4 bytes, so 88200 bytes.
        const Uint32 skip = static_cast<Uint32>(s.offset * frequency_) * static_cast<Uint32>(frameBytes);
        if (skip >= chunk->alen) return;  // started past its end: nothing to hear
        // A chunk that borrows the clip's samples from the offset on.
        v.ownedSlice = Mix_QuickLoad_RAW(chunk->abuf + skip, chunk->alen - skip);
        toPlay = v.ownedSlice;
    }
    int channel = Mix_PlayChannel(-1, toPlay, s.loop ? -1 : 0);
    // Passing -1 only asks for the channel count. When all are busy the count doubles, from 32 to
    // 64 to 128; beyond that the new voice is dropped.
    if (channel < 0 && Mix_AllocateChannels(-1) < 128) {
        Mix_AllocateChannels(Mix_AllocateChannels(-1) * 2);
        channel = Mix_PlayChannel(-1, toPlay, s.loop ? -1 : 0);
    }
    if (channel < 0) {
        if (v.ownedSlice) Mix_FreeChunk(v.ownedSlice);
        return;
    }
    // A finished voice may still hold this channel in our table.
    for (auto it = voices_.begin(); it != voices_.end();) {
        if (it->second.channel == channel) {
            // A voice that ended by itself keeps its slice until it is stopped, its channel is
            // reused here, or the backend is destroyed.
            if (it->second.ownedSlice && it->second.ownedSlice != toPlay) Mix_FreeChunk(it->second.ownedSlice);
            it = voices_.erase(it);
        } else {
            ++it;
        }
    }
    v.channel = channel;
    // A voice started in the background waits silently; its own paused flag stays false, so
    // PauseAll(false) resumes it.
    if (allPaused_) Mix_Pause(channel);
    Mix_Volume(channel, static_cast<int>(std::clamp(s.volume, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f));
    voices_[s.voice] = v;
}

void MixerBackend::Stop(VoiceId voice, platform::audio::StopReason) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    Release(it->second);
    voices_.erase(it);
}

void MixerBackend::SetPaused(VoiceId voice, bool paused) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    // The wish is stored even while everything is paused, so PauseAll(false) knows which voices to
    // leave paused.
    it->second.paused = paused;
    if (!StillOurs(it->second)) return;
    if (paused) Mix_Pause(it->second.channel);
    else if (!allPaused_) Mix_Resume(it->second.channel);
}

void MixerBackend::Update(VoiceId voice, float volume, float /*pitch*/) {
    auto it = voices_.find(voice);
    if (it == voices_.end() || !StillOurs(it->second)) return;
    // Adding 0.5 rounds to the nearest mixer step instead of always down.
    Mix_Volume(it->second.channel, static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f));
}

void MixerBackend::PauseAll(bool paused) {
    allPaused_ = paused;
    if (paused) {
        Mix_Pause(-1);
        return;
    }
    // Resumes voice by voice, because resuming all channels at once would also wake those the
    // model had paused.
    for (const auto& [id, v] : voices_)
        if (!v.paused && StillOurs(v)) Mix_Resume(v.channel);
}

// Finished voices can linger in the table, so each is checked instead of using the table's size.
int MixerBackend::playingVoices() const {
    int n = 0;
    for (const auto& [id, v] : voices_)
        if (StillOurs(v)) ++n;
    return n;
}

}  // namespace frontend::sdl
