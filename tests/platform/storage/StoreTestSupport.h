#pragma once
// Small helpers for the store tests: a private temporary directory and whole-file I/O.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "support/TempFiles.h"

namespace storetest {

// A fresh directory under the system temp dir, removed with everything in it.
using TempDir = testsupport::TempFolder;

inline std::string ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace storetest
