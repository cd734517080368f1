/*
 * Makes mangled type names readable for messages, returning the input unchanged when demangling
 * fails, apart from the prefix cut.
 */
#include "platform/util/Demangle.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace platform::util {
std::string Demangle(const char* mangled) {
    int status = 0;
    // The result is allocated with malloc, so std::free must release it.
    std::unique_ptr<char, void (*)(void*)> out(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                               std::free);
    std::string name = (status == 0 && out) ? out.get() : mangled;
    // Engine types read better without their namespace in messages.
    const std::string prefix = "platform::";
    // Only a leading prefix goes: platform::ui::Canvas becomes ui::Canvas.
    if (name.rfind(prefix, 0) == 0) name = name.substr(prefix.size());
    return name;
}
}  // namespace platform::util
