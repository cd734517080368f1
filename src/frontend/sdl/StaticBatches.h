#pragma once
// Still things drawn together: the small props and fittings that have not
// moved for a while are merged, per neighbourhood and look, into one mesh in
// world space, so a software driver pays its per-draw vertex and set-up work
// once per batch instead of once per cup. A batch is a cache over its
// members' poses, meshes and materials: a member that moved, changed its
// material or mesh, was switched off or destroyed leaves it at once (drawn on
// its own again) and the batch is merged again without it.
// Plain data and no GL calls, so the merging is tested without a window; the
// renderer uploads each batch's vertices when its version changes.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "frontend/sdl/DrawList.h"

namespace frontend::sdl {

// 1 when the triangles enclose a volume with every face wound outwards, -1
// when every face is wound inwards, 0 when they do not (each edge, with
// vertices welded by position, must be crossed once each way).
int ClosedOrientation(const std::vector<MeshVertex>& vertices, const std::vector<std::uint32_t>& indices);
// 1 when the triangles are wound (b - a) x (c - a) along their vertices'
// normals (mostly), -1 when against them: which side of an open mesh is its front.
int NormalWinding(const std::vector<MeshVertex>& vertices, const std::vector<std::uint32_t>& indices);

// Scene colours are sRGB; the shader adds up linear light.
platform::Vec3 LinearColor(const platform::Vec3& c);

struct StaticBatch {
    // Drawn as this item: identity model, the batch's world box, one
    // material with the members' colours and tiling baked into the vertices.
    MeshItem item;
    std::vector<MeshVertex> vertices;  // world space
    std::vector<std::uint32_t> indices;
    platform::Vec3 boxMin{0}, boxMax{0};
    std::int8_t closed = 0;  // 1: every member a closed solid, wound outwards in the world
    // The lamps (LocalLight::id) each member would pick for itself, nearest
    // first; spots (the torch) are picked per frame for the whole batch.
    // Members larger than kCameraRanked pick, as on their own, those nearest
    // the camera: then `lamps` holds every lamp that reaches each of them.
    std::vector<const void*> lamps;
    bool cameraRanked = false;
    std::uint64_t version = 0;  // new with every merge of any batch, for the upload
    std::uint64_t signature = 0;
    std::uint64_t seen = 0;  // the frame it was last live
    int members = 0;
};

class StaticBatches {
public:
    // Frames (this one included) a renderer must keep its pose, mesh and materials before it may
    // join a batch (and before its shadow is kept with the still casters').
    static constexpr std::uint64_t kStillFrames = 30;
    // Only small things join: a floor or a long wall is one draw anyway, and
    // its box would keep a whole batch in view.
    static constexpr float kMostRadius = 5.0f;
    // The neighbourhoods: a grid of cells this wide, so each batch's box is
    // culled on its own.
    static constexpr float kCell = 6.0f;
    // Past this radius a draw's lamps are ranked by their distance to the camera.
    static constexpr float kCameraRanked = 3.0f;

    // Sorts this frame's meshes into batches and the rest. `lamps` is the
    // quality's budget of lamps a surface; `frame` grows by one a frame.
    void Update(const DrawList& list, std::uint64_t frame, int lamps);

    // For draw-list mesh `item` of this frame: its pose, mesh and materials
    // unchanged for kStillFrames.
    bool Still(std::size_t item) const { return item < still_.size() && still_[item]; }
    // Sub-mesh pass `pass` of `item` is drawn by a batch, not on its own.
    bool Batched(std::size_t item, std::size_t pass) const;
    // Every pass of `item` is drawn by a batch.
    bool AllBatched(std::size_t item) const;
    // The batches live this frame. The renderer may free a batch's vertices
    // once it holds them on the GPU (`vertices` and `indices` cleared).
    const std::vector<StaticBatch*>& live() const { return live_; }
    // Merges done since the start (for statistics and tests).
    std::uint64_t merges() const { return merges_; }

private:
    struct Tracked {
        std::uint64_t state = 0;  // pose, mesh and materials as one hash
        std::uint64_t since = 0;  // the frame it last changed
        std::uint64_t seen = 0;
    };
    struct MeshShape {
        std::weak_ptr<const void> owner;
        std::uint64_t version = 0;
        std::uint64_t generation = 0;  // grows when another mesh takes the address
        int submeshes = 0;
        std::int8_t closed = 0;
        std::int8_t facing = 1;
        std::uint64_t seen = 0;
    };
    // What must agree for passes to share a batch.
    struct Key {
        int cell[3] = {0, 0, 0};
        GLuint texture = 0;
        platform::Vec3 emission{0};
        bool unlit = false, castShadows = true, receiveShadows = true, closed = false, cameraRanked = false;
        std::vector<const void*> lamps;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const;
    };
    using Part = std::pair<std::size_t, std::size_t>;  // draw-list mesh, pass
    MeshShape* Shape(const MeshItem& item);
    void Merge(StaticBatch& batch, const Key& key, const DrawList& list, const std::vector<Part>& parts);

    std::unordered_map<const void*, Tracked> tracked_;
    std::unordered_map<const void*, MeshShape> shapes_;
    std::unordered_map<Key, StaticBatch, KeyHash> batches_;
    std::unordered_map<Key, std::vector<Part>, KeyHash> groups_;  // this frame's, kept for their storage
    std::vector<char> still_;
    std::vector<std::uint64_t> batchedPasses_;  // per item: a bit per pass
    std::vector<char> allBatched_;
    std::vector<StaticBatch*> live_;
    std::uint64_t merges_ = 0;
    std::uint64_t frame_ = 0;
};

}  // namespace frontend::sdl
