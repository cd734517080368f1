// The analytics service's simulation: every event is kept and appended as one
// JSON line to analytics.jsonl in the data directory.
#include <ctime>
#include <fstream>

#include <fmt/format.h>

#include "platform/app/Log.h"
#include "platform/services/Simulations.h"

namespace platform::services {

const char* ToString(ProgressionStatus status) {
    switch (status) {
        case ProgressionStatus::Start:
            return "start";
        case ProgressionStatus::Complete:
            return "complete";
        case ProgressionStatus::Fail:
            return "fail";
    }
    // Reached only by a value outside the three enumerators.
    return "?";
}

}  // namespace platform::services

namespace platform::services::detail {

// Seconds and milliseconds are split so that the fraction is never negative, even before 1970: -1
// ms gives 0 seconds and -1, which becomes second -1 and 999, printed as 1969-12-31T23:59:59.999Z.
std::string FormatUtc(WallTime time) {
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch()).count();
    std::time_t seconds = static_cast<std::time_t>(ms / 1000);
    long long millis = ms % 1000;
    if (millis < 0) {
        millis += 1000;
        --seconds;
    }
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:03}Z", utc.tm_year + 1900,
                       utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, millis);
}

void SimAnalytics::Initialize() {
    std::lock_guard lock(core_->mutex);
    initialized_ = true;
}

bool SimAnalytics::initialized() const {
    std::lock_guard lock(core_->mutex);
    return initialized_;
}

std::vector<AnalyticsEvent> SimAnalytics::events() const {
    std::lock_guard lock(core_->mutex);
    return events_;
}

void SimAnalytics::NewProgressionEvent(ProgressionStatus status, const std::string& name) {
    Append(AnalyticsEvent{"progression", ToString(status), name, {}});
}

void SimAnalytics::NewDesignEvent(const std::string& name) {
    Append(AnalyticsEvent{"design", {}, name, {}});
}

// One hold of the mutex covers the check, the time stamp, the copy in memory and the write, so the
// lines in the file keep the order of events_.
void SimAnalytics::Append(AnalyticsEvent event) {
    std::lock_guard lock(core_->mutex);
    if (!initialized_) {
        // As the real service does: nothing is sent before it has been started.
        log::Warning("analytics: {} event \"{}\" dropped: the service is not initialised",
                     event.kind, event.name);
        return;
    }
    event.time = FormatUtc(core_->clock->LocalNow());
    events_.push_back(event);
    // The event is already in events_ by now, so having no file, or an earlier failed write, costs
    // only the line on disk.
    if (file_.empty() || writeFailed_) return;
    nlohmann::ordered_json line = {{"kind", event.kind}};  // fields in reading order
    if (event.kind == "progression") line["status"] = event.status;
    line["name"] = event.name;
    line["time"] = event.time;
    // The error code is not looked at: if the directory cannot be made, the open below fails and
    // the stream check reports it.
    std::error_code ec;
    std::filesystem::create_directories(file_.parent_path(), ec);
    std::ofstream out(file_, std::ios::app | std::ios::binary);
    // Invalid UTF-8 in a name is replaced instead of making dump throw. The indent of -1 keeps the
    // object on one line.
    out << line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
    // Without the flush, a full disk might show up only when the stream closes, after the check.
    out.flush();
    if (!out) {
        // Said once: a full disk would otherwise fill the log too.
        writeFailed_ = true;
        log::Error("analytics: cannot append to {}; further events are kept in memory only",
                   file_.string());
    }
}

}  // namespace platform::services::detail
