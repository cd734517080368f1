#pragma once
// An engine facility (physics, user interface, tweens, cameras, audio) plugs
// into the frame through these hooks. The World calls them in frame order:
//   FrameBegin → main-thread queue → [FixedUpdate → FixedStep]* → PointerEvents
//   → Update → routines → Tweens → LateUpdate → LateFrame → destroys and loads
//   → FrameEnd
namespace platform {

class World;

class Subsystem {
public:
    virtual ~Subsystem() = default;
    virtual void FrameBegin(World&) {}
    // After the components' FixedUpdate, once per fixed step (physics, triggers).
    virtual void FixedStep(World&, float /*dt*/) {}
    virtual void PointerEvents(World&) {}
    virtual void Tweens(World&) {}
    // After the components' LateUpdate (virtual cameras).
    virtual void LateFrame(World&) {}
    virtual void FrameEnd(World&) {}
    // The active scene was replaced; objects of the old one are gone.
    virtual void SceneChanged(World&) {}
};

}  // namespace platform
