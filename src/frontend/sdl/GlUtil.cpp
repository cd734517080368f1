/*
 * Builds shader programs, makes GL objects wrapped in typed handles, and uploads RGBA pixels as 2D
 * textures. A program is compiled stage by stage, linked, and then swapped in, with its uniform
 * locations looked up on first use and cached. The texture helpers work on whatever is bound to
 * GL_TEXTURE_2D, so binding comes before any upload. All of it needs a current GL context.
 */
#include "frontend/sdl/GlUtil.h"

#include "platform/render/Texture.h"

#include <glm/gtc/type_ptr.hpp>

namespace frontend::sdl {
namespace {

// Returns 0 on failure, which GL never uses as a shader name, with the driver's log in `error`. On
// success `error` is left alone.
GLuint CompileStage(GLenum stage, const char* source, std::string& error) {
    GLuint s = glCreateShader(stage);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        error = log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

Program::~Program() {
    if (id_) glDeleteProgram(id_);
}

// The new program replaces the old one only after it has linked, so a failed rebuild leaves the
// previous program and its cached locations usable.
bool Program::Build(std::string_view name, const char* vertexSource, const char* fragmentSource,
                    std::string& error) {
    std::string stageError;
    GLuint vs = CompileStage(GL_VERTEX_SHADER, vertexSource, stageError);
    if (!vs) {
        error = std::string(name) + " vertex shader: " + stageError;
        return false;
    }
    GLuint fs = CompileStage(GL_FRAGMENT_SHADER, fragmentSource, stageError);
    if (!fs) {
        glDeleteShader(vs);
        error = std::string(name) + " fragment shader: " + stageError;
        return false;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    // Deleting an attached shader only marks it; GL frees it once the program goes, so both the
    // success and failure paths are covered here.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        error = std::string(name) + " link: " + log;
        glDeleteProgram(p);
        return false;
    }
    if (id_) glDeleteProgram(id_);
    id_ = p;
    // Locations belong to one linked program, so those of the old one must not outlive it.
    uniforms_.clear();
    return true;
}

// A name the program lacks is cached too, as -1, which GL ignores when a uniform is set.
GLint Program::Uniform(const char* name) {
    auto it = uniforms_.find(name);
    if (it != uniforms_.end()) return it->second;
    GLint loc = glGetUniformLocation(id_, name);
    uniforms_.emplace(name, loc);
    return loc;
}

// Writes to the program in use, so this one must be bound first. GLM is column-major like GL,
// hence no transpose.
void Program::Set(const char* name, const platform::Mat4& m) {
    glUniformMatrix4fv(Uniform(name), 1, GL_FALSE, glm::value_ptr(m));
}

void DeleteBuffer(GLuint id) { glDeleteBuffers(1, &id); }
void DeleteVertexArray(GLuint id) { glDeleteVertexArrays(1, &id); }
void DeleteTexture(GLuint id) { glDeleteTextures(1, &id); }
void DeleteFramebuffer(GLuint id) { glDeleteFramebuffers(1, &id); }
void DeleteRenderbuffer(GLuint id) { glDeleteRenderbuffers(1, &id); }

Buffer MakeBuffer() {
    GLuint id = 0;
    glGenBuffers(1, &id);
    return Buffer(id);
}
VertexArray MakeVertexArray() {
    GLuint id = 0;
    glGenVertexArrays(1, &id);
    return VertexArray(id);
}
Texture MakeTexture() {
    GLuint id = 0;
    glGenTextures(1, &id);
    return Texture(id);
}
Framebuffer MakeFramebuffer() {
    GLuint id = 0;
    glGenFramebuffers(1, &id);
    return Framebuffer(id);
}
Renderbuffer MakeRenderbuffer() {
    GLuint id = 0;
    glGenRenderbuffers(1, &id);
    return Renderbuffer(id);
}

void UploadLevels(const platform::render::Texture& texture, GLint format) {
    for (std::size_t i = 0; i < texture.levels.size(); ++i) {
        const auto& level = texture.levels[i];
        glTexImage2D(GL_TEXTURE_2D, GLint(i), format, level.width, level.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     level.rgba.data());
    }
    // Without this GL expects a chain down to 1x1 and treats a shorter one as incomplete; 3 levels
    // give a maximum of 2.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, GLint(texture.levels.size()) - 1);
}

// Leaves the new texture bound and the unpack alignment at 1. With `mipmaps`, `pixels` must hold
// width * height * 4 bytes, as they are copied.
Texture MakeRgbaTexture(int width, int height, const unsigned char* pixels, bool mipmaps, bool srgb) {
    Texture t = MakeTexture();
    glBindTexture(GL_TEXTURE_2D, t.get());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const GLint format = srgb ? GL_SRGB8_ALPHA8 : GL_RGBA8;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    if (!mipmaps) {
        glTexImage2D(GL_TEXTURE_2D, 0, format, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
        // GL's default minifying filter wants mipmaps, which this single level doesn't have.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        return t;
    }
    // The mip levels are averaged on the CPU: the software driver's
    // glGenerateMipmap is many times slower, and this averages in linear light.
    platform::render::Texture image;
    image.levels.push_back({width, height, std::vector<std::uint8_t>(pixels, pixels + std::size_t(width) * height * 4)});
    platform::render::BuildMipmaps(image);
    UploadLevels(image, format);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    return t;
}

}  // namespace frontend::sdl
