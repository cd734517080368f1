#include "platform/data/Json.h"

#include <fstream>
#include <sstream>

#include <fmt/format.h>

namespace platform::data {

std::optional<Json> ParseJsonText(const std::string& text, const std::string& file,
                                  std::string& error) {
    try {
        return Json::parse(text, nullptr, /*allow_exceptions=*/true, /*ignore_comments=*/true);
    } catch (const Json::parse_error& e) {
        // nlohmann gives a byte offset; turn it into a line and column for people.
        std::size_t line = 1, column = 1;
        const std::size_t end = std::min<std::size_t>(e.byte, text.size());
        for (std::size_t i = 0; i + 1 < end; ++i) {
            if (text[i] == '\n') {
                ++line;
                column = 1;
            } else {
                ++column;
            }
        }
        std::string what = e.what();
        if (auto pos = what.find("parse error"); pos != std::string::npos) what = what.substr(pos);
        error = fmt::format("{}:{}:{}: invalid JSON: {}", file, line, column, what);
        return std::nullopt;
    }
}

std::optional<Json> ParseJsonFile(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = fmt::format("{}: cannot open file", file.string());
        return std::nullopt;
    }
    std::ostringstream buffer;
    buffer << in.rdbuf();
    return ParseJsonText(buffer.str(), file.string(), error);
}

}  // namespace platform::data
