#pragma once
#include <filesystem>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace platform::data {

using Json = nlohmann::json;

// Parses a data file; comments are allowed. On failure returns nullopt and
// fills `error` with "file:line:column: what".
std::optional<Json> ParseJsonText(const std::string& text, const std::string& fileForErrors,
                                  std::string& error);
std::optional<Json> ParseJsonFile(const std::filesystem::path& file, std::string& error);

}  // namespace platform::data
