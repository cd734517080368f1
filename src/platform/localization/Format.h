#pragma once
// Arguments of localised strings and the "{0}", "{1}" placeholders that take
// them. A placeholder is a brace, a decimal argument index and a closing
// brace; "{{" and "}}" stand for single braces. Anything else that opens a
// brace, or an index past the arguments, makes the pattern bad: the caller
// then shows the raw text rather than a half-filled one.
#include <span>
#include <string>
#include <string_view>

#include "platform/data/FieldCodec.h"

namespace platform::localization {

// One argument, kept as the text it is shown as. Whole numbers are written in
// plain decimal (a minus sign, no separators), so 3 shows as "3".
class FormatArg {
public:
    FormatArg() = default;
    FormatArg(int v) : text_(std::to_string(v)) {}
    FormatArg(long v) : text_(std::to_string(v)) {}
    FormatArg(long long v) : text_(std::to_string(v)) {}
    FormatArg(unsigned v) : text_(std::to_string(v)) {}
    FormatArg(float v);
    FormatArg(double v);
    FormatArg(const char* v) : text_(v ? v : "") {}
    FormatArg(std::string v) : text_(std::move(v)) {}
    FormatArg(std::string_view v) : text_(v) {}

    const std::string& text() const { return text_; }
    bool operator==(const FormatArg&) const = default;

private:
    std::string text_;
};

// Fills the placeholders of `pattern`. False (with `error` saying what and
// where, `out` untouched) for a bad pattern.
bool FormatText(std::string_view pattern, std::span<const FormatArg> args, std::string& out,
                std::string& error);

}  // namespace platform::localization

namespace platform::data {

// An argument in a scene file: a string, a number or true/false.
template <>
struct FieldCodec<localization::FormatArg> {
    static void Read(const Json& j, localization::FormatArg& a, ReadContext& ctx);
    static Json Write(const localization::FormatArg& a) { return a.text(); }
    static void Remap(localization::FormatArg&, const RefRemap&) {}
};

}  // namespace platform::data
