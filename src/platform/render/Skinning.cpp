/*
 * Turns the current bone transforms into one matrix per bone, then blends those matrices for each
 * vertex. The mesh's bone indices point into the list JointMatrices returns, so its order and
 * length must stay those of the renderer's bones.
 */
#include "platform/render/Skinning.h"

#include "platform/scene/Transform.h"

namespace platform::render {

std::vector<Mat4> JointMatrices(const SkinnedMeshRenderer& r) {
    std::vector<Mat4> out(r.bones.size(), Mat4(1));
    if (!r.sharedMesh) return out;
    const Mat4 toLocal = r.transform().worldToLocalMatrix();
    const auto& bind = r.sharedMesh->bindposes;
    for (std::size_t i = 0; i < r.bones.size(); ++i) {
        const Transform* bone = r.bones[i].get();
        if (!bone || i >= bind.size()) continue;
        out[i] = toLocal * bone->localToWorldMatrix() * bind[i];
    }
    return out;
}

void SkinVertices(const Mesh& mesh, const std::vector<Mat4>& joints, std::vector<Vec3>& positions,
                  std::vector<Vec3>* normals) {
    const auto& v = mesh.vertices();
    const auto& n = mesh.normals();
    const auto& bi = mesh.boneIndices();
    const auto& bw = mesh.boneWeights();
    // The copy comes first, so a vertex or mesh skipped below keeps its undeformed values.
    positions.assign(v.begin(), v.end());
    if (normals) normals->assign(n.begin(), n.end());
    if (bw.size() != v.size()) return;
    const int count = static_cast<int>(joints.size());
    for (std::size_t i = 0; i < v.size(); ++i) {
        Mat4 m(0);
        float total = 0;
        for (int k = 0; k < 4; ++k) {
            const int j = bi[i][k];
            // Only the influences used count towards the total, and the division below scales them
            // back to 1: weights 0.5 and 0.3, with a third of 0.2 on a bone out of range, become
            // 0.625 and 0.375.
            if (bw[i][k] <= 0 || j < 0 || j >= count) continue;
            m += joints[j] * bw[i][k];
            total += bw[i][k];
        }
        if (total <= 0) continue;  // no usable bone: the vertex stays put
        m /= total;
        positions[i] = Vec3(m * Vec4(v[i], 1));
        if (normals && i < n.size()) {
            const Vec3 d = glm::mat3(m) * n[i];
            const float len = glm::length(d);
            (*normals)[i] = len > 1e-8f ? d / len : n[i];
        }
    }
}

}  // namespace platform::render
