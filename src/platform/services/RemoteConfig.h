#pragma once
// The remote-configuration service: fetch the application configuration, then
// read booleans from it by key. The fetch-completed handlers run on the
// service thread.
#include <functional>
#include <string>

#include "platform/data/Json.h"

namespace platform::services {

struct ConfigResponse {
    enum class Origin { Remote, Default } requestOrigin = Origin::Remote;
    enum class Status { Success, Failed } status = Status::Success;
};

class RemoteConfig {
public:
    virtual ~RemoteConfig() = default;
    // Returns a subscription id for Unsubscribe.
    virtual int SubscribeFetchCompleted(std::function<void(const ConfigResponse&)> handler) = 0;
    virtual void UnsubscribeFetchCompleted(int subscription) = 0;
    virtual void FetchConfigs(const data::Json& userAttributes,
                              const data::Json& appAttributes) = 0;
    // From the last completed fetch; `defaultValue` before one, for a key the
    // configuration lacks, or for a value that is not a boolean.
    virtual bool GetBool(const std::string& key, bool defaultValue) const = 0;
};

}  // namespace platform::services
