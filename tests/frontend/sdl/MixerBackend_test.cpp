// The mixer backend on SDL's dummy audio device: voices start, stop, pause
// and survive the window going to the background, from files and from
// samples made in code; a broken or missing sound never stops the game.
// Built only with the windowed front end.
#if defined(NL_HAVE_SDL)
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdlib>

#include "frontend/sdl/MixerBackend.h"
#include "platform/app/Log.h"

namespace frontend::sdl {
namespace {

using platform::audio::AudioClip;
using platform::audio::StopReason;
using platform::audio::VoiceStart;

std::unique_ptr<MixerBackend> OpenDummy() {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    return MixerBackend::Open();
}

VoiceStart Start(platform::audio::VoiceId id, std::shared_ptr<AudioClip> clip, bool loop = false) {
    VoiceStart s;
    s.voice = id;
    s.clip = std::move(clip);
    s.loop = loop;
    return s;
}

std::shared_ptr<AudioClip> FileClip(const char* name) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    clip->file = std::string(NL_ASSETS_DIR) + "/audio/" + name + ".ogg";
    return clip;
}

TEST(MixerBackend, VoicesFromFilesAndCodeStartStopAndPause) {
    auto mixer = OpenDummy();
    if (!mixer) GTEST_SKIP() << "no dummy audio device";
    mixer->Start(Start(1, FileClip("fire_crackle"), true));
    auto tone = AudioClip::Create("tone", 0.5f, 22050, 1);
    tone->samples.assign(11025, 0.25f);
    mixer->Start(Start(2, tone));
    EXPECT_EQ(mixer->playingVoices(), 2);

    // The model paused voice 1; the window going away and coming back must not resume it.
    mixer->SetPaused(1, true);
    mixer->PauseAll(true);
    mixer->PauseAll(false);
    EXPECT_EQ(Mix_Paused(-1), 1);
    mixer->SetPaused(1, false);
    EXPECT_EQ(Mix_Paused(-1), 0);

    mixer->Update(1, 0.3f, 2.0f);
    mixer->Stop(2, StopReason::Stopped);
    EXPECT_EQ(mixer->playingVoices(), 1);
    mixer->Stop(1, StopReason::Disabled);
    mixer->Stop(99, StopReason::Stopped);  // unknown voices are ignored
    EXPECT_EQ(mixer->playingVoices(), 0);
}

TEST(MixerBackend, MissingBrokenOrFinishedSoundsAreHarmless) {
    auto mixer = OpenDummy();
    if (!mixer) GTEST_SKIP() << "no dummy audio device";
    platform::log::LogCapture log;
    auto missing = FileClip("no_such_sound");
    mixer->Start(Start(1, missing));
    mixer->Start(Start(2, missing));
    EXPECT_EQ(mixer->playingVoices(), 0);
    int warnings = 0;
    for (const auto& e : log.Entries()) warnings += e.message.find("no_such_sound") != std::string::npos;
    EXPECT_EQ(warnings, 1) << "reported once, not every time it is played";
    auto standIn = std::make_shared<AudioClip>();
    standIn->missing = true;
    mixer->Start(Start(3, standIn));
    // Starting past the end plays nothing; part-way plays from there.
    auto start = Start(4, FileClip("item_take"));
    start.offset = 10;
    mixer->Start(start);
    EXPECT_EQ(mixer->playingVoices(), 0);
    // A long clip, so it is still playing however slowly the loop below runs.
    start.voice = 5;
    start.clip = FileClip("ambience_menu");
    start.offset = 0.05f;
    mixer->Start(start);
    EXPECT_EQ(mixer->playingVoices(), 1);
    // Many voices at once: the mixer grows its channels.
    for (int i = 0; i < 40; ++i) mixer->Start(Start(100 + i, FileClip("ambience_menu"), true));
    EXPECT_EQ(mixer->playingVoices(), 41);
}

}  // namespace
}  // namespace frontend::sdl

#endif  // NL_HAVE_SDL
