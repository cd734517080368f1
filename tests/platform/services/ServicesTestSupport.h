#pragma once
// Helpers for the services and ads tests: a private data folder, a
// thread-safe record of what the service thread reported, and quick settings.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/scene/World.h"
#include "platform/services/ServiceSettings.h"
#include "support/TempFiles.h"

namespace servicestest {

// The data folder a test's world writes its store and analytics into.
using DataDir = testsupport::TempFolder;

// What callbacks said, in order, and whether each came from another thread.
class Record {
public:
    Record() : main_(std::this_thread::get_id()) {}
    void Add(std::string what) {
        std::lock_guard lock(mutex_);
        if (std::this_thread::get_id() == main_) onMain_ = true;
        lines_.push_back(std::move(what));
    }
    std::vector<std::string> lines() const {
        std::lock_guard lock(mutex_);
        return lines_;
    }
    bool anyOnMainThread() const {
        std::lock_guard lock(mutex_);
        return onMain_;
    }
    void Clear() {
        std::lock_guard lock(mutex_);
        lines_.clear();
    }

private:
    std::thread::id main_;
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
    bool onMain_ = false;
};

// A headless world (manual services clock) writing into `dataDir`, if any.
inline platform::WorldConfig HeadlessConfig(
    const std::filesystem::path& dataDir = {},
    platform::RuntimePlatform platform = platform::RuntimePlatform::Desktop) {
    platform::WorldConfig config;
    config.dataDir = dataDir;
    config.platform = platform;
    config.headless = true;
    return config;
}

// Short, distinct latencies so tests can tell the steps apart.
inline platform::services::ServiceSettings QuickSettings() {
    platform::services::ServiceSettings s;
    s.first.initLatency = 0.1;
    for (auto* b : {&s.first.banner, &s.first.bigBanner, &s.first.interstitial, &s.first.rewarded,
                    &s.first.appOpen})
        b->latency = 0.2;
    s.second.initLatency = 0.1;
    s.second.placement.latency = 0.2;
    s.consent.latency = 0.1;
    s.remoteConfig.latency = 0.1;
    s.display.adSeconds = 1;
    s.display.consentSeconds = 0.5;
    return s;
}

}  // namespace servicestest
