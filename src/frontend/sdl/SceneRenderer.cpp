#include "frontend/sdl/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include <glm/gtc/matrix_transform.hpp>

#include "frontend/sdl/DrawList.h"
#include "frontend/sdl/SkinnedDraw.h"
#include "platform/render/RenderAssets.h"
#include "platform/scene/World.h"

namespace frontend::sdl {
namespace {

// The lit shader comes in variants chosen by #defines (SHADOWS, FOG, TEXTURE,
// UNLIT): a software rasteriser runs both sides of a branch, so features a
// draw does not use must not be in its shader at all.
const char* kLitVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
uniform float uNormalOffset;
uniform vec2 uTiling;
uniform vec2 uOffset;
out vec3 vNormal;
out vec3 vWorld;
out vec2 vUv;
out vec4 vColor;
out vec4 vLight;
void main() {
    vec3 pos = aPos;
    vec3 nor = aNormal;
    SKIN(pos, nor);
    vec4 world = uModel * vec4(pos, 1.0);
    vWorld = world.xyz;
    vNormal = uNormalMatrix * nor;
    vUv = aUv * uTiling + uOffset;
    vColor = aColor;
    // The shadow lookup starts a texel or two off the surface along its normal:
    // that, not a large depth bias, keeps lit faces free of acne, so the bias
    // can stay small enough that thin slabs (the ceiling over a wall's top)
    // still shadow what is right under them.
    vec3 n = normalize(vNormal);
    vLight = uLightViewProj * vec4(world.xyz + n * uNormalOffset, 1.0);
    gl_Position = uViewProj * world;
}
)";

// Lighting is done in linear light: colours arrive linear (material colours
// are converted on the CPU, textures are sampled as sRGB), and the result is
// tone-mapped and gamma-encoded once at the end.
const char* kLitFragment = R"(
in vec3 vNormal;
in vec3 vWorld;
in vec2 vUv;
in vec4 vColor;
in vec4 vLight;
uniform vec4 uColor;
uniform sampler2D uMainTex;
uniform vec3 uEmission;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uBounce;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform sampler2DShadow uShadowMap;
uniform float uShadowStrength;
uniform float uShadowTexel;
uniform float uShadowBias;
uniform vec3 uCameraPos;
uniform vec3 uFogColor;
uniform float uFogDensity;
uniform float uExposure;
// Lamps and torches near this draw: position, the way a spot shines, colour,
// and (range, outer and inner cone cosines; an outer cosine below -1 lights all round).
uniform int uLocalCount;
uniform vec3 uLocalPos[MAX_LOCAL];
uniform vec3 uLocalDir[MAX_LOCAL];
uniform vec3 uLocalColor[MAX_LOCAL];
uniform vec3 uLocalShape[MAX_LOCAL];
out vec4 fragColor;

#if SHADOWS
float Shadow() {
    vec3 p = vLight.xyz / vLight.w * 0.5 + 0.5;
    float z = p.z - uShadowBias;
#if SHADOW_TAPS > 1
    // Four filtered compares a texel apart: a 3 x 3 texel soft edge.
    float lit = texture(uShadowMap, vec3(p.xy + vec2(-0.5, -0.5) * uShadowTexel, z))
              + texture(uShadowMap, vec3(p.xy + vec2(0.5, -0.5) * uShadowTexel, z))
              + texture(uShadowMap, vec3(p.xy + vec2(-0.5, 0.5) * uShadowTexel, z))
              + texture(uShadowMap, vec3(p.xy + vec2(0.5, 0.5) * uShadowTexel, z));
    lit *= 0.25;
#else
    // One compare, filtered 2 x 2 by the hardware.
    float lit = texture(uShadowMap, vec3(p.xy, z));
#endif
    // Past the light's box nothing is shadowed.
    vec3 inside = step(vec3(0.0), p) * step(p, vec3(1.0));
    lit = mix(1.0, lit, inside.x * inside.y * inside.z);
    return mix(1.0 - uShadowStrength, 1.0, lit);
}
#endif

vec3 Encode(vec3 c) {
    return pow(clamp(c, 0.0, 1.0), vec3(1.0 / 2.2));
}

void main() {
    vec4 base = uColor * vColor;
#if TEXTURE
    base *= texture(uMainTex, vUv);
#endif
#if UNLIT
    vec3 color = base.rgb + uEmission;
#else
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    float ndotl = max(dot(n, -uLightDir), 0.0);
#if SHADOWS
    float sun = ndotl * Shadow();
#else
    float sun = ndotl;
#endif
    // Sky light from above, light bounced off the floor from below, and a
    // little of the sun's light bounced everywhere, shadow or not: corners the
    // sun never reaches still show which way each surface faces.
    vec3 lit = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5) + uBounce * (0.5 + 0.5 * ndotl) +
               uLightColor * sun;
    for (int i = 0; i < uLocalCount; ++i) {
        vec3 toLight = uLocalPos[i] - vWorld;
        float dist = length(toLight);
        vec3 l = toLight / max(dist, 1e-4);
        float fall = clamp(1.0 - dist / uLocalShape[i].x, 0.0, 1.0);
        float cone = uLocalShape[i].y < -1.0
                         ? 1.0
                         : smoothstep(uLocalShape[i].y, uLocalShape[i].z, dot(-l, uLocalDir[i]));
        lit += uLocalColor[i] * (max(dot(n, l), 0.0) * fall * fall * cone);
    }
    vec3 color = base.rgb * lit + uEmission;
#endif
#if FOG
    float d = length(vWorld - uCameraPos) * uFogDensity;
    color = mix(uFogColor, color, exp(-d * d));
#endif
#if UNLIT
    fragColor = vec4(Encode(color), base.a);
#else
    // A filmic curve: highlights roll off instead of clipping to white.
    vec3 x = color * uExposure;
    x = (x * (2.51 * x + 0.03)) / (x * (2.43 * x + 0.59) + 0.14);
    fragColor = vec4(Encode(x), base.a);
#endif
}
)";

// Vertex shaders below start at their declarations: VertexHead and the
// skinning lines go in front, with or without SKINNED.
const char* kDepthVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
uniform mat4 uModel;
uniform mat4 uLightViewProj;
void main() {
    vec3 pos = aPos;
    vec3 nor = aNormal;
    SKIN(pos, nor);
    gl_Position = uLightViewProj * uModel * vec4(pos, 1.0);
}
)";

const char* kDepthFragment = R"(#version 330 core
void main() {}
)";

// The outline's fill pass: the mesh pushed out along its (smooth) normals by
// a width measured in pixels of a 720-line screen, so it looks the same at
// any window size.
const char* kOutlineVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 4) in vec3 aSmooth;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProj;
uniform float uWidth;
uniform vec2 uScreen;
void main() {
    vec3 pos = aPos;
    vec3 n = dot(aSmooth, aSmooth) > 1e-8 ? aSmooth : aNormal;
    SKIN(pos, n);
    vec4 clip = uViewProj * uModel * vec4(pos, 1.0);
    vec4 clipN = uViewProj * vec4(normalize(uNormalMatrix * n), 0.0);
    float len = length(clipN.xy);
    if (len > 1e-6) clip.xy += clipN.xy / len * uWidth * 2.0 / uScreen * clip.w * (uScreen.y / 720.0);
    gl_Position = clip;
}
)";

const char* kOutlineFragment = R"(#version 330 core
uniform vec4 uColor;
out vec4 fragColor;
void main() { fragColor = uColor; }
)";

// Lines and particles: unlit, coloured per vertex, optionally textured.
const char* kFlatVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

const char* kFlatFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
uniform int uHasTex;
uniform int uRound;
out vec4 fragColor;
void main() {
    vec4 c = vColor;
    if (uHasTex == 1) c *= texture(uTex, vUv);
    if (uRound == 1) {
        float r = length(vUv - vec2(0.5)) * 2.0;
        c.a *= clamp((1.0 - r) * 3.0, 0.0, 1.0);
    }
    if (c.a <= 0.002) discard;
    fragColor = c;
}
)";

struct FlatVertex {
    platform::Vec3 position;
    platform::Vec2 uv;
    platform::Vec4 color;
};

}  // namespace

platform::Mat4 CameraView::View() const {
    // The engine is left-handed (+Z forward); so is this view.
    const platform::Vec3 forward = rotation * platform::math::kForward;
    const platform::Vec3 up = rotation * platform::math::kUp;
    return glm::lookAtLH(position, position + forward, up);
}

platform::Mat4 CameraView::Projection(float aspect) const {
    if (orthographic) {
        const float h = orthographicSize, w = h * aspect;
        return glm::orthoLH_NO(-w, w, -h, h, nearClip, farClip);
    }
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect, nearClip, farClip);
}

enum LitFeature { kShadows = 1, kFog = 2, kTexture = 4, kUnlit = 8, kSkinned = 16 };

// Builds a vertex shader body (kDepthVertex, kOutlineVertex) as its rigid or
// skinned variant.
bool BuildVariant(Program& p, const char* name, bool skinned, const char* vertex, const char* fragment,
                  std::string& error) {
    const std::string vs = VertexHead(skinned) + kSkinningGlsl + vertex;
    return p.Build(name, vs.c_str(), fragment, error);
}

// Colours in scene files and materials are sRGB; lighting adds light, so it
// works on linear values.
platform::Vec3 Linear(const platform::Vec3& c) {
    return glm::pow(glm::max(c, platform::Vec3(0)), platform::Vec3(2.2f));
}
platform::Vec4 Linear(const platform::Vec4& c) { return {Linear(platform::Vec3(c)), c.a}; }

struct Pending {
    const MeshItem* item;
    // The draw's bounds in the world, for the lights that reach it.
    platform::Vec3 centre;
    float radius;
    GpuMesh* mesh;
    std::size_t sub;
    const DrawMaterial* mat;
    float depth;
};

struct SceneRenderer::Impl {
    Program depth, flat, outline;
    Program depthSkinned, outlineSkinned;
    int width = 1, height = 1;
    std::unordered_map<int, std::unique_ptr<Program>> lit;  // by LitFeature bits
    std::string litError;
    Program* Lit(int features);
    Framebuffer shadowFbo;
    Texture shadowMap;
    int shadowSize = 0;
    int shadowTaps = 1;
    int maxLocal = 4;
    float exposure = 1.0f;
    // The 3D picture at a scaled resolution, stretched onto the window.
    Framebuffer sceneFbo;
    Renderbuffer sceneColor, sceneDepth;
    int sceneW = 0, sceneH = 0;
    void EnsureSceneTarget(int w, int h);
    Texture white;
    VertexArray flatVao;
    Buffer flatVbo;
    std::unordered_map<const void*, GpuMesh> meshes;
    std::uint64_t frame = 0;
    TextureCache textures;
    DrawList list;
    std::vector<MeshVertex> scratchVertices;
    std::vector<std::vector<std::uint32_t>> scratchIndices;
    std::vector<FlatVertex> flatVertices;

    GpuMesh* Mesh(const MeshItem& item);
    void EnsureShadowMap(int size);
    void DrawShadows(const platform::Mat4& lightViewProj, float radius, FrameStats& stats);
    struct ShadowFit {
        platform::Mat4 viewProj{1};
        float bias = 0, normalOffset = 0;
    };
    void DrawMeshes(const platform::Mat4& viewProj, const ShadowFit& shadow, bool shadowsOn, FrameStats& stats);
    void DrawFlat(const platform::Mat4& viewProj, FrameStats& stats);
    void DrawOutlines(const std::vector<Pending>& passes, const platform::Mat4& viewProj, FrameStats& stats);
    void CollectGarbage();
};

SceneRenderer::SceneRenderer() : impl_(std::make_unique<Impl>()) {}
SceneRenderer::~SceneRenderer() = default;

Program* SceneRenderer::Impl::Lit(int f) {
    if (auto it = lit.find(f); it != lit.end()) return it->second.get();
    std::string defines;
    defines += std::string("#define SHADOWS ") + (f & kShadows ? "1" : "0") + "\n";
    defines += std::string("#define FOG ") + (f & kFog ? "1" : "0") + "\n";
    defines += std::string("#define TEXTURE ") + (f & kTexture ? "1" : "0") + "\n";
    defines += std::string("#define UNLIT ") + (f & kUnlit ? "1" : "0") + "\n";
    defines += "#define SHADOW_TAPS " + std::to_string(shadowTaps) + "\n";
    defines += "#define MAX_LOCAL " + std::to_string(kMaxLocalLights) + "\n";
    auto p = std::make_unique<Program>();
    const std::string vs = VertexHead(f & kSkinned) + defines + kSkinningGlsl + kLitVertex;
    const std::string fs = "#version 330 core\n" + defines + kLitFragment;
    if (!p->Build("lit", vs.c_str(), fs.c_str(), litError)) p.reset();
    return (lit[f] = std::move(p)).get();
}

bool SceneRenderer::Init(std::string& error) {
    // Build the plain variant now, so a driver that cannot take it fails at start.
    if (!impl_->Lit(0)) {
        error = impl_->litError;
        return false;
    }
    if (!BuildVariant(impl_->depth, "shadow", false, kDepthVertex, kDepthFragment, error)) return false;
    if (!BuildVariant(impl_->depthSkinned, "shadow skinned", true, kDepthVertex, kDepthFragment, error))
        return false;
    if (!impl_->flat.Build("flat", kFlatVertex, kFlatFragment, error)) return false;
    if (!BuildVariant(impl_->outline, "outline", false, kOutlineVertex, kOutlineFragment, error)) return false;
    if (!BuildVariant(impl_->outlineSkinned, "outline skinned", true, kOutlineVertex, kOutlineFragment, error))
        return false;
    const unsigned char white[4] = {255, 255, 255, 255};
    impl_->white = MakeRgbaTexture(1, 1, white, false);
    impl_->flatVao = MakeVertexArray();
    impl_->flatVbo = MakeBuffer();
    glBindVertexArray(impl_->flatVao.get());
    glBindBuffer(GL_ARRAY_BUFFER, impl_->flatVbo.get());
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(FlatVertex), reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(FlatVertex), reinterpret_cast<void*>(12));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(FlatVertex), reinterpret_cast<void*>(20));
    glBindVertexArray(0);
    return true;
}

GpuMesh* SceneRenderer::Impl::Mesh(const MeshItem& item) {
    if (!item.meshKey || !item.fill) return nullptr;
    auto [it, fresh] = meshes.try_emplace(item.meshKey);
    GpuMesh& m = it->second;
    m.lastUsed = frame;
    const bool sameOwner = !m.owner.owner_before(item.meshOwner) && !item.meshOwner.owner_before(m.owner) &&
                           !m.owner.expired();
    if (!fresh && sameOwner && m.version == item.meshVersion) return m.submeshes.empty() ? nullptr : &m;
    m.owner = item.meshOwner;
    scratchVertices.clear();
    scratchIndices.clear();
    item.fill(scratchVertices, scratchIndices);
    m.version = item.meshVersion;
    m.submeshes.clear();
    if (!m.vao) {
        m.vao = MakeVertexArray();
        m.vbo = MakeBuffer();
        m.ibo = MakeBuffer();
        glBindVertexArray(m.vao.get());
        glBindBuffer(GL_ARRAY_BUFFER, m.vbo.get());
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo.get());
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(0));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(12));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(24));
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(32));
        glEnableVertexAttribArray(4);
        glVertexAttribPointer(4, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(48));
        glEnableVertexAttribArray(5);
        glVertexAttribPointer(5, 4, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<void*>(offsetof(MeshVertex, joints)));
        glEnableVertexAttribArray(6);
        glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<void*>(offsetof(MeshVertex, weights)));
    } else {
        glBindVertexArray(m.vao.get());
        glBindBuffer(GL_ARRAY_BUFFER, m.vbo.get());
    }
    std::vector<std::uint32_t> all;
    const auto count = static_cast<std::uint32_t>(scratchVertices.size());
    for (const auto& sub : scratchIndices) {
        const auto first = static_cast<std::uint32_t>(all.size());
        // Indices past the vertex list would read out of bounds on the GPU.
        for (std::size_t i = 0; i + 2 < sub.size(); i += 3)
            if (sub[i] < count && sub[i + 1] < count && sub[i + 2] < count)
                all.insert(all.end(), {sub[i], sub[i + 1], sub[i + 2]});
        m.submeshes.emplace_back(first, static_cast<std::uint32_t>(all.size()) - first);
    }
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(scratchVertices.size() * sizeof(MeshVertex)),
                 scratchVertices.data(), GL_STATIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(all.size() * sizeof(std::uint32_t)),
                 all.data(), GL_STATIC_DRAW);
    glBindVertexArray(0);
    if (all.empty()) m.submeshes.clear();
    return m.submeshes.empty() ? nullptr : &m;
}

void SceneRenderer::Impl::EnsureShadowMap(int size) {
    if (shadowMap && shadowSize == size) return;
    shadowSize = size;
    shadowMap = MakeTexture();
    glBindTexture(GL_TEXTURE_2D, shadowMap.get());
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_FLOAT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    shadowFbo = MakeFramebuffer();
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo.get());
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowMap.get(), 0);
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void SceneRenderer::Impl::EnsureSceneTarget(int w, int h) {
    if (sceneFbo && sceneW == w && sceneH == h) return;
    sceneW = w;
    sceneH = h;
    sceneFbo = MakeFramebuffer();
    sceneColor = MakeRenderbuffer();
    sceneDepth = MakeRenderbuffer();
    glBindRenderbuffer(GL_RENDERBUFFER, sceneColor.get());
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
    glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth.get());
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo.get());
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, sceneColor.get());
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, sceneDepth.get());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void SceneRenderer::Impl::DrawShadows(const platform::Mat4& lightViewProj, float radius, FrameStats& stats) {
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo.get());
    glViewport(0, 0, shadowSize, shadowSize);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glDisable(GL_CULL_FACE);
    // A little slope-scaled offset for faces the light grazes; the normal
    // offset of the lookup does the rest.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.1f, 1.0f);
    for (Program* p : {&depth, &depthSkinned}) {
        p->Use();
        p->Set("uLightViewProj", lightViewProj);
    }
    Program* current = nullptr;
    for (const MeshItem& item : list.meshes) {
        if (!item.castShadows) continue;
        bool opaque = false;
        for (const auto& m : item.materials)
            opaque |= !m.transparent && m.pass == DrawMaterial::Pass::Surface;
        if (!opaque && !item.materials.empty()) continue;
        // Only what stands inside the light's box can shade what the camera sees.
        if (item.boundsRadius > 0) {
            const platform::Vec3 c(item.model * platform::Vec4(item.boundsCenter, 1));
            const float scale = std::max({glm::length(platform::Vec3(item.model[0])),
                                          glm::length(platform::Vec3(item.model[1])),
                                          glm::length(platform::Vec3(item.model[2]))});
            const platform::Vec4 clip = lightViewProj * platform::Vec4(c, 1);
            const float r = item.boundsRadius * scale / radius;
            if (std::abs(clip.x) > 1 + r || std::abs(clip.y) > 1 + r || clip.z > 1 + r) continue;
        }
        GpuMesh* mesh = Mesh(item);
        if (!mesh) continue;
        Program& caster = item.joints.empty() ? depth : depthSkinned;
        if (&caster != current) {
            caster.Use();
            current = &caster;
        }
        caster.Set("uModel", item.model);
        if (!item.joints.empty()) SetJoints(caster, item.joints);
        glBindVertexArray(mesh->vao.get());
        for (const auto& [first, count] : mesh->submeshes)
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                           reinterpret_cast<void*>(std::uintptr_t(first) * sizeof(std::uint32_t)));
        ++stats.shadowCasters;
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
}

void SceneRenderer::Impl::DrawMeshes(const platform::Mat4& viewProj, const ShadowFit& shadow, bool shadowsOn,
                                     FrameStats& stats) {
    const LightInfo& L = list.light;
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowsOn ? shadowMap.get() : 0);
    glActiveTexture(GL_TEXTURE0);

    // Every uniform of a frame is linear light; sky light is a little brighter
    // than the scene's ambient colour, light bounced off the floor a little
    // dimmer and warmer.
    const platform::Vec3 sunColor = list.haveLight ? Linear(L.color) * L.intensity : platform::Vec3(0.6f);
    const platform::Vec3 ambient = Linear(list.ambient);
    const platform::Vec3 ambientSky = ambient * 1.2f;
    const platform::Vec3 ambientGround = ambient * platform::Vec3(0.75f, 0.7f, 0.62f);
    const platform::Vec3 bounce = sunColor * 0.08f;
    const platform::Vec3 fogColor = Linear(list.fogColor);

    Program* current = nullptr;
    int currentFeatures = -1;
    std::vector<int> currentLights;  // the lights the current program holds
    bool lightsSet = false;
    auto use = [&](int features) {
        if (features == currentFeatures) return current;
        Program* p = Lit(features);
        if (!p) p = Lit(features & (kUnlit | kSkinned));  // a variant that will not build falls back to plain
        if (!p) return current = nullptr;
        currentFeatures = features;
        current = p;
        lightsSet = false;
        p->Use();
        p->Set("uViewProj", viewProj);
        p->Set("uLightViewProj", shadow.viewProj);
        p->Set("uNormalOffset", shadowsOn ? shadow.normalOffset : 0.0f);
        p->Set("uShadowBias", shadow.bias);
        p->Set("uLightDir", glm::normalize(L.direction));
        p->Set("uLightColor", sunColor);
        p->Set("uBounce", bounce);
        p->Set("uAmbientSky", ambientSky);
        p->Set("uAmbientGround", ambientGround);
        p->Set("uShadowStrength", L.shadowStrength);
        p->Set("uShadowTexel", shadowSize > 0 ? 1.0f / shadowSize : 0.0f);
        p->Set("uCameraPos", list.camera.position);
        p->Set("uFogColor", fogColor);
        p->Set("uFogDensity", list.fogDensity);
        p->Set("uExposure", exposure);
        p->Set("uMainTex", 0);
        p->Set("uShadowMap", 1);
        return current;
    };

    // The light budget: each draw is lit by the lamps whose reach touches its
    // bounds, nearest first, at most `maxLocal`; lamps in other rooms cost nothing.
    std::vector<int> picked;
    std::vector<std::pair<float, int>> candidates;
    platform::Vec3 lightPos[kMaxLocalLights], lightDir[kMaxLocalLights], lightColor[kMaxLocalLights],
        lightShape[kMaxLocalLights];
    auto setLights = [&](Program& p, const platform::Vec3& centre, float radius) {
        candidates.clear();
        for (std::size_t i = 0; i < list.localLights.size(); ++i) {
            const LocalLight& l = list.localLights[i];
            const float d = glm::length(l.position - centre);
            if (radius > 0 && d > l.range + radius) continue;
            candidates.emplace_back(d, int(i));
        }
        const std::size_t n = std::min<std::size_t>(candidates.size(), std::size_t(std::min(maxLocal, kMaxLocalLights)));
        std::partial_sort(candidates.begin(), candidates.begin() + std::ptrdiff_t(n), candidates.end());
        picked.clear();
        for (std::size_t i = 0; i < n; ++i) picked.push_back(candidates[i].second);
        if (lightsSet && picked == currentLights) return;
        currentLights = picked;
        lightsSet = true;
        for (std::size_t i = 0; i < n; ++i) {
            const LocalLight& l = list.localLights[std::size_t(picked[i])];
            lightPos[i] = l.position;
            lightDir[i] = l.direction;
            lightColor[i] = Linear(l.color);
            lightShape[i] = platform::Vec3(l.range, l.cosOuter, l.cosInner);
        }
        p.Set("uLocalCount", int(n));
        if (n == 0) return;
        glUniform3fv(p.Uniform("uLocalPos"), GLsizei(n), &lightPos[0].x);
        glUniform3fv(p.Uniform("uLocalDir"), GLsizei(n), &lightDir[0].x);
        glUniform3fv(p.Uniform("uLocalColor"), GLsizei(n), &lightColor[0].x);
        glUniform3fv(p.Uniform("uLocalShape"), GLsizei(n), &lightShape[0].x);
    };

    std::vector<Pending> transparent;
    auto draw = [&](const Pending& pending) {
        const MeshItem& item = *pending.item;
        GpuMesh& mesh = *pending.mesh;
        const DrawMaterial& m = *pending.mat;
        const std::size_t sub = pending.sub;
        int features = 0;
        if (m.unlit) features |= kUnlit;
        else if (shadowsOn && item.receiveShadows) features |= kShadows;
        if (list.fogDensity > 0) features |= kFog;
        if (m.texture) features |= kTexture;
        if (!item.joints.empty()) features |= kSkinned;
        Program* p = use(features);
        if (!p) return;
        if (!m.unlit) setLights(*p, pending.centre, pending.radius);
        p->Set("uModel", item.model);
        if (!item.joints.empty()) SetJoints(*p, item.joints);
        glUniformMatrix3fv(p->Uniform("uNormalMatrix"), 1, GL_FALSE,
                           &glm::mat3(glm::transpose(glm::inverse(item.model)))[0][0]);
        p->Set("uColor", Linear(m.color));
        p->Set("uEmission", Linear(m.emission));
        p->Set("uTiling", m.tiling);
        p->Set("uOffset", m.offset);
        glBindTexture(GL_TEXTURE_2D, m.texture ? m.texture : white.get());
        if (item.stencil) {
            glEnable(GL_STENCIL_TEST);
            glStencilFunc(GL_ALWAYS, item.stencil, 0xFF);
            glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
        }
        glBindVertexArray(mesh.vao.get());
        const auto& [first, count] = mesh.submeshes[sub];
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(std::uintptr_t(first) * sizeof(std::uint32_t)));
        if (item.stencil) glDisable(GL_STENCIL_TEST);
        ++stats.meshes;
    };
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    static const DrawMaterial kDefault;
    std::vector<Pending> outlines, opaque;
    // The view's six planes, to skip what is out of sight.
    const platform::Mat4 t = glm::transpose(viewProj);
    const platform::Vec4 planes[6] = {t[3] + t[0], t[3] - t[0], t[3] + t[1], t[3] - t[1], t[3] + t[2], t[3] - t[2]};
    // The draw's bounds in the world; false when they are out of sight.
    auto visible = [&](const MeshItem& item, platform::Vec3& c, float& r) {
        c = platform::Vec3(item.model[3]);
        r = 0;
        if (item.boundsRadius <= 0) return true;
        c = platform::Vec3(item.model * platform::Vec4(item.boundsCenter, 1));
        const float scale = std::max({glm::length(platform::Vec3(item.model[0])), glm::length(platform::Vec3(item.model[1])),
                                      glm::length(platform::Vec3(item.model[2]))});
        r = item.boundsRadius * scale;
        for (const auto& pl : planes)
            if (glm::dot(platform::Vec3(pl), c) + pl.w < -r * glm::length(platform::Vec3(pl))) return false;
        return true;
    };
    for (const MeshItem& item : list.meshes) {
        platform::Vec3 centre;
        float radius;
        if (!visible(item, centre, radius)) continue;
        GpuMesh* mesh = Mesh(item);
        if (!mesh) continue;
        const float distance = glm::length(platform::Vec3(item.model[3]) - list.camera.position);
        const std::size_t passes = std::max(mesh->submeshes.size(), item.materials.size());
        for (std::size_t i = 0; i < passes; ++i) {
            const std::size_t s = std::min(i, mesh->submeshes.size() - 1);
            const DrawMaterial& m = item.materials.empty()          ? kDefault
                                    : i < item.materials.size() ? item.materials[i]
                                                                : item.materials.back();
            if (m.pass != DrawMaterial::Pass::Surface) {
                outlines.push_back({&item, centre, radius, mesh, s, &m, 0});
                continue;
            }
            auto& queue = m.transparent || m.color.a < 0.999f ? transparent : opaque;
            queue.push_back({&item, centre, radius, mesh, s, &m, distance});
        }
    }
    // Near to far, so hidden surfaces fail the depth test before they are shaded.
    std::stable_sort(opaque.begin(), opaque.end(), [](const Pending& a, const Pending& b) { return a.depth < b.depth; });
    for (const Pending& p : opaque) draw(p);
    std::sort(transparent.begin(), transparent.end(),
              [](const Pending& a, const Pending& b) { return a.depth > b.depth; });
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    for (const Pending& p : transparent) draw(p);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    DrawOutlines(outlines, viewProj, stats);
    glBindVertexArray(0);
}

void SceneRenderer::Impl::DrawOutlines(const std::vector<Pending>& passes, const platform::Mat4& viewProj,
                                       FrameStats& stats) {
    if (passes.empty()) return;
    glEnable(GL_STENCIL_TEST);
    glStencilMask(0xFF);
    glDepthMask(GL_FALSE);
    for (const Pending& p : passes) {
        const DrawMaterial& m = *p.mat;
        glDepthFunc(m.depthFunc);
        if (m.pass == DrawMaterial::Pass::OutlineMask) {
            // Marks the object's pixels; no colour.
            Program& mask = p.item->joints.empty() ? depth : depthSkinned;
            mask.Use();
            mask.Set("uLightViewProj", viewProj);
            mask.Set("uModel", p.item->model);
            if (!p.item->joints.empty()) SetJoints(mask, p.item->joints);
            glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
            glStencilFunc(GL_ALWAYS, 1, 0xFF);
            glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
        } else {
            Program& fill = p.item->joints.empty() ? outline : outlineSkinned;
            fill.Use();
            fill.Set("uViewProj", viewProj);
            fill.Set("uModel", p.item->model);
            glUniformMatrix3fv(fill.Uniform("uNormalMatrix"), 1, GL_FALSE,
                               &glm::mat3(glm::transpose(glm::inverse(p.item->model)))[0][0]);
            fill.Set("uWidth", m.outlineWidth);
            fill.Set("uScreen", platform::Vec2(width, height));
            fill.Set("uColor", m.color);
            if (!p.item->joints.empty()) SetJoints(fill, p.item->joints);
            glEnable(GL_BLEND);
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            glStencilFunc(GL_NOTEQUAL, 1, 0xFF);
            glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
        }
        glBindVertexArray(p.mesh->vao.get());
        const auto& [first, count] = p.mesh->submeshes[p.sub];
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(std::uintptr_t(first) * sizeof(std::uint32_t)));
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glDisable(GL_BLEND);
        ++stats.outlinePasses;
    }
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glDisable(GL_STENCIL_TEST);
}

void SceneRenderer::Impl::DrawFlat(const platform::Mat4& viewProj, FrameStats& stats) {
    if (list.lines.empty() && list.particles.empty()) return;
    flat.Use();
    flat.Set("uViewProj", viewProj);
    flat.Set("uTex", 0);
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glBindVertexArray(flatVao.get());
    glBindBuffer(GL_ARRAY_BUFFER, flatVbo.get());
    auto submit = [&](GLuint texture, bool round) {
        if (flatVertices.empty()) return;
        flat.Set("uHasTex", texture ? 1 : 0);
        flat.Set("uRound", round ? 1 : 0);
        glBindTexture(GL_TEXTURE_2D, texture ? texture : white.get());
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(flatVertices.size() * sizeof(FlatVertex)),
                     flatVertices.data(), GL_STREAM_DRAW);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(flatVertices.size()));
        flatVertices.clear();
    };
    const platform::Vec3 eye = list.camera.position;
    // Lines: a ribbon that always faces the camera, its width and colour
    // running from start to end.
    for (const LineItem& line : list.lines) {
        const auto& pts = line.points;
        if (pts.size() < 2) continue;
        float total = 0;
        for (std::size_t i = 1; i < pts.size(); ++i) total += glm::length(pts[i] - pts[i - 1]);
        if (total <= 0) continue;
        std::vector<platform::Vec3> left(pts.size()), right(pts.size());
        std::vector<float> along(pts.size(), 0);
        for (std::size_t i = 0; i < pts.size(); ++i) {
            if (i) along[i] = along[i - 1] + glm::length(pts[i] - pts[i - 1]);
            platform::Vec3 dir = i + 1 < pts.size() ? pts[i + 1] - pts[i] : pts[i] - pts[i - 1];
            if (i > 0 && i + 1 < pts.size()) dir = pts[i + 1] - pts[i - 1];
            if (glm::length(dir) < 1e-6f) dir = platform::math::kForward;
            platform::Vec3 side = glm::cross(glm::normalize(dir), eye - pts[i]);
            if (glm::length(side) < 1e-6f) side = platform::math::kRight;
            side = glm::normalize(side);
            const float t = along[i] / total;
            const float w = platform::math::Lerp(line.startWidth, line.endWidth, t) * 0.5f;
            left[i] = pts[i] - side * w;
            right[i] = pts[i] + side * w;
        }
        for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
            const float t0 = along[i] / total, t1 = along[i + 1] / total;
            const platform::Vec4 c0 = glm::mix(line.startColor, line.endColor, t0);
            const platform::Vec4 c1 = glm::mix(line.startColor, line.endColor, t1);
            const float u0 = line.textureRepeat > 0 ? along[i] * line.textureRepeat : t0;
            const float u1 = line.textureRepeat > 0 ? along[i + 1] * line.textureRepeat : t1;
            const FlatVertex a{left[i], {u0, 0}, c0}, b{right[i], {u0, 1}, c0};
            const FlatVertex c{right[i + 1], {u1, 1}, c1}, d{left[i + 1], {u1, 0}, c1};
            flatVertices.insert(flatVertices.end(), {a, b, c, a, c, d});
        }
        submit(line.texture, false);
        ++stats.lines;
    }
    // Particles: round billboards facing the camera, far ones first.
    if (!list.particles.empty()) {
        const platform::Vec3 camRight = list.camera.rotation * platform::math::kRight;
        const platform::Vec3 camUp = list.camera.rotation * platform::math::kUp;
        std::vector<const ParticleItem*> order;
        for (const auto& p : list.particles) order.push_back(&p);
        std::sort(order.begin(), order.end(), [&](const ParticleItem* a, const ParticleItem* b) {
            return glm::length(a->position - eye) > glm::length(b->position - eye);
        });
        for (const ParticleItem* p : order) {
            const platform::Vec3 r = camRight * (p->size * 0.5f), u = camUp * (p->size * 0.5f);
            const FlatVertex a{p->position - r + u, {0, 0}, p->color}, b{p->position + r + u, {1, 0}, p->color};
            const FlatVertex c{p->position + r - u, {1, 1}, p->color}, d{p->position - r - u, {0, 1}, p->color};
            flatVertices.insert(flatVertices.end(), {a, b, c, a, c, d});
        }
        stats.particles = static_cast<int>(order.size());
        submit(0, true);
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

void SceneRenderer::Impl::CollectGarbage() {
    // Meshes unused for a few seconds (their objects are gone) leave the GPU.
    for (auto it = meshes.begin(); it != meshes.end();)
        it = frame - it->second.lastUsed > 300 ? meshes.erase(it) : std::next(it);
}

void SceneRenderer::SetQuality(const QualitySettings& q) {
    quality_ = q;
    shadows = q.shadowMapSize > 0;
    shadowMapSize = std::max(256, q.shadowMapSize);
    Impl& I = *impl_;
    I.maxLocal = std::clamp(q.maxLocalLights, 0, kMaxLocalLights);
    if (I.shadowTaps != q.shadowTaps) {
        // The filter is compiled into the lit shaders.
        I.shadowTaps = q.shadowTaps;
        I.lit.clear();
    }
    TextureFiltering filtering;
    filtering.anisotropy = q.anisotropy;
    filtering.srgb = true;
    I.textures.SetFiltering(filtering);
}

void SceneRenderer::Draw(platform::World& world, int width, int height) {
    Impl& I = *impl_;
    ++I.frame;
    I.width = std::max(1, width);
    I.height = std::max(1, height);
    stats_ = {};
    I.textures.SetAssetsDir(world.assetsDir());
    I.textures.SetAssets(&platform::render::RenderAssets::Of(world));
    I.list = {};
    CollectScene(world, I.textures, I.list);
    camera_ = I.list.camera;
    const float aspect = height > 0 ? float(width) / float(height) : 1.0f;
    const platform::Mat4 viewProj = camera_.Projection(aspect) * camera_.View();

    // The light's box follows the camera, so shadows near the player stay
    // sharp; it moves in whole texels, so shadow edges do not crawl as the
    // camera turns.
    Impl::ShadowFit shadow;
    const bool shadowsOn = shadows && I.list.haveLight && I.list.light.shadows && I.list.light.shadowStrength > 0;
    if (shadowsOn) {
        I.EnsureShadowMap(std::max(256, shadowMapSize));
        const float radius = 14.0f;
        const float texel = 2 * radius / float(I.shadowSize);
        const platform::Vec3 forward = camera_.rotation * platform::math::kForward;
        const platform::Vec3 dir = glm::normalize(I.list.light.direction);
        const platform::Vec3 up = std::abs(dir.y) > 0.95f ? platform::math::kForward : platform::math::kUp;
        const platform::Mat4 axes = glm::lookAtLH(platform::Vec3(0), dir, up);
        platform::Vec3 centre = camera_.position + forward * (radius * 0.6f);
        platform::Vec3 local(axes * platform::Vec4(centre, 1));
        local.x = std::floor(local.x / texel) * texel;
        local.y = std::floor(local.y / texel) * texel;
        centre = platform::Vec3(glm::inverse(axes) * platform::Vec4(local, 1));
        const float depthRange = radius * 6;
        const platform::Mat4 lightView = glm::lookAtLH(centre - dir * (radius * 3), centre, up);
        const platform::Mat4 lightProj = glm::orthoLH_NO(-radius, radius, -radius, radius, 0.0f, depthRange);
        shadow.viewProj = lightProj * lightView;
        // About a centimetre of depth and a texel and a half along the normal:
        // enough for lit faces to be clean, well under the thickness of the
        // ceiling and walls, so their shadows reach right into the corners.
        shadow.bias = 0.012f / depthRange;
        shadow.normalOffset = texel * 1.5f;
        I.DrawShadows(shadow.viewProj, radius, stats_);
    }

    // The 3D picture at the quality's scale, stretched onto the window after.
    const float scale = std::clamp(quality_.resolutionScale, 0.25f, 1.0f);
    const int w = scale < 0.999f ? std::max(1, int(std::lround(width * scale))) : width;
    const int h = scale < 0.999f ? std::max(1, int(std::lround(height * scale))) : height;
    const bool offscreen = w != width || h != height;
    if (offscreen) I.EnsureSceneTarget(w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, offscreen ? I.sceneFbo.get() : 0);
    glViewport(0, 0, w, h);
    const auto& bg = camera_.background;
    glClearColor(bg.r, bg.g, bg.b, 1);
    glClearStencil(0);
    glDepthMask(GL_TRUE);
    glStencilMask(0xFF);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    // Meshes wind (b - a) x (c - a) outwards; seen through this left-handed
    // view that is clockwise on screen. Faces are drawn from both sides (thin
    // walls and planes must show from behind), and the shader flips the normal
    // of a back face.
    glFrontFace(GL_CW);
    glDisable(GL_CULL_FACE);
    I.DrawMeshes(viewProj, shadow, shadowsOn, stats_);
    glFrontFace(GL_CCW);
    I.DrawFlat(viewProj, stats_);
    if (offscreen) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, I.sceneFbo.get());
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, w, h, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_LINEAR);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, width, height);
    }
    if (I.frame % 120 == 0) I.CollectGarbage();
}

}  // namespace frontend::sdl
