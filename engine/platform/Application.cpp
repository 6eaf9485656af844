/*
 * Holds the program's host-facing settings in one shared state object that the static methods read
 * and write. Focus and pause changes are passed on to the active components of the current world,
 * and a URL must pass a filter before it reaches the installed handler or the platform's default.
 * Nothing takes a lock, so calls must not overlap between threads; the one thread started here
 * waits for a child process and touches none of the state. Quit only raises a flag, which stays up
 * until it is cleared.
 */
#include "engine/platform/Application.h"

#include <spawn.h>
#include <strings.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"

extern "C" char** environ;  // C linkage, as <unistd.h> declares it where it does

namespace engine {
namespace {

// The initial values describe a headless run in which no front end has set anything.
struct ApplicationState {
    std::string productName;
    std::string dataFolderName = "game";
    std::string persistentDataPath;  // "" = the per-user default
    Application::UrlHandler urlHandler;
    std::vector<std::string> openedUrls;
    Platform platform = Platform::Headless;
    bool focused = true;
    bool paused = false;
    std::string systemLanguage = "English";
    bool touchIsDefault = true;
    int targetFrameRate = -1;
    bool quitRequested = false;
};

ApplicationState& State() {
    // Built on first use, so a call made while other globals are being initialised still finds it
    // ready.
    static ApplicationState state;
    return state;
}

bool StartsWithNoCase(const std::string& text, const char* prefix) {
    const size_t n = std::strlen(prefix);
    return text.size() >= n && strncasecmp(text.c_str(), prefix, n) == 0;
}

// Bytes 0-32 and 127, and the C1 controls U+0080-U+009F (UTF-8: C2 80 to C2 9F).
bool HasSpaceOrControl(const std::string& text) {
    for (size_t i = 0; i < text.size(); ++i) {
        // Plain char may be signed. Byte C2 would then be negative, pass the `<= 0x20` test and
        // get every URL that contains it refused.
        const auto c = static_cast<unsigned char>(text[i]);
        if (c <= 0x20 || c == 0x7F) return true;
        if (c == 0xC2 && i + 1 < text.size()) {
            const auto next = static_cast<unsigned char>(text[i + 1]);
            if (next >= 0x80 && next <= 0x9F) return true;
        }
    }
    return false;
}

std::string DefaultDataPath() {
    const std::string& folder = State().dataFolderName;
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') return std::string(xdg) + "/" + folder;  // relative values are ignored
    const char* home = std::getenv("HOME");
    if (home && home[0] != '\0') return std::string(home) + "/.local/share/" + folder;
    // With neither variable usable the path is relative to the working directory: "game" gives
    // "game-data".
    return folder + "-data";
}

// Calls `call` on every active, enabled component of the current world. The components are taken
// first, so one that creates, enables or destroys others while it is called does not disturb the walk.
template <class Call>
void TellComponents(Call&& call) {
    if (!World::current) return;
    std::vector<Ref<Component>> components;
    for (const auto& object : World::current->objects()) {
        if (!object || object->IsDestroying() || !object->activeInHierarchy()) continue;
        for (const auto& component : object->components())
            if (component->enabled()) components.emplace_back(component.get());
    }
    // Tested again, because an earlier call may have destroyed or disabled a component since the
    // list was made. Components added during the walk are not told.
    for (const Ref<Component>& ref : components)
        if (Component* component = ref.get(); component && component->isActiveAndEnabled()) call(*component);
}

bool DefaultUrlHandler(const std::string& url) {
    switch (State().platform) {
        case Platform::Desktop: return Application::OpenWithXdgOpen(url);
        case Platform::Headless: Log::Info("Application: opening " + url); return true;
        // There is no built-in way to open a page here, so the web front end has to install a
        // handler. Until then OpenURL returns false and records nothing.
        case Platform::Web: break;
    }
    Log::Warning("Application: no URL handler is installed to open " + url);
    return false;
}

}  // namespace

std::string Application::version() { return MORLATCH_VERSION; }

const std::string& Application::productName() { return State().productName; }
void Application::SetProductName(std::string name) { State().productName = std::move(name); }
const std::string& Application::dataFolderName() { return State().dataFolderName; }
void Application::SetDataFolderName(std::string name) {
    // A folder name, not a path: anything that would leave the data directory is refused.
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos) {
        Log::Warning("Application: refused the data folder name '" + name + "'; it stays '" +
                     State().dataFolderName + "'");
        return;
    }
    State().dataFolderName = std::move(name);
}

std::string Application::persistentDataPath() {
    const std::string& path = State().persistentDataPath;
    // The default is worked out on each call, so a later change of the folder name shows up as
    // long as no override is set.
    return path.empty() ? DefaultDataPath() : path;
}

void Application::SetPersistentDataPath(const std::string& path) { State().persistentDataPath = path; }

bool Application::IsOpenableUrl(const std::string& url) {
    size_t schemeLength = 0;
    if (StartsWithNoCase(url, "https://")) schemeLength = 8;
    else if (StartsWithNoCase(url, "http://")) schemeLength = 7;
    else return false;
    // A bare scheme has no host. Refusing it here also keeps the index below inside the text.
    if (url.size() == schemeLength) return false;
    const char hostStart = url[schemeLength];
    if (hostStart == '/' || hostStart == '?' || hostStart == '#') return false;  // no host
    return !HasSpaceOrControl(url);
}

bool Application::OpenURL(const std::string& url) {
    if (!IsOpenableUrl(url)) {
        Log::Warning("Application: refused to open '" + url + "': only http:// and https:// addresses are opened");
        return false;
    }
    ApplicationState& state = State();
    // An installed handler replaces the platform's default altogether. It sees only URLs that
    // passed the check above, and its result decides whether the URL is recorded.
    const bool opened = state.urlHandler ? state.urlHandler(url) : DefaultUrlHandler(url);
    if (opened) state.openedUrls.push_back(url);
    return opened;
}

void Application::SetUrlHandler(UrlHandler handler) { State().urlHandler = std::move(handler); }

bool Application::OpenWithXdgOpen(const std::string& url) {
#ifdef __EMSCRIPTEN__
    Log::Warning("Application: xdg-open is not available in the browser to open " + url);
    return false;
#else
    // argv needs writable strings, hence the copies. The URL travels as a single argument, so
    // characters such as & and ; in it have no special meaning.
    std::string program = "xdg-open";
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t child = 0;
    // posix_spawnp returns the error number instead of setting errno. Zero means that the process
    // was started, not that a page was opened.
    const int error = ::posix_spawnp(&child, "xdg-open", nullptr, nullptr, argv, environ);
    if (error != 0) {
        Log::Warning(std::string("Application: cannot run xdg-open: ") + std::strerror(error));
        return false;
    }
    // xdg-open may stay until the browser exits; reap it off the main thread.
    std::thread([child] {
        int status = 0;
        while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
#endif
}

const std::vector<std::string>& Application::OpenedUrls() { return State().openedUrls; }
void Application::ClearOpenedUrls() { State().openedUrls.clear(); }

Platform Application::platform() { return State().platform; }
void Application::SetPlatform(Platform platform) { State().platform = platform; }

bool Application::isFocused() { return State().focused; }
void Application::SetFocused(bool focused) {
    if (State().focused == focused) return;
    // Stored before the components are told, so isFocused() already gives the new value inside
    // their callbacks, and a callback that sets the same value again returns at once.
    State().focused = focused;
    TellComponents([focused](Component& c) { c.OnApplicationFocus(focused); });
}

bool Application::isPaused() { return State().paused; }
void Application::SetPaused(bool paused) {
    if (State().paused == paused) return;
    // Stored before the callbacks for the same reason as in SetFocused.
    State().paused = paused;
    TellComponents([paused](Component& c) { c.OnApplicationPause(paused); });
}

const std::string& Application::systemLanguage() { return State().systemLanguage; }
void Application::SetSystemLanguage(std::string language) {
    // An empty name falls back to English, so systemLanguage() never returns an empty string.
    State().systemLanguage = language.empty() ? "English" : std::move(language);
}

bool Application::touchIsDefault() { return State().touchIsDefault; }
void Application::SetTouchIsDefault(bool touch) { State().touchIsDefault = touch; }

int Application::targetFrameRate() { return State().targetFrameRate; }
void Application::SetTargetFrameRate(int framesPerSecond) { State().targetFrameRate = framesPerSecond; }

void Application::Quit() { State().quitRequested = true; }
bool Application::quitRequested() { return State().quitRequested; }
void Application::ClearQuitRequest() { State().quitRequested = false; }

}  // namespace engine
