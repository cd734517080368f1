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

// A folder of this process's own under the temp directory, made once and
// removed when a run ends normally (a crash leaves it, with the input that
// did it).
inline const std::filesystem::path& Scratch() {
    struct Folder {
        std::filesystem::path path;
        Folder() {
            platform::log::Init({}, /*console=*/false);
            path = std::filesystem::temp_directory_path() / ("nightlight-fuzz-" + std::to_string(getpid()));
            std::filesystem::create_directories(path);
        }
        ~Folder() {
            std::error_code ec;
            std::filesystem::remove_all(path, ec);
        }
    };
    static const Folder folder;
    return folder.path;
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
