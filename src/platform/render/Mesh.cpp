/*
 * Treats the vertex list as the measure for everything else: the setters take normals, texture
 * coordinates and bone weights only when they are empty or match its length, and triangle indices
 * only when they fall inside it. Vertices therefore have to be set before the data that refers to
 * them. A setter that refuses its input logs an error, returns false and leaves both data and
 * version_ alone, while an accepted edit raises version_. Setting vertices also refreshes the
 * bounds, but normals are recomputed only on request.
 */
#include "platform/render/Mesh.h"

#include <algorithm>

#include "platform/app/Log.h"

namespace platform::render {

namespace {
// GetTriangles returns a reference, so a sub-mesh that does not exist needs an empty list that
// outlives the call.
const std::vector<int> kNoTriangles;

const char* NameOf(const Mesh& m) { return m.name.empty() ? "(unnamed)" : m.name.c_str(); }
}  // namespace

void Mesh::SetVertices(std::vector<Vec3> vertices) {
    // Compared before the move, while vertices_ still has its old size. With an equal count
    // everything else stays, so a reshaped mesh keeps its old normals until they are set or
    // recalculated.
    const bool resized = vertices.size() != vertices_.size();
    vertices_ = std::move(vertices);
    if (resized) {
        if (!normals_.empty() && normals_.size() != vertices_.size()) normals_.clear();
        // Indices and weights are read as pairs, so they are dropped together, and skinned() then
        // gives false.
        if (boneWeights_.size() != vertices_.size()) boneIndices_.clear(), boneWeights_.clear();
        for (int c = 0; c < kUVChannels; ++c)
            if (!uvs_[c].empty() && uvs_[c].size() != vertices_.size()) ClearUVs(c);
        const int n = vertexCount();
        for (auto& sub : subMeshes_) {
            std::vector<int> kept;
            // A triangle goes as a whole if one corner is past the end: shrinking from 6 vertices
            // to 4 keeps 0, 1, 2 and drops 2, 3, 4. The sub-mesh itself stays even when it ends up
            // empty, so the numbering of the others does not shift.
            for (std::size_t i = 0; i + 2 < sub.size(); i += 3)
                if (sub[i] < n && sub[i + 1] < n && sub[i + 2] < n) kept.insert(kept.end(), {sub[i], sub[i + 1], sub[i + 2]});
            sub = std::move(kept);
        }
    }
    RecalculateBounds();
    ++version_;
}

bool Mesh::SetBoneWeights(std::vector<glm::ivec4> indices, std::vector<Vec4> weights) {
    // Two empty lists pass this test, which is the way to remove skinning from a mesh.
    if (indices.size() != weights.size() || (!weights.empty() && weights.size() != vertices_.size())) {
        log::Error("Mesh {}: {} bone indices and {} weights for {} vertices; skinning left as it was",
                   NameOf(*this), indices.size(), weights.size(), vertices_.size());
        return false;
    }
    boneIndices_ = std::move(indices);
    boneWeights_ = std::move(weights);
    ++version_;
    return true;
}

bool Mesh::SetNormals(std::vector<Vec3> normals) {
    if (!normals.empty() && normals.size() != vertices_.size()) {
        log::Error("Mesh {}: {} normals for {} vertices; normals left as they were", NameOf(*this),
                   normals.size(), vertices_.size());
        return false;
    }
    normals_ = std::move(normals);
    ++version_;
    return true;
}

void Mesh::RecalculateNormals() {
    std::vector<Vec3> n(vertices_.size(), Vec3(0));
    for (const auto& sub : subMeshes_)
        for (std::size_t i = 0; i + 2 < sub.size(); i += 3) {
            const Vec3& a = vertices_[static_cast<std::size_t>(sub[i])];
            const Vec3& b = vertices_[static_cast<std::size_t>(sub[i + 1])];
            const Vec3& c = vertices_[static_cast<std::size_t>(sub[i + 2])];
            // Left at its full length so that larger triangles weigh more in the sum: legs of 2
            // and 3 at a right angle add a vector of length 6, legs of 1 and 1 only one of length
            // 1.
            const Vec3 face = glm::cross(b - a, c - a);  // length is twice the area
            for (int k = 0; k < 3; ++k) n[static_cast<std::size_t>(sub[i + k])] += face;
        }
    for (auto& v : n) {
        const float len = glm::length(v);
        // A vertex that no triangle uses, or whose faces cancel out, has a sum near zero; it gets
        // a zero normal, as dividing by that length could give NaN.
        v = len > 1e-12f ? v / len : Vec3(0);
    }
    normals_ = std::move(n);
    ++version_;
}

// The SetUVs overloads call this before they touch the channel. A count of 0 passes, so an empty
// list clears the channel and sets its dimension to 0. `what` only words the message.
bool Mesh::CheckUVs(int channel, std::size_t count, const char* what) const {
    if (channel < 0 || channel >= kUVChannels) {
        log::Error("Mesh {}: texture-coordinate channel {} does not exist (0..3)", NameOf(*this), channel);
        return false;
    }
    if (count != 0 && count != vertices_.size()) {
        log::Error("Mesh {}: {} {} texture coordinates for {} vertices in channel {}; channel left as it was",
                   NameOf(*this), count, what, vertices_.size(), channel);
        return false;
    }
    return true;
}

int Mesh::uvDimension(int channel) const {
    return channel >= 0 && channel < kUVChannels ? uvDims_[static_cast<std::size_t>(channel)] : 0;
}

bool Mesh::SetUVs(int channel, const std::vector<Vec2>& uvs) {
    if (!CheckUVs(channel, uvs.size(), "2-component")) return false;
    auto& out = uvs_[static_cast<std::size_t>(channel)];
    out.clear();
    // Channels are stored as Vec4 padded with zeros, and uvDims_ remembers how many components
    // were given: (0.5, 1) is kept as (0.5, 1, 0, 0) with dimension 2.
    for (const auto& v : uvs) out.emplace_back(v.x, v.y, 0, 0);
    uvDims_[static_cast<std::size_t>(channel)] = uvs.empty() ? 0 : 2;
    ++version_;
    return true;
}

bool Mesh::SetUVs(int channel, const std::vector<Vec3>& uvs) {
    if (!CheckUVs(channel, uvs.size(), "3-component")) return false;
    auto& out = uvs_[static_cast<std::size_t>(channel)];
    out.clear();
    for (const auto& v : uvs) out.emplace_back(v.x, v.y, v.z, 0);
    uvDims_[static_cast<std::size_t>(channel)] = uvs.empty() ? 0 : 3;
    ++version_;
    return true;
}

bool Mesh::SetUVs(int channel, const std::vector<Vec4>& uvs) {
    if (!CheckUVs(channel, uvs.size(), "4-component")) return false;
    uvs_[static_cast<std::size_t>(channel)] = uvs;
    uvDims_[static_cast<std::size_t>(channel)] = uvs.empty() ? 0 : 4;
    ++version_;
    return true;
}

std::vector<Vec2> Mesh::GetUVs2(int channel) const {
    std::vector<Vec2> out;
    // The dimension is also 0 for a channel number out of range, so this test guards the array
    // access below as well.
    if (uvDimension(channel) == 0) return out;
    for (const auto& v : uvs_[static_cast<std::size_t>(channel)]) out.emplace_back(v.x, v.y);
    return out;
}

std::vector<Vec3> Mesh::GetUVs3(int channel) const {
    std::vector<Vec3> out;
    if (uvDimension(channel) == 0) return out;
    for (const auto& v : uvs_[static_cast<std::size_t>(channel)]) out.emplace_back(v.x, v.y, v.z);
    return out;
}

std::vector<Vec4> Mesh::GetUVs4(int channel) const {
    if (uvDimension(channel) == 0) return {};
    return uvs_[static_cast<std::size_t>(channel)];
}

void Mesh::ClearUVs(int channel) {
    if (channel < 0 || channel >= kUVChannels) return;
    uvs_[static_cast<std::size_t>(channel)].clear();
    uvDims_[static_cast<std::size_t>(channel)] = 0;
    ++version_;
}

void Mesh::SetSubMeshCount(int count) {
    subMeshes_.resize(static_cast<std::size_t>(std::max(0, count)));
    ++version_;
}

bool Mesh::SetTriangles(std::vector<int> indices, int subMesh) {
    if (subMesh < 0 || subMesh >= subMeshCount()) {
        log::Error("Mesh {}: sub-mesh {} does not exist (it has {})", NameOf(*this), subMesh, subMeshCount());
        return false;
    }
    if (indices.size() % 3 != 0) {
        log::Error("Mesh {}: {} triangle indices is not a whole number of triangles", NameOf(*this),
                   indices.size());
        return false;
    }
    // RecalculateNormals indexes vertices_ without a test of its own and relies on this check,
    // which SetVertices upholds by dropping triangles when the count changes.
    for (int i : indices)
        if (i < 0 || i >= vertexCount()) {
            log::Error("Mesh {}: triangle index {} is outside the {} vertices", NameOf(*this), i, vertexCount());
            return false;
        }
    subMeshes_[static_cast<std::size_t>(subMesh)] = std::move(indices);
    ++version_;
    return true;
}

const std::vector<int>& Mesh::GetTriangles(int subMesh) const {
    if (subMesh < 0 || subMesh >= subMeshCount()) return kNoTriangles;
    return subMeshes_[static_cast<std::size_t>(subMesh)];
}

std::vector<int> Mesh::triangles() const {
    std::vector<int> all;
    for (const auto& sub : subMeshes_) all.insert(all.end(), sub.begin(), sub.end());
    return all;
}

void Mesh::RecalculateBounds() {
    if (vertices_.empty()) {
        bounds_ = {};
        return;
    }
    // Starting from a real vertex and not from zero keeps the origin out of the box: x values of 5
    // and 9 give a centre of 7 and an extent of 2.
    Vec3 lo = vertices_[0], hi = vertices_[0];
    for (const auto& v : vertices_) {
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
    }
    bounds_ = Bounds::FromMinMax(lo, hi);
}

std::shared_ptr<Mesh> Mesh::Clone() const {
    auto copy = std::make_shared<Mesh>(*this);
    // The copy counts its own edits from 0; its name and assetPath are still those of the source.
    copy->version_ = 0;
    return copy;
}

}  // namespace platform::render
