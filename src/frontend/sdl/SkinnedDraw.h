#pragma once
// GPU skinning for the scene renderer's vertex shaders. A shader built with
// SKINNED 1 reads up to four joints and weights per vertex and moves the
// vertex (and its normal) by the weighted joint matrices; with SKINNED 0 the
// same SKIN() line does nothing, so one source serves both.
#include <string>
#include <vector>

#include "frontend/sdl/GlUtil.h"

namespace frontend::sdl {

// Declarations and the SKIN(position, normal) macro; goes after the #version
// and #define lines and before the shader's own source.
extern const char* const kSkinningGlsl;

// "#version 330 core" and "#define SKINNED 0|1", the head of a vertex shader.
std::string VertexHead(bool skinned);

// Uploads the joint matrices of one draw (at most platform::render::kMaxJoints).
void SetJoints(Program& program, const std::vector<platform::Mat4>& joints);

}  // namespace frontend::sdl
