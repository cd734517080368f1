#include "platform/data/Json.h"

#include <fstream>
#include <sstream>

#include <fmt/format.h>

namespace platform::data {

namespace {

// Builds the document as the library's own parser does, but keeps the place
// and text of the first error whatever its kind: a syntax error, a number too
// large for a double (which the library raises as a different exception), or
// nesting too deep to walk safely.
class Sax {
public:
    explicit Sax(Json& root) : dom_(root, /*allow_exceptions=*/false) {}

    bool null() { return dom_.null(); }
    bool boolean(bool v) { return dom_.boolean(v); }
    bool number_integer(Json::number_integer_t v) { return dom_.number_integer(v); }
    bool number_unsigned(Json::number_unsigned_t v) { return dom_.number_unsigned(v); }
    bool number_float(Json::number_float_t v, const std::string& s) { return dom_.number_float(v, s); }
    bool string(std::string& v) { return dom_.string(v); }
    bool binary(Json::binary_t& v) { return dom_.binary(v); }
    bool start_object(std::size_t n) { return Deeper() && dom_.start_object(n); }
    bool key(std::string& k) { return dom_.key(k); }
    bool end_object() {
        --depth_;
        return dom_.end_object();
    }
    bool start_array(std::size_t n) { return Deeper() && dom_.start_array(n); }
    bool end_array() {
        --depth_;
        return dom_.end_array();
    }
    bool parse_error(std::size_t position, const std::string& token, const nlohmann::detail::exception& e) {
        // An overflowing number is reported at its end; point at its start.
        if (e.id == 406 && !token.empty() && token.size() <= position) position -= token.size() - 1;
        Record(position, e.what());
        return false;
    }

    bool failed() const { return failed_; }
    std::size_t position() const { return position_; }
    const std::string& what() const { return what_; }

private:
    bool Deeper() {
        if (++depth_ <= kMaxJsonDepth) return true;
        // The parser does not tell a SAX where it is; ParseJsonText finds the bracket.
        Record(0, fmt::format("nesting deeper than {} levels", kMaxJsonDepth));
        return false;
    }
    void Record(std::size_t position, std::string what) {
        if (failed_) return;
        failed_ = true;
        position_ = position;
        what_ = std::move(what);
    }

    nlohmann::detail::json_sax_dom_parser<Json> dom_;
    int depth_ = 0;
    bool failed_ = false;
    std::size_t position_ = 0;
    std::string what_;
};

}  // namespace

std::optional<Json> ParseJson(const std::string& text, JsonSyntaxError& error) {
    Json root;
    Sax sax(root);
    bool ok = false;
    try {
        ok = Json::sax_parse(text, &sax, Json::input_format_t::json, /*strict=*/true,
                             /*ignore_comments=*/true);
    } catch (const Json::exception& e) {
        // Nothing should throw with exceptions off; still, bad input is never a crash.
        error = {1, 1, e.what()};
        return std::nullopt;
    }
    if (ok && !sax.failed()) return root;
    std::size_t end = sax.position();
    std::string what = sax.what();
    if (what.empty()) what = "invalid JSON";
    if (what.rfind("nesting deeper", 0) == 0) {
        // Find the bracket that went one level too deep, for the line and column.
        int depth = 0;
        bool inString = false;
        for (std::size_t i = 0; i < text.size(); ++i) {
            const char c = text[i];
            if (inString) {
                if (c == '\\') ++i;
                else if (c == '"') inString = false;
            } else if (c == '"') {
                inString = true;
            } else if (c == '[' || c == '{') {
                if (++depth > kMaxJsonDepth) {
                    end = i + 1;
                    break;
                }
            } else if (c == ']' || c == '}') {
                --depth;
            }
        }
    }
    // The library counts bytes; people count lines and columns.
    std::size_t line = 1, column = 1;
    end = std::min<std::size_t>(end, text.size());
    for (std::size_t i = 0; i + 1 < end; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    // "[json.exception.parse_error.101] parse error at line 1, column 2: ..." → "parse error ..."
    if (auto pos = what.find("] "); what.rfind("[json.exception.", 0) == 0 && pos != std::string::npos)
        what = what.substr(pos + 2);
    error = {line, column, what};
    return std::nullopt;
}

std::optional<Json> ParseJsonText(const std::string& text, const std::string& file,
                                  std::string& error) {
    JsonSyntaxError syntax;
    auto json = ParseJson(text, syntax);
    if (!json) error = fmt::format("{}:{}:{}: invalid JSON: {}", file, syntax.line, syntax.column, syntax.what);
    return json;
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
