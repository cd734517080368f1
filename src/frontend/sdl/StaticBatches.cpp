/*
 * Finds mesh items that have stopped changing and merges those that can share a draw call into
 * world-space batches. Each frame Update hashes the state of the items, sorts the still, plain
 * ones into groups by cell, texture, lighting and lamps, and calls Merge only for groups whose
 * signature changed. Shape measures a mesh once per version and supplies the winding that Merge
 * evens out. Batched and AllBatched then tell which passes a batch already draws, by item index,
 * so they hold only for the draw list last given to Update.
 */
#include "frontend/sdl/StaticBatches.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace frontend::sdl {
namespace batching {

using platform::Vec3;

std::uint64_t Bits(float f) {
    std::uint32_t b;
    std::memcpy(&b, &f, sizeof b);
    return b;
}

// FNV-1a over 64-bit words: enough to tell one frame's state from the next.
struct Hasher {
    std::uint64_t h = 1469598103934665603ull;
    void Add(std::uint64_t v) {
        for (int i = 0; i < 8; ++i) {
            h ^= (v >> (i * 8)) & 0xFF;
            h *= 1099511628211ull;
        }
    }
    void Add(const void* p) { Add(std::uint64_t(reinterpret_cast<std::uintptr_t>(p))); }
    void Add(float f) { Add(Bits(f)); }
    void Add(const Vec3& v) {
        Add(v.x);
        Add(v.y);
        Add(v.z);
    }
};

// Everything that decides how an item looks where it stands.
std::uint64_t StateOf(const MeshItem& item, std::uint64_t generation) {
    batching::Hasher h;
    h.Add(item.poseStamp);
    h.Add(item.meshKey);
    h.Add(item.meshVersion);
    h.Add(generation);
    // Each value has its own bits: flags in 0 to 2, stencil in 8 to 15, joint count from 16.
    // Shadow casting, movable, stencil 3 and no joints give 1 + 4 + 0x300 = 0x305.
    h.Add(std::uint64_t(item.castShadows) | std::uint64_t(item.receiveShadows) << 1 |
          std::uint64_t(item.movable) << 2 | std::uint64_t(item.stencil & 0xFF) << 8 |
          std::uint64_t(item.joints.size()) << 16);
    for (const DrawMaterial& m : item.materials) {
        h.Add(m.color.x);
        h.Add(m.color.y);
        h.Add(m.color.z);
        h.Add(m.color.w);
        h.Add(std::uint64_t(m.texture));
        h.Add(m.tiling.x);
        h.Add(m.tiling.y);
        h.Add(m.offset.x);
        h.Add(m.offset.y);
        h.Add(m.emission);
        h.Add(std::uint64_t(m.transparent) | std::uint64_t(m.unlit) << 1 | std::uint64_t(m.pass) << 2);
    }
    return h.h;
}

// Takes the longest axis, so the sphere still encloses an unevenly scaled mesh: radius 0.5 under a
// scale of (1, 2, 3) becomes 1.5.
float WorldRadius(const MeshItem& item) {
    const float scale = std::max({glm::length(Vec3(item.model[0])), glm::length(Vec3(item.model[1])),
                                  glm::length(Vec3(item.model[2]))});
    return item.boundsRadius * scale;
}

}  // namespace batching

using platform::Vec3;

// Returns 1 for a closed mesh wound outwards, -1 for one wound inwards and 0 for anything else.
// Closed means that every edge is used equally often in both directions once corners at equal
// positions are welded; the sign of the enclosed volume then gives the orientation.
int ClosedOrientation(const std::vector<MeshVertex>& vertices, const std::vector<std::uint32_t>& indices) {
    // A closed solid needs at least four triangles, those of a tetrahedron, which is 12 indices.
    if (indices.size() < 12) return 0;
    // Two positions may share a key, so the bucket is still searched by comparing the positions
    // themselves.
    auto key = [](const Vec3& p) {
        std::uint32_t b[3];
        std::memcpy(b, &p.x, sizeof b);
        return (std::uint64_t(b[0]) * 0x9E3779B97F4A7C15ull) ^ (std::uint64_t(b[1]) * 0xC2B2AE3D27D4EB4Full) ^
               (std::uint64_t(b[2]) * 0x165667B19E3779F9ull);
    };
    // Welded ids: equal positions, split only by normals or texture seams, are one corner.
    std::unordered_map<std::uint64_t, std::vector<std::pair<Vec3, std::uint32_t>>> byPosition;
    std::vector<std::uint32_t> weld(vertices.size());
    std::uint32_t next = 0;
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        const Vec3& p = vertices[i].position;
        auto& bucket = byPosition[key(p)];
        auto found = std::find_if(bucket.begin(), bucket.end(), [&](const auto& e) { return e.first == p; });
        if (found == bucket.end()) {
            bucket.emplace_back(p, next);
            weld[i] = next++;
        } else {
            weld[i] = found->second;
        }
    }
    std::unordered_map<std::uint64_t, int> edges;  // directed edge -> uses one way minus uses the other
    double volume = 0;
    for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
        if (indices[t] >= vertices.size() || indices[t + 1] >= vertices.size() || indices[t + 2] >= vertices.size())
            return 0;
        const std::uint32_t v[3] = {weld[indices[t]], weld[indices[t + 1]], weld[indices[t + 2]]};
        // A triangle with two welded corners has no area, and its edge from a corner to itself
        // would count -1 with nothing to cancel it, making a closed mesh look open.
        if (v[0] == v[1] || v[1] == v[2] || v[0] == v[2]) continue;
        for (int e = 0; e < 3; ++e) {
            const std::uint32_t a = v[e], b = v[(e + 1) % 3];
            // Both directions share one entry with the smaller id in the high half: 3 to 7 adds 1,
            // 7 to 3 takes it away, and a properly shared edge ends at 0.
            edges[std::uint64_t(std::min(a, b)) << 32 | std::max(a, b)] += a < b ? 1 : -1;
        }
        const glm::dvec3 a(vertices[indices[t]].position), b(vertices[indices[t + 1]].position),
            c(vertices[indices[t + 2]].position);
        // Six times the signed volume of the tetrahedron between the origin and the triangle. Over
        // a closed mesh the parts outside cancel, wherever the origin lies; only the sign of the
        // sum is used.
        volume += glm::dot(a, glm::cross(b, c));
    }
    // A sheet with a back face for each front face has balanced edges too, but encloses nothing;
    // its zero volume sorts it out.
    if (volume == 0 || !std::all_of(edges.begin(), edges.end(), [](const auto& e) { return e.second == 0; })) return 0;
    return volume > 0 ? 1 : -1;
}

// Each triangle votes on whether its winding agrees with the sum of its corner normals, and the
// majority decides. A tie or a mesh without triangles gives 1.
int NormalWinding(const std::vector<MeshVertex>& vertices, const std::vector<std::uint32_t>& indices) {
    double agree = 0;
    for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
        if (indices[t] >= vertices.size() || indices[t + 1] >= vertices.size() || indices[t + 2] >= vertices.size())
            continue;
        const MeshVertex &a = vertices[indices[t]], &b = vertices[indices[t + 1]], &c = vertices[indices[t + 2]];
        const Vec3 face = glm::cross(b.position - a.position, c.position - a.position);
        agree += glm::dot(face, a.normal + b.normal + c.normal) > 0 ? 1 : -1;
    }
    return agree < 0 ? -1 : 1;
}

// Approximates sRGB decoding with a power of 2.2, so 0.5 becomes about 0.218. Negative input is
// raised to 0 first, because pow is undefined for it.
Vec3 LinearColor(const Vec3& c) { return glm::pow(glm::max(c, Vec3(0)), Vec3(2.2f)); }

std::size_t StaticBatches::KeyHash::operator()(const Key& k) const {
    batching::Hasher h;
    for (int c : k.cell) h.Add(std::uint64_t(std::int64_t(c)));
    h.Add(std::uint64_t(k.texture));
    h.Add(k.emission);
    h.Add(std::uint64_t(k.unlit) | std::uint64_t(k.castShadows) << 1 | std::uint64_t(k.receiveShadows) << 2 |
          std::uint64_t(k.closed) << 3 | std::uint64_t(k.cameraRanked) << 4);
    // The order of the lamps changes the hash, so Update has to list them the same way for items
    // meant to share a group.
    for (const void* l : k.lamps) h.Add(l);
    return std::size_t(h.h);
}

// Returns the cached measurements, filling in the mesh again only when it is new or its version
// changed. Null means that the item has no key or no way to supply its vertices; zero sub-meshes
// means that there is nothing to merge. Marking the entry as seen keeps it from being forgotten.
StaticBatches::MeshShape* StaticBatches::Shape(const MeshItem& item) {
    if (!item.meshKey || !item.fill) return nullptr;
    auto [it, fresh] = shapes_.try_emplace(item.meshKey);
    MeshShape& s = it->second;
    s.seen = frame_;
    if (!fresh && s.version == item.meshVersion) return &s;
    s.owner = item.meshOwner;
    s.version = item.meshVersion;
    std::vector<MeshVertex> vertices;
    std::vector<std::vector<std::uint32_t>> subs;
    item.fill(vertices, subs);
    s.submeshes = int(subs.size());
    std::vector<std::uint32_t> all;
    // The sub-meshes are measured together, since a solid split by material is closed only as a
    // whole.
    for (const auto& sub : subs) all.insert(all.end(), sub.begin(), sub.end());
    s.closed = std::int8_t(ClosedOrientation(vertices, all));
    s.facing = std::int8_t(NormalWinding(vertices, all));
    if (vertices.empty()) s.submeshes = 0;
    return &s;
}

// False for an index outside the last list. The test against 64 also keeps the shift within the
// width of the mask.
bool StaticBatches::Batched(std::size_t item, std::size_t pass) const {
    return item < batchedPasses_.size() && pass < 64 && (batchedPasses_[item] >> pass & 1);
}

bool StaticBatches::AllBatched(std::size_t item) const { return item < allBatched_.size() && allBatched_[item]; }

void StaticBatches::Update(const DrawList& list, std::uint64_t frame, int lamps) {
    frame_ = frame;
    const std::size_t n = list.meshes.size();
    still_.assign(n, 0);
    batchedPasses_.assign(n, 0);
    allBatched_.assign(n, 0);
    live_.clear();
    // The keys stay and only their lists are emptied, so a group that comes back next frame can
    // reuse its storage.
    for (auto& [key, parts] : groups_) parts.clear();

    std::vector<std::pair<float, const void*>> near;
    for (std::size_t i = 0; i < n; ++i) {
        const MeshItem& item = list.meshes[i];
        if (!item.renderer) continue;
        // A mesh freed and another made at its address counts as a change.
        std::uint64_t generation = 0;
        if (auto known = shapes_.find(item.meshKey); known != shapes_.end()) {
            MeshShape& s = known->second;
            // owner_before compares the ownership of the two pointers, not the address, and works
            // even after the old mesh is gone. The raised generation enters the state hash, so the
            // item has to be still anew.
            if (s.owner.owner_before(item.meshOwner) || item.meshOwner.owner_before(s.owner) || s.owner.expired()) {
                ++s.generation;
                s.owner = item.meshOwner;
                s.version = 0;  // measured again when next needed
            }
            generation = s.generation;
        }
        auto [it, fresh] = tracked_.try_emplace(item.renderer);
        Tracked& t = it->second;
        const std::uint64_t state = batching::StateOf(item, generation);
        if (fresh || t.state != state) {
            t.state = state;
            t.since = frame;
        }
        t.seen = frame;
        // With a threshold of 3, an item that last changed in frame 10 is still from frame 12 on:
        // 12 - 10 + 1 = 3.
        still_[i] = frame - t.since + 1 >= kStillFrames;  // this frame counts
        if (!still_[i]) continue;

        // Only plain, opaque, rigid surfaces that nothing moves.
        if (item.movable || !item.joints.empty() || item.stencil || item.materials.empty() || item.boundsRadius <= 0)
            continue;
        const MeshShape* shape = Shape(item);
        // Passes are counted by sub-mesh, so a material beyond the last sub-mesh would get no pass
        // here. The limit of 64 comes from batchedPasses_, which keeps one bit per pass.
        if (!shape || shape->submeshes == 0 || item.materials.size() > std::size_t(shape->submeshes) ||
            shape->submeshes > 64)
            continue;
        const bool plain = std::all_of(item.materials.begin(), item.materials.end(), [](const DrawMaterial& m) {
            return m.pass == DrawMaterial::Pass::Surface && !m.transparent && m.color.a >= 0.999f;
        });
        const Vec3 centre(item.model * platform::Vec4(item.boundsCenter, 1));
        const float radius = batching::WorldRadius(item);
        if (!plain || radius > kMostRadius) continue;

        Key key;
        // floor keeps the cells equal in size across zero; plain truncation would put centres just
        // below and just above 0 into one cell of double width.
        key.cell[0] = int(std::floor(centre.x / kCell));
        key.cell[1] = int(std::floor(centre.y / kCell));
        key.cell[2] = int(std::floor(centre.z / kCell));
        key.castShadows = item.castShadows;
        key.receiveShadows = item.receiveShadows;
        key.closed = shape->closed != 0;
        // The lamps this item would pick on its own: the nearest that reach
        // it, or for something large, all that reach it (the renderer picks
        // those nearest the camera, the same for every member).
        near.clear();
        key.cameraRanked = radius > kCameraRanked;
        for (const LocalLight& l : list.localLights) {
            if (l.cosOuter >= -1) continue;  // spots move with the player: picked per frame
            const float d = glm::length(l.position - centre);
            // For a camera-ranked item the distance is stored as 0, so the sort below orders by id
            // alone and items reached by the same lamps get equal keys.
            if (d <= l.range + radius) near.emplace_back(key.cameraRanked ? 0.0f : d, l.id);
        }
        // With four lamps per draw and six in reach, the nearest four are kept; a negative limit
        // counts as none.
        std::size_t keep = std::min(near.size(), std::size_t(std::max(0, lamps)));
        if (key.cameraRanked) {
            keep = near.size();
            std::sort(near.begin(), near.end());
        } else {
            std::partial_sort(near.begin(), near.begin() + std::ptrdiff_t(keep), near.end(),
                              [](const auto& a, const auto& b) { return a.first < b.first; });
        }
        const std::size_t passes = std::size_t(shape->submeshes);
        for (std::size_t p = 0; p < passes; ++p) {
            // The last material serves the remaining sub-meshes: two materials on four sub-meshes
            // are used as 0, 1, 1, 1.
            const DrawMaterial& m = item.materials[std::min(p, item.materials.size() - 1)];
            Key k = key;
            k.texture = m.texture;
            k.emission = m.emission;
            k.unlit = m.unlit;
            // Unlit surfaces leave the lamps out of the key, so they can merge whatever lamps are
            // near.
            if (!m.unlit)
                for (std::size_t l = 0; l < keep; ++l) k.lamps.push_back(near[l].second);
            // Parts arrive in item order, so the passes of one item stand next to each other in a
            // group. Merge relies on this to fill each mesh once.
            groups_[k].emplace_back(i, p);
        }
    }

    for (auto& [key, parts] : groups_) {
        // A single part would still cost one draw call, so it is left to be drawn as itself.
        if (parts.size() < 2) continue;
        batching::Hasher h;
        for (const auto& [i, p] : parts) {
            h.Add(list.meshes[i].renderer);
            h.Add(tracked_[list.meshes[i].renderer].state);
            h.Add(std::uint64_t(p));
        }
        StaticBatch& batch = batches_[key];
        // The signature covers the members, their order, states and passes, so a joining, leaving
        // or changed item causes a new merge. Version 0 marks a batch just created, whatever its
        // signature.
        if (batch.signature != h.h || batch.version == 0) {
            batch.signature = h.h;
            Merge(batch, key, list, parts);
        }
        batch.seen = frame;
        live_.push_back(&batch);
        for (const auto& [i, p] : parts) batchedPasses_[i] |= std::uint64_t(1) << p;
    }
    for (std::size_t i = 0; i < n; ++i) {
        if (!batchedPasses_[i]) continue;
        const MeshShape* s = Shape(list.meshes[i]);
        // The item's own draw can be skipped only if all its bits are set: three sub-meshes need 8
        // - 1 = 7. With 64 the shift would be undefined, so such an item is never reported as
        // wholly batched.
        allBatched_[i] = s && s->submeshes < 64 && batchedPasses_[i] == (std::uint64_t(1) << s->submeshes) - 1;
    }

    // What is gone for a few seconds is forgotten.
    if (frame % 120 == 0) {
        // Batches in live_ were marked as seen in this frame, so this does not erase what the list
        // points to.
        for (auto it = batches_.begin(); it != batches_.end();)
            it = frame - it->second.seen > 300 ? batches_.erase(it) : std::next(it);
        for (auto it = groups_.begin(); it != groups_.end();)
            it = it->second.empty() ? groups_.erase(it) : std::next(it);
        for (auto it = tracked_.begin(); it != tracked_.end();)
            it = frame - it->second.seen > 300 ? tracked_.erase(it) : std::next(it);
        for (auto it = shapes_.begin(); it != shapes_.end();)
            it = frame - it->second.seen > 300 ? shapes_.erase(it) : std::next(it);
    }
}

// Rebuilds the batch from nothing: vertices are moved to world space with their colour and texture
// mapping baked in, then a MeshItem is set up that lets the batch be drawn like an ordinary mesh.
// The parts must come from the same list and have passed the checks in Update.
void StaticBatches::Merge(StaticBatch& batch, const Key& key, const DrawList& list, const std::vector<Part>& parts) {
    // Unique among all batches, so a batch made where a forgotten one stood is uploaded afresh.
    batch.version = ++merges_;
    batch.vertices.clear();
    batch.indices.clear();
    batch.lamps = key.lamps;
    batch.cameraRanked = key.cameraRanked;
    batch.members = 0;
    // Members wound inwards are turned round below, so a closed batch is outward whichever way its
    // meshes were wound.
    batch.closed = key.closed ? 1 : 0;
    std::vector<MeshVertex> vertices;
    std::vector<std::vector<std::uint32_t>> subs;
    // No item has this index, so the first part always fills the buffers.
    std::size_t filled = std::size_t(-1);
    Vec3 lo(1e30f), hi(-1e30f);
    for (const auto& [i, p] : parts) {
        const MeshItem& item = list.meshes[i];
        if (filled != i) {
            vertices.clear();
            subs.clear();
            item.fill(vertices, subs);
            filled = i;
            ++batch.members;
        }
        if (p >= subs.size()) continue;
        const DrawMaterial& m = item.materials[std::min(p, item.materials.size() - 1)];
        // The inverse transpose keeps normals perpendicular to the surface under uneven scaling.
        // It does not keep their length.
        const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(item.model)));
        const bool mirrored = glm::determinant(glm::mat3(item.model)) < 0;
        const MeshShape* shape = Shape(item);
        // Every triangle wound the way an unmirrored, outward-facing mesh
        // winds, so one cull state and one front face serve the whole batch.
        const int winding = !shape ? 1 : shape->closed ? shape->closed : shape->facing;
        // Mirroring reverses the winding once more, so a mesh wound inwards and also mirrored
        // already comes out right and is not flipped.
        const bool flip = (winding < 0) != mirrored;
        // Colour goes into the vertices and is not part of the key, which lets items of different
        // colours share a batch.
        const platform::Vec4 color(LinearColor(Vec3(m.color)), m.color.a);
        const auto base = std::uint32_t(batch.vertices.size());
        const auto count = std::uint32_t(vertices.size());
        // Only the vertices this pass uses, so a model's other materials are not carried along.
        std::vector<std::uint32_t> remap(vertices.size(), UINT32_MAX);
        const auto& sub = subs[p];
        for (std::size_t t = 0; t + 2 < sub.size(); t += 3) {
            // One index out of range drops the whole triangle, so the indices stay in groups of
            // three.
            if (sub[t] >= count || sub[t + 1] >= count || sub[t + 2] >= count) continue;
            std::uint32_t tri[3] = {sub[t], sub[t + 1], sub[t + 2]};
            if (flip) std::swap(tri[1], tri[2]);
            for (std::uint32_t& v : tri) {
                if (remap[v] == UINT32_MAX) {
                    // Counted from base, the start of this part: if the batch held 100 vertices
                    // before, the first one used gets 0 here and index 100 below.
                    remap[v] = std::uint32_t(batch.vertices.size()) - base;
                    const MeshVertex& src = vertices[v];
                    MeshVertex out;
                    out.position = Vec3(item.model * platform::Vec4(src.position, 1));
                    out.normal = normalMatrix * src.normal;
                    // Tiling and offset are baked in for the same reason as the colour, so the
                    // batch's own material does not set them.
                    out.uv = src.uv * m.tiling + m.offset;
                    out.color = src.color * color;
                    out.smoothNormal = Vec3(0);
                    batch.vertices.push_back(out);
                    lo = glm::min(lo, out.position);
                    hi = glm::max(hi, out.position);
                }
                batch.indices.push_back(base + remap[v]);
            }
        }
    }
    // Without vertices the box would still be inside out, from 1e30 down to -1e30.
    if (batch.vertices.empty()) lo = hi = Vec3(0);
    batch.boxMin = lo;
    batch.boxMax = hi;

    MeshItem& d = batch.item;
    d = MeshItem{};
    // The batch's address serves as both mesh and renderer identity, and its version as mesh
    // version and pose stamp, so each new merge shows up as a change.
    d.meshKey = &batch;
    d.meshVersion = batch.version;
    d.model = platform::Mat4(1);
    d.boundsCenter = (lo + hi) * 0.5f;
    d.boundsExtents = (hi - lo) * 0.5f;
    // The small margin keeps the radius above zero even if all vertices coincide.
    d.boundsRadius = glm::length(d.boundsExtents) + 1e-3f;
    DrawMaterial m;
    m.texture = key.texture;
    m.emission = key.emission;
    m.unlit = key.unlit;
    d.materials = {m};
    d.renderer = &batch;
    d.poseStamp = batch.version;
    d.castShadows = key.castShadows;
    d.receiveShadows = key.receiveShadows;
}

}  // namespace frontend::sdl
