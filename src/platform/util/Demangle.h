#pragma once
#include <string>
#include <typeinfo>

namespace platform::util {
// Readable C++ type name for log lines ("GameManager", not "11GameManager").
std::string Demangle(const char* mangled);
inline std::string TypeName(const std::type_info& info) { return Demangle(info.name()); }
}  // namespace platform::util
