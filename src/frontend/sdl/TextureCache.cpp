#include "frontend/sdl/TextureCache.h"

#include <stb_image.h>

#include "platform/app/Log.h"
#include "platform/render/Model.h"

namespace frontend::sdl {

GLuint TextureCache::Get(const std::string& name) {
    if (name.empty()) return 0;
    if (auto it = textures_.find(name); it != textures_.end()) return it->second.get();
    // A model's own image: "models/player.glb#0".
    if (name.find(".glb#") != std::string::npos || name.find(".gltf#") != std::string::npos) {
        platform::render::ModelImage image;
        std::string error;
        Texture tex;
        if (platform::render::ReadEmbeddedImage(assetsDir_, name, image, error))
            tex = MakeRgbaTexture(image.width, image.height, image.rgba.data());
        else
            platform::log::Warning("texture {}: {}", name, error);
        const GLuint id = tex.get();
        textures_.emplace(name, std::move(tex));
        return id;
    }
    std::filesystem::path file = assetsDir_ / name;
    if (!file.has_extension())
        for (const char* ext : {".png", ".jpg"})
            if (std::filesystem::exists(assetsDir_ / (name + ext))) {
                file = assetsDir_ / (name + ext);
                break;
            }
    int w = 0, h = 0, n = 0;
    unsigned char* pixels = stbi_load(file.string().c_str(), &w, &h, &n, 4);
    Texture tex;
    if (!pixels) {
        platform::log::Warning("texture {}: {}", file.string(), stbi_failure_reason());
    } else {
        tex = MakeRgbaTexture(w, h, pixels);
        stbi_image_free(pixels);
    }
    GLuint id = tex.get();
    textures_.emplace(name, std::move(tex));
    return id;
}

}  // namespace frontend::sdl
