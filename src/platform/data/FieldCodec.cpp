/*
 * Checks JSON values and turns them into numbers, colours and references, throwing ReadError with
 * a text that names what was expected. References take two steps: RefIdOf checks the shape and
 * returns the id, and DeferRef queues it until every object of the file exists. WriteRef produces
 * the same shape that RefIdOf accepts.
 */
#include "platform/data/FieldCodec.h"

#include <cstdlib>

namespace platform::data {

const char* JsonKind(const Json& j) {
    switch (j.type()) {
        case Json::value_t::null: return "null";
        case Json::value_t::boolean: return "true/false";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned: return "a whole number";
        case Json::value_t::number_float: return "a number";
        case Json::value_t::string: return "a string";
        case Json::value_t::array: return "a list";
        case Json::value_t::object: return "an object";
        default: return "something else";
    }
}

void ReadContext::DeferRef(std::string id, std::function<std::string(const RefTarget&)> assign) {
    // The current `where` is copied now, because the loader changes it for the next field long
    // before this reference is resolved.
    pending_.push_back({std::move(id), where, std::move(assign)});
}

void ReadFloats(const Json& j, float* out, int n, const char* what) {
    if (!j.is_array() || static_cast<int>(j.size()) != n)
        throw ReadError(std::string("expected ") + what + ", got " + JsonKind(j));
    for (int i = 0; i < n; ++i) {
        if (!j[static_cast<std::size_t>(i)].is_number())
            throw ReadError(std::string("expected ") + what + " of numbers");
        // Elements are stored as they are read, so a throw can leave `out` partly overwritten.
        out[i] = j[static_cast<std::size_t>(i)].get<float>();
        // A number such as 1e39 fits a double but becomes infinity as a float, and is refused
        // here.
        if (!std::isfinite(out[i])) throw ReadError("number out of range");
    }
}

void FieldCodec<Color>::Read(const Json& j, Color& c, ReadContext&) {
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#')
            throw ReadError("expected a colour \"#rrggbb\" or \"#rrggbbaa\"");
        auto byte = [&](std::size_t at) {
            char* end = nullptr;
            const std::string part = s.substr(at, 2);
            const long v = std::strtol(part.c_str(), &end, 16);
            if (!end || *end != '\0') throw ReadError("bad hex digits in colour '" + s + "'");
            return static_cast<float>(v) / 255.0f;
        };
        // "#ff800040" gives 255/255 = 1, 128/255 = about 0.502, 0, and alpha 64/255 = about 0.251;
        // without the last pair alpha is 1.
        c = {byte(1), byte(3), byte(5), s.size() == 9 ? byte(7) : 1.0f};
        return;
    }
    if (j.is_array() && j.size() == 3) {
        float v[3];
        ReadFloats(j, v, 3, "[r, g, b]");
        c = {v[0], v[1], v[2], 1.0f};
        return;
    }
    // Everything that is neither a string nor a list of three ends here, so its error names the
    // four-number form. Reading into a local array keeps `c` unchanged on a throw.
    float v[4];
    ReadFloats(j, v, 4, "[r, g, b, a]");
    c = {v[0], v[1], v[2], v[3]};
}

std::string RefIdOf(const Json& j) {
    // The order matters: the object and key tests guard the lookup of "ref". The size test refuses
    // additional keys beside it.
    if (!j.is_object() || !j.contains("ref") || !j["ref"].is_string() || j.size() != 1)
        throw ReadError(std::string("expected a reference {\"ref\": \"id\"}, got ") + JsonKind(j));
    std::string id = j["ref"].get<std::string>();
    if (id.empty()) throw ReadError("a reference needs an id");
    return id;
}

// GCC 12 at -O2 and above sees a memcpy of "9223372036854775810 or more bytes"
// in the string concatenation below (a known false positive of its string code).
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
#endif
Json WriteRef(const Handled* target) {
    // An empty reference becomes JSON null, which the reference codec reads back as empty.
    if (!target) return nullptr;
    // Handle index 12 is written as {"ref": "#12"}.
    return Json{{"ref", "#" + std::to_string(target->handleId().index)}};
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

}  // namespace platform::data
