/*
 * Stores shader properties in two maps, one for numeric values and colours held as a variant and
 * one for texture paths, and converts between related kinds when they are read. The value setters
 * go through Put and the value getters through Find. Each write raises version_, even when the new
 * value equals the old one. As the maps are separate, a float and a texture can exist under the
 * same name.
 */
#include "platform/render/Material.h"

namespace platform::render {

const Material::Value* Material::Find(std::string_view property) const {
    // The map compares with std::less<>, so a string_view is looked up directly; Put builds a
    // std::string only for a new key.
    auto it = values_.find(property);
    return it == values_.end() ? nullptr : &it->second;
}

void Material::Put(std::string_view property, Value value) {
    auto it = values_.find(property);
    if (it == values_.end())
        values_.emplace(std::string(property), std::move(value));
    else
        it->second = std::move(value);
    ++version_;
}

Color Material::color() const { return GetColor("_Color"); }

void Material::SetFloat(std::string_view property, float value) { Put(property, value); }
void Material::SetInt(std::string_view property, int value) { Put(property, value); }
void Material::SetColor(std::string_view property, const Color& value) { Put(property, value); }
void Material::SetVector(std::string_view property, const Vec4& value) { Put(property, value); }

void Material::SetTexture(std::string_view property, std::string path) {
    auto it = textures_.find(property);
    if (it == textures_.end())
        textures_.emplace(std::string(property), std::move(path));
    else
        it->second = std::move(path);
    ++version_;
}

float Material::GetFloat(std::string_view property) const {
    const Value* v = Find(property);
    if (!v) return 0;
    if (auto* f = std::get_if<float>(v)) return *f;
    if (auto* i = std::get_if<int>(v)) return static_cast<float>(*i);
    return 0;
}

int Material::GetInt(std::string_view property) const {
    const Value* v = Find(property);
    if (!v) return 0;
    if (auto* i = std::get_if<int>(v)) return *i;
    // The cast cuts towards zero, so a stored 2.7 reads as 2 and -2.7 as -2.
    if (auto* f = std::get_if<float>(v)) return static_cast<int>(*f);
    return 0;
}

Color Material::GetColor(std::string_view property) const {
    const Value* v = Find(property);
    if (!v) return Color::White();
    if (auto* c = std::get_if<Color>(v)) return *c;
    if (auto* q = std::get_if<Vec4>(v)) return {q->x, q->y, q->z, q->w};
    return Color::White();
}

Vec4 Material::GetVector(std::string_view property) const {
    const Value* v = Find(property);
    if (!v) return Vec4(0);
    if (auto* q = std::get_if<Vec4>(v)) return *q;
    if (auto* c = std::get_if<Color>(v)) return {c->r, c->g, c->b, c->a};
    return Vec4(0);
}

std::string Material::GetTexture(std::string_view property) const {
    auto it = textures_.find(property);
    return it == textures_.end() ? std::string() : it->second;
}

bool Material::HasProperty(std::string_view property) const {
    return values_.find(property) != values_.end() || textures_.find(property) != textures_.end();
}

MaterialPtr CopyMaterial(const Material& original, std::string name) {
    // This copies every member, so the version goes on from the original's count and the fallback
    // flag is carried over.
    auto copy = std::make_shared<Material>(original);
    copy->name = std::move(name);
    // With the path emptied, the copy no longer passes for the asset loaded from that path.
    copy->assetPath.clear();
    return copy;
}

}  // namespace platform::render
