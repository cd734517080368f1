/*
 * Turns a model into scene objects below this component's own object, one for each node that the
 * roots lead to, and then gives renderers to those with a mesh. Build needs two passes, because a
 * skin may name joints anywhere in the hierarchy and their transforms must exist before bones can
 * refer to them. The finished list is indexed like the model's nodes, which lets FindNode go from
 * a node index to its transform.
 */
#include "platform/render/ModelInstance.h"

#include "platform/data/Registry.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/RenderAssets.h"
#include "platform/render/Renderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"

namespace platform::render {

NL_REGISTER_COMPONENT(ModelInstance) {
    t.Field("model", &ModelInstance::model);
    t.Field("nodes", &ModelInstance::nodes);
}

void ModelInstance::Awake() { Build(); }

void ModelInstance::Build() {
    if (!model || built()) return;
    const Model& m = *model;
    std::vector<Ref<Transform>> made(m.nodes.size());
    // Parents first: walk down from the roots.
    std::vector<std::pair<int, Transform*>> todo;
    for (int r : m.roots) todo.emplace_back(r, &transform());
    while (!todo.empty()) {
        auto [index, parent] = todo.back();
        todo.pop_back();
        const ModelNode& node = m.nodes[index];
        GameObject* go = world().CreateObject(node.name, parent);
        go->layer = gameObject().layer;
        go->transform().SetLocalPosition(node.rest.translation);
        go->transform().SetLocalRotation(node.rest.rotation);
        go->transform().SetLocalScale(node.rest.scale);
        made[index] = &go->transform();
        // The list works as a stack, so children 1, 2, 3 are pushed as 3, 2, 1 and created in the
        // model's order.
        for (auto it = node.children.rbegin(); it != node.children.rend(); ++it) todo.emplace_back(*it, &go->transform());
    }
    for (std::size_t i = 0; i < m.nodes.size(); ++i) {
        const ModelNode& node = m.nodes[i];
        // A node that no root leads to was not created, so its entry is still null.
        if (node.mesh < 0 || !made[i]) continue;
        const ModelMesh& mesh = m.meshes[node.mesh];
        GameObject& go = made[i]->gameObject();
        if (node.skin >= 0 && mesh.mesh->skinned()) {
            auto* r = go.AddComponent<SkinnedMeshRenderer>();
            r->sharedMesh = mesh.mesh;
            r->sharedMaterials = mesh.materials;
            const ModelSkin& skin = m.skins[node.skin];
            // Vertex bone indices count into this list, so it must keep the order of the skin's
            // joints.
            for (int j : skin.joints) r->bones.emplace_back(made[j].get());
            r->rootBone = skin.skeleton >= 0 ? made[skin.skeleton].get()
                                             : (skin.joints.empty() ? nullptr : made[skin.joints[0]].get());
        } else {
            go.AddComponent<MeshFilter>()->sharedMesh = mesh.mesh;
            go.AddComponent<MeshRenderer>()->sharedMaterials = mesh.materials;
        }
    }
    nodes = std::move(made);
}

Transform* ModelInstance::FindNode(std::string_view name) const {
    if (!model) return nullptr;
    const int i = model->FindNode(name);
    // Before Build has run, nodes can be shorter than the model's list, so the index is checked
    // against it.
    return i >= 0 && i < static_cast<int>(nodes.size()) ? nodes[i].get() : nullptr;
}

}  // namespace platform::render
