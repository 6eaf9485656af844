#pragma once
#include <functional>
#include <string>
#include <vector>

namespace engine {

enum class Platform { Desktop, Web, Headless };

// Facts about the running program and the few requests it makes of the host: opening a web
// page, quitting. The front end sets the platform, focus and URL handler at start-up.
class Application {
public:
    using UrlHandler = std::function<bool(const std::string& url)>;

    static std::string version();  // the project version of the build, e.g. "0.1.0"

    // The per-user data folder: $XDG_DATA_HOME/morlatch, else ~/.local/share/morlatch,
    // unless overridden (tests, the headless --prefs option, the browser's storage mount).
    static std::string persistentDataPath();
    static void SetPersistentDataPath(const std::string& path);  // "" restores the default

    // Opens an absolute http:// or https:// address through the installed handler. Anything
    // else (another scheme, no host, spaces or control characters) logs a warning and
    // returns false. Every address the handler opened is recorded in OpenedUrls().
    static bool OpenURL(const std::string& url);
    static bool IsOpenableUrl(const std::string& url);
    // nullptr restores the default: xdg-open on the desktop, a log line when headless.
    static void SetUrlHandler(UrlHandler handler);
    // The desktop default: runs `xdg-open url` directly (no shell) and does not wait for it.
    static bool OpenWithXdgOpen(const std::string& url);
    static const std::vector<std::string>& OpenedUrls();
    static void ClearOpenedUrls();

    // Headless until the desktop or web front end says otherwise, so tests never launch a browser.
    static Platform platform();
    static void SetPlatform(Platform platform);

    static bool isFocused();
    static void SetFocused(bool focused);

    // Frames per second the front end aims for; -1 means the platform's own pace.
    static int targetFrameRate();
    static void SetTargetFrameRate(int framesPerSecond);

    // Asks the front end to end the program after the current frame.
    static void Quit();
    static bool quitRequested();
    static void ClearQuitRequest();
};

}  // namespace engine
