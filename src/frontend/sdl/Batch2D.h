#pragma once
// Screen-space drawing of coloured, textured quads in pixels (origin top-left),
// batched per texture: the user interface, texts and the ad card.
#include <string_view>
#include <vector>

#include "frontend/sdl/FontAtlas.h"
#include "frontend/sdl/GlUtil.h"

namespace frontend::sdl {

class Batch2D {
public:
    // False with the reason when the shaders or the font cannot be made.
    bool Init(std::string& error);

    void Begin(int width, int height);
    // Solid when `texture` is 0.
    void Quad(float x0, float y0, float x1, float y1, const platform::Vec4& color, GLuint texture = 0,
              float u0 = 0, float v0 = 0, float u1 = 1, float v1 = 1);
    // Four corners in order top-left, top-right, bottom-right, bottom-left (rotated knobs, fills).
    void Quad4(const platform::Vec2 corners[4], const platform::Vec4& color, GLuint texture = 0,
               const platform::Vec2 uv[4] = nullptr);
    void Rect(float x, float y, float w, float h, const platform::Vec4& color) {
        Quad(x, y, x + w, y + h, color);
    }
    void Triangle(const platform::Vec2& a, const platform::Vec2& b, const platform::Vec2& c,
                  const platform::Vec4& color, GLuint texture = 0, const platform::Vec2* uv = nullptr);
    void Frame(float x, float y, float w, float h, float thickness, const platform::Vec4& color);
    void Circle(float cx, float cy, float radius, const platform::Vec4& color, int segments = 32);
    // Text in a box: wrapped to the box width, aligned, and placed vertically
    // by `vAlign` (0 top, 0.5 middle, 1 bottom). Returns the laid-out size.
    platform::Vec2 Text(std::string_view utf8, float x, float y, float w, float h, float size,
                        const platform::Vec4& color, HAlign align = HAlign::Left, float vAlign = 0,
                        bool wrap = true);
    void End();

    const FontAtlas& font() const { return font_; }

private:
    struct Vertex {
        float x, y, u, v;
        float r, g, b, a;
    };
    void Flush();
    void UseTexture(GLuint texture, bool alphaOnly);

    Program program_;
    VertexArray vao_;
    Buffer vbo_;
    Texture white_;
    Texture fontTexture_;
    FontAtlas font_;
    std::vector<Vertex> vertices_;
    GLuint currentTexture_ = 0;
    bool currentAlphaOnly_ = false;
    int width_ = 0, height_ = 0;
};

}  // namespace frontend::sdl
