// Turns the scene's render components into the renderer's draw list.
#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "frontend/sdl/DrawList.h"
#include "frontend/sdl/TextureCache.h"
#include "platform/camera/Camera.h"
#include "platform/camera/CameraSystem.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Light.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Renderer.h"
#include "platform/render/Skinning.h"
#include "platform/scene/World.h"

namespace frontend::sdl {
namespace {

using platform::Vec3;
using platform::Vec4;
namespace render = platform::render;

Vec4 ToVec4(const platform::Color& c) { return {c.r, c.g, c.b, c.a}; }
Vec3 ToVec3(const platform::Color& c) { return {c.r, c.g, c.b}; }

DrawMaterial ToDraw(const render::Material* m, TextureCache& textures) {
    DrawMaterial d;
    if (!m) return d;
    d.color = ToVec4(m->color());
    d.texture = textures.Get(m->mainTexture());
    if (m->HasProperty("_MainTex_ST")) {
        // Unity-style tiling (xy) and offset (zw) of the main texture.
        const Vec4 st = m->GetVector("_MainTex_ST");
        d.tiling = {st.x, st.y};
        d.offset = {st.z, st.w};
    }
    if (m->HasProperty("_EmissionColor")) d.emission = ToVec3(m->GetColor("_EmissionColor"));
    const std::string& s = m->shader;
    if (s.find("OutlineMask") != std::string::npos || s.find("Outline/Mask") != std::string::npos)
        d.pass = DrawMaterial::Pass::OutlineMask;
    else if (s.find("OutlineFill") != std::string::npos || s.find("Outline/Fill") != std::string::npos ||
             m->HasProperty("_OutlineWidth"))
        d.pass = DrawMaterial::Pass::OutlineFill;
    if (d.pass != DrawMaterial::Pass::Surface) {
        d.depthFunc = m->HasProperty("_ZTest") ? DepthFuncFromZTest(int(m->GetFloat("_ZTest"))) : GL_LEQUAL;
        d.outlineWidth = m->GetFloat("_OutlineWidth");
        if (m->HasProperty("_OutlineColor")) d.color = ToVec4(m->GetColor("_OutlineColor"));
        return d;
    }
    d.unlit = s.find("Unlit") != std::string::npos || s == "Sprite";
    d.transparent = d.color.a < 0.999f || s.find("Transparent") != std::string::npos ||
                    (m->HasProperty("_Mode") && m->GetInt("_Mode") >= 2);
    return d;
}

MeshFill FillFrom(const render::Mesh& mesh) {
    return [&mesh](std::vector<MeshVertex>& v, std::vector<std::vector<std::uint32_t>>& subs) {
        const auto& pos = mesh.vertices();
        const auto& nor = mesh.normals();
        const auto uv = mesh.GetUVs2(0);
        const auto smooth = mesh.uvDimension(3) >= 3 ? mesh.GetUVs3(3) : std::vector<Vec3>{};
        const auto& joints = mesh.boneIndices();
        const auto& weights = mesh.boneWeights();
        v.resize(pos.size());
        for (std::size_t i = 0; i < pos.size(); ++i) {
            v[i].position = pos[i];
            v[i].normal = i < nor.size() ? nor[i] : Vec3(0, 1, 0);
            v[i].uv = i < uv.size() ? uv[i] : platform::Vec2(0);
            v[i].color = {1, 1, 1, 1};
            v[i].smoothNormal = i < smooth.size() ? smooth[i] : Vec3(0);
            if (i < weights.size()) {
                v[i].joints = Vec4(joints[i]);
                v[i].weights = weights[i];
            }
        }
        for (int s = 0; s < mesh.subMeshCount(); ++s) {
            const auto& tris = mesh.GetTriangles(s);
            subs.emplace_back(tris.begin(), tris.end());
        }
    };
}

// A particle system is only a count and a look; scatter that many sprites
// around the object, rising as they age, from a hash so they do not flicker.
float Hash01(std::uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return float(x & 0xFFFFFF) / float(0xFFFFFF);
}

void Scatter(const render::ParticleSystem& ps, std::vector<ParticleItem>& out) {
    const int n = std::min(ps.particleCount(), std::min(ps.maxParticles, 400));
    if (n <= 0) return;
    const Vec3 origin = ps.transform().position();
    const Vec3 up = ps.transform().up();
    const float life = std::max(0.05f, ps.startLifetime);
    const float reach = std::clamp(ps.startSpeed * life * 0.25f, 0.2f, 4.0f);
    const float rate = std::max(0.01f, ps.emissionRate);
    const float t = ps.time();
    const auto seed = static_cast<std::uint32_t>(ps.handleId().index * 7919u);
    for (int i = 0; i < n; ++i) {
        // Particle i was born i / rate seconds ago, cycling over its lifetime.
        const float age = std::fmod(t + float(i) / rate, life) / life;
        const auto k = seed + static_cast<std::uint32_t>(i) * 2654435761u;
        const float a = Hash01(k) * 6.2831853f, r = Hash01(k + 1) * reach * 0.35f;
        const Vec3 side{std::cos(a) * r, 0, std::sin(a) * r};
        ParticleItem p;
        p.position = origin + side * (0.5f + age) + up * (age * reach);
        p.size = std::max(0.02f, ps.startSize * (1.0f - 0.5f * age)) * 0.5f;
        p.color = ToVec4(ps.startColor);
        p.color.a *= 1.0f - age;
        out.push_back(p);
    }
}

// A third-person rig swings its camera on a fixed arm, through the ceiling or
// a wall when the player looks up or backs against one; from there the
// picture would be the top of the ceiling. Draw instead from just in front of
// whatever stands between the camera and what it follows, on the same line of
// sight, so the cross-hair still covers the same thing. Only still scenery
// counts: bodies, the player's mover and triggers never push the view.
void KeepViewInside(platform::World& world, CameraView& view) {
    auto* cameras = world.GetSubsystem<platform::camera::CameraSystem>();
    auto* physics = world.GetSubsystem<platform::PhysicsWorld>();
    if (!cameras || !physics) return;
    const platform::camera::VirtualCamera* live = cameras->LiveVirtualCamera();
    if (!live || !live->follow) return;
    const Vec3 forward = view.rotation * platform::math::kForward;
    // The point of the line of sight nearest what the rig follows: inside the room.
    const float along = glm::dot(live->follow->position() - view.position, forward);
    if (!(along > 0.05f)) return;
    const Vec3 inside = view.position + forward * along;
    const platform::Ray back{inside, -forward};
    for (const auto& hit : physics->RaycastAll(back, along, platform::kDefaultRaycastLayers,
                                               platform::QueryTriggerInteraction::Ignore)) {
        const platform::Collider* c = hit.collider.get();
        if (!c || hit.rigidbody || dynamic_cast<const platform::CharacterController*>(c)) continue;
        // Clear of the near plane, so the surface itself is not cut into.
        const float keep = std::max(0.0f, hit.distance - 0.05f);
        view.position = inside - forward * keep;
        return;
    }
}

// The joint matrices a skinned renderer draws with; none (a rigid draw) when
// the mesh carries no skin or has more joints than the shader holds.
std::vector<platform::Mat4> SkinJoints(const render::SkinnedMeshRenderer& r) {
    if (!r.sharedMesh || !r.sharedMesh->skinned() || r.bones.empty() ||
        static_cast<int>(r.bones.size()) > render::kMaxJoints)
        return {};
    return render::JointMatrices(r);
}

}  // namespace

GLenum DepthFuncFromZTest(int code) {
    static constexpr GLenum kFuncs[] = {GL_NEVER,   GL_NEVER,    GL_LESS,   GL_EQUAL, GL_LEQUAL,
                                        GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS};
    return code >= 1 && code <= 8 ? kFuncs[code] : GL_LEQUAL;
}

void CollectScene(platform::World& world, TextureCache& textures, SceneLookups& lookups, DrawList& out) {
    // Camera: the main camera's final pose (the brain wrote blends and shake into it).
    if (auto* cam = platform::camera::Camera::Main(world)) {
        const auto pose = cam->pose();
        out.camera.position = pose.position;
        out.camera.rotation = pose.rotation;
        out.camera.fieldOfView = cam->safeFieldOfView();
        out.camera.nearClip = cam->safeNear();
        out.camera.farClip = cam->safeFar();
        out.camera.background = ToVec4(cam->backgroundColor);
        KeepViewInside(world, out.camera);
    }
    // The first enabled settings, else the defaults; any settings' presence
    // (enabled or not) puts the sky colour over the camera's own background.
    static const render::RenderSettings kDefaults;
    const render::RenderSettings* active = nullptr;
    bool anySettings = false;
    lookups.settings.ForEachActive(world, [&](render::RenderSettings& s) {
        anySettings = true;
        if (!active && s.enabled()) active = &s;
    });
    const auto& settings = active ? *active : kDefaults;
    out.ambient = ToVec3(settings.ambientLight);
    if (anySettings) out.camera.background = ToVec4(settings.skyColor);
    if (settings.fog) {
        out.fogColor = ToVec3(settings.fogColor);
        // Linear fog is shown as the squared exponential that is half-way at its midpoint.
        out.fogDensity = settings.fogMode == render::FogMode::Linear
                             ? 0.83f / std::max(1.0f, (settings.fogStartDistance + settings.fogEndDistance) * 0.5f)
                             : settings.fogDensity;
    }

    // The brightest enabled directional light is the sun (or the moon).
    const std::vector<render::Light*> lights = lookups.lights.Active(world);
    for (auto* light : lights) {
        if (!light->isActiveAndEnabled() || light->type != render::LightType::Directional) continue;
        if (out.haveLight && light->intensity <= out.light.intensity) continue;
        out.haveLight = true;
        out.light.direction = light->transform().forward();
        out.light.color = ToVec3(light->color);
        out.light.intensity = light->intensity;
        out.light.shadows = light->shadows != render::LightShadows::None;
        out.light.shadowStrength = light->shadows == render::LightShadows::Soft ? 0.8f : 0.85f;
    }

    // Point and spot lights (lamps, the night's torch, a flame); each draw picks those that reach it.
    for (auto* light : lights) {
        if (!light->isActiveAndEnabled() || light->type == render::LightType::Directional) continue;
        if (!(light->range > 0) || !(light->intensity > 0)) continue;
        LocalLight l;
        l.id = light;
        l.position = light->transform().position();
        l.direction = light->transform().forward();
        l.color = ToVec3(light->color) * light->intensity;
        l.range = light->range;
        if (light->type == render::LightType::Spot) {
            const float half = glm::radians(std::clamp(light->spotAngle, 1.0f, 179.0f) * 0.5f);
            l.cosOuter = std::cos(half);
            l.cosInner = std::cos(half * 0.7f);  // a soft rim on the outer third
        }
        out.localLights.push_back(l);
    }

    if (lookups.movableWorld != &world || lookups.movableVersion != world.structureVersion()) {
        lookups.movable.clear();
        lookups.movableWorld = &world;
        lookups.movableVersion = world.structureVersion();
    }
    for (auto* r : lookups.renderers.Active(world)) {
        if (!r->isVisible()) continue;
        if (auto* line = dynamic_cast<render::LineRenderer*>(r)) {
            if (!line->drawsSomething()) continue;
            LineItem item;
            item.points = line->WorldPositions();
            if (line->loop && item.points.size() > 2) item.points.push_back(item.points.front());
            item.startWidth = line->startWidth * line->widthMultiplier;
            item.endWidth = line->endWidth * line->widthMultiplier;
            item.startColor = ToVec4(line->startColor);
            item.endColor = ToVec4(line->endColor);
            if (auto m = line->sharedMaterial()) {
                const Vec4 tint = ToVec4(m->color());
                item.startColor *= tint;
                item.endColor *= tint;
                item.texture = textures.Get(m->mainTexture());
            }
            out.lines.push_back(std::move(item));
            continue;
        }
        render::MeshPtr meshPtr;
        std::vector<platform::Mat4> joints;
        if (auto* skinned = dynamic_cast<render::SkinnedMeshRenderer*>(r)) {
            meshPtr = skinned->sharedMesh;
            joints = SkinJoints(*skinned);
        }
        else if (auto* filter = r->GetComponent<render::MeshFilter>()) meshPtr = filter->sharedMesh;
        const render::Mesh* mesh = meshPtr.get();
        if (!mesh || mesh->vertexCount() == 0) continue;
        MeshItem item;
        item.meshKey = mesh;
        item.meshOwner = meshPtr;
        item.meshVersion = mesh->version() + 1;  // 0 is "never uploaded"
        item.fill = FillFrom(*mesh);
        item.model = r->transform().localToWorldMatrix();
        item.boundsCenter = mesh->bounds().center;
        item.boundsRadius = glm::length(mesh->bounds().extents) + 1e-3f;
        item.boundsExtents = mesh->bounds().extents;
        // A posed body reaches past its bind-pose box (arms up, a stride).
        if (!joints.empty()) item.boundsRadius *= 1.5f;
        item.joints = std::move(joints);
        for (const auto& m : r->sharedMaterials) item.materials.push_back(ToDraw(m.get(), textures));
        item.renderer = r;
        item.poseStamp = r->transform().worldStamp();
        item.castShadows = r->castShadows;
        item.receiveShadows = r->receiveShadows;
        auto [movable, fresh] = lookups.movable.try_emplace(r);
        if (fresh) movable->second = r->gameObject().GetComponentInParent<platform::Rigidbody>() != nullptr;
        item.movable = movable->second;
        out.meshes.push_back(std::move(item));
    }

    for (auto* ps : lookups.particles.Active(world))
        if (ps->isActiveAndEnabled()) Scatter(*ps, out.particles);
}

}  // namespace frontend::sdl
