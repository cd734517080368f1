#pragma once
// Triangle meshes: positions, normals, up to four texture-coordinate channels
// and the triangles split into sub-meshes (one material each). Meshes are
// shared assets: every filter that names "Cube" holds the same mesh, so an
// edit shows everywhere it is used. Triangles wind so that the plain cross
// product (b - a) × (c - a) points out of the surface.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/math/Math.h"

namespace platform::render {

struct Bounds {
    Vec3 center{0};
    Vec3 extents{0};  // half the size
    Vec3 min() const { return center - extents; }
    Vec3 max() const { return center + extents; }
    Vec3 size() const { return extents * 2.0f; }
    static Bounds FromMinMax(const Vec3& lo, const Vec3& hi) { return {(lo + hi) * 0.5f, (hi - lo) * 0.5f}; }
};

class Mesh {
public:
    static constexpr int kUVChannels = 4;

    std::string name;
    // What a scene file names this mesh by ("Cube", "meshes/crib.json"); empty
    // for meshes made in code.
    std::string assetPath;

    int vertexCount() const { return static_cast<int>(vertices_.size()); }
    const std::vector<Vec3>& vertices() const { return vertices_; }
    // A new vertex count drops normals and texture coordinates that no longer
    // fit, and triangles that point past the end. Bounds follow the vertices.
    void SetVertices(std::vector<Vec3> vertices);

    const std::vector<Vec3>& normals() const { return normals_; }
    // False (and an error in the log) unless there is one normal per vertex, or none.
    bool SetNormals(std::vector<Vec3> normals);
    // Area-weighted face normals summed per vertex.
    void RecalculateNormals();

    // Texture coordinates of channel 0..3 with 2, 3 or 4 components per
    // vertex; a channel that was never set has dimension 0.
    int uvDimension(int channel) const;
    bool SetUVs(int channel, const std::vector<Vec2>& uvs);
    bool SetUVs(int channel, const std::vector<Vec3>& uvs);
    bool SetUVs(int channel, const std::vector<Vec4>& uvs);
    // Missing components read as 0; an unset channel gives an empty list.
    std::vector<Vec2> GetUVs2(int channel) const;
    std::vector<Vec3> GetUVs3(int channel) const;
    std::vector<Vec4> GetUVs4(int channel) const;
    void ClearUVs(int channel);

    int subMeshCount() const { return static_cast<int>(subMeshes_.size()); }
    // Added sub-meshes start empty; dropped ones lose their triangles.
    void SetSubMeshCount(int count);
    // Indices into the vertices, three per triangle. False (and an error in the
    // log, the mesh unchanged) for a bad sub-mesh, a count that is not a
    // multiple of 3 or an index out of range.
    bool SetTriangles(std::vector<int> indices, int subMesh = 0);
    const std::vector<int>& GetTriangles(int subMesh) const;
    // Every sub-mesh's triangles, in order.
    std::vector<int> triangles() const;

    // Skinning: per vertex up to four joints (indices into the renderer's
    // bones) and their weights, and one bind pose (the inverse bind matrix)
    // per joint. False (and an error in the log) unless there is one entry
    // per vertex, or none.
    const std::vector<glm::ivec4>& boneIndices() const { return boneIndices_; }
    const std::vector<Vec4>& boneWeights() const { return boneWeights_; }
    bool SetBoneWeights(std::vector<glm::ivec4> indices, std::vector<Vec4> weights);
    std::vector<Mat4> bindposes;
    bool skinned() const { return !boneWeights_.empty(); }

    const Bounds& bounds() const { return bounds_; }
    void RecalculateBounds();

    // Grows with every edit, so a renderer knows when to upload again.
    std::uint64_t version() const { return version_; }

    // An independent copy with every channel and sub-mesh.
    std::shared_ptr<Mesh> Clone() const;

private:
    bool CheckUVs(int channel, std::size_t count, const char* what) const;

    std::vector<Vec3> vertices_;
    std::vector<Vec3> normals_;
    std::array<std::vector<Vec4>, kUVChannels> uvs_;
    std::array<int, kUVChannels> uvDims_{};
    std::vector<std::vector<int>> subMeshes_{1};
    std::vector<glm::ivec4> boneIndices_;
    std::vector<Vec4> boneWeights_;
    Bounds bounds_;
    std::uint64_t version_ = 0;
};

using MeshPtr = std::shared_ptr<Mesh>;

}  // namespace platform::render
