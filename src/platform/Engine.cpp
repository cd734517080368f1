#include "platform/Engine.h"

#include "platform/animation/AnimationSystem.h"
#include "platform/audio/Audio.h"
#include "platform/localization/Localization.h"
#include "platform/camera/CameraSystem.h"
#include "platform/render/RenderAssets.h"
#include "platform/navigation/Navigation.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/World.h"
#include "platform/ui/UIEvents.h"
#include "platform/services/Services.h"
#include "platform/tween/TweenSystem.h"

namespace platform {

void InstallFacilities(World& world) {
    // Each facility adds itself here as it lands; order is frame order within a phase.
    (void)world;
    world.Facility<PhysicsWorld>();
    world.Facility<input::Input>();  // latches input at FrameBegin
    world.Facility<ui::UIEvents>();  // dispatches it to the interface in PointerEvents
    world.Facility<audio::Audio>();
    localization::Localization::Of(world);
    render::RenderAssets::Of(world);
    world.Facility<tween::TweenSystem>();
    world.Facility<camera::CameraSystem>();
    world.Facility<navigation::Navigation>();
    world.Facility<animation::AnimationSystem>();
    services::Services::Of(world);
}

}  // namespace platform
