#pragma once
// Which mesh an object draws. The mesh is shared with every filter that names
// the same primitive or file; mesh() gives this filter a copy of its own.
#include "platform/render/Mesh.h"
#include "platform/scene/Component.h"

namespace platform::render {

class MeshFilter : public Component {
public:
    MeshPtr sharedMesh;  // scene field "mesh": "Cube" or "meshes/crib.json"

    // This filter's own mesh: the shared one is copied on first use, so edits
    // stay on this object.
    MeshPtr mesh();

private:
    bool ownsMesh_ = false;
};

}  // namespace platform::render
