/*
 * Replaces a filter's shared mesh with a renamed clone on the first call to mesh(); a flag stops
 * later calls from cloning again. Without a mesh it returns null and leaves the flag unset.
 */
#include "platform/render/MeshFilter.h"

#include "platform/data/Registry.h"
#include "platform/render/RenderAssets.h"

namespace platform::render {

MeshPtr MeshFilter::mesh() {
    if (sharedMesh && !ownsMesh_) {
        auto copy = sharedMesh->Clone();
        copy->name = sharedMesh->name + " (Instance)";
        copy->assetPath.clear();
        sharedMesh = std::move(copy);
        ownsMesh_ = true;
    }
    return sharedMesh;
}

NL_REGISTER_COMPONENT(MeshFilter) { t.Field("mesh", &MeshFilter::sharedMesh); }

}  // namespace platform::render
