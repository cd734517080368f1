/*
 * Sends each message to one shared spdlog logger, which writes to stderr, a file or both, and to
 * every registered LogCapture. Init builds the logger and swaps it in, and Shutdown swaps back to
 * a console-only one. Write creates a console logger when there is none, so logging works before
 * Init. One mutex guards this shared state, and each capture guards its own entries with a second
 * one, which Write takes while holding the first.
 */
#include "platform/app/Log.h"

#include <algorithm>

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

namespace platform::log {
namespace {

struct LogState {
    std::mutex mutex;
    std::shared_ptr<spdlog::logger> logger;
    std::vector<LogCapture*> captures;
    std::filesystem::path file;  // the log file being written, if any
};

LogState& State() {
    // Built on first use, so code that logs during static initialisation finds it ready.
    static LogState state;
    return state;
}

// The previous run's log is kept as nightlight.log.1, so a player can send
// the log of the run that went wrong after starting the game again. A new
// world of the same run (the next level of an autoplay) writes on.
bool KeepPreviousLog(const std::filesystem::path& file) {
    {
        std::lock_guard lock(State().mutex);
        // Init stores the name only after the logger is made, so this still sees the file of the
        // logger before. False tells MakeLogger to append, true to start the file afresh.
        if (State().file == file) return false;
    }
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return true;
    std::filesystem::path previous = file;
    previous += ".1";
    std::filesystem::rename(file, previous, ec);
    // The new logger does not exist yet, so the warning goes straight to stderr.
    if (ec)
        fmt::print(stderr, "[warning] cannot keep the previous log as {}: {}\n", previous.string(),
                   ec.message());
    return true;
}

std::shared_ptr<spdlog::logger> MakeLogger(const std::filesystem::path& dataDir, bool console) {
    std::vector<spdlog::sink_ptr> sinks;
    if (console) {
        auto sink = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
        sink->set_pattern("[%^%l%$] %v");
        sinks.push_back(sink);
    }
    // KeepPreviousLog locks the state's mutex, which is not recursive, so a caller already holding
    // it must pass an empty `dataDir`, as Shutdown and Write do.
    if (!dataDir.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(dataDir, ec);
        const bool fresh = KeepPreviousLog(dataDir / "nightlight.log");
        try {
            auto file = std::make_shared<spdlog::sinks::basic_file_sink_mt>(
                (dataDir / "nightlight.log").string(), /*truncate=*/fresh);
            file->set_pattern("%Y-%m-%d %H:%M:%S.%e [%l] %v");
            sinks.push_back(file);
        } catch (const spdlog::spdlog_ex& e) {
            // A log we cannot open must not stop the game; say so on the console.
            fmt::print(stderr, "[error] cannot open nightlight.log in {}: {}\n", dataDir.string(),
                       e.what());
        }
    }
    auto logger = std::make_shared<spdlog::logger>("nightlight", sinks.begin(), sinks.end());
    logger->set_level(spdlog::level::info);
    // Info is the lowest level written here, so each message is flushed at once and the file is up
    // to date if the game crashes.
    logger->flush_on(spdlog::level::info);
    return logger;
}

}  // namespace

void Init(const std::filesystem::path& dataDir, bool console) {
    // Made before the lock is taken, because MakeLogger may need the same mutex.
    auto logger = MakeLogger(dataDir, console);
    std::lock_guard lock(State().mutex);
    if (State().logger) State().logger->flush();
    State().logger = std::move(logger);
    State().file = dataDir.empty() ? std::filesystem::path() : dataDir / "nightlight.log";
}

void Shutdown() {
    std::lock_guard lock(State().mutex);
    if (State().logger) State().logger->flush();
    State().logger = MakeLogger({}, true);
    State().file.clear();
}

void Write(Level level, std::string_view message) {
    std::shared_ptr<spdlog::logger> logger;
    {
        std::lock_guard lock(State().mutex);
        if (!State().logger) State().logger = MakeLogger({}, true);
        // The copied pointer keeps this logger alive if Init or Shutdown replaces it while the
        // message is being written outside the lock.
        logger = State().logger;
        // Pushed under the lock, so a capture's destructor, which needs the same lock, cannot
        // finish in the middle of a push.
        for (LogCapture* capture : State().captures) capture->Push(level, message);
    }
    switch (level) {
        case Level::Info: logger->info(message); break;
        case Level::Warning: logger->warn(message); break;
        case Level::Error: logger->error(message); break;
    }
}

LogCapture::LogCapture() {
    std::lock_guard lock(State().mutex);
    // The list holds the bare address, so the capture must stay where it is until its destructor
    // removes it.
    State().captures.push_back(this);
}

LogCapture::~LogCapture() {
    std::lock_guard lock(State().mutex);
    auto& v = State().captures;
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

void LogCapture::Push(Level level, std::string_view message) {
    std::lock_guard lock(mutex_);
    // The text is copied, since a view may not outlive the call.
    entries_.push_back({level, std::string(message)});
}

std::vector<Entry> LogCapture::Entries() const {
    std::lock_guard lock(mutex_);
    // Returns a copy made under the lock, so the caller can walk it while other threads go on
    // logging.
    return entries_;
}

int LogCapture::Count(std::string_view message) const {
    std::lock_guard lock(mutex_);
    // Counts whole-text matches: "saved" does not count an entry "game saved", though Contains
    // would find it.
    return static_cast<int>(std::count_if(entries_.begin(), entries_.end(),
                                          [&](const Entry& e) { return e.message == message; }));
}

int LogCapture::Count(Level level, std::string_view message) const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(std::count_if(entries_.begin(), entries_.end(), [&](const Entry& e) {
        return e.level == level && e.message == message;
    }));
}

bool LogCapture::Contains(std::string_view fragment) const {
    std::lock_guard lock(mutex_);
    return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) {
        // An empty fragment is found in any message, so it only asks whether there are entries at
        // all.
        return e.message.find(fragment) != std::string::npos;
    });
}

bool LogCapture::Contains(Level level, std::string_view fragment) const {
    std::lock_guard lock(mutex_);
    return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) {
        return e.level == level && e.message.find(fragment) != std::string::npos;
    });
}

void LogCapture::Clear() {
    std::lock_guard lock(mutex_);
    // Forgets the entries so far; the capture stays registered and goes on collecting.
    entries_.clear();
}

}  // namespace platform::log
