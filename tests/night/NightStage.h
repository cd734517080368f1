#pragma once
// A night scene built in code for the night components' tests: a World with
// the engine's facilities, a canvas for on-screen elements and helpers to
// make objects, step frames and read the recorded sounds.
#include <memory>
#include <stdexcept>
#include <string>

#include "game/Game.h"
#include "platform/Engine.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/localization/LocalizeStringEvent.h"
#include "platform/scene/World.h"
#include "support/UiBuilder.h"
#include "support/WorldSteps.h"

namespace nighttest {

class NightStage {
public:
    NightStage() {
        game::ResetProcessState();
        world_ = std::make_unique<platform::World>();
        platform::InstallFacilities(*world_);
        ui = std::make_unique<testsupport::UiBuilder>(*world_, 1280, 720);
    }
    ~NightStage() {
        ui.reset();
        world_.reset();
        game::ResetProcessState();
    }
    NightStage(const NightStage&) = delete;
    NightStage& operator=(const NightStage&) = delete;

    platform::World& world() { return *world_; }

    platform::GameObject* Make(const std::string& name, bool active = true,
                               platform::GameObject* parent = nullptr) {
        platform::GameObject* o =
            world_->CreateObject(name, parent ? &parent->transform() : nullptr);
        o->SetActive(active);
        return o;
    }
    template <class T>
    T* Add(const std::string& name, bool active = true) {
        return Make(name, active)->AddComponent<T>();
    }
    // A sound source that stays quiet until played.
    platform::audio::AudioSource* Source(const std::string& name, float clipLength = 30) {
        auto* s = Add<platform::audio::AudioSource>(name);
        s->playOnAwake = false;
        s->clip = platform::audio::AudioClip::Create(name + "-clip", clipLength);
        return s;
    }
    int Plays(const std::string& clip) {
        return platform::audio::Audio::Of(*world_).recording()->PlayCount(clip);
    }

    platform::GameObject& Object(const std::string& name) const {
        if (platform::GameObject* o = testsupport::LiveObject(*world_, name)) return *o;
        throw std::runtime_error("no object named " + name);
    }
    bool Shown(const std::string& name) const {
        platform::GameObject* o = testsupport::LiveObject(*world_, name);
        return o && o->activeInHierarchy();
    }
    // The string-table entry a localised text shows.
    std::string EntryOf(const std::string& name) const {
        auto* e = Object(name).GetComponent<platform::localization::LocalizeStringEvent>();
        return e ? e->stringReference.entry : std::string();
    }

    static constexpr float kFrame = 1.0f / 60;
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world_->Step(kFrame);
    }
    // Frames until the game clock reads `t` (a little after, at most one frame).
    void RunUntilTime(double t) {
        for (int guard = 0; world_->time.time < t && guard < 100000; ++guard) world_->Step(kFrame);
    }
    void Run(double seconds) { RunUntilTime(world_->time.time + seconds - 1e-6); }

    std::unique_ptr<testsupport::UiBuilder> ui;

private:
    std::unique_ptr<platform::World> world_;
};

}  // namespace nighttest
