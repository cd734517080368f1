// The remote-configuration service's simulation: it serves the operator's
// values shipped with the game, or the data directory's replacement.
#include <system_error>

#include "platform/app/Log.h"
#include "platform/data/FieldCodec.h"
#include "platform/services/Simulations.h"

namespace platform::services::detail {

int SimRemoteConfig::SubscribeFetchCompleted(std::function<void(const ConfigResponse&)> handler) {
    std::lock_guard lock(core_->mutex);
    // Ids start at 1 and only grow, so an id is not given out twice and a late unsubscribe cannot
    // remove a newer handler.
    const int id = nextSubscription_++;
    handlers_[id] = std::move(handler);
    return id;
}

void SimRemoteConfig::UnsubscribeFetchCompleted(int subscription) {
    std::lock_guard lock(core_->mutex);
    handlers_.erase(subscription);
}

data::Json SimRemoteConfig::Served() const {
    std::error_code ec;
    // The override replaces the operator's file as a whole and is never merged with it: a key
    // found only in the operator's file reads its default while the override exists. Passing ec
    // keeps a failed look-up from throwing.
    const bool useOverride = !overrideFile_.empty() && std::filesystem::exists(overrideFile_, ec);
    const std::filesystem::path& file = useOverride ? overrideFile_ : operatorFile_;
    if (file.empty() || !std::filesystem::exists(file, ec)) return data::Json::object();
    std::string error;
    auto json = data::ParseJsonFile(file, error);
    if (!json) {
        log::Error("{}; every remote switch reads its default", error);
        return data::Json::object();
    }
    if (!json->is_object()) {
        log::Error(
            "{}: expected an object of key: true/false, got {}; every remote switch reads its "
            "default",
            file.string(), data::JsonKind(*json));
        return data::Json::object();
    }
    data::Json served = data::Json::object();
    for (const auto& [key, value] : json->items()) {
        if (value.is_boolean())
            served[key] = value;
        else
            log::Error("{}: {}: expected true or false, got {}; it reads its default",
                       file.string(), key, data::JsonKind(value));
    }
    return served;
}

void SimRemoteConfig::FetchConfigs(const data::Json&, const data::Json&) {
    // The file is read at the time of the call and before the lock is taken, so slow disk work
    // does not hold up the other services. An edit made during the latency shows up only in a
    // later fetch.
    data::Json served = Served();
    std::lock_guard lock(core_->mutex);
    // Counted before the respond check, so unanswered fetches are included.
    ++fetches_;
    const RemoteConfigSettings r = core_->settings.remoteConfig;
    if (!r.respond) return;  // a fetch that never comes back
    core_->After(r.latency, [this, served = std::move(served)] {
        std::vector<std::function<void(const ConfigResponse&)>> handlers;
        {
            std::lock_guard lock(core_->mutex);
            // The new values replace the old set before any handler runs, so a handler that calls
            // GetBool sees this fetch's result, and a key dropped from the file goes back to its
            // default.
            values_ = served;
            for (auto& [id, h] : handlers_)
                if (h) handlers.push_back(h);
        }
        // Deliver locks the same non-recursive mutex, so this loop has to stay outside the locked
        // block.
        for (const auto& h : handlers) core_->Deliver([h] { h(ConfigResponse{}); });
    });
}

bool SimRemoteConfig::GetBool(const std::string& key, bool defaultValue) const {
    std::lock_guard lock(core_->mutex);
    auto it = values_.find(key);
    if (it == values_.end() || !it->is_boolean()) return defaultValue;
    return it->get<bool>();
}

int SimRemoteConfig::fetches() const {
    std::lock_guard lock(core_->mutex);
    return fetches_;
}

}  // namespace platform::services::detail
