// Material files and mesh files (both JSON in the assets folder): a bad key
// is skipped with a log line, a bad mesh refused with its reason.
#include "FuzzSupport.h"
#include "platform/data/Json.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderAssets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Scratch();
    std::string error;
    auto json = platform::data::ParseJsonText(fuzz::Text(data, size), "material.json", error);
    if (!json) return 0;
    platform::render::Material material;
    platform::render::MaterialFromJson(*json, "material.json", material);
    platform::render::MaterialToJson(material).dump();
    platform::render::Mesh mesh;
    platform::render::MeshFromJson(*json, mesh, error);
    return 0;
}
