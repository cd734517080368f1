#pragma once
#include <cmath>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <type_traits>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace platform::data {

using Json = nlohmann::json;

// Every reader of a file from outside (scenes, prefabs, materials, animation
// controllers, service settings, remote config, input scripts, replays) goes
// through these, so a broken file gives one kind of error and never an
// exception the reader did not expect.

// Parses a data file; comments are allowed. On failure (bad syntax, a number
// too large for a double such as 1e400, nesting deeper than kMaxJsonDepth)
// returns nullopt and fills `error` with "file:line:column: what".
// Where and why a text is no JSON document.
struct JsonSyntaxError {
    std::size_t line = 1, column = 1;
    std::string what;
};
std::optional<Json> ParseJson(const std::string& text, JsonSyntaxError& error);

std::optional<Json> ParseJsonText(const std::string& text, const std::string& fileForErrors,
                                  std::string& error);
std::optional<Json> ParseJsonFile(const std::filesystem::path& file, std::string& error);

// Deeper than this is no file we write, and walking it would risk the stack.
constexpr int kMaxJsonDepth = 256;

// The number in `j` as T when T holds it: for an integer type a whole number
// in T's range (3.0 counts, 3.5 and 2147483648 for an int do not), for a
// floating type a finite value in T's range (1e300 is no float). nullopt for
// anything else, including non-numbers: the library's own get<T>() would wrap,
// saturate or hit undefined behaviour instead.
template <class T>
std::optional<T> NumberAs(const Json& j) {
    static_assert(std::is_arithmetic_v<T> && !std::is_same_v<T, bool>);
    if constexpr (std::is_integral_v<T>) {
        if (j.is_number_unsigned()) {
            const auto v = j.get<std::uint64_t>();
            if (v > static_cast<std::uint64_t>(std::numeric_limits<T>::max())) return std::nullopt;
            return static_cast<T>(v);
        }
        if (j.is_number_integer()) {
            const auto v = j.get<std::int64_t>();
            if constexpr (std::is_unsigned_v<T>) {
                if (v < 0 || static_cast<std::uint64_t>(v) > std::numeric_limits<T>::max()) return std::nullopt;
            } else {
                if (v < std::numeric_limits<T>::min() || v > std::numeric_limits<T>::max()) return std::nullopt;
            }
            return static_cast<T>(v);
        }
        if (j.is_number_float()) {
            const double d = j.get<double>();
            // Compared as doubles before any cast: casting an out-of-range double is undefined.
            if (!std::isfinite(d) || d != std::trunc(d)) return std::nullopt;
            // Both bounds are powers of two, exact as doubles; the upper one is exclusive.
            constexpr double lo = std::is_signed_v<T> ? static_cast<double>(std::numeric_limits<T>::min()) : 0.0;
            constexpr double hi = std::is_signed_v<T> ? -lo : 2.0 * static_cast<double>(std::numeric_limits<T>::max() / 2 + 1);
            if (d < lo || d >= hi) return std::nullopt;
            return static_cast<T>(d);
        }
        return std::nullopt;
    } else {
        if (!j.is_number()) return std::nullopt;
        const double d = j.get<double>();
        if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<T>::max()))
            return std::nullopt;
        return static_cast<T>(d);
    }
}

// What NumberAs<T> accepts, for the message about a number it refused.
template <class T>
std::string NumberRangeText() {
    if constexpr (std::is_integral_v<T>)
        // One format call: GCC 12 mis-reads the chained string additions as an
        // out-of-bounds copy once they are inlined into a larger unit.
        return fmt::format("a whole number from {} to {}", std::numeric_limits<T>::min(),
                           std::numeric_limits<T>::max());
    else
        return std::is_same_v<T, float> ? "a number of at most 38 digits" : "a finite number";
}

}  // namespace platform::data
