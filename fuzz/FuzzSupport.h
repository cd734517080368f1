#pragma once
// What every fuzz target shares: a quiet log, and the input as a file for the
// readers that take a path.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "platform/app/Log.h"

namespace fuzz {

// A folder of this process's own under the temp directory, made once.
inline const std::filesystem::path& Scratch() {
    static const std::filesystem::path dir = [] {
        platform::log::Init({}, /*console=*/false);
        auto d = std::filesystem::temp_directory_path() / ("nightlight-fuzz-" + std::to_string(getpid()));
        std::filesystem::create_directories(d);
        return d;
    }();
    return dir;
}

inline std::string Text(const std::uint8_t* data, std::size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

// Writes the input to `name` inside Scratch() and returns its path.
inline std::filesystem::path WriteInput(const std::string& name, const std::uint8_t* data, std::size_t size) {
    const auto file = Scratch() / name;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return file;
}

}  // namespace fuzz
