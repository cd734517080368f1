#pragma once
// Textures: images below the assets folder (PNG or JPEG), decoded on the CPU
// with their whole mipmap chain, so the headless run holds the same data the
// window uploads and a broken file is found at load, not at the first draw.
// A texture is an immutable shared asset.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace platform::render {

struct TextureLevel {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;  // top row first, 4 bytes a pixel
};

class Texture {
public:
    std::string assetPath;            // as materials name it ("textures/wood.png")
    std::vector<TextureLevel> levels;  // level 0 is the image, each next one half as big, down to 1 x 1

    int width() const { return levels.empty() ? 0 : levels.front().width; }
    int height() const { return levels.empty() ? 0 : levels.front().height; }
};

using TexturePtr = std::shared_ptr<const Texture>;

// Images larger than this on a side are refused: nothing we ship needs it, and
// a corrupt header must not ask for gigabytes.
constexpr int kMaxTextureSize = 8192;

// Decodes `file` and builds its mipmaps (each level averages 2 x 2 texels of
// the one above in linear light, so a texture does not darken when it is far).
// Null with the reason in `error` when the file is missing or not an image.
std::shared_ptr<Texture> LoadTextureFile(const std::filesystem::path& file, std::string& error);

// The mip chain of an RGBA image (its first level already filled in).
void BuildMipmaps(Texture& texture);

}  // namespace platform::render
