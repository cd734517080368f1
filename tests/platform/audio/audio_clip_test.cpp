/*
 * Builds small WAV and Ogg files in memory, byte by byte, and checks what the audio parsers and
 * the clip library make of them. The Put functions write little-endian numbers, Chunk, Wav and
 * OggPage wrap them into containers, and the tests pass the strings to ParseWav or ParseOgg, or
 * write them to a temporary folder for a ClipLibrary. The later tests go on from names to clips:
 * through the manifest, through scene files, and over the audio folder the game ships. Failed
 * lookups are checked through a LogCapture, which has to exist before the call whose messages it
 * should hold.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/app/Log.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/World.h"
#include "support/TempFiles.h"

namespace {

using platform::audio::ClipInfo;

// Appends the low byte first, as both RIFF and Ogg store numbers: 0x1234 becomes 34 12. Higher
// bits of v are dropped.
void Put16(std::string& s, unsigned v) {
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>((v >> 8) & 0xFF);
}
void Put32(std::string& s, std::uint32_t v) {
    Put16(s, v & 0xFFFF);
    Put16(s, v >> 16);
}
void Put64(std::string& s, std::uint64_t v) {
    Put32(s, static_cast<std::uint32_t>(v));
    Put32(s, static_cast<std::uint32_t>(v >> 32));
}

// The defaults describe a valid file of one second: 8000 frames at 8000 Hz, 16-bit mono. A test
// changes just the fields it is about, and Wav() derives the rest from them.
struct WavFile {
    unsigned format = 1;
    unsigned channels = 1;
    std::uint32_t rate = 8000;
    unsigned bits = 16;
    std::uint32_t frames = 8000;
    int blockAlign = -1;          // -1: the right one
    bool extensible = false;
    std::string chunkBeforeFmt;   // e.g. an odd-sized LIST chunk
    long declaredDataSize = -1;   // -1: the real size
    bool dataBeforeFmt = false;
};

// The size field counts the body without the pad byte that keeps RIFF chunks on even offsets.
// "abc" is stored with size 3 but takes 12 bytes in total: 4 for the id, 4 for the size, 3 for the
// body and 1 for the pad.
std::string Chunk(const std::string& id, const std::string& body) {
    std::string s = id;
    Put32(s, static_cast<std::uint32_t>(body.size()));
    s += body;
    if (body.size() & 1) s += '\0';
    return s;
}

std::string Wav(const WavFile& w) {
    std::string fmt;
    Put16(fmt, w.extensible ? 0xFFFE : w.format);
    Put16(fmt, w.channels);
    Put32(fmt, w.rate);
    // One frame holds a sample for each channel, so 24-bit stereo gives 2 * 24 / 8 = 6 bytes. An
    // explicit blockAlign replaces this and lets a case contradict the other fields.
    const unsigned align = w.blockAlign >= 0 ? static_cast<unsigned>(w.blockAlign) : w.channels * w.bits / 8;
    Put32(fmt, w.rate * align);
    Put16(fmt, align);
    Put16(fmt, w.bits);
    if (w.extensible) {
        // The extension is 22 bytes long: 2 for the valid bits, 4 for the channel mask and 16 for
        // the sub-format GUID. The GUID's first two bytes carry the real format, since the main
        // format field already holds 0xFFFE.
        Put16(fmt, 22);
        Put16(fmt, w.bits);
        Put32(fmt, 0);
        Put16(fmt, w.format);
        fmt += std::string(14, 'G');  // rest of the sub-format GUID
    }
    const std::string samples(static_cast<std::size_t>(w.frames) * w.channels * w.bits / 8, '\0');
    // Written without Chunk() so that the declared size can differ from the bytes that follow. No
    // pad byte is added either, so the sample data should have an even size.
    std::string data = "data";
    Put32(data, w.declaredDataSize >= 0 ? static_cast<std::uint32_t>(w.declaredDataSize)
                                        : static_cast<std::uint32_t>(samples.size()));
    data += samples;
    std::string body = "WAVE";
    if (!w.chunkBeforeFmt.empty()) body += w.chunkBeforeFmt;
    if (w.dataBeforeFmt) body += data;
    body += Chunk("fmt ", fmt);
    if (!w.dataBeforeFmt) body += data;
    std::string riff = "RIFF";
    Put32(riff, static_cast<std::uint32_t>(body.size()));
    return riff + body;
}

WavFile HalfSecond() {
    WavFile w;
    w.frames = 4000;
    return w;
}

TEST(AudioClipFiles, WavHeadersGiveTheLength) {
    using Edit = void (*)(WavFile&);
    // A case edits a default WavFile. Length is frames / rate, so 24000 frames at 48000 Hz give
    // 0.5 s; for a rejected file, error is a part of the expected message.
    struct Case {
        const char* name;
        Edit edit;
        bool ok;
        float length;
        const char* error;
    } cases[] = {
        {"16-bit mono", [](WavFile&) {}, true, 1.0f, ""},
        {"24-bit stereo", [](WavFile& w) { w.channels = 2, w.rate = 48000, w.bits = 24, w.frames = 24000; }, true, 0.5f, ""},
        {"8-bit", [](WavFile& w) { w.bits = 8, w.frames = 2000; }, true, 0.25f, ""},
        {"float extensible", [](WavFile& w) { w.format = 3, w.bits = 32, w.frames = 4000, w.extensible = true; }, true, 0.5f, ""},
        {"odd chunk before fmt", [](WavFile& w) { w.chunkBeforeFmt = Chunk("LIST", "abc"); }, true, 1.0f, ""},
        {"data before fmt", [](WavFile& w) { w.dataBeforeFmt = true; }, true, 1.0f, ""},
        // A recorder that never wrote the final size: take what is there.
        {"data size too large", [](WavFile& w) { w.declaredDataSize = 0x7FFFFFFF; }, true, 1.0f, ""},
        {"12-bit", [](WavFile& w) { w.bits = 12; }, false, 0, "unsupported sample format"},
        {"a-law", [](WavFile& w) { w.format = 6, w.bits = 8; }, false, 0, "unsupported sample format"},
        {"bad block size", [](WavFile& w) { w.blockAlign = 3; }, false, 0, "block size"},
        {"no channels", [](WavFile& w) { w.channels = 0; }, false, 0, "zero channels"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClipInfo info;
        std::string error;
        WavFile wav;
        c.edit(wav);
        EXPECT_EQ(platform::audio::ParseWav(Wav(wav), info, error), c.ok) << error;
        if (c.ok) {
            EXPECT_NEAR(info.length, c.length, 1e-6);
            EXPECT_EQ(info.channels, static_cast<int>(wav.channels));
        } else {
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
        }
    }
    // Input that is no WAV file must be refused with a message, not just with a false result.
    for (const std::string& junk : {std::string(), std::string("RIFF"), std::string("RIFF\4\0\0\0WAVE"),
                                    std::string("OggS not a wave")}) {
        ClipInfo info;
        std::string error;
        EXPECT_FALSE(platform::audio::ParseWav(junk, info, error));
        EXPECT_FALSE(error.empty());
    }
}

TEST(AudioClipFiles, WavSamplesAreDecoded) {
    std::string fmt;
    // The fields in order: PCM, one channel, 4 frames a second, 8 bytes a second, 2 bytes a frame,
    // 16 bits.
    Put16(fmt, 1);
    Put16(fmt, 1);
    Put32(fmt, 4);
    Put32(fmt, 8);
    Put16(fmt, 2);
    Put16(fmt, 16);
    std::string pcm;
    // The mask keeps the two's complement low half, so -32768 is written as 0x8000.
    for (int v : {0, 16384, -32768, 32767}) Put16(pcm, static_cast<unsigned>(v) & 0xFFFF);
    std::string body = "WAVE" + Chunk("fmt ", fmt) + Chunk("data", pcm);
    std::string riff = "RIFF";
    Put32(riff, static_cast<std::uint32_t>(body.size()));
    ClipInfo info;
    std::string error;
    std::vector<float> samples;
    // The optional last argument asks for the decoded samples besides the header data.
    ASSERT_TRUE(platform::audio::ParseWav(riff + body, info, error, &samples)) << error;
    ASSERT_EQ(samples.size(), 4u);
    // Samples are scaled by 1 / 32768: 16384 gives 0.5 and -32768 gives exactly -1. The largest
    // value, 32767, stays just below 1, hence the tolerance on the last check.
    EXPECT_FLOAT_EQ(samples[1], 0.5f);
    EXPECT_FLOAT_EQ(samples[2], -1.0f);
    EXPECT_NEAR(samples[3], 1.0f, 1e-4);
}

// Wraps one whole packet in one page. The granule is the stream position at the end of the page,
// and the serial tells apart streams that share a file.
std::string OggPage(std::uint32_t serial, std::int64_t granule, const std::string& packet) {
    std::string p = "OggS";
    p += '\0';  // version
    p += '\0';  // flags
    Put64(p, static_cast<std::uint64_t>(granule));
    Put32(p, serial);
    Put32(p, 0);  // sequence
    Put32(p, 0);  // checksum (not checked)
    std::string lacing;
    std::size_t left = packet.size();
    do {
        // The packet length is stored as a run of 255s closed by a smaller value. 100 bytes give
        // the single value 100; exactly 255 bytes give 255 and then 0, as without the 0 the packet
        // would go on into the next page.
        const std::size_t n = std::min<std::size_t>(left, 255);
        lacing += static_cast<char>(n);
        left -= n;
        if (n < 255) break;
    } while (true);
    // The number of lacing values has to fit in one byte, which limits a packet to 65024 bytes
    // here.
    p += static_cast<char>(lacing.size());
    return p + lacing + packet;
}

// The identification packet: type 1 and the signature, version 0, channels and rate. The 14 zero
// bytes fill the places of the bitrates, block sizes and framing flag.
std::string VorbisHead(unsigned channels, std::uint32_t rate) {
    std::string h = "\x01vorbis";
    Put32(h, 0);
    h += static_cast<char>(channels);
    Put32(h, rate);
    h += std::string(14, '\0');
    return h;
}

TEST(AudioClipFiles, OggLengthComesFromTheLastGranule) {
    // Stream 7 ends at granule 66150, and 66150 / 44100 is 1.5 s. The page with granule -1 marks
    // no position, and the large granule of stream 9 belongs to another stream, so neither may
    // change the length.
    const std::string vorbis = OggPage(7, 0, VorbisHead(2, 44100)) + OggPage(7, -1, "comments") +
                               OggPage(9, 999999999, "another stream") + OggPage(7, 44100, "a") +
                               OggPage(7, 66150, "b");
    ClipInfo info;
    std::string error;
    ASSERT_TRUE(platform::audio::ParseOgg(vorbis, info, error)) << error;
    EXPECT_NEAR(info.length, 1.5f, 1e-6);
    EXPECT_EQ(info.channels, 2);
    // A cut last page does not count.
    const std::string cut = vorbis + OggPage(7, 441000, std::string(100, 'c')).substr(0, 60);
    ASSERT_TRUE(platform::audio::ParseOgg(cut, info, error)) << error;
    EXPECT_NEAR(info.length, 1.5f, 1e-6);

    std::string opusHead = "OpusHead";
    opusHead += '\1';
    opusHead += '\1';
    // Opus granules count at 48 kHz and include the pre-skip, which has to be taken off: (48312 -
    // 312) / 48000 is 1 s.
    Put16(opusHead, 312);  // pre-skip
    Put32(opusHead, 48000);
    opusHead += std::string(3, '\0');
    ASSERT_TRUE(platform::audio::ParseOgg(OggPage(1, 0, opusHead) + OggPage(1, 48312, "x"), info, error));
    EXPECT_NEAR(info.length, 1.0f, 1e-6);

    // A valid header with no page after it has no length to give, so it counts as a failure.
    EXPECT_FALSE(platform::audio::ParseOgg(OggPage(7, 0, VorbisHead(2, 44100)), info, error));
    EXPECT_NE(error.find("no audio pages"), std::string::npos);
    EXPECT_FALSE(platform::audio::ParseOgg(OggPage(7, 0, "\x01speex"), info, error));
    EXPECT_FALSE(platform::audio::ParseOgg("RIFF....WAVE", info, error));
}

TEST(ClipLibrary, LoadsByNameThroughTheManifestAndCaches) {
    testsupport::TempFolder dir;
    dir.Write("audio/door.wav", Wav(HalfSecond()));
    dir.Write("audio/night/ambience.ogg",
              OggPage(3, 0, VorbisHead(1, 22050)) + OggPage(3, 22050 * 4, "x"));
    dir.Write("audio/voice.ogg", "not really ogg");
    dir.Write("audio/clips.json", R"({
        // the manifest can rename a file and states lengths it cannot read
        "phoneCall": {"file": "voice.ogg", "length": 2.5},
        "knock": "door.wav",
        "escape": {"file": "../../etc/passwd"}
    })");
    // Created before the library, so that the error about the "escape" entry is caught whether it
    // comes from the constructor or from a later Load.
    platform::log::LogCapture log;
    platform::audio::ClipLibrary lib(dir.path() / "audio");
    auto door = lib.Load("door");
    EXPECT_NEAR(door->length, 0.5f, 1e-6);
    EXPECT_FALSE(door->missing);
    EXPECT_EQ(lib.Load("door"), door);
    EXPECT_NEAR(lib.Load("night/ambience")->length, 4.0f, 1e-6);
    // voice.ogg cannot be parsed, so the 2.5 s come from the manifest. Loading the same file as
    // "voice" below has no stated length to fall back on and fails.
    EXPECT_NEAR(lib.Load("phoneCall")->length, 2.5f, 1e-6);
    EXPECT_NEAR(lib.Load("knock")->length, 0.5f, 1e-6);
    EXPECT_TRUE(log.Contains(platform::log::Level::Error, "outside the audio folder"));
    EXPECT_FALSE(log.Contains(platform::log::Level::Warning, ""));

    // Missing, unreadable and unsafe names: one error each, a silent stand-in, cached.
    for (const char* name : {"nothing", "voice", "../audio/door", "/etc/passwd", "escape"}) {
        SCOPED_TRACE(name);
        log.Clear();
        auto clip = lib.Load(name, "scene.json: Speaker: AudioSource.clip");
        EXPECT_TRUE(clip->missing);
        EXPECT_EQ(clip->length, 0.0f);
        EXPECT_EQ(clip->name, name);
        EXPECT_EQ(lib.Load(name), clip);
        const auto entries = log.Entries();
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries[0].level, platform::log::Level::Error);
        EXPECT_NE(entries[0].message.find(std::string("'") + name + "'"), std::string::npos);
        EXPECT_NE(entries[0].message.find("scene.json: Speaker"), std::string::npos);
    }
}

TEST(ClipLibrary, SceneFieldsNameClipsAndAMissingOneIsReportedAndStaysSilent) {
    testsupport::TempFolder dir;
    dir.Write("audio/door.wav", Wav(WavFile{}));
    const auto scene = dir.Write("scenes/s.json", R"({ "name": "S", "objects": [
        { "name": "Door", "components": [ { "type": "AudioSource", "clip": "door", "playOnAwake": false } ] },
        { "name": "Phone", "components": [ { "type": "AudioSource", "clip": "ring", "loop": true } ] },
        { "name": "Silent", "components": [ { "type": "AudioSource", "clip": null } ] }
    ] })");
    platform::WorldConfig config;
    // Clip names in a scene are looked up in the audio folder below assetsDir.
    config.assetsDir = dir.path();
    platform::World world(config);
    platform::log::LogCapture log;
    ASSERT_TRUE(world.LoadSceneFile(scene));
    auto* door = world.Find("Door")->GetComponent<platform::audio::AudioSource>();
    auto* phone = world.Find("Phone")->GetComponent<platform::audio::AudioSource>();
    EXPECT_NEAR(door->clip->length, 1.0f, 1e-6);
    EXPECT_TRUE(phone->clip->missing);
    EXPECT_EQ(world.Find("Silent")->GetComponent<platform::audio::AudioSource>()->clip, nullptr);
    EXPECT_TRUE(log.Contains(platform::log::Level::Error, "'ring'"));
    EXPECT_TRUE(log.Contains(platform::log::Level::Error, "s.json: Phone: AudioSource.clip"));
    // The stand-in plays like any clip, so the scene's logic goes on.
    EXPECT_TRUE(phone->isPlaying());
    // Nothing here calls Play on Phone. Its JSON leaves playOnAwake at the default, and that
    // started the clip when the scene was loaded.
    EXPECT_EQ(platform::audio::Audio::Of(world).recording()->PlayCount("ring"), 1);

    // A clip of the wrong JSON type fails the whole load, whereas an unknown name above is
    // reported and the scene still loads.
    const auto bad = dir.Write("scenes/bad.json", R"({ "name": "B", "objects": [
        { "name": "X", "components": [ { "type": "AudioSource", "clip": 5 } ] } ] })");
    EXPECT_FALSE(world.LoadSceneFile(bad));
    EXPECT_TRUE(log.Contains(platform::log::Level::Error, "expected a clip name"));
}

}  // namespace

namespace {

// Every sound the game ships reads with a real length, so nothing stands in silently.
TEST(ClipLibrary, ShippedClipsAllHaveALength) {
    const std::filesystem::path dir = std::filesystem::path(NL_ASSETS_DIR) / "audio";
    platform::audio::ClipLibrary lib(dir);
    platform::log::LogCapture log;
    int count = 0;
    // Looks at the top folder alone, not at subfolders, and loads by file name without extension,
    // the way the game names its clips.
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
        const auto ext = e.path().extension();
        if (ext != ".ogg" && ext != ".wav") continue;
        const auto clip = lib.Load(e.path().stem().string());
        EXPECT_FALSE(clip->missing) << e.path();
        EXPECT_GT(clip->length, 0.05f) << e.path();
        EXPECT_GT(clip->frequency, 0) << e.path();
        ++count;
    }
    // Without this, a folder with no sound files would pass, since the loop would check nothing.
    EXPECT_GT(count, 0);
    EXPECT_TRUE(log.Entries().empty());
}

}  // namespace
