#include "frontend/sdl/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <cstdlib>
#include <optional>

#include <glm/gtc/matrix_transform.hpp>

#include "frontend/sdl/DrawList.h"
#include "frontend/sdl/SkinnedDraw.h"
#include "frontend/sdl/StaticBatches.h"
#include "platform/render/RenderAssets.h"
#include "platform/scene/World.h"

namespace frontend::sdl {
namespace {

// The lit shader comes in variants chosen by #defines (SHADOWS, FOG, TEXTURE,
// UNLIT): a software rasteriser runs both sides of a branch, so features a
// draw does not use must not be in its shader at all.
// Lighting is in linear light: colours arrive linear (material colours are
// converted on the CPU, textures are sampled as sRGB) and the result is
// tone-mapped and encoded once at the end. A software rasteriser pays for
// every instruction of a fragment shader on every pixel, so what does not vary
// across a face is worked out per vertex: the sky and ground ambient and the
// sun's angle are exact there on the flat faces the house is made of.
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
uniform float uShadowBias;
uniform vec2 uTiling;
uniform vec2 uOffset;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uBounce;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
out vec3 vNormal;
out vec3 vWorld;
out vec2 vUv;
out vec4 vColor;
out vec3 vLight;
out vec3 vAmbient;
out vec3 vSun;
invariant gl_Position;
void main() {
    vec3 pos = aPos;
    vec3 nor = aNormal;
    SKIN(pos, nor);
    vec4 world = uModel * vec4(pos, 1.0);
    vWorld = world.xyz;
    vec3 n = normalize(uNormalMatrix * nor);
    vNormal = n;
    vUv = aUv * uTiling + uOffset;
    vColor = aColor;
    // Faces are drawn from both sides: light the side the camera sees.
    vec4 clip = uViewProj * world;
    float ndotl = max(dot(n, -uLightDir), 0.0);
    // Sky light from above, light bounced off the floor from below, and a
    // little of the sun's light bounced everywhere, shadow or not: corners the
    // sun never reaches still show which way each surface faces.
    vAmbient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5) + uBounce * (0.5 + 0.5 * ndotl);
    vSun = uLightColor * ndotl;
    // The shadow lookup starts a texel or two off the surface along its normal:
    // that, not a large depth bias, keeps lit faces free of acne, so the bias
    // can stay small enough that thin slabs (the ceiling over a wall's top)
    // still shadow what is right under them.
    // The light's projection is orthographic (w is 1), so the map's texel and
    // depth, bias taken off, are linear across a face: worked out here, not per pixel.
    vec3 light = (uLightViewProj * vec4(world.xyz + n * uNormalOffset, 1.0)).xyz * 0.5 + 0.5;
    vLight = vec3(light.xy, light.z - uShadowBias);
#if !SHADOWS
    // Nothing shades the sun: one sum instead of two to carry to each pixel.
    vAmbient += vSun;
#endif
    gl_Position = clip;
}
)";

const char* kLitFragment = R"(
in vec3 vNormal;
in vec3 vWorld;
in vec2 vUv;
in vec4 vColor;
in vec3 vLight;
in vec3 vAmbient;
in vec3 vSun;
uniform vec4 uColor;
uniform sampler2D uMainTex;
uniform vec3 uEmission;
uniform sampler2DShadow uShadowMap;
uniform float uShadowStrength;
uniform float uShadowTexel;
uniform vec3 uCameraPos;
uniform vec3 uFogColor;
uniform float uFogDensity;
uniform float uExposure;
// Lamps and torches near this draw: position, the way a spot shines, colour,
// and (1 / range, the cone's ramp as scale and offset of the cosine).
uniform vec3 uLocalPos[MAX_LOCAL];
uniform vec3 uLocalDir[MAX_LOCAL];
uniform vec3 uLocalColor[MAX_LOCAL];
uniform vec3 uLocalShape[MAX_LOCAL];
out vec4 fragColor;

#if SHADOWS
float Shadow() {
    vec3 p = vLight;
    float z = p.z;
#if SHADOW_TAPS > 1
    // Four filtered compares a texel apart: a 3 x 3 texel soft edge.
    float lit = texture(uShadowMap, vec3(p.xy + vec2(-0.5, -0.5) * uShadowTexel, z))
              + texture(uShadowMap, vec3(p.xy + vec2(0.5, -0.5) * uShadowTexel, z))
              + texture(uShadowMap, vec3(p.xy + vec2(-0.5, 0.5) * uShadowTexel, z))
              + texture(uShadowMap, vec3(p.xy + vec2(0.5, 0.5) * uShadowTexel, z));
    lit *= 0.25;
#else
    // One compare, filtered 2 x 2 by the sampler.
    float lit = texture(uShadowMap, vec3(p.xy, z));
#endif
    return mix(1.0 - uShadowStrength, 1.0, lit);
}
#endif

void main() {
    vec4 base = uColor * vColor;
#if TEXTURE
    base *= texture(uMainTex, vUv);
#endif
#if UNLIT
    vec3 color = base.rgb + uEmission;
#else
#if SHADOWS
    vec3 lit = vAmbient + vSun * Shadow();
#else
    vec3 lit = vAmbient;  // the sun already added in
#endif
#if LOCAL > 0
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    // A fixed count, so the loop unrolls and every uniform is read directly.
    for (int i = 0; i < LOCAL; ++i) {
        vec3 toLight = uLocalPos[i] - vWorld;
        float dist = length(toLight);
        vec3 l = toLight / max(dist, 1e-4);
        float fall = clamp(1.0 - dist * uLocalShape[i].x, 0.0, 1.0);
#if SPOTS
        // A spot's cone as a ramp from its outer to its inner edge; a point light has a ramp that is always 1.
        float cone = clamp(dot(-l, uLocalDir[i]) * uLocalShape[i].y + uLocalShape[i].z, 0.0, 1.0);
        lit += uLocalColor[i] * (max(dot(n, l), 0.0) * fall * fall * cone * cone);
#else
        lit += uLocalColor[i] * (max(dot(n, l), 0.0) * fall * fall);
#endif
    }
#endif
    vec3 color = base.rgb * lit + uEmission;
#endif
#if FOG
    float d = length(vWorld - uCameraPos) * uFogDensity;
    color = mix(uFogColor, color, exp(-d * d));
#endif
#if UNLIT
    fragColor = vec4(pow(clamp(color, 0.0, 1.0), vec3(1.0 / 2.2)), base.a);
#else
    // A filmic curve with the display's gamma folded in: highlights roll off
    // instead of clipping to white, for a few multiplies instead of a pow.
    vec3 x = max(color * uExposure - 0.004, 0.0);
    fragColor = vec4((x * (6.2 * x + 0.5)) / (x * (6.2 * x + 1.7) + 0.06), base.a);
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
invariant gl_Position;
void main() {
    vec3 pos = aPos;
    vec3 nor = aNormal;
    SKIN(pos, nor);
    // The same steps as the lit shader, so a depth pre-pass matches it exactly.
    vec4 world = uModel * vec4(pos, 1.0);
    gl_Position = uLightViewProj * world;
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

// The scaled 3D picture stretched over the window: one triangle that covers
// it, filtered by the sampler. A software driver's own scaling blit costs
// several times as much.
const char* kUpscaleVertex = R"(#version 330 core
out vec2 vUv;
void main() {
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    vUv = p * 0.5 + 0.5;
    gl_Position = vec4(p, 0.0, 1.0);
}
)";

const char* kUpscaleFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uTex;
out vec4 fragColor;
void main() { fragColor = vec4(texture(uTex, vUv).rgb, 1.0); }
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

// kSpots: one of the lamps is a spot; lamps that are all point lights skip the cone.
enum LitFeature { kShadows = 1, kFog = 2, kTexture = 4, kUnlit = 8, kSkinned = 16, kSpots = 32 };
// The number of lamps a variant adds up sits above the feature bits.
constexpr int kLocalShift = 6;

// Builds a vertex shader body (kDepthVertex, kOutlineVertex) as its rigid or
// skinned variant.
bool BuildVariant(Program& p, const char* name, bool skinned, const char* vertex, const char* fragment,
                  std::string& error) {
    const std::string vs = VertexHead(skinned) + kSkinningGlsl + vertex;
    return p.Build(name, vs.c_str(), fragment, error);
}

// Colours in scene files and materials are sRGB; lighting adds light, so it
// works on linear values.
platform::Vec3 Linear(const platform::Vec3& c) { return LinearColor(c); }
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
    // A batch: the lamps its members picked for themselves.
    const std::vector<const void*>* lamps = nullptr;
    bool lampsByCamera = false;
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
    // Casters that stood still for a while, drawn once into their own map;
    // each frame starts from a copy of it and adds what moves.
    Framebuffer stillFbo;
    Texture stillMap;
    std::uint64_t stillSignature = 0;
    std::vector<char> casterStill;  // per draw-list mesh, this frame
    // Still small things merged per neighbourhood and look, and their GPU copies.
    StaticBatches batches;
    std::unordered_map<const void*, GpuMesh> batchMeshes;
    int shadowTaps = 1;
    int maxLocal = 4;
    float exposure = 1.0f;
    bool depthPrepass = true;
    bool canCopyImages = false;
    // The 3D picture at a scaled resolution, stretched onto the window.
    Framebuffer sceneFbo;
    Texture sceneColor;
    Renderbuffer sceneDepth;
    Program upscale;
    VertexArray emptyVao;
    int sceneW = 0, sceneH = 0;
    void EnsureSceneTarget(int w, int h);
    Texture white;
    VertexArray flatVao;
    Buffer flatVbo;
    std::unordered_map<const void*, GpuMesh> meshes;
    std::uint64_t frame = 0;
    TextureCache textures;
    SceneLookups lookups;
    DrawList list;
    std::vector<MeshVertex> scratchVertices;
    std::vector<std::vector<std::uint32_t>> scratchIndices;
    std::vector<FlatVertex> flatVertices;

    GpuMesh* Mesh(const MeshItem& item);
    GpuMesh* BatchMesh(StaticBatch& batch);
    // `closed`: the orientation when known, else measured.
    void Upload(GpuMesh& m, const std::vector<MeshVertex>& vertices,
                const std::vector<std::vector<std::uint32_t>>& subs, std::optional<int> closed = {});
    void EnsureShadowMap(int size);
    // Draws the casters into the bound depth target: the still ones (`still`
    // true) or the moving ones.
    void DrawCasters(const platform::Mat4& lightViewProj, float radius, bool still, FrameStats& stats);
    void DrawShadows(const platform::Mat4& lightViewProj, float radius, bool keepStill, FrameStats& stats);
    // Fits the light's box around the still casters; false when they span too
    // much for one map (then the box follows the camera).
    bool FitLightToScene(const platform::Vec3& dir, platform::Mat4& viewProj, float& texel, float& depthRange);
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
    defines += std::string("#define SPOTS ") + (f & kSpots ? "1" : "0") + "\n";
    defines += "#define LOCAL " + std::to_string(f >> kLocalShift) + "\n";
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
    if (!impl_->upscale.Build("upscale", kUpscaleVertex, kUpscaleFragment, error)) return false;
    impl_->emptyVao = MakeVertexArray();
    if (!BuildVariant(impl_->outline, "outline", false, kOutlineVertex, kOutlineFragment, error)) return false;
    if (!BuildVariant(impl_->outlineSkinned, "outline skinned", true, kOutlineVertex, kOutlineFragment, error))
        return false;
    impl_->canCopyImages = epoxy_gl_version() >= 43 || epoxy_has_gl_extension("GL_ARB_copy_image");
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
    Upload(m, scratchVertices, scratchIndices);
    return m.submeshes.empty() ? nullptr : &m;
}

GpuMesh* SceneRenderer::Impl::BatchMesh(StaticBatch& batch) {
    GpuMesh& m = batchMeshes[&batch];
    m.lastUsed = frame;
    if (m.version != batch.version) {
        scratchIndices.assign(1, batch.indices);
        Upload(m, batch.vertices, scratchIndices, batch.closed);
        m.version = batch.version;
        // The GPU holds them now; a batch is merged again from its members.
        std::vector<MeshVertex>().swap(batch.vertices);
        std::vector<std::uint32_t>().swap(batch.indices);
    }
    return m.submeshes.empty() ? nullptr : &m;
}

void SceneRenderer::Impl::Upload(GpuMesh& m, const std::vector<MeshVertex>& vertices,
                                 const std::vector<std::vector<std::uint32_t>>& subs, std::optional<int> closed) {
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
    const auto count = static_cast<std::uint32_t>(vertices.size());
    for (const auto& sub : subs) {
        const auto first = static_cast<std::uint32_t>(all.size());
        // Indices past the vertex list would read out of bounds on the GPU.
        for (std::size_t i = 0; i + 2 < sub.size(); i += 3)
            if (sub[i] < count && sub[i + 1] < count && sub[i + 2] < count)
                all.insert(all.end(), {sub[i], sub[i + 1], sub[i + 2]});
        m.submeshes.emplace_back(first, static_cast<std::uint32_t>(all.size()) - first);
    }
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(MeshVertex)), vertices.data(),
                 GL_STATIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(all.size() * sizeof(std::uint32_t)), all.data(),
                 GL_STATIC_DRAW);
    glBindVertexArray(0);
    m.closed = static_cast<std::int8_t>(closed ? *closed : ClosedOrientation(vertices, all));
    m.facing = static_cast<std::int8_t>(closed ? 1 : NormalWinding(vertices, all));
    if (all.empty()) m.submeshes.clear();
}

namespace {

// A depth texture for shadow compares and a framebuffer drawing into it.
void MakeShadowTarget(int size, Texture& map, Framebuffer& fbo) {
    map = MakeTexture();
    glBindTexture(GL_TEXTURE_2D, map.get());
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_FLOAT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Past the light's box nothing is shadowed.
    const float far[4] = {1, 1, 1, 1};
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER);
    glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, far);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    fbo = MakeFramebuffer();
    glBindFramebuffer(GL_FRAMEBUFFER, fbo.get());
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, map.get(), 0);
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace

void SceneRenderer::Impl::EnsureShadowMap(int size) {
    if (shadowMap && shadowSize == size) return;
    shadowSize = size;
    MakeShadowTarget(size, shadowMap, shadowFbo);
    MakeShadowTarget(size, stillMap, stillFbo);
    stillSignature = 0;
}

void SceneRenderer::Impl::EnsureSceneTarget(int w, int h) {
    if (sceneFbo && sceneW == w && sceneH == h) return;
    sceneW = w;
    sceneH = h;
    sceneFbo = MakeFramebuffer();
    sceneColor = MakeTexture();
    glBindTexture(GL_TEXTURE_2D, sceneColor.get());
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    sceneDepth = MakeRenderbuffer();
    glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth.get());
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo.get());
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, sceneColor.get(), 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, sceneDepth.get());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

bool SceneRenderer::Impl::FitLightToScene(const platform::Vec3& dir, platform::Mat4& viewProj, float& texel,
                                          float& depthRange) {
    const platform::Vec3 up = std::abs(dir.y) > 0.95f ? platform::math::kForward : platform::math::kUp;
    const platform::Mat4 axes = glm::lookAtLH(platform::Vec3(0), dir, up);
    platform::Vec3 lo(1e30f), hi(-1e30f);
    for (std::size_t i = 0; i < list.meshes.size(); ++i) {
        const MeshItem& item = list.meshes[i];
        if (!casterStill[i] || item.boundsRadius <= 0) continue;
        // The corners of the mesh's box, not a sphere around it: a floor
        // slab's sphere is wider than the whole house.
        const platform::Mat4 toLight = axes * item.model;
        for (int corner = 0; corner < 8; ++corner) {
            const platform::Vec3 sign(corner & 1 ? 1 : -1, corner & 2 ? 1 : -1, corner & 4 ? 1 : -1);
            const platform::Vec3 l(toLight * platform::Vec4(item.boundsCenter + sign * item.boundsExtents, 1));
            lo = glm::min(lo, l);
            hi = glm::max(hi, l);
        }
    }
    // A house fits; a whole garden or street would leave texels too coarse.
    constexpr float kMostAcross = 40.0f;
    if (!(hi.x > lo.x) || hi.x - lo.x > kMostAcross || hi.y - lo.y > kMostAcross) return false;
    // Whole metres, so the box (and the kept map) stays put while small things move inside it.
    lo = glm::floor(lo) - 1.0f;
    hi = glm::ceil(hi) + 1.0f;
    const platform::Vec3 mid = (lo + hi) * 0.5f;
    const float half = std::max(hi.x - lo.x, hi.y - lo.y) * 0.5f;
    depthRange = hi.z - lo.z;
    const platform::Vec3 eye(glm::inverse(axes) * platform::Vec4(mid.x, mid.y, lo.z, 1));
    viewProj = glm::orthoLH_NO(-half, half, -half, half, 0.0f, depthRange) * glm::lookAtLH(eye, eye + dir, up);
    texel = 2 * half / float(shadowSize);
    return true;
}

void SceneRenderer::Impl::DrawCasters(const platform::Mat4& lightViewProj, float radius, bool still,
                                      FrameStats& stats) {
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
    for (std::size_t i = 0; i < list.meshes.size(); ++i) {
        const MeshItem& item = list.meshes[i];
        if (!item.castShadows || bool(casterStill[i]) != still || batches.AllBatched(i)) continue;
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
        for (std::size_t s = 0; s < mesh->submeshes.size(); ++s) {
            if (batches.Batched(i, s)) continue;  // drawn with its batch below
            const auto& [first, count] = mesh->submeshes[s];
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                           reinterpret_cast<void*>(std::uintptr_t(first) * sizeof(std::uint32_t)));
        }
        ++stats.shadowCasters;
    }
    // Batches hold only still things.
    if (still) {
        depth.Use();
        depth.Set("uModel", platform::Mat4(1));
        for (StaticBatch* batch : batches.live()) {
            const MeshItem& item = batch->item;
            if (!item.castShadows) continue;
            const platform::Vec4 clip = lightViewProj * platform::Vec4(item.boundsCenter, 1);
            const float r = item.boundsRadius / radius;
            if (std::abs(clip.x) > 1 + r || std::abs(clip.y) > 1 + r || clip.z > 1 + r) continue;
            GpuMesh* mesh = BatchMesh(*batch);
            if (!mesh) continue;
            glBindVertexArray(mesh->vao.get());
            const auto& [first, count] = mesh->submeshes[0];
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                           reinterpret_cast<void*>(std::uintptr_t(first) * sizeof(std::uint32_t)));
            ++stats.shadowCasters;
        }
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
}

void SceneRenderer::Impl::DrawShadows(const platform::Mat4& lightViewProj, float radius, bool keepStill,
                                      FrameStats& stats) {
    if (keepStill) {
        // The still casters change rarely (a door swings, a level loads):
        // redraw their map only when the set or one of their poses changed.
        std::uint64_t signature = 1469598103934665603ull;
        auto mix = [&](std::uint64_t v) { signature = (signature ^ v) * 1099511628211ull; };
        for (int c = 0; c < 4; ++c)
            for (int r = 0; r < 4; ++r) {
                float f = lightViewProj[c][r];
                std::uint32_t bits;
                std::memcpy(&bits, &f, sizeof bits);
                mix(bits);
            }
        for (std::size_t i = 0; i < list.meshes.size(); ++i) {
            if (!casterStill[i] || !list.meshes[i].castShadows) continue;
            mix(std::uint64_t(reinterpret_cast<std::uintptr_t>(list.meshes[i].renderer)));
            mix(list.meshes[i].poseStamp);
            mix(list.meshes[i].meshVersion);
        }
        if (signature != stillSignature) {
            stillSignature = signature;
            glBindFramebuffer(GL_FRAMEBUFFER, stillFbo.get());
            glViewport(0, 0, shadowSize, shadowSize);
            glClear(GL_DEPTH_BUFFER_BIT);
            DrawCasters(lightViewProj, radius, true, stats);
            ++stats.shadowRedraws;
        }
        glBindFramebuffer(GL_READ_FRAMEBUFFER, stillFbo.get());
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, shadowFbo.get());
        // A plain copy where the driver has one: a software driver blits
        // depth through a shader that writes every texel's depth.
        if (canCopyImages)
            glCopyImageSubData(stillMap.get(), GL_TEXTURE_2D, 0, 0, 0, 0, shadowMap.get(), GL_TEXTURE_2D, 0, 0, 0, 0,
                               shadowSize, shadowSize, 1);
        else
            glBlitFramebuffer(0, 0, shadowSize, shadowSize, 0, 0, shadowSize, shadowSize, GL_DEPTH_BUFFER_BIT,
                              GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo.get());
        glViewport(0, 0, shadowSize, shadowSize);
        DrawCasters(lightViewProj, radius, false, stats);
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo.get());
        glViewport(0, 0, shadowSize, shadowSize);
        glClear(GL_DEPTH_BUFFER_BIT);
        DrawCasters(lightViewProj, radius, true, stats);
        DrawCasters(lightViewProj, radius, false, stats);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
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
    const platform::Vec3 bounce = sunColor * 0.15f;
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
    // bounds, nearest first (to the camera, for something as big as a floor),
    // at most `maxLocal`; lamps in other rooms cost nothing.
    std::vector<int> picked;
    std::vector<std::pair<float, int>> candidates;
    platform::Vec3 lightPos[kMaxLocalLights], lightDir[kMaxLocalLights], lightColor[kMaxLocalLights],
        lightShape[kMaxLocalLights];
    std::unordered_map<const void*, int> lightIndex;
    for (std::size_t i = 0; i < list.localLights.size(); ++i) lightIndex[list.localLights[i].id] = int(i);
    auto pickLights = [&](const platform::Vec3& centre, float radius, const std::vector<const void*>* lamps,
                          bool byCamera) {
        candidates.clear();
        for (std::size_t i = 0; i < list.localLights.size(); ++i) {
            const LocalLight& l = list.localLights[i];
            // A batch's lamps are those its members picked for themselves;
            // only spots are picked for the batch as a whole.
            if (lamps && l.cosOuter < -1) continue;
            const float d = glm::length(l.position - centre);
            if (radius > 0 && d > l.range + radius) continue;
            // A floor or a long wall is touched by many lamps; the ones near the
            // camera light the part of it that is seen. Spots (the night's
            // torch) come first: what the player points one at must light up.
            const bool spot = l.cosOuter >= -1;
            const float rank = (spot ? -1e6f : 0.0f) + (radius > 3 ? glm::length(l.position - list.camera.position) : d);
            candidates.emplace_back(rank, int(i));
        }
        if (lamps)
            for (std::size_t k = 0; k < lamps->size(); ++k)
                if (auto found = lightIndex.find((*lamps)[k]); found != lightIndex.end()) {
                    const LocalLight& l = list.localLights[std::size_t(found->second)];
                    const float rank = byCamera ? glm::length(l.position - list.camera.position) : float(k);
                    candidates.emplace_back(rank, found->second);
                }
        const std::size_t n = std::min<std::size_t>(candidates.size(), std::size_t(std::min(maxLocal, kMaxLocalLights)));
        std::partial_sort(candidates.begin(), candidates.begin() + std::ptrdiff_t(n), candidates.end());
        picked.clear();
        for (std::size_t i = 0; i < n; ++i) picked.push_back(candidates[i].second);
    };
    auto setLights = [&](Program& p, int slots) {
        if (lightsSet && picked == currentLights) return;
        currentLights = picked;
        lightsSet = true;
        const std::size_t n = std::size_t(slots);
        for (std::size_t i = 0; i < n; ++i) {
            if (i >= picked.size()) {
                lightPos[i] = platform::Vec3(0);
                lightDir[i] = platform::Vec3(0, 0, 1);
                lightColor[i] = platform::Vec3(0);
                lightShape[i] = platform::Vec3(1, 0, 1);
                continue;
            }
            const LocalLight& l = list.localLights[std::size_t(picked[i])];
            lightPos[i] = l.position;
            lightDir[i] = l.direction;
            lightColor[i] = Linear(l.color);
            // The cone: 0 at the outer cosine, 1 at the inner; a point light is 1 everywhere.
            const bool spot = l.cosOuter >= -1;
            const float scale = spot ? 1.0f / std::max(1e-3f, l.cosInner - l.cosOuter) : 0.0f;
            lightShape[i] = platform::Vec3(1.0f / std::max(1e-3f, l.range), scale, spot ? -l.cosOuter * scale : 1.0f);
        }
        glUniform3fv(p.Uniform("uLocalPos"), GLsizei(n), &lightPos[0].x);
        glUniform3fv(p.Uniform("uLocalDir"), GLsizei(n), &lightDir[0].x);
        glUniform3fv(p.Uniform("uLocalColor"), GLsizei(n), &lightColor[0].x);
        glUniform3fv(p.Uniform("uLocalShape"), GLsizei(n), &lightShape[0].x);
    };

    // Back faces of closed solids are skipped: half of their triangles, never
    // seen, no longer cost a software rasteriser their pixels' depth tests.
    // A mirrored model, or one wound inwards, faces the other way round.
    // Both sides drawn or not, the front face follows the mesh's winding, so
    // a face lit from a lamp turns the normal the same way whatever was drawn before.
    int cullState = -1;  // bit 0: culled; bit 1: front is counter-clockwise
    auto cullFor = [&](const Pending& pending, bool allowed) {
        const bool mirrored = glm::determinant(glm::mat3(pending.item->model)) < 0;
        const bool inwards = pending.mesh->closed ? pending.mesh->closed < 0 : pending.mesh->facing < 0;
        const bool cull = allowed && pending.mesh->closed != 0;
        const int want = (cull ? 1 : 0) | (inwards != mirrored ? 2 : 0);
        if (want == cullState) return;
        if (cullState < 0 || (want & 1) != (cullState & 1)) {
            if (cull) {
                glEnable(GL_CULL_FACE);
                glCullFace(GL_BACK);
            } else {
                glDisable(GL_CULL_FACE);
            }
        }
        if (cullState < 0 || (want & 2) != (cullState & 2)) glFrontFace(want & 2 ? GL_CCW : GL_CW);
        cullState = want;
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
        picked.clear();
        if (!(features & kUnlit)) pickLights(pending.centre, pending.radius, pending.lamps, pending.lampsByCamera);
        // Shaders come for 0, 1, 2, 4 or 8 lamps; the unused places hold dark lamps.
        int slots = 0;
        for (int n : {1, 2, 4, 8})
            if (slots < int(picked.size())) slots = n;
        features |= slots << kLocalShift;
        for (int i : picked)
            if (list.localLights[std::size_t(i)].cosOuter >= -1) features |= kSpots;
        Program* p = use(features);
        if (!p) return;
        // Glass and other see-through things show their far side too.
        cullFor(pending, !(m.transparent || m.color.a < 0.999f));
        if (slots > 0) setLights(*p, slots);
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
    for (std::size_t index = 0; index < list.meshes.size(); ++index) {
        const MeshItem& item = list.meshes[index];
        if (batches.AllBatched(index)) continue;
        platform::Vec3 centre;
        float radius;
        if (!visible(item, centre, radius)) continue;
        GpuMesh* mesh = Mesh(item);
        if (!mesh) continue;
        const float distance = glm::length(platform::Vec3(item.model[3]) - list.camera.position);
        const std::size_t passes = std::max(mesh->submeshes.size(), item.materials.size());
        for (std::size_t i = 0; i < passes; ++i) {
            if (batches.Batched(index, i)) continue;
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
    for (StaticBatch* batch : batches.live()) {
        const MeshItem& item = batch->item;
        const platform::Vec3 c = item.boundsCenter, e = item.boundsExtents;
        // Out of sight when its box lies wholly behind one of the planes.
        bool seen = true;
        for (const auto& pl : planes)
            if (glm::dot(platform::Vec3(pl), c) + pl.w <
                -(std::abs(pl.x) * e.x + std::abs(pl.y) * e.y + std::abs(pl.z) * e.z)) {
                seen = false;
                break;
            }
        if (!seen) continue;
        GpuMesh* mesh = BatchMesh(*batch);
        if (!mesh) continue;
        // Sorted by the box's nearest point: a batch the camera stands in goes first.
        const platform::Vec3 nearest = glm::clamp(list.camera.position, c - e, c + e);
        const float distance = glm::length(nearest - list.camera.position);
        opaque.push_back(
            {&item, c, item.boundsRadius, mesh, 0, &item.materials[0], distance, &batch->lamps, batch->cameraRanked});
        ++stats.batches;
    }
    // Near to far, so hidden surfaces fail the depth test before they are shaded.
    std::stable_sort(opaque.begin(), opaque.end(), [](const Pending& a, const Pending& b) { return a.depth < b.depth; });
    // Depth first, then colour where the depth is equal: every pixel is lit
    // once, however many surfaces lie behind it. Lighting a pixel costs far
    // more on a software rasteriser than the second pass of vertices does.
    if (depthPrepass) {
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        Program* caster = nullptr;
        for (const Pending& p : opaque) {
            Program& prog = p.item->joints.empty() ? depth : depthSkinned;
            if (&prog != caster) {
                prog.Use();
                prog.Set("uLightViewProj", viewProj);
                caster = &prog;
            }
            prog.Set("uModel", p.item->model);
            if (!p.item->joints.empty()) SetJoints(prog, p.item->joints);
            cullFor(p, true);
            glBindVertexArray(p.mesh->vao.get());
            const auto& [first, count] = p.mesh->submeshes[p.sub];
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                           reinterpret_cast<void*>(std::uintptr_t(first) * sizeof(std::uint32_t)));
        }
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_FALSE);
        current = nullptr;
        currentFeatures = -1;
    }
    for (const Pending& p : opaque) draw(p);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    std::sort(transparent.begin(), transparent.end(),
              [](const Pending& a, const Pending& b) { return a.depth > b.depth; });
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    for (const Pending& p : transparent) draw(p);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    cullState = -1;
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CW);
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
    for (auto it = batchMeshes.begin(); it != batchMeshes.end();)
        it = frame - it->second.lastUsed > 300 ? batchMeshes.erase(it) : std::next(it);
}

void SceneRenderer::SetQuality(const QualitySettings& q) {
    quality_ = q;
    shadows = q.shadowMapSize > 0;
    shadowMapSize = std::max(256, q.shadowMapSize);
    Impl& I = *impl_;
    I.maxLocal = std::clamp(q.maxLocalLights, 0, kMaxLocalLights);
    I.depthPrepass = q.depthPrepass;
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
    CollectScene(world, I.textures, I.lookups, I.list);
    I.batches.Update(I.list, I.frame, I.maxLocal);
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
        // Still casters: pose, mesh and materials unchanged for half a second, and no skin.
        I.casterStill.assign(I.list.meshes.size(), 0);
        for (std::size_t i = 0; i < I.list.meshes.size(); ++i) {
            const MeshItem& item = I.list.meshes[i];
            I.casterStill[i] = item.castShadows && item.joints.empty() && I.batches.Still(i);
        }
        const platform::Vec3 dir = glm::normalize(I.list.light.direction);
        float texel = 0, depthRange = 0, half = 0;
        const bool fitted = I.FitLightToScene(dir, shadow.viewProj, texel, depthRange);
        if (fitted) {
            half = texel * float(I.shadowSize) * 0.5f;
        } else {
            // The light's box follows the camera, so shadows near the player
            // stay sharp; it moves in whole texels, so their edges do not crawl.
            half = 14.0f;
            texel = 2 * half / float(I.shadowSize);
            const platform::Vec3 forward = camera_.rotation * platform::math::kForward;
            const platform::Vec3 up = std::abs(dir.y) > 0.95f ? platform::math::kForward : platform::math::kUp;
            const platform::Mat4 axes = glm::lookAtLH(platform::Vec3(0), dir, up);
            platform::Vec3 centre = camera_.position + forward * (half * 0.6f);
            platform::Vec3 local(axes * platform::Vec4(centre, 1));
            local.x = std::floor(local.x / texel) * texel;
            local.y = std::floor(local.y / texel) * texel;
            centre = platform::Vec3(glm::inverse(axes) * platform::Vec4(local, 1));
            depthRange = half * 6;
            const platform::Mat4 lightView = glm::lookAtLH(centre - dir * (half * 3), centre, up);
            shadow.viewProj = glm::orthoLH_NO(-half, half, -half, half, 0.0f, depthRange) * lightView;
        }
        // About a centimetre of depth and a texel and a half along the normal:
        // enough for lit faces to be clean, well under the thickness of the
        // ceiling and walls, so their shadows reach right into the corners.
        shadow.bias = 0.012f / depthRange;
        shadow.normalOffset = texel * 1.5f;
        I.DrawShadows(shadow.viewProj, half, fitted, stats_);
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
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, width, height);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_STENCIL_TEST);
        glDisable(GL_BLEND);
        glDepthMask(GL_FALSE);
        I.upscale.Use();
        I.upscale.Set("uTex", 0);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, I.sceneColor.get());
        glBindVertexArray(I.emptyVao.get());
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glBindVertexArray(0);
        glDepthMask(GL_TRUE);
    }
    if (I.frame % 120 == 0) I.CollectGarbage();
}

}  // namespace frontend::sdl
