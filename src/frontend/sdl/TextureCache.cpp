/*
 * Turns image names into GL texture ids, decoding and uploading an image on its first request and
 * answering later requests from textures_. Get picks the source by the form of the name: an image
 * inside a glTF model, the render assets, or a file read with stb_image. Both Upload overloads
 * finish in ApplyFiltering, so they share one set of sampling rules. Failures are stored as empty
 * textures, so a bad name is not tried again until the cache is cleared. A current GL context is
 * needed.
 */
#include "frontend/sdl/TextureCache.h"

#include <algorithm>

#include <stb_image.h>

#include "platform/app/Application.h"
#include "platform/app/Log.h"
#include "platform/render/Model.h"
#include "platform/render/RenderAssets.h"
#include "platform/render/Texture.h"

namespace frontend::sdl {

void TextureCache::SetFiltering(const TextureFiltering& filtering) {
    // Compared before filtering_ is overwritten; setting the same values again keeps the cache.
    // After a change, ids from earlier Get calls must be asked for again.
    const bool changed = filtering.anisotropy != filtering_.anisotropy || filtering.srgb != filtering_.srgb;
    filtering_ = filtering;
    if (!changed) return;
    // The internal format changes with sRGB, so those are uploaded again.
    textures_.clear();
}

void TextureCache::ApplyFiltering(GLuint id) {
    glBindTexture(GL_TEXTURE_2D, id);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Setting this parameter without the extension would be a GL error. The request is held to
    // 1..most: 16 on a driver that allows 8 gives 8, and 0 gives 1.
    if (epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic") ||
        epoxy_has_gl_extension("GL_ARB_texture_filter_anisotropic")) {
        GLfloat most = 1;
        glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &most);
        glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, std::clamp(filtering_.anisotropy, 1.0f, most));
    }
}

Texture TextureCache::Upload(int width, int height, const unsigned char* pixels) {
    Texture t = MakeRgbaTexture(width, height, pixels, true, filtering_.srgb);
    ApplyFiltering(t.get());
    return t;
}

Texture TextureCache::Upload(const platform::render::Texture& texture) {
    Texture t = MakeTexture();
    glBindTexture(GL_TEXTURE_2D, t.get());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // With the sRGB format the sampler converts red, green and blue to linear light; alpha is
    // stored linear either way.
    const GLint format = filtering_.srgb ? GL_SRGB8_ALPHA8 : GL_RGBA8;
    UploadLevels(texture, format);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    ApplyFiltering(t.get());
    return t;
}

GLuint TextureCache::Get(const std::string& name) {
    if (name.empty()) return 0;
    if (auto it = textures_.find(name); it != textures_.end()) return it->second.get();
    Texture tex;
    // A model's own image: "models/player.glb#0".
    if (name.find(".glb#") != std::string::npos || name.find(".gltf#") != std::string::npos) {
        platform::render::ModelImage image;
        std::string error;
        if (platform::render::ReadEmbeddedImage(assetsDir_, name, image, error))
            tex = Upload(image.width, image.height, image.rgba.data());
        else
            platform::log::Warning("texture {}: {}", name, error);
        const GLuint id = tex.get();
        textures_.emplace(name, std::move(tex));
        return id;
    }
    if (!platform::IsRelativeInside(name)) {
        // Materials refuse such paths already; one set from code gets the same answer.
        platform::log::Warning("texture {}: not a path inside the assets folder", name);
        return textures_.emplace(name, Texture{}).first->second.get();
    }
    std::string rel = name;
    if (!std::filesystem::path(rel).has_extension())
        for (const char* ext : {".png", ".jpg"})
            if (std::filesystem::exists(assetsDir_ / (name + ext))) {
                // The first match wins, so .png goes before .jpg. With neither present, rel keeps
                // the bare name and the load below fails.
                rel = name + ext;
                break;
            }
    if (assets_) {
        // The assets already said what is wrong with a texture they could not read.
        if (auto decoded = assets_->LoadTexture(rel)) tex = Upload(*decoded);
    } else {
        const std::filesystem::path file = assetsDir_ / rel;
        int w = 0, h = 0, n = 0;
        // The final 4 asks for RGBA whatever the file holds; n receives the file's own channel
        // count and is not used.
        unsigned char* pixels = stbi_load(file.string().c_str(), &w, &h, &n, 4);
        if (!pixels) {
            platform::log::Warning("texture {}: {}", file.string(), stbi_failure_reason());
        } else {
            tex = Upload(w, h, pixels);
            stbi_image_free(pixels);
        }
    }
    // Read before the move, which hands the texture over to the map.
    const GLuint id = tex.get();
    textures_.emplace(name, std::move(tex));
    return id;
}

}  // namespace frontend::sdl
