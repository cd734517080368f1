// services.json: any bytes either give settings or one error; the defaults
// stay whole when they do not.
#include "FuzzSupport.h"
#include "platform/data/Json.h"
#include "platform/services/ServiceSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Scratch();
    std::string error;
    auto json = platform::data::ParseJsonText(fuzz::Text(data, size), "services.json", error);
    if (!json) return 0;
    platform::services::ServiceSettings settings;
    platform::services::ParseServiceSettings(*json, settings, error);
    return 0;
}
