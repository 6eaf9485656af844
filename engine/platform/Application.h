#pragma once
#include <functional>
#include <string>
#include <vector>

namespace engine {

enum class Platform { Desktop, Web, Headless };

// Facts about the running program and the few requests it makes of the host: opening a web
// page, quitting. The front end names the product and sets the platform, focus, pause and URL
// handler at start-up, and reports focus and pause changes as they happen.
class Application {
public:
    using UrlHandler = std::function<bool(const std::string& url)>;

    static std::string version();  // the project version of the build, e.g. "0.1.0"

    // The product's name as players see it and the name of its folder under the user's data
    // directory. The engine names no product: the front end passes the build's names at start-up.
    static const std::string& productName();
    static void SetProductName(std::string name);
    static const std::string& dataFolderName();  // "game" until the front end names it
    static void SetDataFolderName(std::string name);

    // The per-user data folder: $XDG_DATA_HOME/<data folder>, else ~/.local/share/<data folder>,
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

    // Whether the program has the player's attention. A change calls OnApplicationFocus(focused)
    // on every active, enabled component of the current world; setting the same value again does
    // nothing. Front ends report changes between frames: the desktop when its window gains or
    // loses the keyboard focus, the browser when the page gains or loses focus.
    static bool isFocused();
    static void SetFocused(bool focused);
    // Whether the program went to the background (a minimised window, a hidden browser tab). A
    // change calls OnApplicationPause(paused) on every active, enabled component.
    static bool isPaused();
    static void SetPaused(bool paused);

    // The language the player's system prefers, one of the localization's language names
    // ("Spanish"); "English" when the system's language is none of them or the front end did not
    // say. The desktop reads it from the locale (LC_ALL, LC_MESSAGES, LANG), the browser from
    // navigator.languages; a headless run from its --locale option.
    static const std::string& systemLanguage();
    static void SetSystemLanguage(std::string language);

    // Whether the platform's own input is the touch screen: false on the desktop (keyboard and
    // mouse), true in a browser on a touch device, true headless unless --desktop-input.
    static bool touchIsDefault();
    static void SetTouchIsDefault(bool touch);

    // Frames per second the front end aims for; -1 means the platform's own pace.
    static int targetFrameRate();
    static void SetTargetFrameRate(int framesPerSecond);

    // Asks the front end to end the program after the current frame.
    static void Quit();
    static bool quitRequested();
    static void ClearQuitRequest();
};

}  // namespace engine
