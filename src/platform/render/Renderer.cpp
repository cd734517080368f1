/*
 * Replaces the first material slot on request and registers the fields of the two concrete
 * renderer types.
 */
#include "platform/render/Renderer.h"

#include "platform/data/Registry.h"
#include "platform/render/RenderAssets.h"

namespace platform::render {

void Renderer::SetSharedMaterial(MaterialPtr material) {
    // Later slots keep their materials: with [A, B], setting C gives [C, B]; an empty list becomes
    // [C].
    if (sharedMaterials.empty())
        sharedMaterials.push_back(std::move(material));
    else
        sharedMaterials[0] = std::move(material);
}

NL_REGISTER_COMPONENT(MeshRenderer) {
    t.Field("materials", &MeshRenderer::sharedMaterials);
    t.Field("castShadows", &MeshRenderer::castShadows);
    t.Field("receiveShadows", &MeshRenderer::receiveShadows);
}

// The first three lines repeat MeshRenderer's, so a field added to Renderer needs a line in both
// blocks.
NL_REGISTER_COMPONENT(SkinnedMeshRenderer) {
    t.Field("materials", &SkinnedMeshRenderer::sharedMaterials);
    t.Field("castShadows", &SkinnedMeshRenderer::castShadows);
    t.Field("receiveShadows", &SkinnedMeshRenderer::receiveShadows);
    t.Field("mesh", &SkinnedMeshRenderer::sharedMesh);
    t.Field("rootBone", &SkinnedMeshRenderer::rootBone);
    t.Field("bones", &SkinnedMeshRenderer::bones);
}

}  // namespace platform::render
