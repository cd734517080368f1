#pragma once
// Small helpers over OpenGL 3.3 core: shader programs with cached uniform
// locations, and buffers that clean up after themselves.
#include <string>
#include <string_view>
#include <unordered_map>

#include <epoxy/gl.h>

#include "platform/math/Math.h"

namespace platform::render {
class Texture;
}

namespace frontend::sdl {

class Program {
public:
    Program() = default;
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // False with the compiler's message in `error` when a stage does not build.
    bool Build(std::string_view name, const char* vertexSource, const char* fragmentSource,
               std::string& error);
    void Use() const { glUseProgram(id_); }
    GLuint id() const { return id_; }
    GLint Uniform(const char* name);

    void Set(const char* name, int v) { glUniform1i(Uniform(name), v); }
    void Set(const char* name, float v) { glUniform1f(Uniform(name), v); }
    void Set(const char* name, const platform::Vec2& v) { glUniform2f(Uniform(name), v.x, v.y); }
    void Set(const char* name, const platform::Vec3& v) { glUniform3f(Uniform(name), v.x, v.y, v.z); }
    void Set(const char* name, const platform::Vec4& v) {
        glUniform4f(Uniform(name), v.x, v.y, v.z, v.w);
    }
    void Set(const char* name, const platform::Mat4& m);

private:
    GLuint id_ = 0;
    std::unordered_map<std::string, GLint> uniforms_;
};

// A single GL object name with a deleter, movable.
template <void (*Delete)(GLuint)>
class GlName {
public:
    GlName() = default;
    explicit GlName(GLuint id) : id_(id) {}
    ~GlName() { Reset(); }
    GlName(GlName&& o) noexcept : id_(o.id_) { o.id_ = 0; }
    GlName& operator=(GlName&& o) noexcept {
        if (this != &o) {
            Reset();
            id_ = o.id_;
            o.id_ = 0;
        }
        return *this;
    }
    GlName(const GlName&) = delete;
    GlName& operator=(const GlName&) = delete;
    void Reset() {
        if (id_) Delete(id_);
        id_ = 0;
    }
    GLuint get() const { return id_; }
    explicit operator bool() const { return id_ != 0; }

private:
    GLuint id_ = 0;
};

void DeleteBuffer(GLuint id);
void DeleteVertexArray(GLuint id);
void DeleteTexture(GLuint id);
void DeleteFramebuffer(GLuint id);
void DeleteRenderbuffer(GLuint id);

using Buffer = GlName<DeleteBuffer>;
using VertexArray = GlName<DeleteVertexArray>;
using Texture = GlName<DeleteTexture>;
using Framebuffer = GlName<DeleteFramebuffer>;
using Renderbuffer = GlName<DeleteRenderbuffer>;

Buffer MakeBuffer();
VertexArray MakeVertexArray();
Texture MakeTexture();
Framebuffer MakeFramebuffer();
Renderbuffer MakeRenderbuffer();

// An RGBA8 texture from memory (rows top to bottom), mipmapped and repeating;
// `srgb` when it holds colours to be sampled as linear light.
Texture MakeRgbaTexture(int width, int height, const unsigned char* pixels, bool mipmaps = true, bool srgb = false);

// Uploads every mip level of `texture` into the bound 2D texture as `format`
// and caps sampling at the last level.
void UploadLevels(const platform::render::Texture& texture, GLint format);

}  // namespace frontend::sdl
