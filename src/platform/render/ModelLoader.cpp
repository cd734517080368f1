// glTF files through tinygltf; everything tinygltf leaves unchecked (accessor
// ranges, indices into other lists) is checked here before it is read.
#include <cstring>
#include <filesystem>

#include <fmt/format.h>
#include <glm/gtx/matrix_decompose.hpp>
#include <tiny_gltf.h>

#include "platform/app/Application.h"
#include "platform/render/Model.h"

namespace platform::render {
namespace {

// Carries a failure out of the readers: where is the glTF path of the broken item, such as
// "meshes[2].primitives[0]", and what completes the sentence. It is not a std::exception, so only
// a handler for Bad catches it.
struct Bad {
    std::string where, what;
};

// Abandons the whole load. LoadModelFile catches the Bad and turns it into its error text, so a
// helper that calls this has to run inside that try block.
[[noreturn]] void Fail(std::string where, std::string what) { throw Bad{std::move(where), std::move(what)}; }

// Right-handed to left-handed by mirroring X.
Vec3 Mirror(const Vec3& v) { return {-v.x, v.y, v.z}; }
// Mirroring X keeps turns about the X axis and reverses those about Y and Z. A quarter turn about
// Y, (w 0.707, y 0.707), becomes (w 0.707, y -0.707). The constructor takes w first.
Quat Mirror(const Quat& q) { return {q.w, q.x, -q.y, -q.z}; }
// Changes basis on both sides, so the result takes mirrored points to mirrored points. The scale
// is its own inverse, which means a mirrored inverse matrix is still the inverse of the mirrored
// matrix; the inverse bind matrices rely on that.
Mat4 Mirror(const Mat4& m) {
    const Mat4 s = glm::scale(Mat4(1), Vec3(-1, 1, 1));
    return s * m * s;
}

// Returns 0 for a type the reader does not handle; Read turns that into a failure before it
// computes any sizes.
int ComponentCount(int type) {
    switch (type) {
        case TINYGLTF_TYPE_SCALAR: return 1;
        case TINYGLTF_TYPE_VEC2: return 2;
        case TINYGLTF_TYPE_VEC3: return 3;
        case TINYGLTF_TYPE_VEC4: return 4;
        case TINYGLTF_TYPE_MAT4: return 16;
        default: return 0;
    }
}

// Bytes per component, with 0 for an unsupported type, again refused by Read.
int ComponentSize(int componentType) {
    switch (componentType) {
        case TINYGLTF_COMPONENT_TYPE_BYTE:
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: return 1;
        case TINYGLTF_COMPONENT_TYPE_SHORT:
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: return 2;
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
        case TINYGLTF_COMPONENT_TYPE_FLOAT: return 4;
        default: return 0;
    }
}

// Gives the mesh, skin and clip readers one checked way into the binary buffers. It keeps a
// reference, so the tinygltf model must outlive it. `types` lists the accepted shapes and `use`
// names the purpose in error messages.
class Reader {
public:
    explicit Reader(const tinygltf::Model& m) : m_(m) {}

    // Every element of accessor `index` as up to 16 floats (integers as they
    // are, or scaled into 0..1 / -1..1 when the accessor is normalised).
    std::vector<std::array<float, 16>> Read(int index, std::initializer_list<int> types, const std::string& use) {
        const std::string where = fmt::format("accessors[{}]", index);
        if (index < 0 || index >= static_cast<int>(m_.accessors.size()))
            Fail(use, fmt::format("names accessor {}, but the file has {}", index, m_.accessors.size()));
        const tinygltf::Accessor& a = m_.accessors[index];
        if (std::find(types.begin(), types.end(), a.type) == types.end())
            Fail(where, fmt::format("has the wrong shape for {}", use));
        const int comps = ComponentCount(a.type), size = ComponentSize(a.componentType);
        if (comps == 0 || size == 0) Fail(where, "has an unknown component type");
        if (a.sparse.isSparse) Fail(where, "is sparse, which models here do not use");
        // Elements start as zeros, and components past the accessor's own count stay zero: a VEC3
        // fills slots 0 to 2 of the 16.
        std::vector<std::array<float, 16>> out(a.count);
        if (a.bufferView < 0) return out;  // all zeros, as glTF says
        if (a.bufferView >= static_cast<int>(m_.bufferViews.size()))
            Fail(where, fmt::format("names buffer view {}, but the file has {}", a.bufferView, m_.bufferViews.size()));
        const tinygltf::BufferView& v = m_.bufferViews[a.bufferView];
        if (v.buffer < 0 || v.buffer >= static_cast<int>(m_.buffers.size()))
            Fail(fmt::format("bufferViews[{}]", a.bufferView), fmt::format("names buffer {}, which is missing", v.buffer));
        const std::vector<unsigned char>& data = m_.buffers[v.buffer].data;
        const std::size_t elem = static_cast<std::size_t>(comps) * size;
        // A stride of 0 means the elements are tightly packed, so the step is the element size
        // itself.
        const std::size_t stride = v.byteStride ? v.byteStride : elem;
        // The view must fit its buffer first; the next test then only has to keep the accessor
        // inside the view.
        if (v.byteOffset + v.byteLength > data.size())
            Fail(fmt::format("bufferViews[{}]", a.bufferView),
                 fmt::format("reaches byte {} of buffer {}, which holds {}", v.byteOffset + v.byteLength, v.buffer,
                             data.size()));
        // The last element needs its own bytes but no padding after them. Three float VEC3s at
        // stride 16 need 16 * 2 + 12 = 44 bytes, not 48. The count test comes first because count
        // - 1 would wrap around for an empty accessor.
        if (a.count > 0 && a.byteOffset + stride * (a.count - 1) + elem > v.byteLength)
            Fail(where, fmt::format("its {} elements run past the end of buffer view {} ({} bytes)", a.count,
                                    a.bufferView, v.byteLength));
        const unsigned char* base = data.data() + v.byteOffset + a.byteOffset;
        for (std::size_t i = 0; i < a.count; ++i) {
            const unsigned char* p = base + i * stride;
            for (int c = 0; c < comps; ++c) {
                const unsigned char* q = p + c * size;
                float f = 0;
                switch (a.componentType) {
                    // Values are copied out with memcpy because the address in the byte buffer
                    // need not be aligned for the wider type.
                    case TINYGLTF_COMPONENT_TYPE_FLOAT: std::memcpy(&f, q, 4); break;
                    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: f = *q; if (a.normalized) f /= 255.0f; break;
                    // Signed types have one more negative step than positive ones: -128 / 127 is
                    // about -1.008, so the result is clamped to -1. The short case does the same
                    // with 32767.
                    case TINYGLTF_COMPONENT_TYPE_BYTE: f = static_cast<float>(static_cast<signed char>(*q)); if (a.normalized) f = std::max(f / 127.0f, -1.0f); break;
                    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: { std::uint16_t s; std::memcpy(&s, q, 2); f = s; if (a.normalized) f /= 65535.0f; break; }
                    case TINYGLTF_COMPONENT_TYPE_SHORT: { std::int16_t s; std::memcpy(&s, q, 2); f = s; if (a.normalized) f = std::max(f / 32767.0f, -1.0f); break; }
                    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: { std::uint32_t s; std::memcpy(&s, q, 4); f = static_cast<float>(s); break; }
                }
                // NaN compares false with everything, so it would slip through later range tests
                // such as the one on vertex indices, and converting it to int is undefined.
                if (!std::isfinite(f)) Fail(where, fmt::format("element {} is not a finite number", i));
                out[i][c] = f;
            }
        }
        return out;
    }

private:
    const tinygltf::Model& m_;
};

// The node's local pose in mirrored space. glTF gives either a matrix, which is split into parts
// here, or separate translation, rotation and scale; a part the file omits keeps the NodePose
// default.
animation::NodePose NodeRest(const tinygltf::Node& n) {
    animation::NodePose p;
    if (n.matrix.size() == 16) {
        Mat4 m;
        // Both glTF and glm store columns one after another, so i / 4 is the column and i % 4 the
        // row. Element 12 lands in m[3][0], the X translation; a value of 5 there becomes -5 after
        // the mirror.
        for (int i = 0; i < 16; ++i) m[i / 4][i % 4] = static_cast<float>(n.matrix[i]);
        m = Mirror(m);
        Vec3 skew;
        Vec4 perspective;
        glm::decompose(m, p.scale, p.rotation, p.translation, skew, perspective);
        return p;
    }
    if (n.translation.size() == 3) p.translation = Mirror(Vec3(n.translation[0], n.translation[1], n.translation[2]));
    // glTF orders a quaternion x, y, z, w while the Quat constructor wants w first, hence index 3
    // in front. Normalising removes rounding in the file's numbers.
    if (n.rotation.size() == 4)
        p.rotation = glm::normalize(Mirror(Quat(float(n.rotation[3]), float(n.rotation[0]), float(n.rotation[1]), float(n.rotation[2]))));
    // Scale is not mirrored: negating X before and after a scale along the axes cancels out.
    if (n.scale.size() == 3) p.scale = Vec3(n.scale[0], n.scale[1], n.scale[2]);
    return p;
}

// Builds a new material for each call, so primitives that share a glTF material get separate
// objects. An index outside the list, such as the -1 of a primitive without a material, gives the
// plain default material instead of failing.
MaterialPtr ReadMaterial(const tinygltf::Model& m, int index, const std::string& assetPath) {
    auto mat = std::make_shared<Material>("Default", "Standard");
    if (index < 0 || index >= static_cast<int>(m.materials.size())) return mat;
    const tinygltf::Material& g = m.materials[index];
    mat->name = g.name.empty() ? fmt::format("material {}", index) : g.name;
    const auto& f = g.pbrMetallicRoughness.baseColorFactor;
    if (f.size() == 4) mat->SetColor(Color{float(f[0]), float(f[1]), float(f[2]), float(f[3])});
    const int tex = g.pbrMetallicRoughness.baseColorTexture.index;
    // A texture reference that leads to no image is ignored and the material keeps its colour;
    // only a path that leaves the assets folder stops the load.
    if (tex >= 0 && tex < static_cast<int>(m.textures.size()) && m.textures[tex].source >= 0 &&
        m.textures[tex].source < static_cast<int>(m.images.size())) {
        const int source = m.textures[tex].source;
        const std::string& uri = m.images[source].uri;
        if (!uri.empty() && uri.rfind("data:", 0) != 0) {
            // A shared texture file, named like any material's texture: by its
            // path under assets/, which it must not leave.
            const std::filesystem::path rel =
                (std::filesystem::path(assetPath).parent_path() / uri).lexically_normal();
            const std::string name = rel.generic_string();
            // The path is already normalised, so any climb out of the folder shows at its start.
            // From "models/player.glb", "../textures/a.png" becomes "textures/a.png" and passes,
            // while "../../a.png" becomes "../a.png" and fails. Joining an absolute uri replaces
            // the folder, which the is_absolute test catches.
            if (rel.empty() || rel.is_absolute() || name == ".." || name.rfind("../", 0) == 0)
                Fail(fmt::format("materials[{}]", index),
                     fmt::format("texture '{}' is not inside the assets folder", uri));
            mat->SetMainTexture(name);
        } else {
            // An image stored in the model gets a name such as "models/player.glb#2", where 2 is
            // the image index, not the texture index. ReadEmbeddedImage splits that form again, so
            // the two must change together.
            mat->SetMainTexture(fmt::format("{}#{}", assetPath, source));
        }
    }
    if (g.alphaMode == "BLEND") mat->SetInt("_Mode", 3);
    return mat;
}

// Joins all primitives of a glTF mesh into one Mesh: vertices go into shared lists, and each
// primitive becomes a submesh with the material at the same position in out.materials. The caller
// must pass a valid mesh index.
ModelMesh ReadMesh(const tinygltf::Model& m, Reader& r, int index, const std::string& assetPath) {
    const tinygltf::Mesh& g = m.meshes[index];
    const std::string where = fmt::format("meshes[{}]", index);
    std::vector<Vec3> pos, nor;
    std::vector<Vec2> uv;
    std::vector<glm::ivec4> joints;
    std::vector<Vec4> weights;
    std::vector<std::vector<int>> subs;
    ModelMesh out;
    bool anyNormals = false, anySkin = false;
    for (std::size_t p = 0; p < g.primitives.size(); ++p) {
        const tinygltf::Primitive& prim = g.primitives[p];
        const std::string w = fmt::format("{}.primitives[{}]", where, p);
        // A mode of -1 means the file gave none, and triangles are the glTF default.
        if (prim.mode != TINYGLTF_MODE_TRIANGLES && prim.mode != -1) Fail(w, "is not made of triangles");
        auto attr = [&](const char* name) {
            auto it = prim.attributes.find(name);
            return it == prim.attributes.end() ? -1 : it->second;
        };
        if (attr("POSITION") < 0) Fail(w, "has no POSITION");
        const auto P = r.Read(attr("POSITION"), {TINYGLTF_TYPE_VEC3}, w + " POSITION");
        // Remembers where this primitive's vertices begin in the shared lists. Its indices count
        // from 0 and are shifted by this amount further down.
        const std::size_t first = pos.size(), count = P.size();
        for (const auto& v : P) pos.push_back(Mirror(Vec3(v[0], v[1], v[2])));
        // Keeps every attribute list as long as the positions. A primitive that has the attribute
        // must supply one entry per position; one that lacks it is padded with `zero`, otherwise
        // later primitives' values would attach to the wrong vertices.
        auto fill = [&](auto& list, int acc, std::initializer_list<int> types, const char* name, auto make, auto zero) {
            list.resize(first);
            if (acc >= 0) {
                const auto V = r.Read(acc, types, w + " " + name);
                if (V.size() != count) Fail(w, fmt::format("{} has {} entries for {} positions", name, V.size(), count));
                for (const auto& v : V) list.push_back(make(v));
            } else {
                list.resize(first + count, zero);
            }
        };
        anyNormals |= attr("NORMAL") >= 0;
        fill(nor, attr("NORMAL"), {TINYGLTF_TYPE_VEC3}, "NORMAL", [](const auto& v) { return Mirror(Vec3(v[0], v[1], v[2])); }, Vec3(0));
        fill(uv, attr("TEXCOORD_0"), {TINYGLTF_TYPE_VEC2}, "TEXCOORD_0", [](const auto& v) { return Vec2(v[0], v[1]); }, Vec2(0));
        anySkin |= attr("JOINTS_0") >= 0;
        // Joint numbers mean nothing without weights and the other way round, so half a pair is
        // refused rather than padded.
        if ((attr("JOINTS_0") >= 0) != (attr("WEIGHTS_0") >= 0)) Fail(w, "has JOINTS_0 or WEIGHTS_0 without the other");
        fill(joints, attr("JOINTS_0"), {TINYGLTF_TYPE_VEC4}, "JOINTS_0",
             [](const auto& v) { return glm::ivec4(int(v[0]), int(v[1]), int(v[2]), int(v[3])); }, glm::ivec4(0));
        fill(weights, attr("WEIGHTS_0"), {TINYGLTF_TYPE_VEC4}, "WEIGHTS_0", [](const auto& v) {
            Vec4 q(v[0], v[1], v[2], v[3]);
            const float sum = q.x + q.y + q.z + q.w;
            // Weights 2, 1, 1, 0 become 0.5, 0.25, 0.25, 0. When the sum is nearly zero the
            // division would blow up, so the vertex follows its first joint fully.
            return sum > 1e-6f ? q / sum : Vec4(1, 0, 0, 0);  // weights must add up to one
        }, Vec4(1, 0, 0, 0));
        std::vector<int> tris;
        if (prim.indices >= 0) {
            for (const auto& v : r.Read(prim.indices, {TINYGLTF_TYPE_SCALAR}, w + " indices")) {
                // Checked against this primitive's own vertex count before the shift; a bad index
                // could otherwise land on a vertex of a neighbouring primitive unnoticed.
                if (v[0] < 0 || v[0] >= static_cast<float>(count))
                    Fail(w, fmt::format("index {} is past its {} vertices", v[0], count));
                // If the earlier primitives brought 4 vertices, index 2 of this one becomes 6.
                tris.push_back(static_cast<int>(first) + static_cast<int>(v[0]));
            }
        } else {
            // Without an index list the vertices are used in order, three to a triangle.
            for (std::size_t i = 0; i < count; ++i) tris.push_back(static_cast<int>(first + i));
        }
        if (tris.size() % 3 != 0) Fail(w, "has an index count that is not a multiple of 3");
        // The mirror turned every triangle inside out; swapping two corners turns it back.
        for (std::size_t i = 0; i + 2 < tris.size(); i += 3) std::swap(tris[i + 1], tris[i + 2]);
        subs.push_back(std::move(tris));
        out.materials.push_back(ReadMaterial(m, prim.material, assetPath));
    }
    auto mesh = std::make_shared<Mesh>();
    mesh->name = g.name.empty() ? fmt::format("mesh {}", index) : g.name;
    // Tells the meshes of one file apart, as in "models/player.glb#mesh0".
    mesh->assetPath = fmt::format("{}#mesh{}", assetPath, index);
    mesh->SetVertices(std::move(pos));
    mesh->SetUVs(0, uv);
    mesh->SetSubMeshCount(static_cast<int>(subs.size()));
    for (std::size_t s = 0; s < subs.size(); ++s) mesh->SetTriangles(std::move(subs[s]), static_cast<int>(s));
    // Computed normals depend on the vertices and triangles, so this comes after both are set. It
    // happens only when no primitive brought normals.
    if (anyNormals) mesh->SetNormals(std::move(nor));
    else mesh->RecalculateNormals();
    // Unskinned meshes get no bone data. In a mixed mesh the unskinned primitives carry their
    // padding: joint 0 at full weight.
    if (anySkin) mesh->SetBoneWeights(std::move(joints), std::move(weights));
    out.mesh = std::move(mesh);
    return out;
}

// Turns one glTF animation into a clip and appends it to the model. Channels are checked against
// out.nodes, so the nodes must be in place first. Keys get the same mirroring as the rest poses,
// or animated nodes would move in the wrong space.
void ReadClip(const tinygltf::Model& m, Reader& r, int index, Model& out) {
    const tinygltf::Animation& g = m.animations[index];
    const std::string where = fmt::format("animations[{}]", index);
    animation::AnimationClip clip;
    clip.name = g.name.empty() ? fmt::format("clip {}", index) : g.name;
    for (std::size_t c = 0; c < g.channels.size(); ++c) {
        const tinygltf::AnimationChannel& ch = g.channels[c];
        const std::string w = fmt::format("{}.channels[{}]", where, c);
        animation::AnimationChannel a;
        if (ch.target_path == "translation") a.path = animation::ChannelPath::Translation;
        else if (ch.target_path == "rotation") a.path = animation::ChannelPath::Rotation;
        else if (ch.target_path == "scale") a.path = animation::ChannelPath::Scale;
        else continue;  // morph weights: the engine has no morph targets
        if (ch.target_node < 0 || ch.target_node >= static_cast<int>(out.nodes.size()))
            Fail(w, fmt::format("targets node {}, which does not exist", ch.target_node));
        if (ch.sampler < 0 || ch.sampler >= static_cast<int>(g.samplers.size()))
            Fail(w, fmt::format("names sampler {}, which does not exist", ch.sampler));
        const tinygltf::AnimationSampler& s = g.samplers[ch.sampler];
        a.node = ch.target_node;
        if (s.interpolation == "STEP") a.interpolation = animation::Interpolation::Step;
        else if (s.interpolation == "CUBICSPLINE") a.interpolation = animation::Interpolation::CubicSpline;
        for (const auto& t : r.Read(s.input, {TINYGLTF_TYPE_SCALAR}, w + " times")) {
            // Equal neighbouring times are accepted; only a step back is refused.
            if (!a.times.empty() && t[0] < a.times.back()) Fail(w, "has key times that go backwards");
            a.times.push_back(t[0]);
        }
        const bool rot = a.path == animation::ChannelPath::Rotation;
        for (const auto& v : r.Read(s.output, {rot ? TINYGLTF_TYPE_VEC4 : TINYGLTF_TYPE_VEC3}, w + " values")) {
            // The same sign changes as the quaternion Mirror, but stored in file order x, y, z, w.
            // Spline tangents go through this too, which is right because flipping signs is
            // linear.
            if (rot) a.values.push_back({v[0], -v[1], -v[2], v[3]});
            else if (a.path == animation::ChannelPath::Translation) a.values.push_back({-v[0], v[1], v[2], 0});
            else a.values.push_back({v[0], v[1], v[2], 0});
        }
        // A cubic spline key holds an in-tangent, a value and an out-tangent, so 4 keys need 12
        // values; the other modes need 4.
        const std::size_t per = a.interpolation == animation::Interpolation::CubicSpline ? 3 : 1;
        if (a.values.size() != a.times.size() * per)
            Fail(w, fmt::format("has {} values for {} key times", a.values.size(), a.times.size()));
        // The clip lasts until the latest key of any channel; shorter channels do not cut it.
        if (!a.times.empty()) clip.length = std::max(clip.length, a.times.back());
        clip.channels.push_back(std::move(a));
    }
    out.clips.push_back(std::move(clip));
}

// Parses a file into `g`, or returns false with a message naming the file. It is shared by the
// model load and by ReadEmbeddedImage, so both treat images alike.
bool LoadGltf(const std::filesystem::path& file, tinygltf::Model& g, std::string& error) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        error = file.string() + ": no such file";
        return false;
    }
    tinygltf::TinyGLTF loader;
    // Images named by uri are texture files the renderer loads by path;
    // decoding them here for every model would only slow the start.
    loader.SetImageLoader(
        [](tinygltf::Image* image, int index, std::string* err, std::string* warn, int w, int h,
           const unsigned char* bytes, int size, void* user) {
            // Returning true reports success with the pixel fields untouched, so such an image has
            // no size or data. Later code recognises it by that.
            if (!image->uri.empty() && image->uri.rfind("data:", 0) != 0) return true;
            return tinygltf::LoadImageData(image, index, err, warn, w, h, bytes, size, user);
        },
        nullptr);
    std::string err, warn;
    std::string ext = file.extension().string();
    // Makes ".GLTF" count as text too. Every other extension is read as binary glTF.
    for (char& ch : ext) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    const bool ok = ext == ".gltf" ? loader.LoadASCIIFromFile(&g, &err, &warn, file.string())
                                   : loader.LoadBinaryFromFile(&g, &err, &warn, file.string());
    if (!ok) {
        // Falls back to the warnings when the parser gave no error text, then trims the end so the
        // message stays on one line.
        std::string why = err.empty() ? warn : err;
        while (!why.empty() && (why.back() == '\n' || why.back() == ' ')) why.pop_back();
        error = fmt::format("{}: not a readable glTF file: {}", file.string(), why.empty() ? "unknown reason" : why);
        return false;
    }
    return true;
}

}  // namespace

// Takes the first match in file order, so of several nodes sharing a name only the lowest index
// can be found this way.
int Model::FindNode(std::string_view name) const {
    for (std::size_t i = 0; i < nodes.size(); ++i)
        if (nodes[i].name == name) return static_cast<int>(i);
    return -1;
}

// The pointer leads into the clips list: it holds only while the model lives and that list is not
// changed.
const animation::AnimationClip* Model::FindClip(std::string_view name) const {
    for (const auto& c : clips)
        if (c.name == name) return &c;
    return nullptr;
}

// Copies the rest poses in node order, so entry i belongs to nodes[i].
std::vector<animation::NodePose> Model::RestPose() const {
    std::vector<animation::NodePose> rest;
    rest.reserve(nodes.size());
    for (const auto& n : nodes) rest.push_back(n.rest);
    return rest;
}

// Builds the complete model or returns null with `error` set; a half-read model is never handed
// out. The order matters: nodes come first because skins and clips refer to them, and meshes
// precede skins because skins check their bone indices and write bind poses to them.
std::shared_ptr<Model> LoadModelFile(const std::filesystem::path& file, const std::string& assetPath,
                                     std::string& error) {
    tinygltf::Model g;
    if (!LoadGltf(file, g, error)) return nullptr;
    auto model = std::make_shared<Model>();
    model->assetPath = assetPath;
    try {
        Reader r(g);
        // All nodes exist before the loop, since a node may name a child with a higher index and
        // sets that child's parent at once.
        model->nodes.resize(g.nodes.size());
        for (std::size_t i = 0; i < g.nodes.size(); ++i) {
            const tinygltf::Node& n = g.nodes[i];
            const std::string w = fmt::format("nodes[{}]", i);
            ModelNode& node = model->nodes[i];
            node.name = n.name.empty() ? fmt::format("node {}", i) : n.name;
            node.rest = NodeRest(n);
            // Only the upper end is tested because a negative index means the node has no mesh;
            // the same goes for the skin below.
            if (n.mesh >= static_cast<int>(g.meshes.size())) Fail(w, fmt::format("names mesh {}, which does not exist", n.mesh));
            if (n.skin >= static_cast<int>(g.skins.size())) Fail(w, fmt::format("names skin {}, which does not exist", n.skin));
            node.mesh = n.mesh;
            node.skin = n.skin;
            for (int c : n.children) {
                if (c < 0 || c >= static_cast<int>(g.nodes.size())) Fail(w, fmt::format("has child {}, which does not exist", c));
                // Also catches a child listed twice by one parent, and a node listed as its own
                // child.
                if (model->nodes[c].parent >= 0 || c == static_cast<int>(i)) Fail(w, fmt::format("node {} has two parents", c));
                model->nodes[c].parent = static_cast<int>(i);
                node.children.push_back(c);
            }
        }
        // A parent chain that comes back to itself would never end.
        for (std::size_t i = 0; i < model->nodes.size(); ++i) {
            int p = model->nodes[i].parent;
            for (std::size_t steps = 0; p >= 0; ++steps, p = model->nodes[p].parent)
                if (steps > model->nodes.size()) Fail(fmt::format("nodes[{}]", i), "is its own ancestor");
        }
        // A file that names no default scene uses its first. If that scene is not there, every
        // node without a parent becomes a root instead.
        const int scene = g.defaultScene >= 0 ? g.defaultScene : 0;
        if (scene < static_cast<int>(g.scenes.size())) {
            for (int n : g.scenes[scene].nodes) {
                if (n < 0 || n >= static_cast<int>(g.nodes.size()) || model->nodes[n].parent >= 0)
                    Fail(fmt::format("scenes[{}]", scene), fmt::format("lists node {}, which is not a root node", n));
                model->roots.push_back(n);
            }
        } else {
            for (std::size_t i = 0; i < model->nodes.size(); ++i)
                if (model->nodes[i].parent < 0) model->roots.push_back(static_cast<int>(i));
        }
        for (std::size_t i = 0; i < g.meshes.size(); ++i)
            model->meshes.push_back(ReadMesh(g, r, static_cast<int>(i), assetPath));
        for (std::size_t i = 0; i < g.skins.size(); ++i) {
            const tinygltf::Skin& s = g.skins[i];
            const std::string w = fmt::format("skins[{}]", i);
            ModelSkin skin;
            skin.name = s.name;
            skin.skeleton = s.skeleton;
            for (int j : s.joints) {
                if (j < 0 || j >= static_cast<int>(g.nodes.size())) Fail(w, fmt::format("joint {} is not a node", j));
                skin.joints.push_back(j);
            }
            // Identity matrices stand in when the skin has no inverse bind accessor, as glTF
            // prescribes.
            std::vector<Mat4> inverseBind(skin.joints.size(), Mat4(1));
            if (s.inverseBindMatrices >= 0) {
                const auto M = r.Read(s.inverseBindMatrices, {TINYGLTF_TYPE_MAT4}, w + " inverse bind matrices");
                if (M.size() != skin.joints.size())
                    Fail(w, fmt::format("{} inverse bind matrices for {} joints", M.size(), skin.joints.size()));
                for (std::size_t k = 0; k < M.size(); ++k) {
                    Mat4 m;
                    for (int e = 0; e < 16; ++e) m[e / 4][e % 4] = M[k][e];
                    inverseBind[k] = Mirror(m);
                }
            }
            // Bind poses live on the meshes this skin deforms (one skin per mesh here).
            for (const ModelNode& node : model->nodes) {
                if (node.skin != static_cast<int>(i) || node.mesh < 0) continue;
                Mesh& mesh = *model->meshes[node.mesh].mesh;
                // Joint numbers could not be checked in ReadMesh, because the joint count belongs
                // to the skin. Joints with zero weight are checked as well, so whoever indexes the
                // joint list with them stays in range.
                for (const glm::ivec4& b : mesh.boneIndices())
                    for (int k = 0; k < 4; ++k)
                        if (b[k] < 0 || b[k] >= static_cast<int>(skin.joints.size()))
                            Fail(fmt::format("meshes[{}]", node.mesh),
                                 fmt::format("a vertex names joint {}, but skin {} has {}", b[k], i, skin.joints.size()));
                // Several nodes may draw the same mesh; the first sets the poses and the others
                // leave them alone.
                if (mesh.bindposes.empty()) mesh.bindposes = inverseBind;
            }
            model->skins.push_back(std::move(skin));
        }
        for (std::size_t i = 0; i < g.animations.size(); ++i) ReadClip(g, r, static_cast<int>(i), *model);
        for (const tinygltf::Image& img : g.images) {
            ModelImage image;
            // Only images decoded to four 8-bit channels with a matching byte count are kept.
            if (img.width > 0 && img.height > 0 && img.component == 4 && img.bits == 8 &&
                img.image.size() == static_cast<std::size_t>(img.width) * img.height * 4) {
                image.width = img.width;
                image.height = img.height;
                image.rgba = img.image;
            }
            // An image without usable pixels still gets an empty entry, so positions match the
            // image numbers in texture names.
            model->images.push_back(std::move(image));
        }
    } catch (const Bad& bad) {
        error = fmt::format("{}: {}: {}", file.string(), bad.where, bad.what);
        return nullptr;
    }
    return model;
}

// Fetches the pixels for a texture name of the form ReadMaterial writes, "models/player.glb#2". It
// parses the whole model file again on each call, and `out` is changed only on success.
bool ReadEmbeddedImage(const std::filesystem::path& assetsDir, std::string_view texturePath, ModelImage& out,
                       std::string& error) {
    // Searches from the end, so a '#' in a folder or file name does not split the path too early.
    const std::size_t hash = texturePath.rfind('#');
    if (hash == std::string_view::npos) {
        error = "not an embedded image";
        return false;
    }
    const std::string rel(texturePath.substr(0, hash));
    const std::string number(texturePath.substr(hash + 1));
    if (!IsRelativeInside(rel)) {
        error = rel + " is not a path inside the assets folder";
        return false;
    }
    int index = -1;
    try {
        // stoi throws when there is no leading number or it is too large. A mesh name such as
        // "player.glb#mesh0" therefore ends in the error below.
        index = std::stoi(number);
    } catch (const std::exception&) {
        error = "no image number after '#'";
        return false;
    }
    tinygltf::Model g;
    if (!LoadGltf(assetsDir / rel, g, error)) return false;
    if (index < 0 || index >= static_cast<int>(g.images.size())) {
        error = fmt::format("{} has no image {}", rel, index);
        return false;
    }
    const tinygltf::Image& img = g.images[index];
    // Images kept in separate files were never decoded by LoadGltf, so they end here too.
    if (img.component != 4 || img.bits != 8 || img.image.size() != static_cast<std::size_t>(img.width) * img.height * 4) {
        error = fmt::format("{} image {} could not be decoded", rel, index);
        return false;
    }
    out.width = img.width;
    out.height = img.height;
    out.rgba = img.image;
    return true;
}

}  // namespace platform::render
