#pragma once
// Skinning: each vertex follows up to four bones, weighted. A joint matrix
// takes a vertex from the mesh's bind space to where its bone has moved it,
// in the space of the renderer's own object:
//   joint[i] = inverse(renderer world) * bones[i] world * bindposes[i]
// The window does the weighted sum on the GPU; SkinVertices is the same sum
// on the CPU, the reference the GPU path is held to.
#include <vector>

#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"

namespace platform::render {

// Most joints one skinned mesh may use (the vertex shader's joint array).
constexpr int kMaxJoints = 64;

// One matrix per bone of the renderer; a missing bone or bind pose gives the
// identity, so the vertex stays where the mesh has it.
std::vector<Mat4> JointMatrices(const SkinnedMeshRenderer& renderer);

// Skinned positions (and normals, when asked) of every vertex of `mesh`.
void SkinVertices(const Mesh& mesh, const std::vector<Mat4>& joints, std::vector<Vec3>& positions,
                  std::vector<Vec3>* normals = nullptr);

}  // namespace platform::render
