#include "rendering/MyOutLine.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include "platform/app/Log.h"
#include "platform/data/Registry.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/RenderAssets.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/tween/Tween.h"

using platform::Vec3;
namespace render = platform::render;

NL_REGISTER_COMPONENT(MyOutLine) {
    t.Field("outlineMode", &MyOutLine::outlineMode);
    t.Field("outlineColor", &MyOutLine::outlineColor);
    t.Field("outlineWidth", &MyOutLine::outlineWidth);
    t.Field("maxWidth", &MyOutLine::maxWidth);
    t.Field("precomputeOutline", &MyOutLine::precomputeOutline);
    t.Field("bakeKeys", &MyOutLine::bakeKeys);
    t.Field("bakeValues", &MyOutLine::bakeValues);
    t.Field("duration", &MyOutLine::duration);
    t.Field("easeMode", &MyOutLine::easeMode);
    t.Method("SetInOutline", &MyOutLine::SetInOutline);
    t.Method("SetOutOutline", &MyOutLine::SetOutOutline);
    t.Method("UpdateMaterialProperties", &MyOutLine::UpdateMaterialProperties);
    t.Method("Bake", &MyOutLine::Bake);
    t.Method("LoadSmoothNormals", &MyOutLine::LoadSmoothNormals);
}

MyOutLine::MeshSet MyOutLine::registeredMeshes;

bool MyOutLine::IsRegistered(const render::MeshPtr& mesh) {
    return mesh && registeredMeshes.count(std::weak_ptr<render::Mesh>(mesh)) > 0;
}

namespace {

// The mesh-holding children Bake and LoadSmoothNormals walk.
std::vector<render::MeshFilter*> MeshFilters(const platform::GameObject& root) {
    return root.GetComponentsInChildren<render::MeshFilter>();
}

// Adds the mesh to the process-wide set; false when it was there already.
bool Register(const render::MeshPtr& mesh) {
    return MyOutLine::registeredMeshes.insert(std::weak_ptr<render::Mesh>(mesh)).second;
}

}  // namespace

// ---- properties ---------------------------------------------------------------

void MyOutLine::OutlineMode(Mode mode) {
    outlineMode = mode;
    needsUpdate = true;
}

void MyOutLine::OutlineColor(const platform::Color& color) {
    outlineColor = color;
    needsUpdate = true;
}

void MyOutLine::OutlineWidth(float width) {
    outlineWidth = width;
    needsUpdate = true;
}

// ---- lifecycle ----------------------------------------------------------------

void MyOutLine::Awake() {
    renderers.clear();
    for (render::Renderer* r : gameObject().GetComponentsInChildren<render::Renderer>()) renderers.emplace_back(r);

    auto& assets = render::RenderAssets::Of(world());
    const auto mask = assets.LoadMaterial("Materials/OutlineMask", "MyOutLine");
    const auto fill = assets.LoadMaterial("Materials/OutlineFill", "MyOutLine");
    outlineMaskMaterial = render::CopyMaterial(*mask, "OutlineMask (Instance)");
    outlineFillMaterial = render::CopyMaterial(*fill, "OutlineFill (Instance)");
    needsUpdate = true;
}

void MyOutLine::OnEnable() {
    // Hard-edged meshes would show gaps at their corners without smooth
    // normals; each mesh is prepared once, before its first outline shows.
    if (!smoothNormalsLoaded_) {
        smoothNormalsLoaded_ = true;
        LoadSmoothNormals();
    }
    for (const auto& ref : renderers) {
        render::Renderer* r = ref.get();
        if (!r) continue;
        std::vector<render::MaterialPtr> materials = r->sharedMaterials;
        materials.push_back(outlineMaskMaterial);
        materials.push_back(outlineFillMaterial);
        r->sharedMaterials = std::move(materials);
    }
}

void MyOutLine::OnDisable() {
    for (const auto& ref : renderers) {
        render::Renderer* r = ref.get();
        if (!r) continue;
        std::vector<render::MaterialPtr> materials = r->sharedMaterials;
        for (const auto& copy : {outlineMaskMaterial, outlineFillMaterial}) {
            auto it = std::find(materials.begin(), materials.end(), copy);
            if (it != materials.end()) materials.erase(it);
        }
        r->sharedMaterials = std::move(materials);
    }
}

void MyOutLine::OnDestroy() {
    outlineMaskMaterial.reset();
    outlineFillMaterial.reset();
}

void MyOutLine::Start() {
    needsUpdate = true;
    outlineColor = platform::Color{0, 1, 0, 1};
    SetInOutline();
}

void MyOutLine::Update() {
    if (!needsUpdate) return;
    needsUpdate = false;
    UpdateMaterialProperties();
}

// ---- the pulse ----------------------------------------------------------------

void MyOutLine::SetInOutline() {
    // Tied to this component: the pulse runs on while it is disabled and ends
    // with it, so the callbacks never outlive it.
    platform::tween::Tween::Value(world(), 0, maxWidth, duration,
                                  [this](float value) {
                                      outlineWidth = value;
                                      needsUpdate = true;
                                  })
        .SetTarget(*this)
        .OnComplete([this] { SetOutOutline(); });
}

void MyOutLine::SetOutOutline() {
    // Always from 10, whatever maxWidth says: a pulse with another peak jumps
    // to 10 as it starts to shrink.
    platform::tween::Tween::Value(world(), 10, 0, duration,
                                  [this](float value) {
                                      outlineWidth = value;
                                      needsUpdate = true;
                                  })
        .SetTarget(*this)
        .OnComplete([this] { SetInOutline(); });
}

void MyOutLine::UpdateMaterialProperties() {
    if (!outlineMaskMaterial || !outlineFillMaterial) return;
    outlineFillMaterial->SetColor("_OutlineColor", outlineColor);

    // "_ZTest" codes: 4 less or equal, 5 greater, 8 always.
    struct Row {
        float maskZTest, fillZTest;
        bool width;  // false: the fill draws at width 0 (a silhouette only)
    };
    static constexpr Row kRows[] = {
        {8, 8, true},   // OutlineAll
        {8, 4, true},   // OutlineVisible
        {8, 5, true},   // OutlineHidden
        {4, 8, true},   // OutlineAndSilhouette
        {4, 5, false},  // SilhouetteOnly
    };
    const int mode = static_cast<int>(outlineMode);
    if (mode < 0 || mode >= static_cast<int>(std::size(kRows))) return;
    const Row& row = kRows[mode];
    outlineMaskMaterial->SetFloat("_ZTest", row.maskZTest);
    outlineFillMaterial->SetFloat("_ZTest", row.fillZTest);
    outlineFillMaterial->SetFloat("_OutlineWidth", row.width ? outlineWidth : 0.0f);
}

// ---- smooth normals -----------------------------------------------------------

std::vector<Vec3> MyOutLine::SmoothNormals(const render::Mesh& mesh) {
    const auto& positions = mesh.vertices();
    // A mesh without normals has nothing to average: zero, which the fill
    // pass reads as "use the vertex's own normal".
    std::vector<Vec3> result = mesh.normals();
    if (result.size() != positions.size()) result.assign(positions.size(), Vec3(0));

    // Grouped by exact position; NaN equals nothing, so such a vertex stays alone.
    std::map<std::tuple<float, float, float>, std::vector<int>> groups;
    for (int i = 0; i < static_cast<int>(positions.size()); ++i) {
        const Vec3& p = positions[i];
        if (std::isnan(p.x) || std::isnan(p.y) || std::isnan(p.z)) continue;
        groups[{p.x, p.y, p.z}].push_back(i);
    }
    const std::vector<Vec3> own = result;
    for (const auto& [position, indices] : groups) {
        if (indices.size() < 2) continue;
        Vec3 sum(0);
        for (int i : indices) sum += own[i];
        const float length = glm::length(sum);
        const Vec3 smooth = length > 0.00001f ? sum / length : Vec3(0);
        for (int i : indices) result[i] = smooth;
    }
    return result;
}

void MyOutLine::Bake() {
    std::set<const render::Mesh*> handled;
    for (render::MeshFilter* filter : MeshFilters(gameObject())) {
        const render::MeshPtr& mesh = filter->sharedMesh;
        if (!mesh || !handled.insert(mesh.get()).second) continue;
        bakeKeys.push_back(mesh);
        bakeValues.push_back(ListVector3{SmoothNormals(*mesh)});
    }
}

void MyOutLine::OnValidate() {
    needsUpdate = true;
    if ((!precomputeOutline && !bakeKeys.empty()) || bakeKeys.size() != bakeValues.size()) {
        bakeKeys.clear();
        bakeValues.clear();
    }
    if (precomputeOutline && bakeKeys.empty()) Bake();
}

void MyOutLine::LoadSmoothNormals() {
    // Meshes freed since (a scene unloaded) can never come back: forget them.
    std::erase_if(registeredMeshes, [](const auto& mesh) { return mesh.expired(); });
    for (render::MeshFilter* filter : MeshFilters(gameObject())) {
        const render::MeshPtr mesh = filter->sharedMesh;
        if (!mesh || !Register(mesh)) continue;
        std::vector<Vec3> normals;
        const auto baked = std::find(bakeKeys.begin(), bakeKeys.end(), mesh);
        const auto index = static_cast<std::size_t>(baked - bakeKeys.begin());
        // Baked normals that no longer fit the mesh (it was edited after
        // baking) are computed afresh rather than refused.
        if (baked != bakeKeys.end() && index < bakeValues.size() &&
            static_cast<int>(bakeValues[index].data.size()) == mesh->vertexCount())
            normals = bakeValues[index].data;
        else
            normals = SmoothNormals(*mesh);
        mesh->SetUVs(3, normals);
        if (auto* renderer = filter->GetComponent<render::Renderer>())
            CombineSubmeshes(*mesh, renderer->sharedMaterials);
    }
    for (render::SkinnedMeshRenderer* skinned : gameObject().GetComponentsInChildren<render::SkinnedMeshRenderer>()) {
        const render::MeshPtr mesh = skinned->sharedMesh;
        if (!mesh || !Register(mesh)) continue;
        // Deformed meshes get no smooth normals: zero tells the fill pass to
        // use each vertex's own (skinned) normal.
        mesh->SetUVs(3, std::vector<platform::Vec2>(mesh->vertexCount(), platform::Vec2(0)));
        CombineSubmeshes(*mesh, skinned->sharedMaterials);
    }
}

void MyOutLine::CombineSubmeshes(render::Mesh& mesh, const std::vector<render::MaterialPtr>& materials) {
    const int count = mesh.subMeshCount();
    if (count <= 1) return;  // one sub-mesh already covers the whole mesh
    if (count > static_cast<int>(materials.size())) return;
    std::vector<int> all = mesh.triangles();
    mesh.SetSubMeshCount(count + 1);
    mesh.SetTriangles(std::move(all), count);
}
