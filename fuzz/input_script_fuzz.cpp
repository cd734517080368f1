// An input script for --script: every line either reads or the script is
// refused at its line.
#include "FuzzSupport.h"
#include "frontend/headless/InputScript.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Scratch();
    std::string error;
    auto script = frontend::InputScript::Parse(fuzz::Text(data, size), "fuzz.script", error);
    if (!script && error.rfind("fuzz.script:", 0) != 0) __builtin_trap();  // a refusal names the file
    return 0;
}
