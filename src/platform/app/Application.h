#pragma once
// What the game may ask of the application: which platform it runs as, where
// its files are, quitting, opening a link.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "platform/math/Ray.h"

namespace platform {

enum class RuntimePlatform { Desktop, Android, IPhonePlayer };

const char* ToString(RuntimePlatform p);
// "desktop", "android", "ios"; false for anything else.
bool ParseRuntimePlatform(const std::string& text, RuntimePlatform& out);

class Application {
public:
    RuntimePlatform platform = RuntimePlatform::Desktop;
    bool headless = true;
    std::filesystem::path assetsDir;
    std::filesystem::path dataDir;

    // The screen (window) in pixels, origin bottom-left; the front end keeps
    // these current. The safe area is the part not covered by notches or bars.
    int screenWidth = 1280;
    int screenHeight = 720;
    Rect safeArea{0, 0, 1280, 720};
    float screenDpi = 96;

    void Quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    // Opens a web link with the desktop's opener. Only http and https links are
    // passed on, as one argument and without a shell; headless runs only log.
    void OpenURL(const std::string& url);
    // Replaces how links are opened (the windowed front end, tests).
    std::function<void(const std::string&)> urlOpener;

private:
    bool quitRequested_ = false;
};

// True for an http:// or https:// link with a host and no control characters.
bool IsSafeWebLink(const std::string& url);

// True for a non-empty relative path that stays inside the folder it is read
// from: no root, no "..", no backslash, no NUL. Asset names from scene files
// (clips, materials, meshes, sprites) pass through it before any file is opened.
bool IsRelativeInside(std::string_view path);

}  // namespace platform
