#pragma once
// Textures read with stb_image from the assets folder, loaded once. A missing
// or broken image is reported once and drawn as plain colour.
#include <filesystem>
#include <map>
#include <string>

#include "frontend/sdl/GlUtil.h"

namespace frontend::sdl {

class TextureCache {
public:
    explicit TextureCache(std::filesystem::path assetsDir = {}) : assetsDir_(std::move(assetsDir)) {}
    void SetAssetsDir(std::filesystem::path dir) { assetsDir_ = std::move(dir); }
    // 0 when the image cannot be used. `name` is relative to the assets folder
    // ("textures/wood.png"); a name without extension tries .png and .jpg;
    // "models/x.glb#2" is image 2 inside that model file.
    GLuint Get(const std::string& name);
    void Clear() { textures_.clear(); }

private:
    std::filesystem::path assetsDir_;
    std::map<std::string, Texture> textures_;
};

}  // namespace frontend::sdl
