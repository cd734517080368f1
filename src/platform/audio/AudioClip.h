#pragma once
// Sound clips: a name, a length in seconds and, when asked for, the samples.
// Clips are shared assets: every source that names "doorKnock" holds the same
// clip. Scene files name a clip by its name under assets/audio/ (see
// docs/audio.md); a clip that cannot be found becomes a silent stand-in with a
// warning, so a missing sound never stops a level from loading.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/data/FieldCodec.h"

namespace platform::audio {

class AudioClip {
public:
    std::string name;
    float length = 0;    // seconds at pitch 1
    int frequency = 0;   // samples per second per channel; 0 when unknown
    int channels = 0;    // 0 when unknown
    std::filesystem::path file;  // empty for clips made in code and for stand-ins
    bool missing = false;        // the silent stand-in for a clip that was not found
    // Interleaved samples in -1..1. Empty unless the clip was loaded with its
    // samples or made in code; the headless run only needs the length.
    std::vector<float> samples;

    // A clip made in code (tests, generated tones).
    static std::shared_ptr<AudioClip> Create(std::string name, float lengthSeconds,
                                             int frequency = 44100, int channels = 1);
};

using AudioClipPtr = std::shared_ptr<AudioClip>;

// What a sound file's header says.
struct ClipInfo {
    float length = 0;
    int frequency = 0;
    int channels = 0;
    int bitsPerSample = 0;  // WAV only
};

// Reads a RIFF/WAVE header (PCM 8/16/24/32-bit or 32/64-bit float, also the
// extensible format). False with a reason when the file is not a usable WAV.
// `samples`, when given, receives the interleaved samples.
bool ReadWavInfo(const std::filesystem::path& file, ClipInfo& info, std::string& error,
                 std::vector<float>* samples = nullptr);
bool ParseWav(std::string_view bytes, ClipInfo& info, std::string& error,
              std::vector<float>* samples = nullptr);
// Ogg Vorbis: the rate from the identification header, the length from the
// last page's granule position. No decoding.
bool ReadOggInfo(const std::filesystem::path& file, ClipInfo& info, std::string& error);
bool ParseOgg(std::string_view bytes, ClipInfo& info, std::string& error);

// The clips of one game, loaded on first use and kept. Names are paths below
// the audio folder without extension ("doorKnock", "night/ambience").
class ClipLibrary {
public:
    explicit ClipLibrary(std::filesystem::path audioDir);

    // The clip, or a silent stand-in (missing = true) after one warning that
    // names `where` (the scene file and field, when known).
    AudioClipPtr Load(const std::string& name, std::string_view where = {});
    // Only clips already loaded or added; null otherwise.
    AudioClipPtr Find(const std::string& name) const;
    // Makes a clip made in code loadable by its name.
    void Add(AudioClipPtr clip);
    // Also read the samples of clips loaded from now on (the windowed front end
    // may prefer to let its mixer read the files itself).
    bool loadSamples = false;

    const std::filesystem::path& audioDir() const { return audioDir_; }

private:
    struct ManifestEntry {
        std::string file;
        float length = -1;  // < 0: read it from the file
    };
    void ReadManifest();
    AudioClipPtr LoadFile(const std::string& name, std::string& problem);

    std::filesystem::path audioDir_;
    bool manifestRead_ = false;
    std::map<std::string, ManifestEntry, std::less<>> manifest_;
    std::map<std::string, AudioClipPtr, std::less<>> clips_;
};

}  // namespace platform::audio

namespace platform::data {

// A clip field holds the clip's name: "doorKnock"; null or "" for none.
template <>
struct FieldCodec<audio::AudioClipPtr> {
    static void Read(const Json& j, audio::AudioClipPtr& clip, ReadContext& ctx);
    static Json Write(const audio::AudioClipPtr& clip);
    static void Remap(audio::AudioClipPtr&, const RefRemap&) {}
};

}  // namespace platform::data
