#pragma once
// The built-in shapes the house is made of. Sizes follow the usual editor
// conventions: a 1 m cube, sphere of diameter 1, capsule and cylinder 2 m
// tall and 1 m across along Y, a 10 × 10 m plane facing up and a 1 m quad
// facing -Z (towards a camera that looks along +Z). All are centred on the
// origin, with normals and texture coordinates in channel 0.
#include <optional>
#include <string_view>

#include "platform/render/Mesh.h"

namespace platform::render {

enum class PrimitiveType { Cube, Sphere, Capsule, Cylinder, Plane, Quad };

// "Cube", "cube", ... ; nullopt for anything else.
std::optional<PrimitiveType> ParsePrimitive(std::string_view name);
const char* ToString(PrimitiveType type);

// A new mesh each call; RenderAssets keeps one shared mesh per type.
MeshPtr BuildPrimitive(PrimitiveType type);

}  // namespace platform::render
