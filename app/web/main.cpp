// The browser build: WebGL2 through <emscripten/html5.h> (no SDL), content packed at /content,
// fonts at /fonts, preferences in the browser's IndexedDB (mounted at /prefs, written back after
// every save so settings survive a reload), touches, mouse and keys routed to the engine, and the
// page's focus and visibility reported as the application's focus and pause. navigator.languages
// names the system language; a touch screen or a coarse pointer makes touch the default input. The
// page address picks the options: ?scene=render_test&seed=3.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/host/FrontEndOptions.h"
#include "app/host/HeadlessHost.h"
#include "app/web/WebKeys.h"
#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioManager.h"
#include "engine/core/Probes.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Cursor.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/platform/Application.h"
#include "engine/platform/Prefs.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Renderer.h"

namespace {

using namespace engine;

constexpr const char* kCanvas = "#canvas";

struct WebApp {
    frontend::FrontEndOptions options;
    std::unique_ptr<HeadlessHost> host;
    std::unique_ptr<ScriptRunner> script;  // a scenario the page asked to play, a frame at a time
    double lastTime = 0.0;
    double pixelRatio = 1.0;
    int frames = 0;
    int frameRate = 0;  // the target frame rate the main loop follows
    bool relative = false;
};

WebApp app;

// The options from the page address: ?scene=render_test&frames=10 reads as --scene render_test --frames 10.
EM_JS(char*, PageQuery, (), {
    const text = window.location.search.length > 1 ? window.location.search.substring(1) : "";
    const words = [];
    for (const part of text.split("&")) {
        if (!part) continue;
        const eq = part.indexOf("=");
        const key = decodeURIComponent(eq < 0 ? part : part.substring(0, eq));
        words.push("--" + key);
        if (eq >= 0) words.push(decodeURIComponent(part.substring(eq + 1)));
    }
    return stringToNewUTF8(words.join("\n"));
});

// The browser's preferred languages, most preferred first, one a line ("es-ES\nen").
EM_JS(char*, BrowserLanguages, (), {
    const list = navigator.languages && navigator.languages.length ? navigator.languages : [navigator.language || ""];
    return stringToNewUTF8(list.join("\n"));
});

// A phone or tablet: a touch screen, or a coarse main pointer.
EM_JS(int, TouchIsDefault, (), {
    const coarse = window.matchMedia && window.matchMedia("(pointer: coarse)").matches;
    return coarse || navigator.maxTouchPoints > 0 ? 1 : 0;
});

EM_JS(int, PageHasFocus, (), { return document.hasFocus() ? 1 : 0; });

std::vector<std::string> Lines(const char* text) {
    std::vector<std::string> out;
    std::string current;
    for (const char* p = text; *p; ++p) {
        if (*p == '\n') {
            out.push_back(current);
            current.clear();
        } else {
            current += *p;
        }
    }
    if (!current.empty()) out.push_back(current);
    return out;
}

void UpdateScreenSize() {
    double cssWidth = 0.0, cssHeight = 0.0;
    emscripten_get_element_css_size(kCanvas, &cssWidth, &cssHeight);
    app.pixelRatio = emscripten_get_device_pixel_ratio();
    const int width = static_cast<int>(cssWidth * app.pixelRatio + 0.5);
    const int height = static_cast<int>(cssHeight * app.pixelRatio + 0.5);
    emscripten_set_canvas_element_size(kCanvas, width, height);
    Screen::SetSize(width, height);
    Screen::SetDpi(static_cast<float>(160.0 * app.pixelRatio));
}

// Page coordinates of the canvas (CSS pixels, top-left) to engine screen pixels (bottom-left, +Y up).
Vector2 ToScreen(long x, long y) {
    return {static_cast<float>(x * app.pixelRatio), static_cast<float>(Screen::height - y * app.pixelRatio)};
}

EM_BOOL OnResize(int, const EmscriptenUiEvent*, void*) {
    UpdateScreenSize();
    return EM_FALSE;
}

EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* e, void*) {
    if (e->repeat) return EM_TRUE;
    const KeyCode key = web::KeyFromDomCode(e->code);
    if (key == KeyCode::None) return EM_FALSE;
    Input::FeedKey(key, type == EMSCRIPTEN_EVENT_KEYDOWN);
    // The browser keeps its own function keys (reload, full screen, developer tools).
    return key >= KeyCode::F1 && key <= KeyCode::F12 ? EM_FALSE : EM_TRUE;
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void*) {
    if (app.relative) {
        if (type == EMSCRIPTEN_EVENT_MOUSEMOVE)
            Input::FeedMouseDelta({static_cast<float>(e->movementX * app.pixelRatio), static_cast<float>(-e->movementY * app.pixelRatio)});
    } else {
        Input::FeedMouseMove(ToScreen(e->targetX, e->targetY));
    }
    if (type == EMSCRIPTEN_EVENT_MOUSEDOWN || type == EMSCRIPTEN_EVENT_MOUSEUP) {
        const int button = e->button == 0 ? 0 : e->button == 2 ? 1 : e->button == 1 ? 2 : -1;
        if (button >= 0) Input::FeedMouseButton(button, type == EMSCRIPTEN_EVENT_MOUSEDOWN);
        // Pointer lock needs a user gesture: ask for it on a click while the game locks the cursor.
        if (type == EMSCRIPTEN_EVENT_MOUSEDOWN && Cursor::lockState == CursorLockMode::Locked && !app.relative)
            emscripten_request_pointerlock(kCanvas, EM_TRUE);
    }
    return EM_TRUE;
}

EM_BOOL OnWheel(int, const EmscriptenWheelEvent* e, void*) {
    // One notch is about 100 pixels (or 3 lines) of page scroll.
    const double scale = e->deltaMode == DOM_DELTA_PIXEL ? 0.01 : e->deltaMode == DOM_DELTA_LINE ? 1.0 / 3.0 : 1.0;
    Input::FeedMouseScroll({static_cast<float>(e->deltaX * scale), static_cast<float>(-e->deltaY * scale)});
    return EM_TRUE;
}

EM_BOOL OnPointerLock(int, const EmscriptenPointerlockChangeEvent* e, void*) {
    app.relative = e->isActive;
    return EM_FALSE;
}

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void*) {
    const TouchPhase phase = type == EMSCRIPTEN_EVENT_TOUCHSTART  ? TouchPhase::Began
                             : type == EMSCRIPTEN_EVENT_TOUCHMOVE ? TouchPhase::Moved
                             : type == EMSCRIPTEN_EVENT_TOUCHEND  ? TouchPhase::Ended
                                                                  : TouchPhase::Canceled;
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        if (!t.isChanged) continue;
        Input::FeedTouch(static_cast<int>(t.identifier), phase, ToScreen(t.targetX, t.targetY));
    }
    return EM_TRUE;  // no page scrolling and no emulated mouse events
}

EM_BOOL OnFocus(int type, const EmscriptenFocusEvent*, void*) {
    Application::SetFocused(type == EMSCRIPTEN_EVENT_FOCUS);
    return EM_FALSE;
}

// A hidden page (another tab, the phone's home screen, a locked screen) is the game in the background.
EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void*) {
    if (e->hidden) {
        Application::SetFocused(false);
        Application::SetPaused(true);
    } else {
        Application::SetPaused(false);
        Application::SetFocused(PageHasFocus() != 0);
    }
    return EM_FALSE;
}

void InstallInput() {
    const char* window = EMSCRIPTEN_EVENT_TARGET_WINDOW;
    emscripten_set_resize_callback(window, nullptr, EM_FALSE, OnResize);
    emscripten_set_keydown_callback(window, nullptr, EM_FALSE, OnKey);
    emscripten_set_keyup_callback(window, nullptr, EM_FALSE, OnKey);
    emscripten_set_mousedown_callback(kCanvas, nullptr, EM_FALSE, OnMouse);
    emscripten_set_mouseup_callback(window, nullptr, EM_FALSE, OnMouse);
    emscripten_set_mousemove_callback(window, nullptr, EM_FALSE, OnMouse);
    emscripten_set_wheel_callback(kCanvas, nullptr, EM_FALSE, OnWheel);
    emscripten_set_pointerlockchange_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_FALSE, OnPointerLock);
    emscripten_set_touchstart_callback(kCanvas, nullptr, EM_FALSE, OnTouch);
    emscripten_set_touchmove_callback(kCanvas, nullptr, EM_FALSE, OnTouch);
    emscripten_set_touchend_callback(kCanvas, nullptr, EM_FALSE, OnTouch);
    emscripten_set_touchcancel_callback(kCanvas, nullptr, EM_FALSE, OnTouch);
    emscripten_set_focus_callback(window, nullptr, EM_FALSE, OnFocus);
    emscripten_set_blur_callback(window, nullptr, EM_FALSE, OnFocus);
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, OnVisibility);
}

bool CreateContext() {
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_TRUE;
    attributes.stencil = EM_FALSE;
    attributes.antialias = EM_FALSE;  // the scaled 3D view is blitted into it, which needs one sample
    attributes.preserveDrawingBuffer = EM_FALSE;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context(kCanvas, &attributes);
    if (context <= 0) return false;
    emscripten_webgl_make_context_current(context);
    return true;
}

void ApplyFrameRate() {
    const int target = Application::targetFrameRate();
    if (target == app.frameRate) return;
    app.frameRate = target;
    const int interval = target > 0 && target < 60 ? (60 + target / 2) / target : 1;
    emscripten_set_main_loop_timing(EM_TIMING_RAF, interval);
}

void ReportScript() {
    const ScriptResult& result = app.script->result();
    EM_ASM({
        const end = new Object();
        end.passed = $0 != 0;
        end.message = UTF8ToString($1);
        Module.morlatchScript = end;
    }, result.passed() ? 1 : 0, result.message.c_str());
}

void Frame() {
    const double now = emscripten_get_now();
    const float dt = static_cast<float>((now - app.lastTime) / 1000.0);
    app.lastTime = now;
    const bool last = app.options.frames > 0 && app.frames == app.options.frames - 1;
    Renderer& renderer = app.host->world().Subsystem<Renderer>();
    if (last && !app.options.screenshot.empty()) renderer.CaptureScreenshot(app.options.screenshot);
    if (app.script && !app.script->finished()) {
        // The script's commands step the game at their fixed rate, one drawn frame a page frame.
        if (!app.script->Advance()) ReportScript();
    } else {
        app.host->world().Step(dt);
    }
    ++app.frames;
    // The page (and its tests) can see how far the game got.
    EM_ASM({
        Module.morlatchFrames = $0;
        if ($0 == 1) {
            Module.morlatchFirstFrameMs = performance.now();
            console.log("morlatch: first frame after " + Math.round(performance.now()) + " ms");
        }
    }, app.frames);
    if (last || Application::quitRequested()) emscripten_cancel_main_loop();
    else ApplyFrameRate();
}

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void morlatch_start() {
    HeadlessOptions hostOptions;
    hostOptions.seed = app.options.seedGiven ? app.options.seed : static_cast<uint64_t>(emscripten_get_now() * 1000.0);
    hostOptions.prefsFolder = "/prefs";
    hostOptions.print = true;
    hostOptions.printLevel = LogLevel::Info;
    char* languages = BrowserLanguages();
    hostOptions.systemLocales = Lines(languages);
    free(languages);
    hostOptions.touchIsDefault = TouchIsDefault() != 0;
    AudioManager::SetBackendFactory(CreatePlatformAudioBackend);
    app.host = std::make_unique<HeadlessHost>(hostOptions);
    Application::SetPlatform(Platform::Web);
    Application::SetFocused(true);  // the page was just opened; a blur or a hidden page says otherwise
    // Every save of the preference store goes on to IndexedDB.
    Prefs::SetPersistHook([] {
        EM_ASM({
            FS.syncfs(false, function(error) {
                if (error) console.warn("morlatch: saving preferences failed", error);
                else Module.morlatchPrefsSaved = (Module.morlatchPrefsSaved || 0) + 1;
            });
        });
    });
    Application::SetUrlHandler([](const std::string& url) {
        EM_ASM({ window.open(UTF8ToString($0), "_blank", "noopener"); }, url.c_str());
        return true;
    });

    if (!CreateContext()) {
        Log::Error("Web: this browser gives no WebGL2 context");
        return;
    }
    UpdateScreenSize();
    InstallInput();
    Renderer& renderer = app.host->world().Subsystem<Renderer>();
    renderer.SetBackend(CreateGLRenderBackend());
    frontend::ApplyQuality(app.options.quality);
    if (!frontend::LoadFirstScene(app.options.scene)) {
        Log::Error("Web: the first scene '" + (app.options.scene.empty() ? std::string("0") : app.options.scene) +
                   "' did not load");
        return;
    }
    app.lastTime = emscripten_get_now();
    emscripten_set_main_loop(Frame, 0, EM_FALSE);
}

// For the page and its tests: the preference store as the game sees it.
extern "C" EMSCRIPTEN_KEEPALIVE void morlatch_set_pref(const char* key, const char* value) { Prefs::SetString(key, value); }
extern "C" EMSCRIPTEN_KEEPALIVE const char* morlatch_get_pref(const char* key) {
    static std::string value;
    value = Prefs::GetString(key);
    return value.c_str();
}
// Plays a scenario script (its text) on the running game in place of the page's own frames, for the
// browser test; Module.morlatchScript tells its end ({passed, message}).
extern "C" EMSCRIPTEN_KEEPALIVE void morlatch_run_script(const char* text) {
    if (!app.host) return;
    EM_ASM({ Module.morlatchScript = undefined; });
    app.script = std::make_unique<ScriptRunner>(*app.host, text, "page script");
    if (app.script->finished()) ReportScript();  // it did not read
}

// What the engine was told about the page: "focused paused touchIsDefault systemLanguage".
// A probe of the running game, as scenario scripts read them ("" when it has nothing to say), so the
// browser test can follow a player's game.
extern "C" EMSCRIPTEN_KEEPALIVE const char* morlatch_probe(const char* name) {
    static std::string value;
    const std::optional<ProbeValue> probe = Probes::Read(name);
    value = probe ? probe->ToString() : std::string();
    return value.c_str();
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* morlatch_application_state() {
    static std::string state;
    state = std::string(Application::isFocused() ? "focused" : "unfocused") + " " +
            (Application::isPaused() ? "paused" : "running") + " " +
            (Application::touchIsDefault() ? "touch" : "desktop") + " " + Application::systemLanguage();
    return state.c_str();
}

int main() {
    NameApplication();
    setenv("MORLATCH_CONTENT_DIR", "/content", 1);
    setenv("MORLATCH_FONT_DIR", "/fonts", 1);
    char* query = PageQuery();
    const std::vector<std::string> words = Lines(query);
    free(query);
    const std::string problem = app.options.Parse(words);
    if (!problem.empty() && problem != "help") std::printf("[W] Web: page options: %s\n", problem.c_str());
    // The preference folder lives in IndexedDB: read it back before the game starts.
    EM_ASM({
        FS.mkdir("/prefs");
        FS.mount(IDBFS, {}, "/prefs");
        FS.syncfs(true, function(error) {
            if (error) console.warn("morlatch: no stored preferences", error);
            Module._morlatch_start();
        });
    });
    return 0;
}
