#pragma once
// Reading the drawn frame back and saving it as PNG.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace frontend::sdl {

// RGBA8 pixels, rows from the top.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
    const std::uint8_t* At(int x, int y) const { return &pixels[(std::size_t(y) * width + x) * 4]; }
};

// The current GL read framebuffer (the frame just drawn, before the swap).
Image ReadFramebuffer(int width, int height);
// False with a log line naming the file when it cannot be written.
bool WritePng(const std::filesystem::path& file, const Image& image);
// "screenshot-YYYYmmdd-HHMMSS.png" in `dir`, numbered when the name is taken.
std::filesystem::path NextScreenshotPath(const std::filesystem::path& dir);

}  // namespace frontend::sdl
