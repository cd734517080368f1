/*
 * Fills numbered placeholders by walking the pattern once and building the result aside, and reads
 * an argument from JSON by turning a text, number or boolean into the text it is shown as. Both
 * sides meet in FormatArg, which holds finished text, so filling is plain insertion.
 */
#include "platform/localization/Format.h"

#include <fmt/format.h>

namespace platform::localization {

FormatArg::FormatArg(float v) : text_(fmt::format("{}", v)) {}
FormatArg::FormatArg(double v) : text_(fmt::format("{}", v)) {}

bool FormatText(std::string_view pattern, std::span<const FormatArg> args, std::string& out,
                std::string& error) {
    std::string result;
    result.reserve(pattern.size());
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        if (c == '}') {
            if (i + 1 < pattern.size() && pattern[i + 1] == '}') ++i;
            result += '}';  // a lone closing brace is just text
            continue;
        }
        if (c != '{') {
            result += c;
            continue;
        }
        if (i + 1 < pattern.size() && pattern[i + 1] == '{') {
            result += '{';
            ++i;
            continue;
        }
        std::size_t j = i + 1;
        std::size_t index = 0;
        bool digits = false;
        // Takes at most nine digits, which keeps the index from overflowing; a tenth fails the
        // closing-brace check below. "{12}" gives 1, then 1 * 10 + 2 = 12.
        while (j < pattern.size() && pattern[j] >= '0' && pattern[j] <= '9' && j - i <= 9) {
            index = index * 10 + static_cast<std::size_t>(pattern[j] - '0');
            digits = true;
            ++j;
        }
        if (!digits || j >= pattern.size() || pattern[j] != '}') {
            // Without a closing brace the message quotes the rest of the pattern.
            const std::size_t end = pattern.find('}', i);
            error = "bad placeholder '" +
                    std::string(pattern.substr(i, end == std::string_view::npos ? std::string_view::npos : end - i + 1)) +
                    "' at character " + std::to_string(i + 1);
            return false;
        }
        if (index >= args.size()) {
            error = "placeholder {" + std::to_string(index) + "} but only " + std::to_string(args.size()) +
                    (args.size() == 1 ? " argument" : " arguments");
            return false;
        }
        result += args[index].text();
        // Leaves i on the closing brace; the loop's own step moves past it.
        i = j;
    }
    out = std::move(result);
    return true;
}

}  // namespace platform::localization

namespace platform::data {

void FieldCodec<localization::FormatArg>::Read(const Json& j, localization::FormatArg& a, ReadContext&) {
    // Integers are tested before numbers in general, since is_number also holds for them; 3 thus
    // stays a whole number.
    if (j.is_string()) a = j.get<std::string>();
    else if (j.is_number_integer()) a = j.get<long long>();
    else if (j.is_number()) a = j.get<double>();
    else if (j.is_boolean()) a = std::string(j.get<bool>() ? "true" : "false");
    else throw ReadError(std::string("expected a text, number or true/false argument, got ") + JsonKind(j));
}

}  // namespace platform::data
