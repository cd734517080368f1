#pragma once
// What one frame draws, gathered from the scene's render components: plain
// data, so the GL code does not depend on the components' classes.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <epoxy/gl.h>

#include "frontend/sdl/SceneRenderer.h"
#include "platform/render/Light.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Renderer.h"
#include "platform/scene/SceneComponents.h"

namespace frontend::sdl {

struct MeshVertex {
    platform::Vec3 position;
    platform::Vec3 normal;
    platform::Vec2 uv;
    platform::Vec4 color;
    platform::Vec3 smoothNormal;  // texture channel 3 when the outline prepared it, else 0
    platform::Vec4 joints{0};     // skinned meshes: up to four joint indices
    platform::Vec4 weights{0};    // and their weights
};

// Fills the vertices and one index list per sub-mesh; called only when the
// mesh is new to the GPU or its version changed.
using MeshFill = std::function<void(std::vector<MeshVertex>&, std::vector<std::vector<std::uint32_t>>&)>;

struct DrawMaterial {
    platform::Vec4 color{1, 1, 1, 1};
    GLuint texture = 0;
    platform::Vec2 tiling{1, 1};
    platform::Vec2 offset{0, 0};
    platform::Vec3 emission{0, 0, 0};
    bool transparent = false;  // blended, drawn after the opaque ones, far to near
    bool unlit = false;
    // The outline's two passes: the mask marks the object's pixels in the
    // stencil buffer, the fill draws the mesh pushed out along its normals
    // where the mask did not mark.
    enum class Pass { Surface, OutlineMask, OutlineFill };
    Pass pass = Pass::Surface;
    GLenum depthFunc = GL_LEQUAL;  // from "_ZTest" (a Direct3D comparison code)
    float outlineWidth = 0;        // "_OutlineWidth", in pixels of a 720-line screen
};

// "_ZTest" codes: 1 never, 2 less, 3 equal, 4 less or equal, 5 greater,
// 6 not equal, 7 greater or equal, 8 always.
GLenum DepthFuncFromZTest(int code);

struct MeshItem {
    const void* meshKey = nullptr;
    std::weak_ptr<const void> meshOwner;  // a freed mesh's address may come back for another
    std::uint64_t meshVersion = 0;
    MeshFill fill;
    platform::Mat4 model{1};
    platform::Vec3 boundsCenter{0, 0, 0};  // the mesh's own space
    float boundsRadius = 0;                // 0: always drawn
    platform::Vec3 boundsExtents{0, 0, 0};  // half the mesh's box, its own space
    // One per sub-mesh; materials past the sub-mesh count draw the last
    // sub-mesh again (extra passes such as the outline).
    std::vector<DrawMaterial> materials;
    // Who draws it and how often its pose changed: what has not moved for a
    // while is drawn once into a shadow map that is kept between frames.
    const void* renderer = nullptr;
    std::uint64_t poseStamp = 0;
    bool castShadows = true;
    bool receiveShadows = true;
    // On a body (or under one): physics or the player's hands move it, so it
    // is never merged with the still things around it.
    bool movable = false;
    int stencil = 0;  // non-zero: written to the stencil buffer (outlines)
    // Skinned meshes: the joint matrices of this frame (Skinning.h); empty
    // for a rigid mesh.
    std::vector<platform::Mat4> joints;
};

struct LineItem {
    std::vector<platform::Vec3> points;  // world space
    float startWidth = 0.1f, endWidth = 0.1f;
    platform::Vec4 startColor{1, 1, 1, 1}, endColor{1, 1, 1, 1};
    GLuint texture = 0;
    float textureRepeat = 1;  // tiles per unit of length (0: stretched once)
};

struct ParticleItem {
    platform::Vec3 position;
    float size = 0.1f;
    platform::Vec4 color{1, 1, 1, 1};
};

struct LightInfo {
    platform::Vec3 direction{0.3f, -0.8f, 0.5f};  // the way the light travels
    platform::Vec3 color{1, 0.96f, 0.9f};
    float intensity = 1;
    float shadowStrength = 0.7f;
    bool shadows = true;
};

// A lamp or a torch: lights what is near it, without shadows.
struct LocalLight {
    const void* id = nullptr;  // the light component, the same from frame to frame
    platform::Vec3 position{0, 0, 0};
    platform::Vec3 direction{0, 0, 1};  // spot: the way it shines
    platform::Vec3 color{1, 1, 1};      // already times the intensity
    float range = 10;
    float cosOuter = -2;  // spot: cosine of half the cone; below -1: a point light
    float cosInner = -2;  // spot: full brightness inside this
};
// The shader takes at most this many per draw (the quality setting may ask
// for fewer); those that reach the draw's bounds are picked, nearest first.
constexpr int kMaxLocalLights = 8;

struct DrawList {
    CameraView camera;
    platform::Vec3 ambient{0.35f, 0.35f, 0.4f};
    LightInfo light;
    bool haveLight = false;
    std::vector<LocalLight> localLights;  // every enabled one; each draw picks its own
    platform::Vec3 fogColor{0.5f, 0.6f, 0.7f};
    float fogDensity = 0;  // exponential squared fog; 0: none
    std::vector<MeshItem> meshes;
    std::vector<LineItem> lines;
    std::vector<ParticleItem> particles;
};

class TextureCache;

// The components a frame is built from, kept between frames until the scene's
// tree changes: walking every object for each kind every frame cost more than
// the rest of the collecting.
struct SceneLookups {
    platform::SceneComponents<platform::render::RenderSettings> settings;
    platform::SceneComponents<platform::render::Light> lights;
    platform::SceneComponents<platform::render::Renderer> renderers;
    platform::SceneComponents<platform::render::ParticleSystem> particles;
    // Whether a renderer has a body on it or above it (MeshItem::movable),
    // kept until the tree changes (a body added or a new parent changes it).
    std::unordered_map<const void*, bool> movable;
    const platform::World* movableWorld = nullptr;
    std::uint64_t movableVersion = 0;
};

// Builds the list from the World's components (SceneCollect.cpp).
void CollectScene(platform::World& world, TextureCache& textures, SceneLookups& lookups, DrawList& out);

}  // namespace frontend::sdl
