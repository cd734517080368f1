#pragma once
// Materials: a shader name and named shader properties (floats, ints,
// colours, vectors, texture paths). A material loaded by resource path is a
// shared asset; code that wants its own variant copies it (Material copies
// are independent). See docs/rendering-data.md for the file format.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

#include "platform/math/Math.h"

namespace platform::render {

class Material {
public:
    using Value = std::variant<float, int, Color, Vec4>;

    Material() = default;
    Material(std::string name, std::string shader) : name(std::move(name)), shader(std::move(shader)) {}

    std::string name;
    std::string shader = "Standard";
    // The resource path it was loaded by ("Materials/OutlineFill"); empty for
    // materials made in code or copied.
    std::string assetPath;
    // The magenta stand-in for a material that could not be loaded.
    bool fallback = false;

    // The main colour is the "_Color" property (white when unset); the main
    // texture is the "_MainTex" texture (empty when unset).
    Color color() const;
    void SetColor(const Color& c) { SetColor("_Color", c); }
    std::string mainTexture() const { return GetTexture("_MainTex"); }
    void SetMainTexture(std::string path) { SetTexture("_MainTex", std::move(path)); }

    // Setting a property of another kind replaces it. Reading a property that
    // is not there gives 0 (white for colours); floats and ints read as each
    // other, colours and vectors as each other.
    void SetFloat(std::string_view property, float value);
    void SetInt(std::string_view property, int value);
    void SetColor(std::string_view property, const Color& value);
    void SetVector(std::string_view property, const Vec4& value);
    void SetTexture(std::string_view property, std::string path);
    float GetFloat(std::string_view property) const;
    int GetInt(std::string_view property) const;
    Color GetColor(std::string_view property) const;
    Vec4 GetVector(std::string_view property) const;
    std::string GetTexture(std::string_view property) const;
    bool HasProperty(std::string_view property) const;

    const std::map<std::string, Value, std::less<>>& properties() const { return values_; }
    const std::map<std::string, std::string, std::less<>>& textures() const { return textures_; }

    // Grows with every property change (a renderer re-uploads uniforms).
    std::uint64_t version() const { return version_; }

private:
    const Value* Find(std::string_view property) const;
    void Put(std::string_view property, Value value);

    std::map<std::string, Value, std::less<>> values_;
    std::map<std::string, std::string, std::less<>> textures_;
    std::uint64_t version_ = 0;
};

using MaterialPtr = std::shared_ptr<Material>;

// A copy that belongs to the caller, named `name` (e.g. "OutlineFill (Instance)").
MaterialPtr CopyMaterial(const Material& original, std::string name);

}  // namespace platform::render
