#pragma once
// The analytics service: progression events (start, complete, fail) and
// design events, each with a name. Called on the main thread; nothing returns.
#include <string>

namespace platform::services {

enum class ProgressionStatus { Start, Complete, Fail };
const char* ToString(ProgressionStatus status);  // "start", "complete", "fail"

struct AnalyticsEvent {
    std::string kind;    // "progression" or "design"
    std::string status;  // progression only
    std::string name;
    std::string time;  // ISO 8601, UTC, milliseconds
};

class Analytics {
public:
    virtual ~Analytics() = default;
    virtual void Initialize() = 0;
    virtual void NewProgressionEvent(ProgressionStatus status, const std::string& name) = 0;
    virtual void NewDesignEvent(const std::string& name) = 0;
};

}  // namespace platform::services
