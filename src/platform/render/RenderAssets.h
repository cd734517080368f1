#pragma once
// The rendering assets of one World: materials by resource path, the shared
// primitive meshes and mesh files, each loaded once. A material or mesh that
// cannot be loaded is reported in the log (file and reason) and replaced by
// a stand-in that is easy to spot: a magenta material, a cube mesh.
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include "platform/data/FieldCodec.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Model.h"
#include "platform/render/Primitives.h"
#include "platform/render/Texture.h"
#include "platform/scene/Subsystem.h"

namespace platform {
class World;
}

namespace platform::render {

class RenderAssets : public Subsystem {
public:
    // The World's render assets, added on first use.
    static RenderAssets& Of(World& world);

    // "Materials/OutlineFill", "materials/OutlineFill.json" and "OutlineFill"
    // all name assets/materials/OutlineFill.json. `where` names the scene
    // field that asked, for the error message.
    MaterialPtr LoadMaterial(std::string_view resourcePath, std::string_view where = {});
    // The shared mesh of a primitive.
    MeshPtr Primitive(PrimitiveType type);
    // A primitive's name ("Cube") or a mesh file below the assets folder ("meshes/crib.json").
    MeshPtr LoadMesh(std::string_view nameOrPath, std::string_view where = {});

    // A model file below the assets folder ("models/player.glb"), read once.
    // Null with `error` naming the file and the place when it is missing,
    // outside the assets folder or broken; broken files are not kept, so a
    // fixed file is read on the next try.
    ModelPtr LoadModel(std::string_view path, std::string& error);

    // A texture file below the assets folder ("textures/wood.png"), decoded
    // with its mipmaps. Null when it is missing, outside the assets folder or
    // broken; that is logged once per path with the reason and `where` (the
    // material and the object that use it). Decoded images are shared by every
    // World of the process, so a scene reload does not decode them again.
    TexturePtr LoadTexture(std::string_view path, std::string_view where = {});

    // Where assets are read from (the World's assets folder once bound).
    std::filesystem::path assetsDir;

private:
    std::map<std::string, MaterialPtr, std::less<>> materials_;
    std::map<std::string, MeshPtr, std::less<>> meshes_;
    std::map<PrimitiveType, MeshPtr> primitives_;
    std::map<std::string, ModelPtr, std::less<>> models_;
    std::map<std::string, TexturePtr, std::less<>> textures_;
};

// The magenta stand-in, named after what could not be loaded.
MaterialPtr MissingMaterial(std::string name);

// The material file format (docs/rendering-data.md). Problems with single keys
// are logged with `file` and skipped; the rest of the material still loads.
void MaterialFromJson(const data::Json& json, const std::string& file, Material& out);
data::Json MaterialToJson(const Material& material);
// The mesh file format. False with a reason when the data is unusable.
bool MeshFromJson(const data::Json& json, Mesh& out, std::string& error);

}  // namespace platform::render

namespace platform::data {

// A material field: a resource path ("Materials/Wood") or an inline material
// object ({"shader": "Standard", "color": "#c8a27a"}); null for none.
template <>
struct FieldCodec<render::MaterialPtr> {
    static void Read(const Json& j, render::MaterialPtr& m, ReadContext& ctx);
    static Json Write(const render::MaterialPtr& m);
    static void Remap(render::MaterialPtr&, const RefRemap&) {}
};

// A mesh field: a primitive name ("Cube"), a mesh file ("meshes/crib.json")
// or an inline mesh object; null for none.
template <>
struct FieldCodec<render::MeshPtr> {
    static void Read(const Json& j, render::MeshPtr& m, ReadContext& ctx);
    static Json Write(const render::MeshPtr& m);
    static void Remap(render::MeshPtr&, const RefRemap&) {}
};

// A model field: the model file's path below the assets folder; null for none.
// A missing or broken model fails the load with the file and the place.
template <>
struct FieldCodec<render::ModelPtr> {
    static void Read(const Json& j, render::ModelPtr& m, ReadContext& ctx);
    static Json Write(const render::ModelPtr& m);
    static void Remap(render::ModelPtr&, const RefRemap&) {}
};

}  // namespace platform::data
