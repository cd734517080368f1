#pragma once
// The 3D part of a frame: sky colour, every active mesh renderer lit in
// linear light by one directional light (the sun or the moon) with a shadow
// map, sky and ground ambient, and the point and spot lights (lamps, the
// torch) that reach it, without shadows; tone-mapped and gamma-encoded. Line
// renderers as camera-facing ribbons and particles as billboards.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "frontend/sdl/GlUtil.h"
#include "frontend/sdl/RenderQuality.h"
#include "frontend/sdl/TextureCache.h"

namespace platform {
class World;
}

namespace frontend::sdl {

// A mesh uploaded to the GPU: one vertex buffer, one index range per sub-mesh.
struct GpuMesh {
    VertexArray vao;
    Buffer vbo, ibo;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> submeshes;  // first index, count
    std::uint64_t version = 0;
    std::uint64_t lastUsed = 0;
    // A closed solid's far faces are never seen: 1 wound outwards, -1
    // inwards, 0 open (both sides show).
    std::int8_t closed = 0;
    // Which way an open mesh's front faces are wound: 1 along its normals, -1 against.
    std::int8_t facing = 1;
    std::weak_ptr<const void> owner;
};

// What the renderer needs of a camera, already blended and shaken.
struct CameraView {
    platform::Vec3 position{0, 1.6f, -5};
    platform::Quat rotation{1, 0, 0, 0};
    float fieldOfView = 60;  // vertical, degrees
    float nearClip = 0.1f, farClip = 200;
    bool orthographic = false;
    float orthographicSize = 5;
    platform::Vec4 background{0.35f, 0.5f, 0.75f, 1};
    platform::Mat4 View() const;
    platform::Mat4 Projection(float aspect) const;
};

struct FrameStats {
    int meshes = 0;      // draw calls of the main pass
    int shadowCasters = 0;
    int batches = 0;     // of the draw calls, those that draw merged still things
    int shadowRedraws = 0;  // times the still casters' map was drawn again
    int lines = 0;
    int particles = 0;
    int outlinePasses = 0;
};

class SceneRenderer {
public:
    SceneRenderer();
    ~SceneRenderer();
    bool Init(std::string& error);
    void Draw(platform::World& world, int width, int height);

    // Shadow map size and filter, lamps per draw, resolution scale, texture
    // filtering. Call with the GL context current.
    void SetQuality(const QualitySettings& quality);
    const QualitySettings& quality() const { return quality_; }

    bool shadows = true;
    int shadowMapSize = 1024;
    const FrameStats& stats() const { return stats_; }
    const CameraView& lastCamera() const { return camera_; }

    // Public for the draw-list builder in the .cpp.
    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
    FrameStats stats_;
    CameraView camera_;
    QualitySettings quality_;
};

}  // namespace frontend::sdl
