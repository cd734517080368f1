/*
 * Turns clip names into shared AudioClip objects and takes their lengths from WAV and Ogg headers.
 * The field codec hands a name to ClipLibrary::Load, which answers from its cache or calls
 * LoadFile; that picks a path from the manifest or by trying extensions, and ParseWav or ParseOgg
 * then fills a ClipInfo from the file's bytes held in memory. Failures travel back as text in
 * error and problem until Load logs them and caches a silent clip instead. The manifest is read
 * once, before the first lookup on disk.
 */
#include "platform/audio/AudioClip.h"

#include <cctype>
#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/app/Application.h"
#include "platform/app/Log.h"
#include "platform/audio/Audio.h"
#include "platform/data/Json.h"
#include "platform/scene/World.h"

namespace platform::audio {

// A negative or NaN length fails the > 0 test and becomes 0.
std::shared_ptr<AudioClip> AudioClip::Create(std::string name, float lengthSeconds, int frequency,
                                             int channels) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    clip->length = lengthSeconds > 0 ? lengthSeconds : 0;
    clip->frequency = frequency;
    clip->channels = channels;
    return clip;
}

// ---- file headers -----------------------------------------------------------

namespace {

// Little-endian, as both RIFF and Ogg store numbers. The casts through unsigned char keep bytes
// from 0x80 up from being sign-extended into the higher bits. The caller must have checked that at
// + 4 bytes exist.
std::uint32_t U32(std::string_view b, std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}
std::uint16_t U16(std::string_view b, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) |
                                      static_cast<unsigned char>(b[at + 1]) << 8);
}
std::uint64_t U64(std::string_view b, std::size_t at) {
    return static_cast<std::uint64_t>(U32(b, at)) | static_cast<std::uint64_t>(U32(b, at + 4)) << 32;
}

bool ReadWhole(const std::filesystem::path& file, std::string& bytes, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot open the file";
        return false;
    }
    // An empty file still returns true with no bytes; the parsers then reject it by size.
    std::ostringstream s;
    s << in.rdbuf();
    bytes = s.str();
    return true;
}

// Expects a format and bit depth that ParseWav has accepted: with bits below 8, width would be 0
// and the division would fail. Integer samples are divided by half their range, so 8-bit values,
// which are unsigned around 128, map 0 to -1, 128 to 0 and 255 to about 0.992.
void DecodeSamples(std::string_view data, int format, int bits, std::vector<float>& out) {
    const std::size_t width = static_cast<std::size_t>(bits / 8);
    out.clear();
    out.reserve(data.size() / width);
    for (std::size_t at = 0; at + width <= data.size(); at += width) {
        float v = 0;
        if (format == 3 && bits == 32) {
            std::uint32_t raw = U32(data, at);
            // Copies the bit pattern; a cast would convert the integer's value instead.
            std::memcpy(&v, &raw, sizeof v);
        } else if (format == 3 && bits == 64) {
            std::uint64_t raw = U64(data, at);
            double d;
            std::memcpy(&d, &raw, sizeof d);
            v = static_cast<float>(d);
        } else if (bits == 8) {
            v = (static_cast<float>(static_cast<unsigned char>(data[at])) - 128.0f) / 128.0f;
        } else if (bits == 16) {
            v = static_cast<float>(static_cast<std::int16_t>(U16(data, at))) / 32768.0f;
        } else if (bits == 24) {
            std::int32_t s = static_cast<std::int32_t>(static_cast<unsigned char>(data[at]) |
                                                       static_cast<unsigned char>(data[at + 1]) << 8 |
                                                       static_cast<unsigned char>(data[at + 2]) << 16);
            // Bit 23 is the sign of a 24-bit sample: 0xFFFFFF is 16777215, and subtracting
            // 16777216 gives -1.
            if (s & 0x800000) s -= 0x1000000;
            v = static_cast<float>(s) / 8388608.0f;
        } else if (bits == 32) {
            // A double holds every 32-bit integer exactly, so rounding is left to the final
            // narrowing to float.
            v = static_cast<float>(static_cast<double>(static_cast<std::int32_t>(U32(data, at))) /
                                   2147483648.0);
        }
        out.push_back(v);
    }
}

}  // namespace

// Walks the chunks in whatever order they come and judges them after the loop, so the data may
// precede the format. A repeated chunk replaces the earlier one. info and samples are written
// after the last check and stay untouched on failure.
bool ParseWav(std::string_view b, ClipInfo& info, std::string& error, std::vector<float>* samples) {
    if (b.size() < 12 || b.substr(0, 4) != "RIFF" || b.substr(8, 4) != "WAVE") {
        error = "not a RIFF/WAVE file";
        return false;
    }
    bool haveFmt = false;
    int format = 0;
    int channels = 0, bits = 0, blockAlign = 0;
    std::uint32_t rate = 0;
    bool haveData = false;
    std::string_view data;
    std::size_t at = 12;
    while (at + 8 <= b.size()) {
        const std::string_view id = b.substr(at, 4);
        const std::uint64_t size = U32(b, at + 4);
        const std::size_t body = at + 8;
        // Cannot wrap below zero, since the loop condition guarantees the eight header bytes.
        const std::size_t available = b.size() - body;
        if (id == "fmt ") {
            // Both tests are needed: size is what the chunk claims, available is what the file
            // really holds.
            if (size < 16 || available < 16) {
                error = "the format chunk is too short";
                return false;
            }
            format = U16(b, body);
            channels = U16(b, body + 2);
            rate = U32(b, body + 4);
            blockAlign = U16(b, body + 12);
            bits = U16(b, body + 14);
            if (format == 0xFFFE) {
                if (size < 40 || available < 40) {
                    error = "the extensible format chunk is too short";
                    return false;
                }
                format = U16(b, body + 24);  // first two bytes of the sub-format GUID
            }
            haveFmt = true;
        } else if (id == "data") {
            // A header written by a recorder that never finished, or a cut
            // file: take what is there.
            data = b.substr(body, static_cast<std::size_t>(std::min<std::uint64_t>(size, available)));
            haveData = true;
        }
        // Comes after the chunk was handled, so a cut data chunk still counts. Nothing can follow
        // it, and stepping on would leave the buffer.
        if (size > available) break;
        // For example, a 5-byte chunk with its body at 20 puts the next header at 20 + 5 + 1 = 26.
        at = body + static_cast<std::size_t>(size) + (size & 1);  // chunks are padded to even sizes
    }
    if (!haveFmt) {
        error = "no format chunk";
        return false;
    }
    if (!haveData) {
        error = "no data chunk";
        return false;
    }
    // These are the combinations DecodeSamples can convert; widths are whole bytes, which also
    // keeps frameBytes above zero once channels is checked.
    const bool pcm = format == 1 && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
    const bool flt = format == 3 && (bits == 32 || bits == 64);
    if (!pcm && !flt) {
        error = "unsupported sample format " + std::to_string(format) + " with " +
                std::to_string(bits) + " bits";
        return false;
    }
    if (channels <= 0 || rate == 0) {
        error = "zero channels or sample rate";
        return false;
    }
    // One frame is a sample for each channel: 2 channels of 16 bits make 4 bytes. A block size of
    // 0 in the header is tolerated, any other mismatch is refused.
    const int frameBytes = channels * bits / 8;
    if (blockAlign != 0 && blockAlign != frameBytes) {
        error = "block size " + std::to_string(blockAlign) + " does not fit " +
                std::to_string(channels) + " channels of " + std::to_string(bits) + " bits";
        return false;
    }
    // The division drops an incomplete last frame: 10 bytes at 4 per frame give 2 frames, and 8
    // bytes are decoded. 88200 frames at 44100 Hz come to 2 seconds.
    const std::size_t frames = data.size() / static_cast<std::size_t>(frameBytes);
    info.channels = channels;
    info.frequency = static_cast<int>(rate);
    info.bitsPerSample = bits;
    info.length = static_cast<float>(static_cast<double>(frames) / rate);
    if (samples) DecodeSamples(data.substr(0, frames * static_cast<std::size_t>(frameBytes)), format, bits, *samples);
    return true;
}

bool ReadWavInfo(const std::filesystem::path& file, ClipInfo& info, std::string& error,
                 std::vector<float>* samples) {
    std::string bytes;
    return ReadWhole(file, bytes, error) && ParseWav(bytes, info, error, samples);
}

// Hops from page to page without decoding. The first page decides the codec and the serial number
// to follow; pages of other streams are stepped over. The last granule position seen for that
// serial, a running sample count, gives the length. info is written only on success.
bool ParseOgg(std::string_view b, ClipInfo& info, std::string& error) {
    std::size_t at = 0;
    bool first = true;
    std::uint32_t serial = 0;
    bool opus = false;
    std::uint32_t rate = 0;
    int channels = 0;
    std::uint16_t preSkip = 0;
    std::int64_t lastGranule = -1;
    while (at + 27 <= b.size()) {
        if (b.substr(at, 4) != "OggS" || b[at + 4] != 0) {
            if (first) {
                error = "not an Ogg file";
                return false;
            }
            break;  // trailing junk after the last good page
        }
        // A page header is 27 fixed bytes followed by one length byte per segment; the sum of
        // those bytes is the body size, at most 255 × 255 = 65025.
        const std::size_t segments = static_cast<unsigned char>(b[at + 26]);
        if (at + 27 + segments > b.size()) break;
        std::size_t bodySize = 0;
        for (std::size_t i = 0; i < segments; ++i) bodySize += static_cast<unsigned char>(b[at + 27 + i]);
        const std::size_t body = at + 27 + segments;
        // Leaving here keeps the granule of the last whole page, so a truncated file reports a
        // slightly shorter length rather than failing.
        if (body + bodySize > b.size()) break;  // a cut last page
        const std::uint32_t pageSerial = U32(b, at + 14);
        // Signed on purpose: Ogg marks a page on which no packet ends with all bits set, which
        // reads as -1 and is skipped by the test below.
        const auto granule = static_cast<std::int64_t>(U64(b, at + 6));
        if (first) {
            serial = pageSerial;
            const std::string_view packet = b.substr(body, bodySize);
            // The size test covers the furthest read, the four rate bytes at 12 to 15.
            if (packet.size() >= 16 && packet[0] == 1 && packet.substr(1, 6) == "vorbis") {
                channels = static_cast<unsigned char>(packet[11]);
                rate = U32(packet, 12);
            } else if (packet.size() >= 19 && packet.substr(0, 8) == "OpusHead") {
                opus = true;
                channels = static_cast<unsigned char>(packet[9]);
                preSkip = U16(packet, 10);
                rate = 48000;  // Opus granules always count 48 kHz samples
            } else {
                error = "the first stream is neither Vorbis nor Opus";
                return false;
            }
            first = false;
        } else if (pageSerial == serial && granule >= 0) {
            lastGranule = granule;
        }
        at = body + bodySize;
    }
    if (first) {
        error = "not an Ogg file";
        return false;
    }
    if (rate == 0 || channels == 0) {
        error = "zero channels or sample rate";
        return false;
    }
    if (lastGranule < 0) {
        error = "no audio pages";
        return false;
    }
    // Opus counts its pre-skip samples in the granule although they are not played: 96312 with a
    // pre-skip of 312 leaves 96000, or 2 seconds at 48 kHz. A granule smaller than the pre-skip
    // gives length 0, not a negative one.
    const double samples = static_cast<double>(std::max<std::int64_t>(0, lastGranule - (opus ? preSkip : 0)));
    info.channels = channels;
    info.frequency = opus ? 48000 : static_cast<int>(rate);
    info.bitsPerSample = 0;
    info.length = static_cast<float>(samples / rate);
    return true;
}

bool ReadOggInfo(const std::filesystem::path& file, ClipInfo& info, std::string& error) {
    std::string bytes;
    return ReadWhole(file, bytes, error) && ParseOgg(bytes, info, error);
}

// ---- the library ------------------------------------------------------------

namespace {

std::string Lower(std::string s) {
    // std::tolower is undefined for negative values other than EOF, hence the unsigned char.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

ClipLibrary::ClipLibrary(std::filesystem::path audioDir) : audioDir_(std::move(audioDir)) {}

// Sets the flag first, so a missing or broken manifest is not tried again for each clip. A bad
// entry is logged and skipped while the others still load.
void ClipLibrary::ReadManifest() {
    manifestRead_ = true;
    const auto file = audioDir_ / "clips.json";
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return;
    std::string error;
    auto json = data::ParseJsonFile(file, error);
    if (!json) {
        log::Error("Audio manifest {} is broken and was ignored: {}", file.string(), error);
        return;
    }
    if (!json->is_object()) {
        log::Error("Audio manifest {}: expected an object of clip names", file.string());
        return;
    }
    for (auto it = json->begin(); it != json->end(); ++it) {
        // An entry given as a plain string keeps length -1, which tells LoadFile to rely on the
        // file's header.
        ManifestEntry entry;
        const data::Json& v = it.value();
        if (v.is_string()) {
            entry.file = v.get<std::string>();
        } else if (v.is_object() && v.contains("file") && v["file"].is_string()) {
            entry.file = v["file"].get<std::string>();
            if (v.contains("length")) {
                const auto length = data::NumberAs<float>(v["length"]);
                if (!length || *length < 0) {
                    log::Error("Audio manifest {}: clip '{}' has a bad length", file.string(), it.key());
                    continue;
                }
                entry.length = *length;
            }
        } else {
            log::Error("Audio manifest {}: clip '{}' needs a \"file\"", file.string(), it.key());
            continue;
        }
        // Checked here as well as for clip names, because joining an absolute path to audioDir_
        // with / would discard the folder.
        if (!IsRelativeInside(entry.file)) {
            log::Error("Audio manifest {}: clip '{}' names a file outside the audio folder",
                       file.string(), it.key());
            continue;
        }
        manifest_[it.key()] = entry;
    }
}

// Returns null with problem set to a phrase that Load places after the clip's name, so its wording
// must continue that sentence. A manifest entry takes precedence over a file of the same name on
// disk.
AudioClipPtr ClipLibrary::LoadFile(const std::string& name, std::string& problem) {
    if (!IsRelativeInside(name)) {
        problem = "is not a clip name (a path inside the audio folder)";
        return nullptr;
    }
    if (!manifestRead_) ReadManifest();

    std::filesystem::path path;
    float knownLength = -1;
    if (auto it = manifest_.find(name); it != manifest_.end()) {
        path = audioDir_ / it->second.file;
        knownLength = it->second.length;
    } else {
        std::error_code ec;
        const std::string ext = Lower(std::filesystem::path(name).extension().string());
        std::vector<std::filesystem::path> candidates;
        if (ext == ".wav" || ext == ".ogg" || ext == ".opus") candidates.push_back(audioDir_ / name);
        // The ending is appended, not substituted, so a name with a dot works: "door.v2" tries
        // "door.v2.wav". The order decides when several files exist: .wav wins over .ogg, and .ogg
        // over .opus.
        for (const char* e : {".wav", ".ogg", ".opus"}) candidates.push_back(audioDir_ / (name + e));
        for (const auto& c : candidates)
            if (std::filesystem::is_regular_file(c, ec)) {
                path = c;
                break;
            }
        if (path.empty()) {
            problem = "was not found in " + audioDir_.string() + " (no .wav, .ogg or manifest entry)";
            return nullptr;
        }
    }

    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    clip->file = path;
    ClipInfo info;
    std::string error;
    const std::string ext = Lower(path.extension().string());
    bool ok;
    if (ext == ".wav")
        ok = ReadWavInfo(path, info, error, loadSamples ? &clip->samples : nullptr);
    else if (ext == ".ogg" || ext == ".opus")
        ok = ReadOggInfo(path, info, error);
    else {
        ok = false;
        error = "is neither .wav nor .ogg";
    }
    // A length from the manifest is enough to accept a file that cannot be parsed; frequency and
    // channels then stay 0 for unknown, and samples stays empty.
    if (!ok && knownLength < 0) {
        problem = "could not be read from " + path.string() + ": " + error;
        return nullptr;
    }
    if (ok) {
        clip->length = info.length;
        clip->frequency = info.frequency;
        clip->channels = info.channels;
    }
    if (knownLength >= 0) clip->length = knownLength;  // the manifest has the last word
    return clip;
}

AudioClipPtr ClipLibrary::Load(const std::string& name, std::string_view where) {
    if (auto it = clips_.find(name); it != clips_.end()) return it->second;
    std::string problem;
    AudioClipPtr clip = LoadFile(name, problem);
    if (!clip) {
        log::Error("Audio clip '{}' {}{}{}; a silent clip stands in", name, problem,
                     where.empty() ? "" : ", used by ", where);
        clip = AudioClip::Create(name, 0, 0, 0);
        clip->missing = true;
    }
    clips_[name] = clip;
    return clip;
}

AudioClipPtr ClipLibrary::Find(const std::string& name) const {
    auto it = clips_.find(name);
    return it == clips_.end() ? nullptr : it->second;
}

// Replaces a clip already stored under the name; sources that hold the old one keep it.
void ClipLibrary::Add(AudioClipPtr clip) {
    if (!clip) return;
    clips_[clip->name] = std::move(clip);
}

}  // namespace platform::audio

namespace platform::data {

// Clears the field first, so null, an empty name and a thrown error leave it without a clip.
void FieldCodec<audio::AudioClipPtr>::Read(const Json& j, audio::AudioClipPtr& clip, ReadContext& ctx) {
    clip = nullptr;
    if (j.is_null()) return;
    if (!j.is_string()) throw ReadError(std::string("expected a clip name, got ") + JsonKind(j));
    const std::string name = j.get<std::string>();
    if (name.empty()) return;
    if (ctx.world()) {
        clip = audio::Audio::Of(*ctx.world()).clips().Load(name, ctx.where);
    } else {
        // Without a world there is no shared cache: this library lasts for one field, rereads the
        // manifest each time, and the clip outlives it through its shared pointer.
        audio::ClipLibrary once(ctx.assetsDir / "audio");
        clip = once.Load(name, ctx.where);
    }
}

Json FieldCodec<audio::AudioClipPtr>::Write(const audio::AudioClipPtr& clip) {
    if (!clip) return nullptr;
    return clip->name;
}

}  // namespace platform::data
