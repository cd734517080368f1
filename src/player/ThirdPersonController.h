#pragma once
// The player's third-person controller. Every frame it reads the movement
// input (the on-screen joystick on Android, the keyboard's movement axes
// elsewhere), keeps the body facing the camera's heading, walks relative to
// that heading, applies gravity and the jump, and feeds the body's animator.
// The keys walk and jump only while the scene shows the on-screen joystick,
// so taking the controls away stops every device alike.
// After every component's Update it turns the camera target from the
// touch-drag field; the gameplay virtual camera follows that target.
//
// The managers aim the camera by writing `_camrigTargetYaw` and
// `_camrigTargetPitch`, and switch the character mover off around placing the
// player by hand.
#include <cstdint>
#include <string>

#include "platform/animation/Animator.h"
#include "platform/math/Math.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/LayerMask.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/TouchField.h"

class GameManager;

class ThirdPersonController : public platform::Component {
public:
    platform::Ref<GameManager> gameManager;  // found at start; nothing reads it

    // Camera. Angles are degrees; a positive pitch looks down.
    bool LockCameraPosition = false;  // drags stop turning (clamps and smoothing still run)
    float _camrigTargetYaw = 0;
    float _camrigTargetPitch = 0;
    float TopClamp = 70;                                     // pitch limit looking down
    float BottomClamp = -30;                                 // pitch limit looking up
    float CameraAngleOverride = 0;                           // added to the pitch when applied
    platform::Ref<platform::GameObject> CamrigCameraTarget;  // what the virtual camera follows
    static constexpr float _threshold = 0.01f;               // squared pixels of drag that count
    float touchSpeed = 0;   // degrees per pixel of drag per second; set at start by platform
    float smoothSpeed = 0;  // 0..1 of the remaining camera turn applied each frame

    // Walking.
    float speed = 6;              // units per second
    float turnSmoothTime = 0.1f;  // seconds for the body to come round to the camera heading
    float smoothTurn = 0;         // that smoothing's angular velocity
    platform::Ref<platform::animation::Animator> animator;
    platform::Ref<platform::CharacterController> characterController;  // own object, at start
    float xAnim = 0;  // smoothed sideways input sent to the animator
    float zAnim = 0;  // smoothed forward input sent to the animator

    // Gravity and the jump.
    float gravity = 0;  // units per second squared; negative pulls down
    platform::Ref<platform::Transform> groundCheck;  // a point at the feet
    float groundRadius = 0;
    platform::LayerMask groundMask;
    float jumpHeight = 0;  // units at the apex
    bool isGrounded = false;
    platform::Vec3 velocity{0, 0, 0};  // only y changes

    // Input.
    bool mobileInput = false;  // Android: the joystick; elsewhere the keyboard axes and space
    float horizontal = 0;
    float vertical = 0;
    platform::Ref<platform::ui::Joystick> joystick;
    platform::Ref<platform::ui::TouchField> touch;

    void Start() override;
    void Update() override;
    void LateUpdate() override;

    void PlayerMovement();
    void ApplyGravity();
    // Public so that a scene button can make the player jump.
    void ApplyJump();
    void CameraRotation();

    // One wrap by 360 each way, then a clamp to [min, max].
    static float ClampAngle(float angle, float min, float max);

private:
    enum Wiring : std::uint32_t {
        kMover = 1,
        kAnimator = 2,
        kJoystick = 4,
        kTouch = 8,
        kCameraTarget = 16,
        kGroundCheck = 32,
        kPhysics = 64,
    };
    bool ControlsShown() const;
    bool KeysMayWalk(bool keysUp);
    bool keysHeldOff_ = false;
    // Logs, once per controller, that a piece of wiring is missing.
    void ReportMissing(Wiring what, const char* consequence);
    std::uint32_t reported_ = 0;
};
