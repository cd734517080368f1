#include "frontend/headless/bot/PlayerBot.h"

#include <algorithm>
#include <cmath>
#include <iostream>

#include <fmt/format.h>

#include "platform/app/Log.h"
#include "platform/camera/CameraSystem.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/navigation/Navigation.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TouchField.h"
#include "platform/ui/UIEvents.h"
#include "player/ThirdPersonController.h"

namespace frontend::bot {

using platform::input::Key;
using platform::input::TouchPhase;
namespace math = platform::math;
namespace ui = platform::ui;

float Flat(const Vec3& a, const Vec3& b) {
    return glm::length(Vec2(a.x - b.x, a.z - b.z));
}
float HeadingTo(const Vec3& from, const Vec3& to) {
    return glm::degrees(std::atan2(to.x - from.x, to.z - from.z));
}
Vec3 ForwardOf(float yaw) {
    const float r = glm::radians(yaw);
    return {std::sin(r), 0, std::cos(r)};
}

// World-space centre and half extents of an object's first box collider.
bool BoxOf(const GameObject& o, Vec3& centre, Vec3& half) {
    const auto* box = o.GetComponent<platform::BoxCollider>();
    if (!box) return false;
    centre = o.transform().TransformPoint(box->center);
    half = glm::abs(box->size * o.transform().lossyScale()) * 0.5f;
    return true;
}
Vec3 AimPointOf(const GameObject& o) {
    Vec3 c, h;
    return BoxOf(o, c, h) ? c : o.transform().position();
}

AutoplayInput* FacilityInput::Bind(platform::World& world) {
    input_ = &world.Facility<platform::input::Input>();
    return this;
}

// ---- the frame --------------------------------------------------------------------

Outcome PlayerBot::BeginFrame(platform::World& world) {
    input_ = sink_ ? sink_ : facility_.Bind(world);
    if (tapDown_) {  // a tap lifts the frame after it went down
        input_->PushTouch(kTapFinger, TouchPhase::Ended, tapAt_);
        tapDown_ = false;
    }
    if (world.app.quitRequested()) return Fail("the game quit");
    return Outcome::Running;
}

void PlayerBot::NewScene() {
    door_ = Approach{};
    stuckCount_ = 0;
    lookDown_ = tapDown_ = stickDown_ = false;  // the new scene's controls know no fingers
    std::fill(std::begin(keys_), std::end(keys_), false);
    input_->ReleaseAll();
}

std::ostream& PlayerBot::Out() const { return options_.out ? *options_.out : std::cout; }

// ---- fingers and keys -------------------------------------------------------------

ui::Joystick* PlayerBot::Stick(platform::World& world) const {
    return world.FindObjectOfType<ui::Joystick>();
}

GameObject* PlayerBot::ShownNamed(platform::World& world, const std::string& name) {
    GameObject* o = world.Find(name);
    return o && o->activeInHierarchy() ? o : nullptr;
}

void PlayerBot::Tap(const Vec2& at) {
    input_->PushTouch(kTapFinger, TouchPhase::Began, at);
    tapDown_ = true;
    tapAt_ = at;
}

// A tap on an interface object, when a finger there would reach it.
bool PlayerBot::TapObject(platform::World& world, GameObject& target) {
    const auto* rt = target.GetComponent<ui::RectTransform>();
    if (!rt || !target.activeInHierarchy()) return false;
    const platform::Rect r = rt->GetScreenRect();
    if (r.width <= 0 || r.height <= 0) return false;
    const Vec2 at{r.x + r.width / 2, r.y + r.height / 2};
    const auto* events = world.GetSubsystem<ui::UIEvents>();
    const ui::Graphic* top = events ? events->Raycast(at) : nullptr;
    if (!top) return false;
    const platform::Transform& t = top->transform();
    if (!t.IsChildOf(target.transform()) && !target.transform().IsChildOf(t)) return false;
    if (const auto* button = target.GetComponent<ui::Button>(); button && !button->IsInteractable())
        return false;
    Tap(at);
    return true;
}

void PlayerBot::SetKey(Key key, bool down) {
    static constexpr Key kKeys[4] = {Key::W, Key::A, Key::S, Key::D};
    for (int i = 0; i < 4; ++i) {
        if (kKeys[i] != key || keys_[i] == down) continue;
        keys_[i] = down;
        input_->PushKey(key, down);
    }
}

void PlayerBot::StandStill() {
    for (Key k : {Key::W, Key::A, Key::S, Key::D}) SetKey(k, false);
    if (stickDown_) {
        input_->PushTouch(kStickFinger, TouchPhase::Ended, stickHome_);
        stickDown_ = false;
    }
}

void PlayerBot::ReleaseLook() {
    if (!lookDown_) return;
    input_->PushTouch(kLookFinger, TouchPhase::Ended, lookAt_);
    lookDown_ = false;
}

// Turns the camera towards the angles with a finger on the touch field. The
// controller turns by drag x touch speed x frame time, so the drag that lands
// on the angles is known; big turns are spread over a few frames.
void PlayerBot::Look(float yawDegrees, float pitchDegrees) {
    ui::TouchField* lookField = LookField();
    if (!tpc_ || !lookField || !lookField->gameObject().activeInHierarchy()) return ReleaseLook();
    // Learn which way a vertical drag turns the pitch from the last one.
    if (!std::isnan(expectedPitch_)) {
        const float moved = tpc_->_camrigTargetPitch - pitchBefore_;
        const float wanted = expectedPitch_ - pitchBefore_;
        const bool clamped = tpc_->_camrigTargetPitch <= tpc_->BottomClamp + 0.01f ||
                             tpc_->_camrigTargetPitch >= tpc_->TopClamp - 0.01f;
        if (!clamped && std::abs(wanted) > 0.5f && moved * wanted < 0) pitchSign_ = -pitchSign_;
        expectedPitch_ = std::numeric_limits<float>::quiet_NaN();
    }
    const float perPixel = tpc_->touchSpeed * step_;
    if (perPixel <= 0) return;
    const float yawError = math::DeltaAngle(tpc_->_camrigTargetYaw, yawDegrees);
    const float pitch = std::clamp(pitchDegrees, tpc_->BottomClamp, tpc_->TopClamp);
    const float pitchError = pitch - tpc_->_camrigTargetPitch;
    Vec2 drag{yawError / perPixel, pitchSign_ * pitchError / perPixel};
    const float longest = 120;
    if (glm::length(drag) > longest) drag *= longest / glm::length(drag);
    if (glm::dot(drag, drag) < 0.02f) return;  // below the field's threshold; already there

    ui::TouchField& field = *lookField;
    const platform::Rect r = field.GetComponent<ui::RectTransform>()->GetScreenRect();
    if (lookDown_ && !field.Pressed) {
        // The game let go of the field under the finger: it ignores that finger
        // until it lifts, and a lift and a press in one frame would land a frame
        // apart, the press after the next look had lifted again. Lift now, press
        // next frame.
        ReleaseLook();
        return;
    }
    if (!lookDown_) {
        lookHome_ = {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
        lookAt_ = lookHome_;
        input_->PushTouch(kLookFinger, TouchPhase::Began, lookAt_);
        lookDown_ = true;
        return;  // the press lands first; the drag starts next frame
    }
    const Vec2 next = lookAt_ + drag;
    if (std::abs(next.x - lookHome_.x) > r.width * 0.4f ||
        std::abs(next.y - lookHome_.y) > r.height * 0.4f) {
        ReleaseLook();  // lift and put the finger down again in the middle
        return;
    }
    lookAt_ = next;
    input_->PushTouch(kLookFinger, TouchPhase::Moved, lookAt_);
    pitchBefore_ = tpc_->_camrigTargetPitch;
    expectedPitch_ = std::abs(drag.y) > 0.5f ? pitchBefore_ + drag.y * pitchSign_ * perPixel
                                             : std::numeric_limits<float>::quiet_NaN();
}

// Walks towards a heading: keys relative to where the camera looks (the
// nearest of the eight directions), or the joystick pushed that way.
void PlayerBot::Walk(platform::World& world, float headingDegrees) {
    float cameraHeading = tpc_->transform().eulerAngles().y;
    if (GameObject* target = tpc_->CamrigCameraTarget.get())
        cameraHeading = target->transform().eulerAngles().y;
    const float relative = math::DeltaAngle(cameraHeading, headingDegrees);
    if (tpc_->mobileInput) {
        ui::Joystick* stick = Stick(world);
        if (!stick || !stick->gameObject().activeInHierarchy()) return;
        const ui::RectTransform* bg =
            stick->background ? stick->background.get() : stick->GetComponent<ui::RectTransform>();
        const platform::Rect r = bg->GetScreenRect();
        if (!stickDown_) {
            stickHome_ = {r.x + r.width / 2, r.y + r.height / 2};
            stickRadius_ = std::min(r.width, r.height) / 2;
            input_->PushTouch(kStickFinger, TouchPhase::Began, stickHome_);
            stickDown_ = true;
            return;
        }
        const float rad = glm::radians(relative);
        input_->PushTouch(kStickFinger, TouchPhase::Moved,
                          stickHome_ + Vec2(std::sin(rad), std::cos(rad)) * stickRadius_);
        return;
    }
    // The keys give eight directions: wait for the camera to come round when
    // none of them is near enough, rather than scrape along a wall.
    const float nearest = 45.0f * std::round(relative / 45.0f);
    if (std::abs(relative - nearest) > 12.0f) {
        for (Key k : {Key::W, Key::A, Key::S, Key::D}) SetKey(k, false);
        return;
    }
    const int octant = static_cast<int>(std::lround(relative / 45.0f)) & 7;
    static constexpr bool kW[8] = {1, 1, 0, 0, 0, 0, 0, 1};
    static constexpr bool kD[8] = {0, 1, 1, 1, 0, 0, 0, 0};
    static constexpr bool kS[8] = {0, 0, 0, 1, 1, 1, 0, 0};
    static constexpr bool kA[8] = {0, 0, 0, 0, 0, 1, 1, 1};
    SetKey(Key::W, kW[octant]);
    SetKey(Key::D, kD[octant]);
    SetKey(Key::S, kS[octant]);
    SetKey(Key::A, kA[octant]);
}


// One frame of walking along the navmesh towards a point; closed doors on the
// way are opened first.
void PlayerBot::WalkTowards(platform::World& world, const Vec3& point, float tolerance, bool& arrived) {
    arrived = false;
    const Vec3 feet = tpc_->transform().position();
    const float reach = std::max(tolerance, 6.0f * step_ * 0.6f);
    // Pressed against whatever keeps it from the very spot: near enough is there.
    still_ = Flat(feet, lastFeet_) < 0.004f ? still_ + 1 : 0;
    lastFeet_ = feet;
    if (Flat(feet, point) <= reach || (still_ >= 4 && Flat(feet, point) <= std::max(reach, 0.3f))) {
        arrived = true;
        stuckCount_ = 0;
        return;
    }
    auto& nav = world.Facility<platform::navigation::Navigation>();
    platform::navigation::NavMeshPath path;
    std::vector<Vec3> corners;
    if (nav.CalculatePath(feet, point, path) && path.corners.size() >= 2)
        corners = path.corners;
    else
        corners = {feet, point};  // off the mesh: head straight for it
    if (!atDoor_ && OpenDoorOnTheWay(world, corners)) return;

    // The path's corners hug the walls by the player's own radius: passing a
    // corner a little wide keeps the capsule off the door jambs.
    for (std::size_t i = 1; i + 1 < corners.size(); ++i) {
        const Vec3 in = corners[i] - corners[i - 1], out = corners[i + 1] - corners[i];
        const Vec2 a = Vec2(in.x, in.z), b = Vec2(out.x, out.z);
        if (glm::length(a) < 0.01f || glm::length(b) < 0.01f) continue;
        const Vec2 wide = glm::normalize(a) - glm::normalize(b);
        if (glm::length(wide) < 0.05f) continue;
        const Vec2 push = glm::normalize(wide) * 0.18f;
        corners[i] += Vec3(push.x, 0, push.y);
    }
    Vec3 next = corners.back();
    for (std::size_t i = 1; i < corners.size(); ++i)
        if (Flat(feet, corners[i]) > 0.2f) {
            next = corners[i];
            break;
        }
    // The path may end short of the point (it lies off the mesh): that is as near as it gets.
    if (Flat(feet, corners.back()) <= reach && Flat(next, corners.back()) < 0.01f) {
        arrived = true;
        return;
    }
    float heading = HeadingTo(feet, next);

    // Not getting anywhere: step sideways for a moment.
    if (Now(world) - lastMoveCheck_ > 0.6f) {
        stuckCount_ = Flat(feet, lastPosition_) < 0.2f ? stuckCount_ + 1 : 0;
        lastPosition_ = feet;
        lastMoveCheck_ = Now(world);
        if (stuckCount_ >= 2) {
            strafeUntil_ = Now(world) + 0.35f;
            stuckCount_ = 0;
            if (walkingFor_) walkingFor_->spot.reset();  // the spot may be out of reach; plan again
        }
    }
    if (Now(world) < strafeUntil_)
        heading += (static_cast<int>(Now(world) * 2) % 2 ? 90.0f : -90.0f);
    Look(HeadingTo(feet, next), kWalkPitch);
    Walk(world, heading);
}

// A closed door across the next few metres of the path: aim at it and press use.
bool PlayerBot::OpenDoorOnTheWay(platform::World& world, const std::vector<Vec3>& corners) {
    const Vec3 feet = tpc_->transform().position();
    for (GameObject* door : ClosedDoors(world)) {
        GameObject& o = *door;
        Vec3 centre{0, 0, 0}, half;
        bool found = false;
        for (auto* box : o.GetComponentsInChildren<platform::BoxCollider>())
            if (!box->isTrigger) {
                found = BoxOf(box->gameObject(), centre, half);
                break;
            }
        if (!found || Flat(feet, centre) > 3.5f) continue;
        // Distance from the leaf's middle to the path within the first 3.5 m.
        float walked = 0;
        bool across = false;
        for (std::size_t i = 1; i < corners.size() && walked < 3.5f && !across; ++i) {
            const Vec2 a(corners[i - 1].x, corners[i - 1].z), b(corners[i].x, corners[i].z),
                c(centre.x, centre.z);
            const Vec2 ab = b - a;
            const float t = glm::dot(ab, ab) > 0
                                ? std::clamp(glm::dot(c - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f)
                                : 0;
            across = glm::length(a + ab * t - c) < 0.7f;
            walked += glm::length(ab);
        }
        if (!across) continue;
        atDoor_ = true;  // the way to the door leads through it too
        UseTarget(world, o, door_);
        atDoor_ = false;
        return true;
    }
    return false;
}

// The gameplay camera's place relative to the point it follows (in that point's axes).
Vec3 PlayerBot::CameraOffset(const platform::World& world) {
    if (const auto* cams = world.GetSubsystem<platform::camera::CameraSystem>())
        if (const auto* live = cams->LiveVirtualCamera(); live && live->follow)
            return live->followOffset;
    return {0, 0.35f, -3.2f};
}

// The camera sits at the root plus `offset` in the root's axes and looks along
// the root's forward: the angles whose ray meets the point, and how far along
// the ray the point is.
bool PlayerBot::AimSolution(const Vec3& offset, const Vec3& root, const Vec3& point, float& yaw,
                      float& pitch, float& reach) {
    const Vec3 d = point - root;
    // A camera over the shoulder looks along a line `offset.x` to the side of
    // the root: turn so that line, not the root's own, passes the point.
    const float flat = glm::length(Vec2(d.x, d.z));
    if (flat <= std::abs(offset.x) + 0.05f) return false;
    yaw = glm::degrees(std::atan2(d.x, d.z) - std::asin(offset.x / flat));
    const float h = std::sqrt(flat * flat - offset.x * offset.x);
    const float r = std::sqrt(h * h + d.y * d.y);
    if (r < 0.3f || std::abs(offset.y) >= r) return false;
    pitch = glm::degrees(std::asin(offset.y / r) - std::atan2(d.y, h));
    // Distance from the camera to the point along the ray.
    const float along = h * std::cos(glm::radians(pitch)) - d.y * std::sin(glm::radians(pitch));
    reach = along - offset.z;
    return true;
}


// Where to stand to use a target: on the floor, in sight of the player's eyes,
// with the cross-hair ray from there meeting the target first and within the
// pick's reach; the nearest such spot by path.
std::optional<Vec3> PlayerBot::StandSpotFor(platform::World& world, GameObject& target,
                                      const Approach& a) {
    auto& nav = world.Facility<platform::navigation::Navigation>();
    auto& physics = world.Facility<platform::PhysicsWorld>();
    const Vec3 aim = AimPointOf(target);
    const Vec3 feet = tpc_->transform().position();
    const Vec3 rootOffset = tpc_->CamrigCameraTarget
                                ? tpc_->CamrigCameraTarget->transform().position() - feet
                                : Vec3(0, 1.5f, 0);
    const float first = HeadingTo(aim, feet);
    const Vec3 offset = CameraOffset(world);
    const CrossHair hair = Aim();
    std::optional<Vec3> best;
    float bestCost = std::numeric_limits<float>::max();
    for (float radius : {1.2f, 1.5f, 1.8f, 0.9f, 2.1f, 2.5f}) {
        for (int k = 0; k < 20; ++k) {
            const float angle = first + (k % 2 ? 1 : -1) * 18.0f * static_cast<float>((k + 1) / 2);
            const Vec3 want = Vec3(aim.x, 0, aim.z) + ForwardOf(angle) * radius;
            Vec3 spot;
            if (!nav.FindNearestPoint(want + Vec3(0, 0.1f, 0), spot)) continue;
            if (Flat(spot, want) > 0.15f || std::abs(spot.y) > 0.25f) continue;
            bool refused = false;
            for (const Vec3& r : a.refused) refused |= Flat(r, spot) < 0.3f;
            if (refused) continue;
            // The eyes see it (walls and furniture do not hide it).
            const Vec3 eyes = spot + Vec3(0, 1.6f, 0);
            const float seen = glm::length(aim - eyes);
            platform::RaycastHit hit;
            if (physics.Raycast({eyes, (aim - eyes) / seen}, seen,
                                platform::LayerMask::GetMask({10}), hit,
                                platform::QueryTriggerInteraction::Ignore) &&
                hit.distance < seen - 0.3f)
                continue;
            // The cross-hair can be brought onto it from there.
            float yaw, pitch, reach;
            const Vec3 root = spot + rootOffset;
            if (!AimSolution(offset, root, aim, yaw, pitch, reach)) continue;
            if (pitch < tpc_->BottomClamp + 2 || pitch > tpc_->TopClamp - 2 ||
                reach > hair.reach - 0.3f)
                continue;
            const platform::Quat rot = math::FromEuler({pitch, yaw, 0});
            const Vec3 camera = root + rot * offset;
            if (physics.Raycast({camera, rot * math::kForward}, hair.reach, hair.mask, hit,
                                hair.triggers)) {
                GameObject* got = hit.gameObject();
                if (got != &target) continue;
            } else {
                continue;
            }
            platform::navigation::NavMeshPath path;
            if (!nav.CalculatePath(feet, spot, path) ||
                path.status != platform::navigation::NavMeshPathStatus::PathComplete)
                continue;
            const float cost = path.Length() + radius * 0.2f;
            if (cost < bestCost) {
                bestCost = cost;
                best = spot;
            }
        }
        if (best) break;  // the nearest ring that works
    }
    return best;
}

// Walks to the approach's chosen spot; true once standing still on it. Until
// then the approach's timer stays unset, so it starts when the walk is over.
bool PlayerBot::ReachSpot(platform::World& world, Approach& a, float tolerance) {
    bool arrived = false;
    walkingFor_ = &a;
    WalkTowards(world, *a.spot, tolerance, arrived);
    walkingFor_ = nullptr;
    if (!arrived) {
        a.since = -1;
        return false;
    }
    StandStill();
    return true;
}

// Walks to a spot from which the cross-hair reaches the target, turns the
// camera onto it and presses the use button once the cross-hair rests on it.
void PlayerBot::AimAndPress(platform::World& world, GameObject& target, Approach& a) {
    if (a.target.get() != &target) {
        a.target = &target;
        a.spot.reset();
        a.refused.clear();
        a.since = -1;
    }
    if (!a.spot) {
        a.spot = StandSpotFor(world, target, a);
        if (a.spot)
            platform::log::Info("autoplay: using '{}' from ({:.2f}, {:.2f})", target.name,
                                a.spot->x, a.spot->z);
        if (!a.spot) {
            // Nothing found: walk up to it and try from wherever that ends.
            a.refused.clear();
            bool arrived = false;
            WalkTowards(world, AimPointOf(target), 0.9f, arrived);
            if (!arrived) return;
            a.spot = tpc_->transform().position();
        }
        a.since = -1;
    }
    if (!ReachSpot(world, a, 0.2f)) return;
    const Vec3 root = tpc_->CamrigCameraTarget ? tpc_->CamrigCameraTarget->transform().position()
                                               : tpc_->transform().position() + Vec3(0, 1.5f, 0);
    float yaw, pitch, reach;
    if (!AimSolution(CameraOffset(world), root, AimPointOf(target), yaw, pitch, reach)) {
        a.refused.push_back(*a.spot);
        a.spot.reset();
        return;
    }
    if (a.since < 0) a.since = Now(world);
    Look(yaw, pitch);
    const CrossHair aim = Aim();
    if (aim.on == &target && aim.useButton && aim.useButton->activeInHierarchy()) {
        ReleaseLook();
        if (TapObject(world, *aim.useButton)) {
            busyUntil_ = Now(world) + kAfterTap;
            a.since = -1;
        }
        return;
    }
    if (Now(world) - a.since > 2.5f) {
        // The cross-hair never settled on it from here: try another spot.
        a.RefuseSpot();
    }
}

void PlayerBot::EnterZone(platform::World& world, GameObject& zone) {
    Vec3 centre, half;
    if (!BoxOf(zone, centre, half)) return;
    auto& nav = world.Facility<platform::navigation::Navigation>();
    Vec3 onMesh;
    Vec3 point{centre.x, 0, centre.z};
    if (nav.FindNearestPoint(point + Vec3(0, 0.1f, 0), onMesh)) point = onMesh;
    bool arrived = false;
    WalkTowards(world, point, 0.1f, arrived);
    if (arrived) {
        // In the middle and nothing fired: wander across it.
        const Vec3 feet = tpc_->transform().position();
        Look(HeadingTo(feet, centre) + 30, kWalkPitch);
        Walk(world, HeadingTo(feet, centre) + 30);
    }
}

// ---- throwing ---------------------------------------------------------------------

bool PlayerBot::ThrowLands(platform::World& world, const Throw& how, const Vec3& feet, float yaw,
                           const GameObject& zone) {
    GameObject* item = how.item;
    if (!item) return false;
    const auto* body = item->GetComponentInChildren<platform::Rigidbody>(true);
    if (!body) return false;
    Vec3 centre, half;
    if (!BoxOf(zone, centre, half)) return false;
    const platform::Transform& player = tpc_->transform();
    const Vec3 local = player.InverseTransformPoint(item->transform().position());
    const platform::Quat facing = math::FromEuler({0, yaw, 0});
    Vec3 p = feet + facing * (local * player.lossyScale());
    Vec3 v = ForwardOf(yaw) * (how.force * 0.02f / std::max(body->mass, 0.01f));
    const Vec3 g = world.Facility<platform::PhysicsWorld>().gravity();
    const float dt = 0.01f;
    for (int i = 0; i < 200 && p.y > 0.05f; ++i) {
        v += g * dt;
        v *= std::exp(-body->drag * dt);
        p += v * dt;
        const Vec3 d = glm::abs(p - centre);
        if (d.x < half.x - 0.05f && d.y < half.y && d.z < half.z - 0.05f) return true;
    }
    return false;
}

std::optional<Vec3> PlayerBot::ThrowSpotFor(platform::World& world, GameObject& zone,
                                            const Approach& a, const Throw& how, float& yaw) {
    auto& nav = world.Facility<platform::navigation::Navigation>();
    auto& physics = world.Facility<platform::PhysicsWorld>();
    Vec3 centre, half;
    if (!BoxOf(zone, centre, half)) return std::nullopt;
    const Vec3 feet = tpc_->transform().position();
    std::optional<Vec3> best;
    float bestCost = std::numeric_limits<float>::max();
    for (float radius = 0.5f; radius < 3.0f; radius += 0.1f) {
        for (int k = 0; k < 36; ++k) {
            const Vec3 want = Vec3(centre.x, 0, centre.z) + ForwardOf(k * 10.0f) * radius;
            Vec3 spot;
            if (!nav.FindNearestPoint(want + Vec3(0, 0.1f, 0), spot)) continue;
            if (Flat(spot, want) > 0.1f || std::abs(spot.y) > 0.25f) continue;
            // A little room all round, so the player can stand right there.
            bool roomy = true;
            for (const Vec3& side :
                 {Vec3(0.12f, 0, 0), Vec3(-0.12f, 0, 0), Vec3(0, 0, 0.12f), Vec3(0, 0, -0.12f)}) {
                Vec3 near;
                roomy = roomy && nav.FindNearestPoint(spot + side + Vec3(0, 0.1f, 0), near) &&
                        Flat(near, spot + side) < 0.02f;
            }
            if (!roomy) continue;
            bool refused = false;
            for (const Vec3& r : a.refused) refused |= Flat(r, spot) < 0.2f;
            if (refused) continue;
            const float facing = HeadingTo(spot, centre);
            // It must land from a little nearer or farther too: the stop is never exact.
            bool sure = true;
            for (float slip : {0.0f, -0.12f, 0.12f})
                sure = sure && ThrowLands(world, how, spot + ForwardOf(facing) * slip, facing, zone);
            if (!sure) continue;
            // Nothing right in front of the chest, or the drop button hides.
            platform::RaycastHit hit;
            if (physics.Raycast({spot + Vec3(0, 1.1f, 0), ForwardOf(facing)},
                                how.wallReach + 0.1f, how.wallMask, hit,
                                platform::QueryTriggerInteraction::Ignore))
                continue;
            platform::navigation::NavMeshPath path;
            if (!nav.CalculatePath(feet, spot, path) ||
                path.status != platform::navigation::NavMeshPathStatus::PathComplete)
                continue;
            if (path.Length() < bestCost) {
                bestCost = path.Length();
                best = spot;
                yaw = facing;
            }
        }
    }
    return best;
}

// Walks to a spot from which a drop lands in the zone, faces it and presses
// the drop button. False when there is no such spot (nothing is done then).
bool PlayerBot::ThrowAt(platform::World& world, GameObject& zone, Approach& a, const Throw& how) {
    if (a.target.get() != &zone) {
        a.target = &zone;
        a.spot.reset();
        a.refused.clear();
        a.since = -1;
    }
    if (!a.spot) {
        a.spot = ThrowSpotFor(world, zone, a, how, a.yaw);
        if (!a.spot) return false;
        platform::log::Info("autoplay: throwing into '{}' from ({:.2f}, {:.2f})", zone.name,
                            a.spot->x, a.spot->z);
    }
    if (!ReachSpot(world, a, 0.08f)) return true;
    if (a.since < 0) a.since = Now(world);
    const Vec3 feet = tpc_->transform().position();
    a.yaw = HeadingTo(feet, AimPointOf(zone));
    Look(a.yaw, kWalkPitch);
    const float heading = tpc_->transform().eulerAngles().y;
    if (std::abs(math::DeltaAngle(heading, a.yaw)) < 1.5f &&
        ThrowLands(world, how, feet, heading, zone) && how.dropButton &&
        how.dropButton->activeInHierarchy()) {
        ReleaseLook();
        if (TapObject(world, *how.dropButton)) {
            busyUntil_ = Now(world) + 1.5f;  // watch it fly
            a.spot.reset();
            a.since = -1;
        }
        return true;
    }
    if (Now(world) - a.since > 2.5f) a.RefuseSpot();
    return true;
}


}  // namespace frontend::bot
