/*
 * Bakes a TrueType font into a single-channel bitmap with glyph metrics, and lays out UTF-8 text
 * as quads that refer to that bitmap. Load takes over the result of BakeAhead if that was started
 * for the same path, and otherwise calls Bake on the spot. Layout decodes the text, breaks it into
 * lines and places the glyphs, scaling measures stored at kBakeSize to the wanted size. The font
 * bytes in ttf_ have to live as long as info_, since kerning is read from them during layout.
 */
#include "frontend/sdl/FontAtlas.h"

#include <algorithm>
#include <future>
#include <mutex>
#include <cmath>
#include <fstream>
#include <iterator>

#include <stb_rect_pack.h>
#include <stb_truetype.h>

namespace frontend::sdl {

// Bad input never fails: a byte that starts no valid sequence becomes one U+FFFD and decoding
// resumes at the next byte, so good text after it survives. As a valid case, E2 82 AC starts with
// 2, grows to 0x82 and ends as 0x20AC, the euro sign.
std::u32string DecodeUtf8(std::string_view s) {
    // Smallest code point that needs each number of extra bytes. C0 80 decodes to 0, below 0x80,
    // so it is refused as overlong and yields two replacement characters.
    static constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
    std::u32string out;
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        const auto b = static_cast<unsigned char>(s[i]);
        int extra = 0;
        char32_t cp = 0;
        if (b < 0x80) {
            out.push_back(b);
            ++i;
            continue;
        } else if ((b & 0xE0) == 0xC0) {
            extra = 1;
            cp = b & 0x1F;
        } else if ((b & 0xF0) == 0xE0) {
            extra = 2;
            cp = b & 0x0F;
        } else if ((b & 0xF8) == 0xF0) {
            extra = 3;
            cp = b & 0x07;
        } else {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // The index of the last continuation byte must lie inside the string, which catches a
        // sequence cut off at the end.
        bool ok = i + extra < s.size();
        for (int k = 1; ok && k <= extra; ++k) {
            const auto c = static_cast<unsigned char>(s[i + k]);
            if ((c & 0xC0) != 0x80) ok = false;
            else cp = (cp << 6) | (c & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are broken too.
        if (!ok || cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += extra + 1;
    }
    return out;
}

struct FontAtlas::Info {
    stbtt_fontinfo font;
};

// Constructor and destructor are defined here, after Info, because destroying info_ needs the
// complete type.
FontAtlas::FontAtlas() = default;
FontAtlas::~FontAtlas() = default;

namespace {

// One bake ahead at a time: the default font, started when the window opens.
struct AheadBake {
    // Guards both the path and the future, which are set and matched as a pair.
    std::mutex mutex;
    std::filesystem::path file;
    // A null atlas means the bake failed, and the string then says why. The future is valid from
    // the start of a bake until Load collects it.
    std::future<std::pair<std::unique_ptr<FontAtlas>, std::string>> result;
};
AheadBake& Ahead() {
    // Created on first use. If nobody collects the result, destroying the future at exit waits for
    // the worker to finish.
    static AheadBake ahead;
    return ahead;
}

}  // namespace

void FontAtlas::BakeAhead(const std::filesystem::path& ttf) {
    AheadBake& ahead = Ahead();
    std::lock_guard lock(ahead.mutex);
    // An uncollected bake is kept, even when this call names another file.
    if (ahead.result.valid()) return;
    ahead.file = ttf;
    // The path is captured by copy, since the caller's reference may be gone before the thread
    // reads it. The worker fills an atlas of its own and shares nothing until the future is ready.
    ahead.result = std::async(std::launch::async, [ttf] {
        auto atlas = std::make_unique<FontAtlas>();
        std::string error;
        if (!atlas->Bake(ttf, error)) atlas.reset();
        return std::make_pair(std::move(atlas), error);
    });
}

bool FontAtlas::Load(const std::filesystem::path& file, std::string& error) {
    AheadBake& ahead = Ahead();
    std::unique_lock lock(ahead.mutex);
    if (ahead.result.valid() && ahead.file == file) {
        // Waits here if the bake is still running, with the mutex held. Taking the result also
        // empties the future, so a later Load of the same file bakes anew and BakeAhead may start
        // again.
        auto [atlas, reason] = ahead.result.get();
        lock.unlock();
        if (!atlas) {
            error = reason;
            return false;
        }
        // The font data moves with its buffer, so the parsed font still points into it.
        ttf_ = std::move(atlas->ttf_);
        info_ = std::move(atlas->info_);
        glyphs_ = std::move(atlas->glyphs_);
        bitmap_ = std::move(atlas->bitmap_);
        atlasWidth_ = atlas->atlasWidth_;
        atlasHeight_ = atlas->atlasHeight_;
        ascent_ = atlas->ascent_;
        lineGap_ = atlas->lineGap_;
        return true;
    }
    // Bake is slow and uses none of the shared state, so the lock is not held through it.
    lock.unlock();
    return Bake(file, error);
}

bool FontAtlas::Bake(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "font " + file.string() + ": cannot be read";
        return false;
    }
    ttf_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    info_ = std::make_unique<Info>();
    // The empty check comes first because the stb calls read the header straight from the buffer.
    // Index 0 picks the first font when the file is a collection.
    if (ttf_.empty() || !stbtt_InitFont(&info_->font, ttf_.data(), stbtt_GetFontOffsetForIndex(ttf_.data(), 0))) {
        error = "font " + file.string() + ": not a TrueType font";
        return false;
    }

    // What the game's six languages need, plus typographic punctuation and arrows.
    struct Range {
        int first, count;
    };
    // The second number is a count, not an end: 0x20 with 0x5F covers 0x20 to 0x7E.
    static constexpr Range kRanges[] = {
        {0x20, 0x5F},     // ASCII
        {0xA0, 0xE0},     // Latin-1 supplement and Latin Extended-A
        {0x400, 0x60},    // Cyrillic
        {0x490, 0x30},    // Cyrillic letters with hooks
        {0x2010, 0x18},   // dashes, quotes, bullet, ellipsis
        {0x20AC, 1},      // euro
        {0x2122, 1},      // trade mark
        {0x2190, 0x0A},   // arrows (the story book's next-page button)
        {0xFFFD, 1},      // replacement character
    };
    std::vector<std::vector<stbtt_packedchar>> packed;
    // Tries sides of 1024, 2048 and 4096 and stops at the first that holds all glyphs; every try
    // starts with a cleared bitmap.
    for (int side = 1024; side <= 4096; side *= 2) {
        atlasWidth_ = atlasHeight_ = side;
        bitmap_.assign(std::size_t(side) * side, 0);
        stbtt_pack_context pc;
        // Room round each glyph, so the smaller mip levels do not blend neighbours.
        if (!stbtt_PackBegin(&pc, bitmap_.data(), side, side, 0, 4, nullptr)) break;
        stbtt_PackSetOversampling(&pc, 1, 1);
        std::vector<stbtt_pack_range> ranges;
        // The outer vector gets its full size before any pointer into it is taken, so the chardata
        // pointers below stay valid while packing.
        packed.assign(std::size(kRanges), {});
        for (std::size_t r = 0; r < std::size(kRanges); ++r) {
            packed[r].resize(kRanges[r].count);
            stbtt_pack_range pr{};
            pr.font_size = kBakeSize;
            pr.first_unicode_codepoint_in_range = kRanges[r].first;
            pr.num_chars = kRanges[r].count;
            pr.chardata_for_range = packed[r].data();
            ranges.push_back(pr);
        }
        const int ok = stbtt_PackFontRanges(&pc, ttf_.data(), 0, ranges.data(), static_cast<int>(ranges.size()));
        stbtt_PackEnd(&pc);
        if (ok) break;
        if (side == 4096) {
            error = "font " + file.string() + ": glyphs do not fit the atlas";
            return false;
        }
    }

    glyphs_.clear();
    for (std::size_t r = 0; r < std::size(kRanges); ++r)
        for (int k = 0; k < kRanges[r].count; ++k) {
            const char32_t cp = static_cast<char32_t>(kRanges[r].first + k);
            // Code points the font lacks would show its empty box; leave them
            // out so they fall back to a visible '?'.
            if (cp != ' ' && stbtt_FindGlyphIndex(&info_->font, static_cast<int>(cp)) == 0) continue;
            const stbtt_packedchar& p = packed[r][k];
            Glyph g;
            // Offsets are pixels at kBakeSize from the pen position on the baseline, with y
            // pointing down, so the top of a letter is usually negative.
            g.x0 = p.xoff;
            g.y0 = p.yoff;
            g.x1 = p.xoff2;
            g.y1 = p.yoff2;
            // Texel positions are divided by the side that finally fitted: 512 in a 2048 atlas
            // becomes 0.25.
            g.u0 = p.x0 / float(atlasWidth_);
            g.v0 = p.y0 / float(atlasHeight_);
            g.u1 = p.x1 / float(atlasWidth_);
            g.v1 = p.y1 / float(atlasHeight_);
            g.advance = p.xadvance;
            glyphs_[cp] = g;
        }
    int asc = 0, desc = 0, gap = 0;
    stbtt_GetFontVMetrics(&info_->font, &asc, &desc, &gap);
    const float scale = stbtt_ScaleForPixelHeight(&info_->font, kBakeSize);
    ascent_ = asc * scale;
    // Holds the whole distance between baselines, not just the gap. The descent is negative, so
    // subtracting it adds: 800, -200 and 90 make 1090 font units before scaling.
    lineGap_ = (asc - desc + gap) * scale;
    return true;
}

// Null is returned only when the font lacks '?' as well, so callers have to check. The pointer
// leads into glyphs_ and must not be kept across another Load.
const FontAtlas::Glyph* FontAtlas::Find(char32_t c) const {
    if (auto it = glyphs_.find(c); it != glyphs_.end()) return &it->second;
    if (auto it = glyphs_.find(U'?'); it != glyphs_.end()) return &it->second;
    return nullptr;
}

float FontAtlas::Kern(char32_t a, char32_t b) const {
    // A zero `a` means there is no previous character. The result is in pixels at kBakeSize;
    // callers scale it themselves.
    if (!info_ || !a) return 0;
    const float scale = stbtt_ScaleForPixelHeight(&info_->font, kBakeSize);
    return stbtt_GetCodepointKernAdvance(&info_->font, static_cast<int>(a), static_cast<int>(b)) * scale;
}

TextLayout FontAtlas::Layout(std::string_view utf8, float size, float maxWidth, HAlign align,
                             float lineSpacing) const {
    TextLayout out;
    if (glyphs_.empty() || size <= 0) return out;
    const float k = size / kBakeSize;
    const std::u32string text = DecodeUtf8(utf8);

    // Break into lines of code points first, then place them.
    auto advanceOf = [&](char32_t prev, char32_t c) {
        const Glyph* g = Find(c);
        return g ? (g->advance + Kern(prev, c)) * k : 0.0f;
    };
    std::vector<std::u32string> lines;
    std::u32string line;
    float lineW = 0;
    std::size_t lastSpace = std::u32string::npos;
    for (char32_t c : text) {
        // Dropping carriage returns makes CRLF count as a single break.
        if (c == U'\r') continue;
        if (c == U'\n') {
            lines.push_back(line);
            line.clear();
            lineW = 0;
            lastSpace = std::u32string::npos;
            continue;
        }
        const float adv = advanceOf(line.empty() ? 0 : line.back(), c);
        // A space never causes a break, so spaces may hang over the edge. The test for an empty
        // line lets a character wider than the box stand alone instead of leaving an empty line
        // before it.
        if (maxWidth > 0 && lineW + adv > maxWidth && !line.empty() && c != U' ') {
            // Goes back to the last space, which is dropped: if the 'a' of "the cat" overflows,
            // "the" is finished and "c" opens the next line, with 'a' added below. Without a space
            // the word is cut before c.
            if (lastSpace != std::u32string::npos) {
                std::u32string rest = line.substr(lastSpace + 1);
                line.erase(lastSpace);
                lines.push_back(line);
                line = rest;
            } else {
                lines.push_back(line);
                line.clear();
            }
            lastSpace = std::u32string::npos;
            lineW = 0;
            // The carried-over part is measured afresh, because its first character no longer has
            // a neighbour to kern with. It holds no space, which is why lastSpace was reset.
            for (std::size_t i = 0; i < line.size(); ++i) lineW += advanceOf(i ? line[i - 1] : 0, line[i]);
            lineW += advanceOf(line.empty() ? 0 : line.back(), c);
            line.push_back(c);
            continue;
        }
        if (c == U' ') lastSpace = line.size();
        line.push_back(c);
        lineW += adv;
    }
    // The last line is added even when empty, so "a" followed by a newline counts as two lines.
    lines.push_back(line);

    const float lineH = LineHeight(size) * lineSpacing;
    std::vector<float> widths;
    for (const auto& l : lines) {
        float w = 0;
        for (std::size_t i = 0; i < l.size(); ++i) w += advanceOf(i ? l[i - 1] : 0, l[i]);
        // Trailing spaces do not push a centred or right-aligned line aside.
        for (std::size_t i = l.size(); i > 0 && l[i - 1] == U' '; --i) w -= advanceOf(i > 1 ? l[i - 2] : 0, U' ');
        widths.push_back(std::max(0.0f, w));
        out.width = std::max(out.width, widths.back());
    }
    // Without a maximum width, lines are aligned against the widest of them.
    const float box = maxWidth > 0 ? maxWidth : out.width;
    for (std::size_t li = 0; li < lines.size(); ++li) {
        const auto& l = lines[li];
        // Centring a line of 120 in a box of 200 starts it at 40.
        float x = align == HAlign::Left ? 0 : align == HAlign::Center ? (box - widths[li]) * 0.5f : box - widths[li];
        const float baseline = li * lineH + Ascent(size);
        for (std::size_t i = 0; i < l.size(); ++i) {
            const Glyph* g = Find(l[i]);
            if (!g) continue;
            // Kerning goes in before the glyph and the advance after it, the same sum advanceOf
            // made, so placed lines match their measured widths.
            x += (i ? Kern(l[i - 1], l[i]) : 0) * k;
            // Spaces and glyphs without ink move the pen but produce no quad.
            if (l[i] != U' ' && g->x1 > g->x0)
                out.quads.push_back({x + g->x0 * k, baseline + g->y0 * k, x + g->x1 * k, baseline + g->y1 * k,
                                     g->u0, g->v0, g->u1, g->v1});
            x += g->advance * k;
        }
    }
    out.lineWidths = std::move(widths);
    out.height = lines.size() * lineH;
    return out;
}

}  // namespace frontend::sdl
