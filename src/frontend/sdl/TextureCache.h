#pragma once
// Textures on the GPU, uploaded once by name. Scene textures come decoded,
// with their mipmaps, from the World's render assets (which report a missing
// or broken file with the material and object); without those, images are
// read here with stb_image. An image that cannot be used is drawn as plain colour.
#include <filesystem>
#include <map>
#include <string>

#include "frontend/sdl/GlUtil.h"

namespace platform::render {
class RenderAssets;
class Texture;
}  // namespace platform::render

namespace frontend::sdl {

// How textures are sampled: trilinear always, anisotropic up to this many
// taps where the driver has it (1: off).
struct TextureFiltering {
    float anisotropy = 1;
    // Colour images hold sRGB values; sampling them as such gives linear light.
    bool srgb = false;
};

class TextureCache {
public:
    explicit TextureCache(std::filesystem::path assetsDir = {}) : assetsDir_(std::move(assetsDir)) {}
    void SetAssetsDir(std::filesystem::path dir) { assetsDir_ = std::move(dir); }
    // Where decoded scene textures come from (the current World's); null: read files here.
    void SetAssets(platform::render::RenderAssets* assets) { assets_ = assets; }
    // Changing the filtering re-samples the textures already uploaded.
    void SetFiltering(const TextureFiltering& filtering);
    // 0 when the image cannot be used. `name` is relative to the assets folder
    // ("textures/wood.png"); a name without extension tries .png and .jpg;
    // "models/x.glb#2" is image 2 inside that model file.
    GLuint Get(const std::string& name);
    void Clear() { textures_.clear(); }

private:
    Texture Upload(int width, int height, const unsigned char* pixels);
    Texture Upload(const platform::render::Texture& texture);
    void ApplyFiltering(GLuint id);

    std::filesystem::path assetsDir_;
    platform::render::RenderAssets* assets_ = nullptr;
    TextureFiltering filtering_;
    std::map<std::string, Texture> textures_;
};

}  // namespace frontend::sdl
