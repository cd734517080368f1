#pragma once
// Puts a model into the scene: when its object wakes, one child object per
// model node (named as in the model, on this object's layer), with a
// SkinnedMeshRenderer where a node draws a skinned mesh and a MeshFilter and
// MeshRenderer where it draws a rigid one. An Animator on this object or a
// parent poses the nodes with the model's clips. Copies of a built object
// keep their copied nodes instead of building a second set.
#include <string_view>
#include <vector>

#include "platform/render/Model.h"
#include "platform/scene/Component.h"
#include "platform/scene/Transform.h"

namespace platform::render {

class ModelInstance : public Component {
public:
    ModelPtr model;                    // scene field "model": "models/player.glb"
    std::vector<Ref<Transform>> nodes;  // code: the built nodes, by model node index

    void Awake() override;
    // Builds the nodes now (once); Awake calls it.
    void Build();
    bool built() const { return !nodes.empty(); }
    // The built node of that name, or null.
    Transform* FindNode(std::string_view name) const;
};

}  // namespace platform::render
