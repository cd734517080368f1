#pragma once
// The game's log: information, warning and error lines to the console and to
// nightlight.log in the data directory (the previous run's is kept as
// nightlight.log.1). Tests attach a LogCapture to read what
// was logged.
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

namespace platform::log {

enum class Level { Info, Warning, Error };

struct Entry {
    Level level;
    std::string message;
};

// Sets up the sinks. `dataDir` empty: console only. Safe to call again (e.g.
// when a test changes the data directory); earlier sinks are replaced.
void Init(const std::filesystem::path& dataDir, bool console = true);

// Drops the file sink and flushes; the console stays.
void Shutdown();

void Write(Level level, std::string_view message);

inline void Info(std::string_view message) { Write(Level::Info, message); }
inline void Warning(std::string_view message) { Write(Level::Warning, message); }
inline void Error(std::string_view message) { Write(Level::Error, message); }

template <class... Args>
void Info(fmt::format_string<Args...> f, Args&&... args) {
    Write(Level::Info, fmt::format(f, std::forward<Args>(args)...));
}
template <class... Args>
void Warning(fmt::format_string<Args...> f, Args&&... args) {
    Write(Level::Warning, fmt::format(f, std::forward<Args>(args)...));
}
template <class... Args>
void Error(fmt::format_string<Args...> f, Args&&... args) {
    Write(Level::Error, fmt::format(f, std::forward<Args>(args)...));
}

// Records every line written while it lives. Thread-safe; several may exist.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<Entry> Entries() const;
    // Lines with exactly this text (and level, when given).
    int Count(std::string_view message) const;
    int Count(Level level, std::string_view message) const;
    // Lines that contain `fragment`.
    bool Contains(std::string_view fragment) const;
    bool Contains(Level level, std::string_view fragment) const;
    void Clear();

    void Push(Level level, std::string_view message);

private:
    mutable std::mutex mutex_;
    std::vector<Entry> entries_;
};

}  // namespace platform::log
