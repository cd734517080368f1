#pragma once
// A model read from a glTF 2.0 file (.glb, or .gltf with its buffers): a node
// hierarchy, meshes with their materials, skins and animation clips. Models
// are authored right-handed (+Y up, +Z the front, -X the model's right); the
// loader mirrors X, so in the engine's left-handed space the front is still
// +Z and the right +X, and triangles keep winding outwards.
//
// A model is an immutable shared asset; ModelInstance builds scene objects
// from it (one per node) and animators pose those objects with its clips.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/AnimationClip.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace platform::render {

struct ModelNode {
    std::string name;
    int parent = -1;
    std::vector<int> children;
    animation::NodePose rest;  // local placement when no clip moves it
    int mesh = -1;             // into Model::meshes
    int skin = -1;             // into Model::skins
};

struct ModelSkin {
    std::string name;
    std::vector<int> joints;  // node indices; a vertex's bone index i means joints[i]
    int skeleton = -1;        // the common root node, when the file names one
};

struct ModelMesh {
    MeshPtr mesh;                      // sub-mesh i draws with materials[i]
    std::vector<MaterialPtr> materials;
};

struct ModelImage {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;  // top row first
};

class Model {
public:
    std::string assetPath;  // as scene files name it ("models/player.glb")
    std::vector<ModelNode> nodes;
    std::vector<int> roots;  // nodes of the default scene
    std::vector<ModelMesh> meshes;
    std::vector<ModelSkin> skins;
    std::vector<animation::AnimationClip> clips;
    std::vector<ModelImage> images;

    int FindNode(std::string_view name) const;
    const animation::AnimationClip* FindClip(std::string_view name) const;
    std::vector<animation::NodePose> RestPose() const;
};

using ModelPtr = std::shared_ptr<const Model>;

// Reads a model file. Null, with `error` as "<file>: <where>: <what>", when
// the file is missing, is not glTF, or holds data that does not add up
// (a missing buffer, an accessor past its buffer, a joint that is no node).
// `assetPath` names the model in material texture paths ("<assetPath>#<image>").
std::shared_ptr<Model> LoadModelFile(const std::filesystem::path& file, const std::string& assetPath,
                                     std::string& error);

// The image behind a texture path "models/x.glb#2", read from the model file
// below `assetsDir`. False with a reason when there is none.
bool ReadEmbeddedImage(const std::filesystem::path& assetsDir, std::string_view texturePath, ModelImage& out,
                       std::string& error);

}  // namespace platform::render
