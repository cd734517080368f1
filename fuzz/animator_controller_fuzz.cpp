// An animation controller file: it parses into a controller or gives one
// error naming the file.
#include "FuzzSupport.h"
#include "platform/animation/AnimatorController.h"
#include "platform/data/Json.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Scratch();
    std::string error;
    auto json = platform::data::ParseJsonText(fuzz::Text(data, size), "controller.json", error);
    if (!json) return 0;
    auto controller = platform::animation::AnimatorController::Parse(*json, "controller.json", error);
    if (!controller && error.empty()) __builtin_trap();  // a refusal always says why
    return 0;
}
