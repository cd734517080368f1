#include "player/ThirdPersonController.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/app/Log.h"
#include "platform/data/Registry.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/World.h"
#include "story/GameManager.h"

NL_REGISTER_COMPONENT(ThirdPersonController) {
    t.Field("gameManager", &ThirdPersonController::gameManager);
    t.Field("LockCameraPosition", &ThirdPersonController::LockCameraPosition);
    t.Field("_camrigTargetYaw", &ThirdPersonController::_camrigTargetYaw);
    t.Field("_camrigTargetPitch", &ThirdPersonController::_camrigTargetPitch);
    t.Field("TopClamp", &ThirdPersonController::TopClamp);
    t.Field("BottomClamp", &ThirdPersonController::BottomClamp);
    t.Field("CameraAngleOverride", &ThirdPersonController::CameraAngleOverride);
    t.Field("CamrigCameraTarget", &ThirdPersonController::CamrigCameraTarget);
    t.Field("touchSpeed", &ThirdPersonController::touchSpeed);
    t.Field("smoothSpeed", &ThirdPersonController::smoothSpeed);
    t.Field("speed", &ThirdPersonController::speed);
    t.Field("turnSmoothTime", &ThirdPersonController::turnSmoothTime);
    t.Field("smoothTurn", &ThirdPersonController::smoothTurn);
    t.Field("animator", &ThirdPersonController::animator);
    t.Field("characterController", &ThirdPersonController::characterController);
    t.Field("xAnim", &ThirdPersonController::xAnim);
    t.Field("zAnim", &ThirdPersonController::zAnim);
    t.Field("gravity", &ThirdPersonController::gravity);
    t.Field("groundCheck", &ThirdPersonController::groundCheck);
    t.Field("groundRadius", &ThirdPersonController::groundRadius);
    t.Field("groundMask", &ThirdPersonController::groundMask);
    t.Field("jumpHeight", &ThirdPersonController::jumpHeight);
    t.Field("isGrounded", &ThirdPersonController::isGrounded);
    t.Field("velocity", &ThirdPersonController::velocity);
    t.Field("mobileInput", &ThirdPersonController::mobileInput);
    t.Field("horizontal", &ThirdPersonController::horizontal);
    t.Field("vertical", &ThirdPersonController::vertical);
    t.Field("joystick", &ThirdPersonController::joystick);
    t.Field("touch", &ThirdPersonController::touch);
    t.Method("ApplyJump", &ThirdPersonController::ApplyJump);
}

using platform::Vec3;
namespace math = platform::math;

void ThirdPersonController::Start() {
    characterController = GetComponent<platform::CharacterController>();
    gameManager = world().FindObjectOfType<GameManager>();
    mobileInput = world().app.platform == platform::RuntimePlatform::Android;
    // A finger on a phone screen covers far fewer pixels than a mouse sweep.
    touchSpeed = mobileInput ? 3.0f : 20.0f;
}

void ThirdPersonController::Update() {
    PlayerMovement();
    ApplyGravity();
    if (mobileInput || !ControlsShown()) return;
    const platform::input::Input* input = world().GetSubsystem<platform::input::Input>();
    if (input && input->GetKeyDown(platform::input::Key::Space)) ApplyJump();
}

// The keys follow the on-screen joystick: when a level hides it (the story
// book, a call, a cutscene) they do not walk either. A scene without a
// joystick leaves the keys alone.
bool ThirdPersonController::ControlsShown() const {
    const platform::ui::Joystick* stick = joystick.get();
    return !stick || stick->isActiveAndEnabled();
}

// Like a finger on the joystick, a key held while the controls went away
// steers no more until every movement key is let go.
bool ThirdPersonController::KeysMayWalk(bool keysUp) {
    if (!ControlsShown()) keysHeldOff_ = true;
    else if (keysUp) keysHeldOff_ = false;
    return !keysHeldOff_;
}

void ThirdPersonController::LateUpdate() {
    CameraRotation();
}

void ThirdPersonController::ReportMissing(Wiring what, const char* consequence) {
    if (reported_ & what) return;
    reported_ |= what;
    const char* name = "";
    switch (what) {
        case kMover:
            name = "no CharacterController is on its object";
            break;
        case kAnimator:
            name = "no animator is wired";
            break;
        case kJoystick:
            name = "no joystick is wired";
            break;
        case kTouch:
            name = "no touch field is wired";
            break;
        case kCameraTarget:
            name = "no CamrigCameraTarget is wired";
            break;
        case kGroundCheck:
            name = "no groundCheck is wired";
            break;
        case kPhysics:
            name = "the scene has no physics";
            break;
    }
    platform::log::Error("ThirdPersonController on '{}': {}; {}", gameObject().name, name,
                         consequence);
}

void ThirdPersonController::PlayerMovement() {
    const float dt = world().time.deltaTime;
    platform::CharacterController* mover = characterController.get();
    if (!mover) ReportMissing(kMover, "the player cannot move");

    // While the mover is off (a manager placing the player) the last input is kept.
    if (mover && mover->enabled()) {
        if (mobileInput) {
            if (const platform::ui::Joystick* stick = joystick.get()) {
                horizontal = stick->Horizontal();
                vertical = stick->Vertical();
            } else {
                ReportMissing(kJoystick, "the player cannot walk on this platform");
                horizontal = vertical = 0;
            }
        } else if (const auto* input = world().GetSubsystem<platform::input::Input>()) {
            horizontal = input->GetAxisRaw("Horizontal");
            vertical = input->GetAxisRaw("Vertical");
            if (!KeysMayWalk(horizontal == 0 && vertical == 0)) horizontal = vertical = 0;
        }
    }

    // Only the direction matters: any input past the joystick's dead zone walks at full speed.
    Vec3 direction{horizontal, 0, vertical};
    const float length = glm::length(direction);
    direction = length > 0.00001f ? direction / length : Vec3{0, 0, 0};

    // The body always comes round to where the camera looks, moving or not.
    const float bodyHeading = transform().eulerAngles().y;
    float cameraHeading = bodyHeading;
    if (platform::GameObject* target = CamrigCameraTarget.get())
        cameraHeading = target->transform().eulerAngles().y;
    else
        ReportMissing(kCameraTarget, "the body and the camera do not turn");
    const float heading =
        math::SmoothDampAngle(bodyHeading, cameraHeading, smoothTurn, turnSmoothTime, dt);
    transform().SetRotation(math::FromEuler({0, heading, 0}));

    if (glm::length(direction) >= 0.1f && mover) {
        const float angle = glm::degrees(std::atan2(direction.x, direction.z)) + cameraHeading;
        const Vec3 walk = glm::normalize(math::FromEuler({0, angle, 0}) * math::kForward);
        mover->Move(walk * speed * dt);
    }

    // A fixed share per frame, so the blend eases in over a few frames at any rate.
    xAnim += (direction.x - xAnim) * 0.3f;
    zAnim += (direction.z - zAnim) * 0.3f;
    if (platform::animation::Animator* body = animator.get()) {
        body->SetFloat("horizontal", xAnim);
        body->SetFloat("vertical", zAnim);
    } else {
        ReportMissing(kAnimator, "the body is not animated and cannot jump");
    }
}

void ThirdPersonController::ApplyGravity() {
    const float dt = world().time.deltaTime;
    platform::PhysicsWorld* physics = world().GetSubsystem<platform::PhysicsWorld>();
    const platform::Transform* feet = groundCheck.get();
    if (!feet) ReportMissing(kGroundCheck, "the player never stands on the ground");
    if (!physics) ReportMissing(kPhysics, "the player never stands on the ground");
    // Trigger zones are not ground: standing in a mission zone must not let the player
    // float or jump in mid-air.
    isGrounded = feet && physics &&
                 physics->CheckSphere(feet->position(), groundRadius, groundMask,
                                      platform::QueryTriggerInteraction::Ignore);

    // Pressed gently to the floor rather than gathering speed while standing.
    if (isGrounded && velocity.y < 0) velocity.y = -2;
    velocity.y += gravity * dt;
    if (platform::CharacterController* mover = characterController.get())
        mover->Move(velocity * dt);

    if (platform::animation::Animator* body = animator.get()) body->SetBool("ground", isGrounded);
}

void ThirdPersonController::ApplyJump() {
    if (!isGrounded) return;
    platform::animation::Animator* body = animator.get();
    if (!body) {
        ReportMissing(kAnimator, "the body is not animated and cannot jump");
        return;
    }
    // Only from walking or a landing: never again while the jump or a fall plays.
    // A cross-fade counts as the state it fades into: while the jump fades in the
    // feet may still touch the ground and the old state is still reported.
    const platform::animation::AnimatorStateInfo state = body->IsInTransition(0)
                                                             ? body->GetNextAnimatorStateInfo(0)
                                                             : body->GetCurrentAnimatorStateInfo(0);
    if (!state.IsName("Movement") && !state.IsName("land")) return;
    // The launch speed that peaks at jumpHeight. A scene with the signs the wrong way
    // round gets no lift rather than a speed that is not a number.
    velocity.y = std::sqrt(std::max(0.0f, jumpHeight * -2 * gravity));
    body->SetTrigger("jump");
}

void ThirdPersonController::CameraRotation() {
    const float dt = world().time.deltaTime;
    if (const platform::ui::TouchField* field = touch.get()) {
        const platform::Vec2 drag = field->TouchDist;
        if (glm::dot(drag, drag) >= _threshold && !LockCameraPosition) {
            _camrigTargetYaw += drag.x * touchSpeed * dt;
            _camrigTargetPitch -= drag.y * touchSpeed * dt;  // dragging up looks up
        }
    } else {
        ReportMissing(kTouch, "drags do not turn the camera");
    }

    _camrigTargetYaw = ClampAngle(_camrigTargetYaw, std::numeric_limits<float>::lowest(),
                                  std::numeric_limits<float>::max());
    _camrigTargetPitch = ClampAngle(_camrigTargetPitch, BottomClamp, TopClamp);

    platform::GameObject* target = CamrigCameraTarget.get();
    if (!target) {
        ReportMissing(kCameraTarget, "the body and the camera do not turn");
        return;
    }
    const platform::Quat wanted =
        math::FromEuler({_camrigTargetPitch + CameraAngleOverride, _camrigTargetYaw, 0});
    const platform::Quat current = target->transform().rotation();
    target->transform().SetRotation(
        glm::normalize(glm::slerp(current, wanted, std::clamp(smoothSpeed, 0.0f, 1.0f))));
}

float ThirdPersonController::ClampAngle(float angle, float min, float max) {
    if (angle < -360) angle += 360;
    if (angle > 360) angle -= 360;
    // Written out rather than std::clamp, which has no answer when a scene sets the
    // limits the wrong way round.
    if (angle < min) return min;
    if (angle > max) return max;
    return angle;
}
