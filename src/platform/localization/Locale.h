#pragma once
#include <string>

namespace platform::localization {

struct Locale {
    std::string code;  // "en", "pt", ...
    std::string name;  // as the language calls itself: "English", "Português"
    bool operator==(const Locale&) const = default;
};

}  // namespace platform::localization
