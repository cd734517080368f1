#pragma once
// An Image's sprite, named in scene files: one of the shapes the interface
// drawer makes itself ("circle", "knob"), an image file under assets/sprites/
// named without its extension ("lock" → sprites/lock.png), or a path inside
// the assets folder ("textures/wood.png").
//
// A name that matches none of these is reported when the scene is read, with
// the file, the object and the name, and the image then draws as a plain
// magenta rectangle, so the hole is seen on screen and the game goes on.
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/data/FieldCodec.h"

namespace platform::ui {

class SpriteName {
public:
    SpriteName() = default;
    SpriteName(std::string name) : name_(std::move(name)) {}
    SpriteName(const char* name) : name_(name) {}

    // The name the interface drawer uses; empty for a plain rectangle.
    const std::string& name() const { return name_; }
    operator const std::string&() const { return name_; }
    bool empty() const { return name_.empty(); }
    // The name the scene asked for when nothing answers to it, else empty.
    const std::string& missing() const { return missing_; }
    bool isMissing() const { return !missing_.empty(); }

    // Checks `name` against the built-in shapes and the files under `assetsDir`;
    // an unknown one leaves the sprite empty and remembers it as missing.
    // Returns the problem, or empty when the name is usable.
    std::string Resolve(std::string name, const std::filesystem::path& assetsDir);

    friend bool operator==(const SpriteName& a, std::string_view b) { return a.name_ == b; }

private:
    std::string name_;
    std::string missing_;
};

// The shapes drawn without an image file.
bool IsBuiltInSprite(std::string_view name);

// The file a sprite name stands for ("lock" → assets/sprites/lock.png), or an
// empty path with the reason in `problem`.
std::filesystem::path FindSpriteFile(const std::filesystem::path& assetsDir, std::string_view name,
                                     std::string& problem);

}  // namespace platform::ui

namespace platform::data {

template <>
struct FieldCodec<ui::SpriteName> {
    // An unknown name is logged with the place being read; it never fails the load.
    static void Read(const Json& j, ui::SpriteName& v, ReadContext& ctx);
    // The name as the scene gave it, found or not.
    static Json Write(const ui::SpriteName& v);
    static void Remap(ui::SpriteName&, const RefRemap&) {}
};

}  // namespace platform::data
