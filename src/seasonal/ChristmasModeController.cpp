/*
 * Connects the two on-screen buttons to the interaction component and sets up one physics rule for
 * as long as the mode lives. Awake stops held decorations from colliding with place zones, and
 * OnDestroy puts the earlier setting back. Start then wires the buttons, whose presses go straight
 * to InteractItem and DropItem.
 */
#include "seasonal/ChristmasModeController.h"

#include "platform/app/Log.h"
#include "platform/data/Registry.h"
#include "platform/scene/GameObject.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/World.h"
#include "seasonal/ChristmasIntractController.h"
#include "seasonal/ChristmasModeObjectPlace.h"

NL_REGISTER_COMPONENT(ChristmasModeController) {
    t.Field("interactButton", &ChristmasModeController::interactButton);
    t.Field("dropButton", &ChristmasModeController::dropButton);
    t.Field("christmasIntractController", &ChristmasModeController::christmasIntractController);
    t.Field("objectAudioSource", &ChristmasModeController::objectAudioSource);
    t.Method("SetupButtons", &ChristmasModeController::SetupButtons);
}

void ChristmasModeController::Awake() {
    auto& physics = world().Facility<platform::PhysicsWorld>();
    // Read before the call below overwrites it; OnDestroy needs the earlier value.
    zonesWereIgnored_ = physics.GetIgnoreLayerCollision(ChristmasIntractController::kHeldLayer,
                                                        ChristmasModeObjectPlace::kZoneLayer);
    physics.IgnoreLayerCollision(ChristmasIntractController::kHeldLayer,
                                 ChristmasModeObjectPlace::kZoneLayer);
}

void ChristmasModeController::OnDestroy() {
    // Passing the saved value rather than false keeps the pair ignored if it was so before this
    // mode began.
    world().Facility<platform::PhysicsWorld>().IgnoreLayerCollision(
        ChristmasIntractController::kHeldLayer, ChristmasModeObjectPlace::kZoneLayer,
        zonesWereIgnored_);
}

void ChristmasModeController::Start() {
    SetupButtons();
}

void ChristmasModeController::SetupButtons() {
    if (!christmasIntractController) {
        platform::log::Error("ChristmasModeController on '{}': no christmasIntractController",
                             gameObject().name);
        return;
    }
    // The listeners go through the reference, so they do nothing once the
    // interaction component is gone.
    platform::Ref<ChristmasIntractController> hands = christmasIntractController;
    // Each listener holds its own copy of the reference, so assigning another component to
    // christmasIntractController later does not redirect the buttons.
    if (interactButton)
        interactButton->onClick.AddListener(*this, [hands] {
            if (hands) hands->InteractItem();
        });
    if (dropButton)
        dropButton->onClick.AddListener(*this, [hands] {
            if (hands) hands->DropItem();
        });
}
