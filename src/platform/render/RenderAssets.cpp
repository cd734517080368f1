#include "platform/render/RenderAssets.h"

#include <cctype>
#include <mutex>

#include "platform/app/Application.h"
#include "platform/app/Log.h"
#include "platform/data/Json.h"
#include "platform/scene/World.h"

namespace platform::render {

namespace {

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Only `s` is lowered, so `tail` must be given in lower case: "Wood.JSON" ends with ".json", but
// nothing ends with ".JSON".
bool EndsWith(std::string_view s, std::string_view tail) {
    return s.size() >= tail.size() && Lower(s.substr(s.size() - tail.size())) == tail;
}

std::string Suffix(std::string_view where) {
    return where.empty() ? std::string() : ", used by " + std::string(where);
}

// Uses the scene field codec, so material files accept the same colour forms as scene fields. Its
// ReadError becomes false here, which lets the caller skip one key instead of abandoning the
// material.
bool ReadColor(const data::Json& j, Color& c) {
    try {
        data::ReadContext ctx(nullptr);
        data::FieldCodec<Color>::Read(j, c, ctx);
        return true;
    } catch (const data::ReadError&) {
        return false;
    }
}

// Components that are not given become zero, so [1, 2] reads as (1, 2, 0, 0). `v` is written only
// after every number has been accepted.
bool ReadVector(const data::Json& j, Vec4& v) {
    if (!j.is_array() || j.size() < 2 || j.size() > 4) return false;
    float out[4] = {0, 0, 0, 0};
    for (std::size_t i = 0; i < j.size(); ++i) {
        auto n = data::NumberAs<float>(j[i]);
        if (!n) return false;
        out[i] = *n;
    }
    v = {out[0], out[1], out[2], out[3]};
    return true;
}

// Decoded images by absolute file, shared by all Worlds: the story scene is
// reloaded for every level and must not decode its textures each time. A
// file that changed on disk (size or time) is read again.
struct SharedTexture {
    TexturePtr texture;
    std::filesystem::file_time_type time;
    std::uintmax_t size = 0;
};

TexturePtr SharedTextureFile(const std::filesystem::path& file, std::string& error) {
    static std::mutex mutex;
    static std::map<std::string, SharedTexture> cache;
    std::error_code ec;
    // The time and size are taken before decoding. If the file changes in between, the entry
    // carries the old stamp and the next request reads the file again. With the error_code
    // overloads a missing file sets `ec` instead of throwing, and the load below then supplies the
    // error text.
    const auto time = std::filesystem::last_write_time(file, ec);
    const auto size = ec ? 0 : std::filesystem::file_size(file, ec);
    const std::string key = file.lexically_normal().string();
    // Held during decoding as well, so two threads that ask for the same file decode it once;
    // requests for other files wait meanwhile.
    std::lock_guard lock(mutex);
    if (!ec)
        if (auto it = cache.find(key); it != cache.end() && it->second.time == time && it->second.size == size)
            return it->second.texture;
    auto texture = LoadTextureFile(file, error);
    // Failures are not stored, and a newer version replaces the old entry. Whoever still holds the
    // old texture keeps it alive through its pointer.
    if (texture && !ec) cache[key] = {texture, time, size};
    return texture;
}

// Texture paths of a material are checked when it loads, so a typo shows up
// with the material and the object instead of as a silently plain surface.
void CheckTextures(RenderAssets& assets, const Material& m, const std::string& where) {
    for (const auto& [property, path] : m.textures()) {
        if (path.empty() || path.find('#') != std::string::npos) continue;  // a model's own image
        // The result is not needed: the call logs a failure and leaves the texture in the cache
        // for later use. The property is named in the message unless it is the main texture.
        assets.LoadTexture(path, where + (property == "_MainTex" ? "" : " (" + property + ")"));
    }
}

}  // namespace

TexturePtr RenderAssets::LoadTexture(std::string_view path, std::string_view where) {
    const std::string rel(path);
    // A stored null counts as a hit too. That keeps a bad path to one log line, but also means a
    // file repaired later is not picked up by this instance.
    if (auto it = textures_.find(rel); it != textures_.end()) return it->second;
    TexturePtr texture;
    std::string error;
    if (!IsRelativeInside(rel)) {
        error = "is not a path inside the assets folder";
    } else {
        auto loaded = SharedTextureFile(assetsDir / rel, error);
        if (loaded && loaded->assetPath != rel) {
            // The same file named another way keeps its own name here.
            auto named = std::make_shared<Texture>(*loaded);
            // The name is changed on a copy, because the original sits in the process-wide cache
            // and may be in use under its own path.
            named->assetPath = rel;
            loaded = named;
        }
        texture = loaded;
    }
    // Each error text is worded to continue the sentence after the quoted path, as in "Texture 'x'
    // is not a path inside the assets folder".
    if (!texture)
        log::Error("Texture '{}' {}{}; the surface is drawn without it", rel, error, Suffix(where));
    textures_[rel] = texture;
    return texture;
}

RenderAssets& RenderAssets::Of(World& world) {
    RenderAssets& assets = world.Facility<RenderAssets>();
    // Filled in only while empty, so a folder set beforehand stays in force.
    if (assets.assetsDir.empty()) assets.assetsDir = world.assetsDir();
    return assets;
}

MaterialPtr MissingMaterial(std::string name) {
    auto m = std::make_shared<Material>(std::move(name), "Fallback");
    m->fallback = true;
    m->SetColor(Color{1, 0, 1, 1});
    return m;
}

// Only the keys present are applied; everything else in `out` keeps what the caller set, such as
// the "Standard" shader of an inline material. Texture paths are stored unchecked, and callers run
// CheckTextures afterwards.
void MaterialFromJson(const data::Json& json, const std::string& file, Material& out) {
    if (!json.is_object()) {
        log::Error("Material {}: expected an object", file);
        return;
    }
    auto bad = [&](const std::string& key, const std::string& what) {
        log::Error("Material {}: \"{}\" {}; it was skipped", file, key, what);
    };
    for (auto it = json.begin(); it != json.end(); ++it) {
        const std::string& key = it.key();
        const data::Json& v = it.value();
        if (key == "name") {
            if (v.is_string()) out.name = v.get<std::string>(); else bad(key, "must be a string");
        } else if (key == "shader") {
            if (v.is_string() && !v.get<std::string>().empty()) out.shader = v.get<std::string>(); else bad(key, "must be a shader name");
        } else if (key == "color") {
            Color c;
            if (ReadColor(v, c)) out.SetColor(c); else bad(key, "must be [r, g, b(, a)] or \"#rrggbb(aa)\"");
        } else if (key == "texture") {
            if (v.is_string()) out.SetMainTexture(v.get<std::string>()); else bad(key, "must be a texture path");
        } else if (key == "floats" || key == "ints" || key == "colors" || key == "vectors" || key == "textures") {
            // A group of the wrong type is skipped as a whole, while inside a valid group each bad
            // entry is reported and skipped by itself.
            if (!v.is_object()) {
                bad(key, "must be an object of property names");
                continue;
            }
            for (auto p = v.begin(); p != v.end(); ++p) {
                const std::string where = key + "." + p.key();
                const data::Json& pv = p.value();
                if (key == "floats") {
                    if (auto n = data::NumberAs<float>(pv)) out.SetFloat(p.key(), *n); else bad(where, "must be a number that fits a float");
                } else if (key == "ints") {
                    // The integer test comes first so that 2.5, and even 2.0, is refused rather
                    // than cut to a whole number.
                    auto n = pv.is_number_integer() ? data::NumberAs<int>(pv) : std::nullopt;
                    if (n) out.SetInt(p.key(), *n); else bad(where, "must be " + data::NumberRangeText<int>());
                } else if (key == "colors") {
                    Color c;
                    if (ReadColor(pv, c)) out.SetColor(p.key(), c); else bad(where, "must be a colour");
                } else if (key == "vectors") {
                    Vec4 q;
                    if (ReadVector(pv, q)) out.SetVector(p.key(), q); else bad(where, "must be 2 to 4 numbers");
                } else {
                    if (pv.is_string()) out.SetTexture(p.key(), pv.get<std::string>()); else bad(where, "must be a texture path");
                }
            }
        } else {
            bad(key, "is not a material key (name, shader, color, texture, floats, ints, colors, vectors, textures)");
        }
    }
}

// The main colour and texture are written inside the "colors" and "textures" groups, not as the
// short "color" and "texture" keys. MaterialFromJson reads both forms.
data::Json MaterialToJson(const Material& m) {
    data::Json out = data::Json::object();
    out["name"] = m.name;
    out["shader"] = m.shader;
    data::Json floats = data::Json::object(), ints = data::Json::object(), colors = data::Json::object(),
               vectors = data::Json::object(), textures = data::Json::object();
    for (const auto& [name, value] : m.properties()) {
        // The type held by the value decides the group, so an int property comes back as an int
        // and not as a float.
        if (auto* f = std::get_if<float>(&value)) floats[name] = *f;
        else if (auto* i = std::get_if<int>(&value)) ints[name] = *i;
        else if (auto* c = std::get_if<Color>(&value)) colors[name] = data::Json::array({c->r, c->g, c->b, c->a});
        else if (auto* q = std::get_if<Vec4>(&value)) vectors[name] = data::Json::array({q->x, q->y, q->z, q->w});
    }
    for (const auto& [name, path] : m.textures()) textures[name] = path;
    if (!floats.empty()) out["floats"] = floats;
    if (!ints.empty()) out["ints"] = ints;
    if (!colors.empty()) out["colors"] = colors;
    if (!vectors.empty()) out["vectors"] = vectors;
    if (!textures.empty()) out["textures"] = textures;
    return out;
}

MaterialPtr RenderAssets::LoadMaterial(std::string_view resourcePath, std::string_view where) {
    std::string rel(resourcePath);
    // The lowered copy serves only to test the prefix. "Materials/OutlineFill.json" loses 10
    // characters in front and 5 at the end and becomes "OutlineFill". The remaining letters keep
    // their case, so "Wood" and "wood" are separate entries.
    const std::string lower = Lower(rel);
    if (lower.rfind("materials/", 0) == 0) rel = rel.substr(10);
    if (EndsWith(rel, ".json")) rel.resize(rel.size() - 5);
    if (auto it = materials_.find(rel); it != materials_.end()) return it->second;

    MaterialPtr m;
    // Tests the shortened name, since that is what gets joined to the folder: "materials//x" has
    // become "/x" by now, and joining an absolute path would replace the folder.
    if (!IsRelativeInside(rel)) {
        log::Error("Material '{}' is not a resource path inside the materials folder{}; a magenta stand-in is used",
                   resourcePath, Suffix(where));
        m = MissingMaterial(std::string(resourcePath));
    } else {
        const auto file = assetsDir / "materials" / (rel + ".json");
        std::error_code ec;
        std::string error;
        if (!std::filesystem::is_regular_file(file, ec)) {
            log::Error("Material '{}' not found: no file {}{}; a magenta stand-in is used", resourcePath,
                       file.string(), Suffix(where));
            m = MissingMaterial(std::string(resourcePath));
        } else if (auto json = data::ParseJsonFile(file, error); !json) {
            log::Error("Material '{}' is broken: {}{}; a magenta stand-in is used", resourcePath, error,
                       Suffix(where));
            m = MissingMaterial(std::string(resourcePath));
        } else {
            m = std::make_shared<Material>();
            // Set before the JSON is applied, so a "name" key can override it. For "walls/Brick"
            // the default is "Brick".
            m->name = std::filesystem::path(rel).filename().string();
            MaterialFromJson(*json, file.string(), *m);
            CheckTextures(*this, *m, "material " + file.string() + Suffix(where));
        }
    }
    m->assetPath = std::string(resourcePath);
    materials_[rel] = m;
    return m;
}

// The empty slot made by the lookup is filled on first use. All users of a type then share one
// mesh, so a change to it shows everywhere.
MeshPtr RenderAssets::Primitive(PrimitiveType type) {
    auto& slot = primitives_[type];
    if (!slot) slot = BuildPrimitive(type);
    return slot;
}

// Everything is built in a local Mesh and moved into `out` as the last step, so a failure at any
// point leaves `out` as it was.
bool MeshFromJson(const data::Json& json, Mesh& out, std::string& error) {
    if (!json.is_object()) {
        error = "expected an object";
        return false;
    }
    auto vec3s = [&](const char* key, std::vector<Vec3>& v) {
        v.clear();
        // A missing key succeeds with an empty list. The caller decides what that means: an error
        // for vertices, computed normals for normals.
        if (!json.contains(key)) return true;
        const data::Json& list = json[key];
        if (!list.is_array()) {
            error = std::string("\"") + key + "\" must be a list of [x, y, z]";
            return false;
        }
        for (std::size_t i = 0; i < list.size(); ++i) {
            const data::Json& p = list[i];
            // These stay empty when the item is not an array of three, so a wrong length and a bad
            // number end in the same error.
            std::optional<float> x, y, z;
            if (p.is_array() && p.size() == 3) {
                x = data::NumberAs<float>(p[0]);
                y = data::NumberAs<float>(p[1]);
                z = data::NumberAs<float>(p[2]);
            }
            if (!x || !y || !z) {
                error = std::string("\"") + key + "\" item " + std::to_string(i) + " must be [x, y, z] of numbers that fit a float";
                return false;
            }
            v.emplace_back(*x, *y, *z);
        }
        return true;
    };
    std::vector<Vec3> vertices, normals;
    if (!vec3s("vertices", vertices) || !vec3s("normals", normals)) return false;
    if (vertices.empty()) {
        error = "a mesh needs \"vertices\"";
        return false;
    }
    if (!normals.empty() && normals.size() != vertices.size()) {
        error = std::to_string(normals.size()) + " normals for " + std::to_string(vertices.size()) + " vertices";
        return false;
    }
    Mesh mesh;
    if (json.contains("name") && json["name"].is_string()) mesh.name = json["name"].get<std::string>();
    // Has to come before the texture coordinates and triangles, which are checked against
    // vertexCount().
    mesh.SetVertices(std::move(vertices));
    for (int c = 0; c < Mesh::kUVChannels; ++c) {
        const std::string key = "uv" + std::to_string(c);
        if (!json.contains(key)) continue;
        const data::Json& list = json[key];
        if (!list.is_array() || list.size() != static_cast<std::size_t>(mesh.vertexCount())) {
            error = "\"" + key + "\" must hold one coordinate per vertex";
            return false;
        }
        std::vector<Vec4> uvs;
        // Zero means no item has been read yet. The first item fixes the size for the channel, so
        // [0, 0] followed by [0, 0, 1] fails at item 1.
        std::size_t dim = 0;
        for (std::size_t i = 0; i < list.size(); ++i) {
            const data::Json& p = list[i];
            Vec4 q;
            if (!ReadVector(p, q) || (dim != 0 && p.size() != dim)) {
                error = "\"" + key + "\" item " + std::to_string(i) + " must have 2, 3 or 4 numbers like the others";
                return false;
            }
            dim = p.size();
            uvs.push_back(q);
        }
        // Picks the SetUVs overload that matches the file, so two-number coordinates are stored as
        // Vec2 and not as padded Vec4.
        if (dim == 2) {
            std::vector<Vec2> v2;
            for (const auto& q : uvs) v2.emplace_back(q.x, q.y);
            mesh.SetUVs(c, v2);
        } else if (dim == 3) {
            std::vector<Vec3> v3;
            for (const auto& q : uvs) v3.emplace_back(q.x, q.y, q.z);
            mesh.SetUVs(c, v3);
        } else if (dim == 4) {
            mesh.SetUVs(c, uvs);
        }
    }
    // A plain "triangles" list is wrapped as a single sub-mesh, so one loop handles both forms.
    // When both keys are present, "submeshes" wins.
    data::Json subs = data::Json::array();
    if (json.contains("submeshes")) subs = json["submeshes"];
    else if (json.contains("triangles")) subs.push_back(json["triangles"]);
    if (!subs.is_array() || subs.empty()) {
        error = "a mesh needs \"triangles\" or \"submeshes\"";
        return false;
    }
    mesh.SetSubMeshCount(static_cast<int>(subs.size()));
    for (std::size_t s = 0; s < subs.size(); ++s) {
        const data::Json& list = subs[s];
        std::vector<int> idx;
        // An empty list passes, since 0 % 3 is 0, and gives a sub-mesh without triangles.
        bool ok = list.is_array() && list.size() % 3 == 0;
        for (std::size_t i = 0; ok && i < list.size(); ++i) {
            // The type is tested first because get() throws on a non-number. The range is compared
            // as long long, so a huge index is refused before it is narrowed to int.
            ok = list[i].is_number_integer() && list[i].get<long long>() >= 0 &&
                 list[i].get<long long>() < mesh.vertexCount();
            if (ok) idx.push_back(list[i].get<int>());
        }
        if (!ok) {
            error = "sub-mesh " + std::to_string(s) +
                    " must be whole-number vertex indices, three per triangle, each below " +
                    std::to_string(mesh.vertexCount());
            return false;
        }
        mesh.SetTriangles(std::move(idx), static_cast<int>(s));
    }
    // Comes after the triangles because computed normals are derived from them.
    if (normals.empty()) mesh.RecalculateNormals(); else mesh.SetNormals(std::move(normals));
    out = std::move(mesh);
    return true;
}

MeshPtr RenderAssets::LoadMesh(std::string_view nameOrPath, std::string_view where) {
    // Primitive names win over files, in any letter case, and never enter meshes_.
    if (auto type = ParsePrimitive(nameOrPath)) return Primitive(*type);
    const std::string rel(nameOrPath);
    if (auto it = meshes_.find(rel); it != meshes_.end()) return it->second;
    auto mesh = std::make_shared<Mesh>();
    std::string error;
    const auto file = assetsDir / rel;
    std::error_code ec;
    bool ok = false;
    if (!IsRelativeInside(rel)) {
        error = "is neither a primitive (Cube, Sphere, Capsule, Cylinder, Plane, Quad) nor a path inside the assets folder";
    } else if (!std::filesystem::is_regular_file(file, ec)) {
        error = "not found: no file " + file.string();
    } else if (auto json = data::ParseJsonFile(file, error); json) {
        ok = MeshFromJson(*json, *mesh, error);
        // MeshFromJson knows only the data, so the file name is added here.
        if (!ok) error = file.string() + ": " + error;
    }
    if (!ok) {
        log::Error("Mesh '{}' {}{}; a cube stands in", rel, error, Suffix(where));
        // A fresh cube rather than Primitive(), because the name and path are changed below and
        // the shared cube must keep its own.
        mesh = BuildPrimitive(PrimitiveType::Cube);
        mesh->name = rel + " (missing)";
    } else if (mesh->name.empty()) {
        mesh->name = std::filesystem::path(rel).stem().string();
    }
    mesh->assetPath = rel;
    meshes_[rel] = mesh;
    return mesh;
}

ModelPtr RenderAssets::LoadModel(std::string_view path, std::string& error) {
    const std::string rel(path);
    if (auto it = models_.find(rel); it != models_.end()) return it->second;
    if (!IsRelativeInside(rel)) {
        error = "'" + rel + "' is not a path inside the assets folder";
        return nullptr;
    }
    ModelPtr model = LoadModelFile(assetsDir / rel, rel, error);
    if (!model) return model;
    // Tries the texture files named by the model's materials right away. One that fails is logged,
    // and the model still loads.
    for (const ModelMesh& mesh : model->meshes)
        for (const MaterialPtr& m : mesh.materials)
            if (m) CheckTextures(*this, *m, "model " + rel);
    models_.emplace(rel, model);
    return model;
}

}  // namespace platform::render

namespace platform::data {

void FieldCodec<render::ModelPtr>::Read(const Json& j, render::ModelPtr& m, ReadContext& ctx) {
    m = nullptr;
    if (j.is_null()) return;
    // An empty string is an error here, whereas material and mesh fields take it to mean none.
    if (!j.is_string() || j.get<std::string>().empty())
        throw ReadError(std::string("expected the path of a model file, got ") + JsonKind(j));
    std::string error;
    if (ctx.world()) {
        m = render::RenderAssets::Of(*ctx.world()).LoadModel(j.get<std::string>(), error);
    } else {
        // Without a World there is no lasting cache, so this instance serves one field and is
        // dropped; the loaded model lives on through `m`.
        render::RenderAssets once;
        once.assetsDir = ctx.assetsDir;
        m = once.LoadModel(j.get<std::string>(), error);
    }
    if (!m) throw ReadError("model " + error);
}

Json FieldCodec<render::ModelPtr>::Write(const render::ModelPtr& m) {
    return m ? Json(m->assetPath) : Json(nullptr);
}

void FieldCodec<render::MaterialPtr>::Read(const Json& j, render::MaterialPtr& m, ReadContext& ctx) {
    m = nullptr;
    if (j.is_null()) return;
    if (j.is_object()) {
        // Each inline object becomes a material of its own, which is not entered in any
        // RenderAssets map.
        m = std::make_shared<render::Material>("inline material", "Standard");
        const std::string where = ctx.where.empty() ? std::string("inline material") : ctx.where;
        render::MaterialFromJson(j, where, *m);
        if (ctx.world()) {
            render::CheckTextures(render::RenderAssets::Of(*ctx.world()), *m, "inline material, " + where);
        } else {
            // Needed only to report bad texture paths, though the images it decodes stay in the
            // process-wide cache.
            render::RenderAssets once;
            once.assetsDir = ctx.assetsDir;
            render::CheckTextures(once, *m, "inline material, " + where);
        }
        return;
    }
    if (!j.is_string()) throw ReadError(std::string("expected a material path or object, got ") + JsonKind(j));
    const std::string path = j.get<std::string>();
    if (path.empty()) return;
    if (ctx.world()) {
        m = render::RenderAssets::Of(*ctx.world()).LoadMaterial(path, ctx.where);
    } else {
        render::RenderAssets once;
        once.assetsDir = ctx.assetsDir;
        m = once.LoadMaterial(path, ctx.where);
    }
}

Json FieldCodec<render::MaterialPtr>::Write(const render::MaterialPtr& m) {
    if (!m) return nullptr;
    // The path takes precedence over the contents, so changes made in memory to a material loaded
    // from a file are not written. A material without a path is written in full.
    if (!m->assetPath.empty()) return m->assetPath;
    return render::MaterialToJson(*m);
}

void FieldCodec<render::MeshPtr>::Read(const Json& j, render::MeshPtr& m, ReadContext& ctx) {
    m = nullptr;
    if (j.is_null()) return;
    if (j.is_object()) {
        auto mesh = std::make_shared<render::Mesh>();
        std::string error;
        if (!render::MeshFromJson(j, *mesh, error)) throw ReadError("inline mesh: " + error);
        m = mesh;
        return;
    }
    if (!j.is_string()) throw ReadError(std::string("expected a mesh name or path, got ") + JsonKind(j));
    const std::string name = j.get<std::string>();
    if (name.empty()) return;
    if (ctx.world()) {
        m = render::RenderAssets::Of(*ctx.world()).LoadMesh(name, ctx.where);
    } else {
        render::RenderAssets once;
        once.assetsDir = ctx.assetsDir;
        m = once.LoadMesh(name, ctx.where);
    }
}

Json FieldCodec<render::MeshPtr>::Write(const render::MeshPtr& m) {
    if (!m) return nullptr;
    // Primitives carry their name as assetPath, so a sphere is written as "Sphere", which LoadMesh
    // turns back into the shared mesh.
    if (!m->assetPath.empty()) return m->assetPath;
    return nullptr;  // meshes made in code are not written back
}

}  // namespace platform::data
