#pragma once
// A font baked once into an alpha atlas (Latin with accents, Cyrillic,
// punctuation), and text laid out into glyph quads. No GL here, so layout is
// testable without a window.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace frontend::sdl {

// UTF-8 to code points; a broken sequence becomes U+FFFD and decoding goes on.
std::u32string DecodeUtf8(std::string_view text);

enum class HAlign { Left, Center, Right };

// One glyph's rectangle in layout space (pixels, y down from the top of the
// first line) and in the atlas (0..1).
struct GlyphQuad {
    float x0, y0, x1, y1;
    float u0, v0, u1, v1;
};

struct TextLayout {
    std::vector<GlyphQuad> quads;
    std::vector<float> lineWidths;
    float width = 0;   // widest line
    float height = 0;  // lines × line height
};

class FontAtlas {
public:
    static constexpr const char* kDefaultFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

    FontAtlas();
    ~FontAtlas();
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;

    // False with the reason (naming the file) in `error`.
    bool Load(const std::filesystem::path& ttf, std::string& error);
    // Starts baking `ttf` on a worker thread, so the window's first frame does
    // not wait for it: the next Load of the same file takes the result.
    static void BakeAhead(const std::filesystem::path& ttf);

    int atlasWidth() const { return atlasWidth_; }
    int atlasHeight() const { return atlasHeight_; }
    const std::vector<std::uint8_t>& bitmap() const { return bitmap_; }
    float bakedPixelSize() const { return kBakeSize; }

    bool HasGlyph(char32_t c) const { return glyphs_.count(c) != 0; }
    float LineHeight(float size) const { return lineGap_ * size / kBakeSize; }
    float Ascent(float size) const { return ascent_ * size / kBakeSize; }

    // Lines break at '\n' and, when maxWidth > 0, between words (a single word
    // wider than the box is broken between letters). Each line is aligned in
    // [0, maxWidth] (or in the widest line's width when there is no box).
    TextLayout Layout(std::string_view utf8, float size, float maxWidth, HAlign align,
                      float lineSpacing = 1.0f) const;

private:
    static constexpr float kBakeSize = 64.0f;
    struct Glyph {
        float x0, y0, x1, y1;  // offsets from the pen at the baked size
        float u0, v0, u1, v1;
        float advance;
    };
    const Glyph* Find(char32_t c) const;
    bool Bake(const std::filesystem::path& ttf, std::string& error);
    float Kern(char32_t a, char32_t b) const;

    std::vector<unsigned char> ttf_;
    struct Info;
    std::unique_ptr<Info> info_;
    std::unordered_map<char32_t, Glyph> glyphs_;
    std::vector<std::uint8_t> bitmap_;
    int atlasWidth_ = 0, atlasHeight_ = 0;
    float ascent_ = 0, lineGap_ = 0;
};

}  // namespace frontend::sdl
