/*
 * Builds the head and the skinning source of a vertex shader, and uploads the joint matrices that
 * this source reads.
 */
#include "frontend/sdl/SkinnedDraw.h"

#include <algorithm>

#include "platform/render/Skinning.h"

namespace frontend::sdl {

// The weights are used as they come, so they must add up to 1 for a vertex to keep its size.
const char* const kSkinningGlsl = R"(
#if SKINNED
layout(location = 5) in vec4 aJoints;
layout(location = 6) in vec4 aWeights;
uniform mat4 uJoints[64];
mat4 SkinMatrix() {
    return uJoints[int(aJoints.x)] * aWeights.x + uJoints[int(aJoints.y)] * aWeights.y +
           uJoints[int(aJoints.z)] * aWeights.z + uJoints[int(aJoints.w)] * aWeights.w;
}
#define SKIN(p, n) { mat4 skin_ = SkinMatrix(); p = (skin_ * vec4(p, 1.0)).xyz; n = mat3(skin_) * n; }
#else
#define SKIN(p, n)
#endif
)";

std::string VertexHead(bool skinned) {
    return std::string("#version 330 core\n#define SKINNED ") + (skinned ? "1" : "0") + "\n";
}

void SetJoints(Program& program, const std::vector<platform::Mat4>& joints) {
    // Joints past the limit are dropped, and an empty list uploads nothing, since joints[0] would
    // not exist.
    const auto count = static_cast<GLsizei>(std::min<std::size_t>(joints.size(), platform::render::kMaxJoints));
    if (count > 0) glUniformMatrix4fv(program.Uniform("uJoints"), count, GL_FALSE, &joints[0][0][0]);
}

}  // namespace frontend::sdl
