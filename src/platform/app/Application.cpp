/*
 * Turns platform names to and from text, checks asset paths and web links, and opens links.
 * OpenURL refuses a link that fails the check, then hands it to the first way that applies:
 * urlOpener, the log alone when headless, or xdg-open as a child process that a detached thread
 * waits for.
 */
#include "platform/app/Application.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <cerrno>
#include <thread>

#include "platform/app/Log.h"

extern char** environ;

namespace platform {

const char* ToString(RuntimePlatform p) {
    switch (p) {
        case RuntimePlatform::Android: return "android";
        case RuntimePlatform::IPhonePlayer: return "ios";
        case RuntimePlatform::Desktop: break;
    }
    return "desktop";
}

bool ParseRuntimePlatform(const std::string& text, RuntimePlatform& out) {
    if (text == "desktop") out = RuntimePlatform::Desktop;
    else if (text == "android") out = RuntimePlatform::Android;
    else if (text == "ios") out = RuntimePlatform::IPhonePlayer;
    else return false;
    return true;
}

bool IsRelativeInside(std::string_view path) {
    if (path.empty() || path.find('\\') != std::string_view::npos ||
        path.find('\0') != std::string_view::npos)
        return false;
    const std::filesystem::path p{std::string(path)};
    if (p.is_absolute() || p.has_root_name() || p.has_root_directory()) return false;
    // Whole parts are compared: "a..b" passes, while "a/../b" is refused although it would end up
    // inside.
    for (const auto& part : p)
        if (part == "..") return false;
    return true;
}

bool IsSafeWebLink(const std::string& url) {
    std::string rest;
    if (url.rfind("https://", 0) == 0) rest = url.substr(8);
    else if (url.rfind("http://", 0) == 0) rest = url.substr(7);
    else return false;
    if (rest.empty() || rest[0] == '/' || rest[0] == '-') return false;
    // std::iscntrl is undefined for negative values other than EOF, hence the unsigned char.
    for (unsigned char ch : url)
        if (std::iscntrl(ch) || ch == ' ') return false;
    return true;
}

void Application::OpenURL(const std::string& url) {
    if (!IsSafeWebLink(url)) {
        log::Error("OpenURL refused a link that is not http or https: {}", url);
        return;
    }
    if (urlOpener) {
        urlOpener(url);
        return;
    }
    if (headless) {
        log::Info("OpenURL {}", url);
        return;
    }
    // The URL is one argument of xdg-open; no shell ever sees it.
    pid_t pid = 0;
    std::string program = "xdg-open";
    char* argv[] = {program.data(), const_cast<char*>(url.c_str()), nullptr};
    // posix_spawnp searches PATH for the program and returns an error number, 0 on success.
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) {
        log::Error("OpenURL could not start xdg-open for {}", url);
        return;
    }
    // Reap the opener when it exits so no zombie is left behind; it hands the
    // link to the browser and returns, so the wait is short.
    std::thread([pid] {
        int status = 0;
        // A signal can interrupt the wait before the child has ended; only then is it tried again.
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    log::Info("OpenURL {}", url);
}

}  // namespace platform
