/*
 * Plays clips of known length on sources in a stepped World and compares the source's state with
 * the events a RecordingBackend has noted. The fixture supplies the world, its Audio, the backend
 * and one source; a test sets fields, calls Play, PlayOneShot or Stop, and moves time on with
 * Frames. Clips are made from a name and a length, so the results rest on step counts and not on
 * sound data or a device. Changes to pitch, mute or volume show up as Update events of voices that
 * are already playing.
 */
#include <gtest/gtest.h>

#include "platform/app/Log.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/World.h"

namespace {

using platform::audio::AudioClip;
using platform::audio::AudioEvent;
using platform::audio::AudioSource;
using platform::audio::StopReason;
using Kind = AudioEvent::Kind;

constexpr float kAudioSourceFrame = 1.0f / 60.0f;

// The members depend on one another in this order: audio comes from world, rec from audio, and
// source is created in world. rec stays bound to the first backend, so a test that swaps backends
// has to read the new one through its own pointer.
struct AudioSourceFixture {
    platform::World world;
    platform::audio::Audio& audio = platform::audio::Audio::Of(world);
    platform::audio::RecordingBackend& rec = *audio.recording();
    AudioSource* source = MakeSource("Speaker");
    platform::audio::AudioClipPtr second = AudioClip::Create("second", 1.0f);

    AudioSource* MakeSource(const std::string& name) {
        auto* s = world.CreateObject(name)->AddComponent<AudioSource>();
        // Keeps a new source quiet until the test starts it; a test of playOnAwake switches it
        // back on.
        s->playOnAwake = false;
        return s;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Step(kAudioSourceFrame);
    }
    std::vector<AudioEvent> Of(Kind kind) const {
        std::vector<AudioEvent> out;
        for (const auto& e : rec.events())
            if (e.kind == kind) out.push_back(e);
        return out;
    }
};

// A 1 s clip stepped at 60 frames a second: how many frames it sounds for,
// whatever the game's time scale, at the source's pitch.
TEST(AudioSource, IsPlayingEndsWhenTheClipLengthHasPassedOnTheRealClock) {
    struct Case {
        float timeScale;
        float pitch;
        int framesPlaying;  // still playing after this many frames, ended after one more
    } cases[] = {
        {1.0f, 1.0f, 59}, {0.0f, 1.0f, 59}, {0.25f, 1.0f, 59}, {1.0f, 2.0f, 29}, {0.0f, 0.5f, 119},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "timeScale " << c.timeScale << " pitch " << c.pitch);
        AudioSourceFixture f;
        f.world.time.timeScale = c.timeScale;
        f.source->clip = AudioClip::Create("one-second", 1.0f);
        f.source->pitch = c.pitch;
        f.source->Play();
        EXPECT_TRUE(f.source->isPlaying());
        // At pitch 1, 59 frames reach 59 / 60 = 0.983 s and the 60th ends the clip. Pitch 2 moves
        // 2 / 60 s a frame and ends at frame 30, pitch 0.5 at frame 120. The time scale does not
        // enter into it, so a paused game gives the same counts.
        f.Frames(c.framesPlaying);
        EXPECT_TRUE(f.source->isPlaying());
        EXPECT_GT(f.source->time(), 0.9f);
        f.Frames(1);
        EXPECT_FALSE(f.source->isPlaying());
        // A finished clip reads as time 0, not as its full length.
        EXPECT_EQ(f.source->time(), 0.0f);
        const auto stops = f.Of(Kind::Stop);
        ASSERT_EQ(stops.size(), 1u);
        EXPECT_EQ(stops[0].reason, StopReason::Finished);
        EXPECT_EQ(stops[0].frame, c.framesPlaying + 1);
    }
}

TEST(AudioSource, PitchZeroAndPauseHoldTheClipWhereItIs) {
    AudioSourceFixture f;
    f.source->clip = AudioClip::Create("c", 0.5f);
    f.source->Play();
    f.Frames(10);
    // 10 of the clip's 30 frames have passed, so this is about 0.167 s. The later checks compare
    // exactly, because a held clip must not drift at all.
    const float at = f.source->time();
    f.source->Pause();
    EXPECT_FALSE(f.source->isPlaying());
    f.Frames(100);
    EXPECT_EQ(f.source->time(), at);
    f.source->UnPause();
    f.source->pitch = 0;
    f.Frames(100);
    // Pitch 0 differs from Pause: the clip stands still in both, but here the source still counts
    // as playing.
    EXPECT_TRUE(f.source->isPlaying());
    EXPECT_EQ(f.source->time(), at);
    f.source->pitch = 1;
    // 20 frames are left to play; the other 10 are margin. A hundred frames at an unchanged pitch
    // add no events, which is why the list below has just two updates.
    f.Frames(30);
    EXPECT_FALSE(f.source->isPlaying());
    const auto& ev = f.rec.events();
    std::vector<Kind> kinds;
    for (const auto& e : ev) kinds.push_back(e.kind);
    // The pitch changes reach the backend as updates of the playing voice.
    EXPECT_EQ(kinds, (std::vector<Kind>{Kind::Play, Kind::Pause, Kind::Resume, Kind::Update,
                                        Kind::Update, Kind::Stop}));
}

TEST(AudioSource, LoopingClipKeepsPlayingAndWraps) {
    AudioSourceFixture f;
    f.source->clip = AudioClip::Create("hum", 0.25f);
    f.source->loop = true;
    f.source->Play();
    // 100 frames are about 1.67 s, more than six rounds of the 0.25 s clip. Wrapping must neither
    // let time() pass the length nor send a Stop.
    f.Frames(100);
    EXPECT_TRUE(f.source->isPlaying());
    EXPECT_LT(f.source->time(), 0.25f);
    EXPECT_TRUE(f.Of(Kind::Stop).empty());
    EXPECT_TRUE(f.rec.Plays()[0].loop);
}

TEST(AudioSource, PlayRestartsAndStopEndsEverySoundOfTheSource) {
    AudioSourceFixture f;
    f.source->clip = AudioClip::Create("narration", 5.0f);
    f.source->Play();
    f.Frames(30);
    f.source->Play();  // the next page restarts the narration
    EXPECT_EQ(f.source->time(), 0.0f);
    f.source->PlayOneShot(f.second);
    // One voice is the restarted narration, the other the one-shot; the voice from before the
    // restart is already gone.
    EXPECT_EQ(f.source->voiceCount(), 2);
    f.source->Stop();
    EXPECT_FALSE(f.source->isPlaying());
    EXPECT_EQ(f.source->voiceCount(), 0);
    const auto plays = f.Of(Kind::Play);
    const auto stops = f.Of(Kind::Stop);
    // Two calls of Play and one PlayOneShot make three plays. The restart ended the first voice
    // and Stop() the other two, so there are as many stops, with the same reason.
    ASSERT_EQ(plays.size(), 3u);
    ASSERT_EQ(stops.size(), 3u);
    EXPECT_EQ(stops[0].voice, plays[0].voice);
    for (const auto& s : stops) EXPECT_EQ(s.reason, StopReason::Stopped);
}

TEST(AudioSource, PlayOneShotIsRecordedWithItsSourceVolumeAndTime) {
    AudioSourceFixture f;
    AudioSource* other = f.MakeSource("Door");
    f.source->volume = 0.8f;
    f.source->clip = AudioClip::Create("music", 10.0f);
    f.Frames(3);
    f.source->PlayOneShot(f.second, 0.5f);
    f.source->PlayOneShot(f.second);
    other->PlayOneShot(AudioClip::Create("knock", 0.3f));

    const auto plays = f.rec.Plays();
    ASSERT_EQ(plays.size(), 3u);
    EXPECT_EQ(plays[0].clip, "second");
    EXPECT_EQ(plays[0].source, "Speaker");
    EXPECT_EQ(plays[0].sourceId, f.source->handleId());
    EXPECT_TRUE(plays[0].oneShot);
    // The one-shot's scale multiplies the source's volume: 0.8 * 0.5 = 0.4. Without a scale the
    // source's 0.8 is used as it is.
    EXPECT_FLOAT_EQ(plays[0].volume, 0.4f);
    EXPECT_FLOAT_EQ(plays[1].volume, 0.8f);
    EXPECT_EQ(plays[0].frame, 3);
    EXPECT_NEAR(plays[0].realTime, 3 * kAudioSourceFrame, 1e-6);
    EXPECT_EQ(plays[2].source, "Door");
    EXPECT_EQ(f.rec.PlayCount("second"), 2);

    // One-shots leave the source's own clip alone, and count as playing.
    EXPECT_EQ(f.source->clip->name, "music");
    // The source's own clip was not started, so time() stays 0 even though a one-shot makes the
    // source count as playing.
    EXPECT_EQ(f.source->time(), 0.0f);
    EXPECT_TRUE(f.source->isPlaying());
    // The longest one-shot lasts 1 s, or 60 frames; one more is margin.
    f.Frames(61);
    EXPECT_FALSE(f.source->isPlaying());
    EXPECT_FALSE(other->isPlaying());
}

TEST(AudioSource, EnableDisableAndInactiveSources) {
    AudioSourceFixture f;
    platform::log::LogCapture log;
    AudioSource* ambience = f.MakeSource("Ambience");
    ambience->clip = AudioClip::Create("wind", 3.0f);
    ambience->playOnAwake = true;
    // Deactivated first, so that the next activation is a real change and starts the clip through
    // playOnAwake.
    ambience->gameObject().SetActive(false);
    EXPECT_TRUE(f.rec.Plays().empty());
    ambience->gameObject().SetActive(true);  // plays on becoming enabled
    EXPECT_EQ(f.rec.PlayCount("wind"), 1);
    ambience->gameObject().SetActive(false);
    EXPECT_FALSE(ambience->isPlaying());
    EXPECT_EQ(f.Of(Kind::Stop).back().reason, StopReason::Disabled);

    ambience->Play();
    ambience->PlayOneShot(f.second);
    // Still the single play from the activation: a disabled source turns both calls down and logs
    // a warning.
    EXPECT_EQ(f.rec.Plays().size(), 1u);
    EXPECT_TRUE(log.Contains(platform::log::Level::Warning, "disabled audio source 'Ambience'"));

    // Nothing to play is quiet: scenes leave sources without a clip.
    f.source->Play();
    EXPECT_FALSE(f.source->isPlaying());
}

TEST(AudioSource, MuteAndMasterVolumeReachPlayingVoices) {
    AudioSourceFixture f;
    f.source->clip = AudioClip::Create("music", 10.0f);
    f.source->volume = 0.5f;
    f.source->Play();
    f.source->mute = true;
    f.Frames(1);
    f.source->mute = false;
    // Unmuting and halving the master volume fall between the same two frames and reach the voice
    // as one update: 0.5 * 0.5 = 0.25.
    f.audio.SetMasterVolume(0.5f);
    f.Frames(1);
    f.audio.SetMuted(true);
    f.source->PlayOneShot(f.second);
    f.Frames(1);
    const auto updates = f.Of(Kind::Update);
    // One update per step, for the music alone. The one-shot began after SetMuted, so its Play
    // event already carries volume 0 and needs no update.
    ASSERT_EQ(updates.size(), 3u);
    EXPECT_FLOAT_EQ(updates[0].volume, 0.0f);
    EXPECT_FLOAT_EQ(updates[1].volume, 0.25f);
    EXPECT_FLOAT_EQ(updates[2].volume, 0.0f);
    EXPECT_FLOAT_EQ(f.rec.Plays("second")[0].volume, 0.0f);  // starts silent while muted
    EXPECT_TRUE(f.source->isPlaying());                       // muted sounds still run their course
}

TEST(AudioSource, SwappingTheBackendCarriesPlayingVoicesOver) {
    AudioSourceFixture f;
    f.source->clip = AudioClip::Create("music", 10.0f);
    f.source->Play();
    f.Frames(60);
    auto next = std::make_unique<platform::audio::RecordingBackend>();
    // Taken before the move below, which leaves next empty.
    auto* nextRec = next.get();
    f.audio.SetBackend(std::move(next));
    // The music is 1 s into its 10 s, and the new backend is told of it by a Play event although
    // the source was not played again.
    ASSERT_EQ(nextRec->Plays().size(), 1u);
    EXPECT_EQ(nextRec->Plays()[0].clip, "music");
    EXPECT_EQ(f.audio.recording(), nextRec);
}

}  // namespace
