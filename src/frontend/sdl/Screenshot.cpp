/*
 * Copies the GL read framebuffer into memory, writes such a copy as PNG and finds a free file name
 * for it. Reading needs the GL context current. A size of zero or less gives an image of zero
 * size, which the writer refuses with a log line, so the result of one can go straight into the
 * other.
 */
#include "frontend/sdl/Screenshot.h"

#include <algorithm>
#include <ctime>

#include <epoxy/gl.h>
#include <fmt/format.h>
#include <stb_image_write.h>

#include "platform/app/Log.h"

namespace frontend::sdl {

Image ReadFramebuffer(int width, int height) {
    Image img;
    if (width <= 0 || height <= 0) return img;
    img.width = width;
    img.height = height;
    img.pixels.resize(std::size_t(width) * height * 4);
    std::vector<std::uint8_t> raw(img.pixels.size());
    // With an alignment of 8, a row of odd width would be padded and the read would run past the
    // end of raw.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    // GL rows start at the bottom.
    const std::size_t row = std::size_t(width) * 4;
    for (int y = 0; y < height; ++y)
        std::copy_n(&raw[std::size_t(height - 1 - y) * row], row, &img.pixels[std::size_t(y) * row]);
    // The framebuffer's alpha is whatever drawing left there; 255 makes the PNG opaque.
    for (std::size_t i = 3; i < img.pixels.size(); i += 4) img.pixels[i] = 255;
    return img;
}

bool WritePng(const std::filesystem::path& file, const Image& image) {
    if (image.width <= 0 || image.height <= 0) {
        platform::log::Error("screenshot {}: nothing was drawn", file.string());
        return false;
    }
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    if (!stbi_write_png(file.string().c_str(), image.width, image.height, 4, image.pixels.data(),
                        image.width * 4)) {
        platform::log::Error("screenshot {}: cannot write the file", file.string());
        return false;
    }
    platform::log::Info("screenshot saved to {}", file.string());
    return true;
}

std::filesystem::path NextScreenshotPath(const std::filesystem::path& dir) {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
    auto path = dir / fmt::format("screenshot-{}.png", stamp);
    // A second shot within the same second gets -2, the next -3.
    for (int n = 2; std::filesystem::exists(path); ++n)
        path = dir / fmt::format("screenshot-{}-{}.png", stamp, n);
    return path;
}

}  // namespace frontend::sdl
