#pragma once
// The pulsing outline that points the player at the object that matters
// next. Enabling the component appends two materials to every renderer of the
// object and its children: a mask pass that marks the object's pixels in the
// stencil buffer and a fill pass that draws the mesh pushed out along its
// smooth normals where the mask left no mark. Disabling takes them off again.
// The width pulses 0 → maxWidth → 0 for as long as the component lives.
#include <cstdint>
#include <memory>
#include <set>
#include <vector>

#include "platform/data/FieldCodec.h"
#include "platform/math/Math.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Component.h"
#include "platform/tween/Easing.h"

// Smooth normals of one mesh, one per vertex (kept with the component when
// precomputed at design time).
struct ListVector3 {
    std::vector<platform::Vec3> data;

    static void Reflect(platform::data::StructFields<ListVector3>& s) { s.Field("data", &ListVector3::data); }
};

class MyOutLine : public platform::Component {
public:
    enum class Mode : std::int32_t {
        OutlineAll = 0,
        OutlineVisible = 1,
        OutlineHidden = 2,
        OutlineAndSilhouette = 3,
        SilhouetteOnly = 4,
    };

    // Meshes whose smooth normals LoadSmoothNormals already wrote, for every
    // outline of the process: meshes are shared assets, so each is prepared
    // once. Weak, so a freed mesh is never mistaken for a new one at its address.
    using MeshSet = std::set<std::weak_ptr<platform::render::Mesh>, std::owner_less<>>;
    static MeshSet registeredMeshes;
    static bool IsRegistered(const platform::render::MeshPtr& mesh);

    Mode outlineMode = Mode::OutlineAll;
    platform::Color outlineColor{1, 1, 1, 1};
    float outlineWidth = 2;
    float maxWidth = 10;
    bool precomputeOutline = false;
    std::vector<platform::render::MeshPtr> bakeKeys;
    std::vector<ListVector3> bakeValues;  // parallel to bakeKeys
    std::vector<platform::Ref<platform::render::Renderer>> renderers;
    platform::render::MaterialPtr outlineMaskMaterial;
    platform::render::MaterialPtr outlineFillMaterial;
    bool needsUpdate = false;
    float duration = 0.7f;  // seconds, each half of the pulse
    platform::tween::Ease easeMode = platform::tween::kDefaultEase;  // kept for the designer; the pulse does not read it

    // Properties: setting one re-applies the materials at the next frame.
    Mode OutlineMode() const { return outlineMode; }
    void OutlineMode(Mode mode);
    platform::Color OutlineColor() const { return outlineColor; }
    void OutlineColor(const platform::Color& color);
    float OutlineWidth() const { return outlineWidth; }
    void OutlineWidth(float width);

    // The pulse's growing (0 → maxWidth) and shrinking (10 → 0) halves; each
    // starts the other when it ends.
    void SetInOutline();
    void SetOutOutline();
    // Colour, width and depth tests of both materials for the current mode.
    void UpdateMaterialProperties();

    // Design time: smooth normals of every child mesh into bakeKeys/bakeValues.
    void Bake();
    // Design time, after the designer changed a field: keeps the baked lists
    // in step with precomputeOutline.
    void OnValidate();
    // One averaged normal per position (exact equality), for every vertex.
    static std::vector<platform::Vec3> SmoothNormals(const platform::render::Mesh& mesh);
    // Writes smooth normals into texture channel 3 of every child mesh not yet
    // registered (zero for skinned meshes) and adds the combined sub-mesh.
    void LoadSmoothNormals();
    // Appends one sub-mesh holding every triangle, so the outline passes
    // (drawn with the last sub-mesh) cover the whole of a multi-material mesh.
    static void CombineSubmeshes(platform::render::Mesh& mesh,
                                 const std::vector<platform::render::MaterialPtr>& materials);

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    bool smoothNormalsLoaded_ = false;
};

namespace platform::data {
template <class E>
struct EnumNames;
template <>
struct EnumNames<MyOutLine::Mode> {
    static constexpr std::array<const char*, 5> names{"OutlineAll", "OutlineVisible", "OutlineHidden",
                                                      "OutlineAndSilhouette", "SilhouetteOnly"};
};
}  // namespace platform::data
