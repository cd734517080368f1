#pragma once
// What draws an object: a list of materials (one per sub-mesh of its mesh)
// and shadow switches. A renderer draws while it is enabled and its object is
// active, so switching the component off hides the object without touching
// its colliders or scripts. MeshRenderer draws the MeshFilter's mesh;
// SkinnedMeshRenderer draws its own (deformed) mesh.
#include <vector>

#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/scene/Component.h"

namespace platform::render {

class Renderer : public Component {
public:
    std::vector<MaterialPtr> sharedMaterials;  // scene field "materials"
    bool castShadows = true;
    bool receiveShadows = true;

    // The first material, or null.
    MaterialPtr sharedMaterial() const { return sharedMaterials.empty() ? nullptr : sharedMaterials[0]; }
    // Replaces the first material (adds one when there is none).
    void SetSharedMaterial(MaterialPtr material);
    // Drawn this frame: enabled on an active object.
    bool isVisible() const { return isActiveAndEnabled(); }
};

class MeshRenderer : public Renderer {};

class SkinnedMeshRenderer : public Renderer {
public:
    MeshPtr sharedMesh;  // scene field "mesh"
    Ref<Transform> rootBone;
    std::vector<Ref<Transform>> bones;
};

}  // namespace platform::render
