/*
 * Reads an image file into RGBA bytes and derives the smaller levels from it. LoadTextureFile
 * checks the size in the header, decodes, stores level 0 and hands over to BuildMipmaps, which
 * halves the last level until both sides are 1. Colour goes through the sRGB conversions on the
 * way, alpha does not. A failed load returns null and sets the error text; assetPath is left for
 * the caller to fill.
 */
#include "platform/render/Texture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <iterator>

#include <fmt/format.h>
#include <stb/stb_image.h>

namespace platform::render {
namespace {

// Colour bytes have only 256 values, so the costly power is worked out once for each: 255 gives
// 1.0 and 128 about 0.216.
const std::array<float, 256>& SrgbToLinear() {
    static const std::array<float, 256> table = [] {
        std::array<float, 256> t{};
        for (int i = 0; i < 256; ++i) {
            const float c = float(i) / 255.0f;
            t[std::size_t(i)] = c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
        }
        return t;
    }();
    return table;
}

std::uint8_t LinearToSrgb(float c) {
    // Keeps the rounded result within 0..255, so the cast to a byte cannot wrap.
    c = std::clamp(c, 0.0f, 1.0f);
    const float s = c <= 0.0031308f ? c * 12.92f : 1.055f * std::pow(c, 1.0f / 2.4f) - 0.055f;
    return static_cast<std::uint8_t>(std::lround(s * 255.0f));
}

}  // namespace

void BuildMipmaps(Texture& texture) {
    if (texture.levels.empty()) return;
    // Drops any levels built earlier, so a second call rebuilds the chain from level 0 instead of
    // adding to it.
    texture.levels.resize(1);
    const auto& lin = SrgbToLinear();
    // The sides shrink separately and stop at 1: 8 x 2 goes to 4 x 1, 2 x 1 and 1 x 1.
    while (texture.levels.back().width > 1 || texture.levels.back().height > 1) {
        const TextureLevel& src = texture.levels.back();
        TextureLevel dst;
        dst.width = std::max(1, src.width / 2);
        dst.height = std::max(1, src.height / 2);
        dst.rgba.resize(std::size_t(dst.width) * dst.height * 4);
        for (int y = 0; y < dst.height; ++y)
            for (int x = 0; x < dst.width; ++x) {
                // An odd side folds its last texel into the last pair.
                const int x0 = std::min(2 * x, src.width - 1), x1 = std::min(2 * x + 1, src.width - 1);
                // The clamp matters once a side is down to 1: both rows are then row 0, and the
                // average still has four samples.
                const int y0 = std::min(2 * y, src.height - 1), y1 = std::min(2 * y + 1, src.height - 1);
                const std::uint8_t* p[4] = {&src.rgba[(std::size_t(y0) * src.width + x0) * 4],
                                            &src.rgba[(std::size_t(y0) * src.width + x1) * 4],
                                            &src.rgba[(std::size_t(y1) * src.width + x0) * 4],
                                            &src.rgba[(std::size_t(y1) * src.width + x1) * 4]};
                std::uint8_t* out = &dst.rgba[(std::size_t(y) * dst.width + x) * 4];
                // Two black and two white texels average to 0.5 in linear light, which is stored
                // as 188; averaging the bytes themselves would give a darker 128.
                for (int c = 0; c < 3; ++c)
                    out[c] = LinearToSrgb((lin[p[0][c]] + lin[p[1][c]] + lin[p[2][c]] + lin[p[3][c]]) * 0.25f);
                // Alpha is plain coverage, not sRGB, so its bytes are averaged directly; the + 2
                // rounds to nearest.
                out[3] = static_cast<std::uint8_t>((p[0][3] + p[1][3] + p[2][3] + p[3][3] + 2) / 4);
            }
        // This may reallocate the levels and leave src dangling, so it has to stay the last step
        // of the pass.
        texture.levels.push_back(std::move(dst));
    }
}

std::shared_ptr<Texture> LoadTextureFile(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "not found: no file " + file.string();
        return nullptr;
    }
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.empty()) {
        error = file.string() + " is empty";
        return nullptr;
    }
    int w = 0, h = 0, n = 0;
    // The header first, so a huge or nonsense size is refused before decoding.
    if (!stbi_info_from_memory(bytes.data(), int(bytes.size()), &w, &h, &n)) {
        error = fmt::format("{} is not a PNG or JPEG image ({})", file.string(), stbi_failure_reason());
        return nullptr;
    }
    if (w <= 0 || h <= 0 || w > kMaxTextureSize || h > kMaxTextureSize) {
        error = fmt::format("{} is {} x {} pixels; a texture may be at most {} on a side", file.string(), w, h,
                            kMaxTextureSize);
        return nullptr;
    }
    // The final 4 asks for RGBA whatever channels the file has, as the four-byte stride used here
    // and in BuildMipmaps requires.
    unsigned char* pixels = stbi_load_from_memory(bytes.data(), int(bytes.size()), &w, &h, &n, 4);
    if (!pixels) {
        error = fmt::format("{} could not be decoded ({})", file.string(), stbi_failure_reason());
        return nullptr;
    }
    auto texture = std::make_shared<Texture>();
    TextureLevel base;
    base.width = w;
    base.height = h;
    base.rgba.assign(pixels, pixels + std::size_t(w) * h * 4);
    stbi_image_free(pixels);
    texture->levels.push_back(std::move(base));
    BuildMipmaps(*texture);
    return texture;
}

}  // namespace platform::render
