/*
 * Collects coloured, textured triangles in pixel coordinates and hands them to OpenGL in one draw
 * call per run of equal texture and mode. The shape methods append to one shared vertex vector,
 * and UseTexture empties it before either setting changes, so later shapes still paint over
 * earlier ones. Init comes first, with a current GL context; shapes then belong between Begin,
 * which sets the state they rely on, and End, which draws the last run. The bound texture and the
 * alpha-only mode are remembered in members, so other code must not change them in between.
 */
#include "frontend/sdl/Batch2D.h"

#include <cmath>

#include "platform/app/Log.h"

namespace frontend::sdl {
namespace {

// Maps pixels to clip space and turns y over, as clip space points up. On a 1280x720 screen (0,0)
// becomes (-1,1), (640,360) becomes (0,0) and (1280,720) becomes (1,-1).
const char* kVertex = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPos.x / uScreen.x * 2.0 - 1.0, 1.0 - aPos.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

// In alpha-only mode the red channel is glyph coverage: it becomes the alpha of a white texel,
// which the vertex colour then tints.
const char* kFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
uniform int uAlphaOnly;
out vec4 fragColor;
void main() {
    vec4 t = texture(uTex, vUv);
    if (uAlphaOnly == 1) t = vec4(1.0, 1.0, 1.0, t.r);
    fragColor = t * vColor;
}
)";

}  // namespace

bool Batch2D::Init(std::string& error) {
    if (!program_.Build("ui", kVertex, kFragment, error)) return false;
    // Without the font the game still runs, only without words.
    std::string fontError;
    const bool haveFont = font_.Load(FontAtlas::kDefaultFont, fontError);
    if (!haveFont) platform::log::Error("{}; texts are not drawn (install fonts-dejavu-core)", fontError);
    vao_ = MakeVertexArray();
    vbo_ = MakeBuffer();
    glBindVertexArray(vao_.get());
    glBindBuffer(GL_ARRAY_BUFFER, vbo_.get());
    glEnableVertexAttribArray(0);
    // The byte offsets 0, 8 and 16 mirror Vertex: two floats of position, two of uv, four of
    // colour. Changing that struct means changing these calls. Each call also records the buffer
    // bound at that moment, so vbo_ has to be bound before it.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(8));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(16));
    glBindVertexArray(0);

    const unsigned char white[4] = {255, 255, 255, 255};
    // Solid shapes sample this single white texel, which leaves their vertex colour unchanged, so
    // they need no shader of their own.
    white_ = MakeRgbaTexture(1, 1, white, false);

    fontTexture_ = MakeTexture();
    glBindTexture(GL_TEXTURE_2D, fontTexture_.get());
    // Rows are packed without padding. With GL's default alignment of 4, the levels 2 and 1 pixels
    // wide would be read with gaps after each row.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const unsigned char blank = 0;
    // Text is drawn from a quarter to twice the baked size: mip levels keep the
    // small sizes smooth instead of sparkling. They are averaged here: the
    // software driver's glGenerateMipmap takes a third of a second for this atlas.
    int w = haveFont ? font_.atlasWidth() : 1, h = haveFont ? font_.atlasHeight() : 1;
    std::vector<std::uint8_t> level = haveFont ? font_.bitmap() : std::vector<std::uint8_t>{blank};
    for (int i = 0;; ++i) {
        glTexImage2D(GL_TEXTURE_2D, i, GL_R8, w, h, 0, GL_RED, GL_UNSIGNED_BYTE, level.data());
        if (w == 1 && h == 1) break;
        const int nw = std::max(1, w / 2), nh = std::max(1, h / 2);
        std::vector<std::uint8_t> next(std::size_t(nw) * nh);
        for (int y = 0; y < nh; ++y)
            for (int x = 0; x < nw; ++x) {
                // The clamp matters once one side has shrunk to 1 and the other has not: both
                // samples then come from the same row or column.
                const int x0 = std::min(2 * x, w - 1), x1 = std::min(2 * x + 1, w - 1);
                const int y0 = std::min(2 * y, h - 1), y1 = std::min(2 * y + 1, h - 1);
                // Adding 2 rounds to nearest: texels 255, 255, 0, 0 sum to 510, and 512 / 4 gives
                // 128.
                next[std::size_t(y) * nw + x] = std::uint8_t(
                    (level[std::size_t(y0) * w + x0] + level[std::size_t(y0) * w + x1] + level[std::size_t(y1) * w + x0] +
                     level[std::size_t(y1) * w + x1] + 2) / 4);
            }
        level = std::move(next);
        w = nw;
        h = nh;
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return true;
}

void Batch2D::Begin(int width, int height) {
    // The shader divides by the screen size, so a zero-sized window must not reach it.
    width_ = std::max(1, width);
    height_ = std::max(1, height);
    vertices_.clear();
    // These two must agree with the texture and uAlphaOnly set below, because UseTexture skips the
    // GL calls when they match its arguments.
    currentTexture_ = white_.get();
    currentAlphaOnly_ = false;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_STENCIL_TEST);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that coverage adds up in the target: 0.5 over 0.5 gives 0.75,
    // where the colour factors would give 0.5.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glViewport(0, 0, width_, height_);
    program_.Use();
    program_.Set("uScreen", platform::Vec2(width_, height_));
    program_.Set("uTex", 0);
    program_.Set("uAlphaOnly", 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, currentTexture_);
    glBindVertexArray(vao_.get());
}

void Batch2D::UseTexture(GLuint texture, bool alphaOnly) {
    // Replacing 0 before the comparison lets consecutive solid shapes share a batch.
    if (texture == 0) texture = white_.get();
    if (texture == currentTexture_ && alphaOnly == currentAlphaOnly_) return;
    // The waiting vertices were made for the old texture and mode, so they must be drawn before
    // either changes.
    Flush();
    currentTexture_ = texture;
    currentAlphaOnly_ = alphaOnly;
    glBindTexture(GL_TEXTURE_2D, texture);
    program_.Set("uAlphaOnly", alphaOnly ? 1 : 0);
}

void Batch2D::Quad(float x0, float y0, float x1, float y1, const platform::Vec4& c, GLuint texture,
                   float u0, float v0, float u1, float v1) {
    const platform::Vec2 corners[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    const platform::Vec2 uv[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
    Quad4(corners, c, texture, uv);
}

void Batch2D::Quad4(const platform::Vec2 p[4], const platform::Vec4& c, GLuint texture,
                    const platform::Vec2 uv[4]) {
    // Returning before UseTexture keeps an invisible shape from splitting the batch.
    if (c.a <= 0) return;
    UseTexture(texture, false);
    static const platform::Vec2 kUnit[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    if (!uv) uv = kUnit;
    // Two triangles that share the diagonal from corner 0 to corner 2.
    for (int i : {0, 1, 2, 0, 2, 3})
        vertices_.push_back({p[i].x, p[i].y, uv[i].x, uv[i].y, c.r, c.g, c.b, c.a});
}

void Batch2D::Triangle(const platform::Vec2& a, const platform::Vec2& b, const platform::Vec2& c,
                       const platform::Vec4& col, GLuint texture, const platform::Vec2* uv) {
    if (col.a <= 0) return;
    UseTexture(texture, false);
    const platform::Vec2 p[3] = {a, b, c};
    // Without uv every corner samples (0,0), so a texture given alone contributes just the colour
    // found there.
    for (int i = 0; i < 3; ++i)
        vertices_.push_back({p[i].x, p[i].y, uv ? uv[i].x : 0, uv ? uv[i].y : 0, col.r, col.g, col.b, col.a});
}

void Batch2D::Frame(float x, float y, float w, float h, float t, const platform::Vec4& c) {
    Rect(x, y, w, t, c);
    Rect(x, y + h - t, w, t, c);
    // The side bars leave out the top and bottom ones, so a translucent frame has no darker
    // corners: with h 50 and t 2 they are 46 tall.
    Rect(x, y + t, t, h - 2 * t, c);
    Rect(x + w - t, y + t, t, h - 2 * t, c);
}

void Batch2D::Circle(float cx, float cy, float r, const platform::Vec4& c, int segments) {
    if (c.a <= 0 || r <= 0) return;
    UseTexture(0, false);
    for (int i = 0; i < segments; ++i) {
        // The product is a float before the division, so no step is lost to integer arithmetic.
        // The default 32 segments span 11.25 degrees each and use 96 vertices.
        const float a0 = 6.2831853f * i / segments, a1 = 6.2831853f * (i + 1) / segments;
        vertices_.push_back({cx, cy, 0, 0, c.r, c.g, c.b, c.a});
        vertices_.push_back({cx + r * std::cos(a0), cy + r * std::sin(a0), 0, 0, c.r, c.g, c.b, c.a});
        vertices_.push_back({cx + r * std::cos(a1), cy + r * std::sin(a1), 0, 0, c.r, c.g, c.b, c.a});
    }
}

platform::Vec2 Batch2D::Text(std::string_view utf8, float x, float y, float w, float h, float size,
                             const platform::Vec4& c, HAlign align, float vAlign, bool wrap) {
    if (utf8.empty() || size <= 0) return {0, 0};
    // A width of 0 turns wrapping off; the layout then aligns its lines against the widest one,
    // and the block as a whole is shifted into the box below.
    const TextLayout layout = font_.Layout(utf8, size, wrap ? w : 0, align);
    float ox = x;
    if (!wrap && w > 0) {
        // Unwrapped text still aligns inside its box.
        if (align == HAlign::Center) ox = x + (w - layout.width) * 0.5f;
        else if (align == HAlign::Right) ox = x + w - layout.width;
    }
    // The free height is shared out by vAlign: a box of 100 with text of 40 and vAlign 0.5 starts
    // 30 down. Text taller than its box makes this negative and sticks out above for any vAlign
    // over 0.
    const float oy = y + (h - layout.height) * vAlign;
    // A fully transparent colour draws nothing but still returns the size, so text can be measured
    // this way.
    if (c.a > 0) {
        UseTexture(fontTexture_.get(), true);
        for (const GlyphQuad& g : layout.quads) {
            const float x0 = ox + g.x0, y0 = oy + g.y0, x1 = ox + g.x1, y1 = oy + g.y1;
            // Corners run as in Quad4: 0 and 3 are on the left, 0 and 1 on top.
            for (int i : {0, 1, 2, 0, 2, 3}) {
                const float vx = (i == 0 || i == 3) ? x0 : x1, vy = (i < 2) ? y0 : y1;
                const float vu = (i == 0 || i == 3) ? g.u0 : g.u1, vv = (i < 2) ? g.v0 : g.v1;
                vertices_.push_back({vx, vy, vu, vv, c.r, c.g, c.b, c.a});
            }
        }
    }
    return {layout.width, layout.height};
}

void Batch2D::Flush() {
    if (vertices_.empty()) return;
    glBindBuffer(GL_ARRAY_BUFFER, vbo_.get());
    // Respecifying the whole store on each flush lets the driver supply fresh memory while an
    // earlier draw may still be reading the old one.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)),
                 vertices_.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
    vertices_.clear();
}

void Batch2D::End() {
    // The last run has had no texture change to push it out, so it is drawn here, while the vertex
    // array and blending are still set.
    Flush();
    glBindVertexArray(0);
    glDisable(GL_BLEND);
}

}  // namespace frontend::sdl
