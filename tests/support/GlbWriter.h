#pragma once
// Writes small glTF binaries for loader tests: the JSON part is edited as a
// json object, the binary part grows as accessors are added.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace testsupport {

class GlbWriter {
public:
    nlohmann::json gltf = {{"asset", {{"version", "2.0"}}}, {"buffers", nlohmann::json::array()},
                           {"bufferViews", nlohmann::json::array()}, {"accessors", nlohmann::json::array()}};

    // Appends floats as one buffer view and an accessor over them; returns
    // the accessor index. `type` is "SCALAR", "VEC2", "VEC3", "VEC4" or "MAT4".
    int Floats(const std::vector<float>& values, const std::string& type) {
        return Add(values.data(), values.size() * 4, 5126, Count(values.size(), type), type);
    }
    int Ushorts(const std::vector<std::uint16_t>& values, const std::string& type) {
        return Add(values.data(), values.size() * 2, 5123, Count(values.size(), type), type);
    }

    // The whole file: header, JSON chunk, binary chunk.
    std::string Bytes() {
        nlohmann::json g = gltf;
        if (g["buffers"].empty()) g["buffers"].push_back({{"byteLength", bin_.size()}});
        std::string json = g.dump();
        while (json.size() % 4) json += ' ';
        std::string bin = bin_;
        while (bin.size() % 4) bin += '\0';
        std::string out;
        auto u32 = [&](std::uint32_t v) { out.append(reinterpret_cast<const char*>(&v), 4); };
        u32(0x46546C67);  // "glTF"
        u32(2);
        u32(static_cast<std::uint32_t>(12 + 8 + json.size() + 8 + bin.size()));
        u32(static_cast<std::uint32_t>(json.size()));
        u32(0x4E4F534A);  // "JSON"
        out += json;
        u32(static_cast<std::uint32_t>(bin.size()));
        u32(0x004E4942);  // "BIN"
        out += bin;
        return out;
    }

private:
    static std::size_t Count(std::size_t n, const std::string& type) {
        const std::size_t per = type == "SCALAR" ? 1 : type == "VEC2" ? 2 : type == "VEC3" ? 3 : type == "VEC4" ? 4 : 16;
        return n / per;
    }
    int Add(const void* data, std::size_t bytes, int componentType, std::size_t count, const std::string& type) {
        while (bin_.size() % 4) bin_ += '\0';
        const std::size_t offset = bin_.size();
        bin_.append(static_cast<const char*>(data), bytes);
        gltf["bufferViews"].push_back({{"buffer", 0}, {"byteOffset", offset}, {"byteLength", bytes}});
        const int view = static_cast<int>(gltf["bufferViews"].size()) - 1;
        gltf["accessors"].push_back(
            {{"bufferView", view}, {"componentType", componentType}, {"count", count}, {"type", type}});
        return static_cast<int>(gltf["accessors"].size()) - 1;
    }
    std::string bin_;
};

}  // namespace testsupport
