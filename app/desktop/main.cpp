// morlatch: the game in an SDL2 window with an OpenGL 3.3 core context. Keyboard, mouse (relative
// while the game locks the cursor), touch screens, window focus and minimising go to the engine; F11
// toggles full screen. The run is set up by the shared host (preferences, translations, modules, seed,
// scenario scripts), so a script plays here exactly as it does headless, only drawn. Sound goes out
// through OpenAL. Keyboard and mouse are the desktop's default input; game controllers play too,
// plugged in before the start or mid-game. The locale names the system's language.
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "app/desktop/SdlGamepads.h"
#include "app/desktop/SdlKeys.h"
#include "app/desktop/SdlWindowEvents.h"
#include "app/host/FrontEndOptions.h"
#include "app/host/HeadlessHost.h"
#include "app/host/ScenarioScript.h"
#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioManager.h"
#include "engine/core/Log.h"
#include "engine/core/ScenarioCommands.h"
#include "engine/core/TextFile.h"
#include "engine/core/World.h"
#include "engine/input/Cursor.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/localization/LocalizationManager.h"
#include "engine/platform/Application.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Renderer.h"

namespace {

using namespace engine;

// Owns the SDL window, its OpenGL context and the open controllers, and turns SDL events into
// engine input. Open has to succeed before Present or PumpEvents is used. After that, each Present
// shows a frame and drains the event queue, and the handlers share the scale and cursor mode kept
// in the fields.
class Window {
public:
    // The controllers are closed by hand because the gamepads_ member is destroyed only after this
    // body, when SDL_Quit has already run. The context goes before the window it was made for. The
    // null checks let this clean up after an Open that stopped halfway.
    ~Window() {
        gamepads_.CloseAll();
        if (context_) SDL_GL_DeleteContext(context_);
        if (window_) SDL_DestroyWindow(window_);
        SDL_Quit();
    }

    // On failure this returns at once and leaves what was already made to the destructor. Missing
    // controller support is only a warning, since keyboard, mouse and touch still work.
    bool Open(const frontend::FrontEndOptions& options) {
        SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");  // touches arrive as touches only
        SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            Log::Error(std::string("Desktop: no video (") + SDL_GetError() + ")");
            return false;
        }
        // Pads in the background too: a player may look away from the window and still pause.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
            Log::Warning(std::string("Desktop: no game controllers (") + SDL_GetError() + ")");
        // SDL reads these attributes when it creates the window and the context, so they have to
        // be set before both calls.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
        if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        window_ = SDL_CreateWindow(Application::productName().c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                                   options.height, flags);
        if (!window_) {
            Log::Error(std::string("Desktop: cannot open a window (") + SDL_GetError() + ")");
            return false;
        }
        context_ = SDL_GL_CreateContext(window_);
        if (!context_) {
            Log::Error(std::string("Desktop: no OpenGL 3.3 core context (") + SDL_GetError() + ")");
            return false;
        }
        // Runs of a fixed length (tests, benchmarks) go as fast as they can.
        SDL_GL_SetSwapInterval(options.frames > 0 || !options.script.empty() ? 0 : 1);
        fullscreen_ = options.fullscreen;
        float dpi = 0.f;
        // When SDL can't tell the density, or reports zero, Screen keeps the value it already has.
        if (SDL_GetDisplayDPI(0, &dpi, nullptr, nullptr) == 0 && dpi > 0.f) Screen::SetDpi(dpi);
        UpdateScreenSize();
        return true;
    }

    // After every drawn frame: show it, then hand the events since the last one to the engine.
    void Present() {
        SDL_GL_SwapWindow(window_);
        // The cursor mode is settled before the events are read, so that mouse motion handled next
        // is taken as relative or absolute according to the lock the game has just set.
        ApplyCursor();
        PumpEvents();
    }

    void PumpEvents() {
        SDL_Event e;
        while (SDL_PollEvent(&e)) Handle(e);
    }

    bool closed() const { return closed_; }

private:
    // The engine works in drawable pixels while SDL reports the mouse in window units, and the two
    // differ on high-density displays. A window 1280 units wide with a 2560 pixel drawable gives
    // scaleX_ 2. A window side of zero gives a scale of 1 instead of a division by zero.
    void UpdateScreenSize() {
        int w = 0, h = 0, ww = 0, wh = 0;
        SDL_GL_GetDrawableSize(window_, &w, &h);
        SDL_GetWindowSize(window_, &ww, &wh);
        Screen::SetSize(w, h);
        scaleX_ = ww > 0 ? static_cast<float>(w) / static_cast<float>(ww) : 1.f;
        scaleY_ = wh > 0 ? static_cast<float>(h) / static_cast<float>(wh) : 1.f;
    }

    // SDL window coordinates (top-left origin, window units) to engine screen pixels.
    Vector2 ToScreen(float x, float y) const {
        // The engine's y grows upward from the bottom edge. With a screen height of 1440 and
        // scaleY_ 2, a mouse y of 100 becomes 1440 - 200 = 1240.
        return {x * scaleX_, static_cast<float>(Screen::height) - y * scaleY_};
    }

    // The mouse is held only while the game locks the cursor and the window has focus, so
    // switching to another window frees it even if the lock is still set. relative_ remembers the
    // mode last given to SDL, which limits the mode call to real changes and tells the mouse
    // handlers how to read motion.
    void ApplyCursor() {
        const bool relative = Cursor::lockState == CursorLockMode::Locked && Application::isFocused();
        if (relative != relative_) {
            SDL_SetRelativeMouseMode(relative ? SDL_TRUE : SDL_FALSE);
            relative_ = relative;
        }
        SDL_ShowCursor(Cursor::visible && !relative ? SDL_ENABLE : SDL_DISABLE);
    }

    // Gives each finger on the screen the lowest number not in use, as SDL's own finger ids need
    // not be small or consecutive. With fingers 0 and 1 down, lifting 0 and touching again gives
    // the new finger 0 while the other stays 1. On release the entry is erased after its number is
    // read, so the ending touch still carries the number it began with.
    int FingerId(SDL_FingerID finger, bool release) {
        auto it = fingers_.find(finger);
        int id;
        if (it != fingers_.end()) {
            id = it->second;
        } else {
            id = 0;
            // The break leaves before ++id runs, so id ends as the first number without a match:
            // with 0 and 2 in use it stops at 1.
            for (bool taken = true; taken; ++id) {
                taken = false;
                for (const auto& [key, value] : fingers_) taken = taken || value == id;
                if (!taken) break;
            }
            fingers_[finger] = id;
        }
        if (release) fingers_.erase(finger);
        return id;
    }

    void Handle(const SDL_Event& e) {
        // Controller events are offered first; whatever the gamepads don't claim goes on to the
        // switch.
        if (gamepads_.Handle(e)) return;
        switch (e.type) {
            case SDL_QUIT:
                closed_ = true;
                break;
            case SDL_WINDOWEVENT:
                // SIZE_CHANGED follows any change of size, including those made by the program, so
                // the pixel size and mouse scale are brought up to date here.
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) UpdateScreenSize();
                desktop::ReportWindowEvent(e.window.event);
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                // Held keys make SDL send repeated key-down events. Dropping them gives the engine
                // one press per physical press and keeps a held F11 from flipping full screen over
                // and over.
                if (e.key.repeat) break;
                const bool down = e.type == SDL_KEYDOWN;
                if (down && e.key.keysym.scancode == SDL_SCANCODE_F11) {
                    fullscreen_ = !fullscreen_;
                    SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
                    // The size is read again at once, so the next frame doesn't depend on the
                    // resize event having arrived. F11 then goes on to the key lookup below like
                    // any other key.
                    UpdateScreenSize();
                }
                const KeyCode key = desktop::KeyFromScancode(e.key.keysym.scancode);
                if (key != KeyCode::None) Input::FeedKey(key, down);
                break;
            }
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID) break;
                // With the cursor locked only the movement counts. SDL's yrel grows downward,
                // hence the minus: a motion of (10, 5) at scale 2 is fed as (20, -10).
                if (relative_)
                    Input::FeedMouseDelta({e.motion.xrel * scaleX_, -e.motion.yrel * scaleY_});
                else
                    Input::FeedMouseMove(
                        ToScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                if (e.button.which == SDL_TOUCH_MOUSEID) break;
                // The engine numbers the buttons left 0, right 1, middle 2, while SDL puts middle
                // before right. Other buttons, such as the side ones, get -1 and are dropped.
                const int button = e.button.button == SDL_BUTTON_LEFT     ? 0
                                   : e.button.button == SDL_BUTTON_RIGHT  ? 1
                                   : e.button.button == SDL_BUTTON_MIDDLE ? 2
                                                                          : -1;
                if (button < 0) break;
                // The position goes in before the button, so the click lands where it was made
                // even if no motion event came first.
                if (!relative_)
                    Input::FeedMouseMove(
                        ToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
                Input::FeedMouseButton(button, e.type == SDL_MOUSEBUTTONDOWN);
                break;
            }
            case SDL_MOUSEWHEEL:
                Input::FeedMouseScroll({static_cast<float>(e.wheel.x), static_cast<float>(e.wheel.y)});
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                // SDL gives finger positions as fractions of the window from its top-left corner.
                // On a 1280x720 screen, (0.25, 0.25) becomes (320, 540).
                const Vector2 position{e.tfinger.x * static_cast<float>(Screen::width),
                                       (1.f - e.tfinger.y) * static_cast<float>(Screen::height)};
                const TouchPhase phase = e.type == SDL_FINGERDOWN ? TouchPhase::Began
                                         : e.type == SDL_FINGERUP ? TouchPhase::Ended
                                                                  : TouchPhase::Moved;
                Input::FeedTouch(FingerId(e.tfinger.fingerId, phase == TouchPhase::Ended), phase, position);
                break;
            }
            default:
                break;
        }
    }

    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    bool fullscreen_ = false;
    bool relative_ = false;
    bool closed_ = false;
    float scaleX_ = 1.f, scaleY_ = 1.f;
    std::map<SDL_FingerID, int> fingers_;
    desktop::SdlGamepads gamepads_;  // closed before the window's SDL_Quit
};

// The error_code overload keeps a failed creation from throwing; the path is returned either way.
std::string DefaultPrefsFolder() {
    const std::string folder = Application::persistentDataPath();
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    return folder;
}

}  // namespace

// Returns 0 for a normal end or for --help, 2 for a bad option, an unreadable script or a first
// scene that doesn't load, and 3 when the window or the renderer can't start. A script run
// otherwise returns the script's own code.
int main(int argc, char** argv) {
    NameApplication();
    frontend::FrontEndOptions options;
    const std::string problem = options.Parse(std::vector<std::string>(argv + 1, argv + argc));
    if (!problem.empty()) {
        if (problem != "help") std::fprintf(stderr, "morlatch: %s\n", problem.c_str());
        std::fprintf(stderr, "%s", frontend::FrontEndOptions::Usage());
        return problem == "help" ? 0 : 2;
    }
    if (!options.content.empty()) setenv("MORLATCH_CONTENT_DIR", options.content.c_str(), 1);
    std::string script;
    if (std::string error;
        !options.script.empty() && !ReadTextFile(options.script, script, ScenarioScript::kMaxFileBytes, error)) {
        std::fprintf(stderr, "morlatch: script %s: %s\n", options.script.c_str(), error.c_str());
        return 2;
    }

    HeadlessOptions hostOptions;
    // Without --seed the clock's tick count is the seed, so runs differ; giving a seed fixes it.
    hostOptions.seed =
        options.seedGiven
            ? options.seed
            : static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    hostOptions.prefsFolder = options.prefs.empty() ? DefaultPrefsFolder() : options.prefs;
    hostOptions.print = true;
    hostOptions.systemLocales = {LocalizationManager::SystemLocale()};
    hostOptions.touchIsDefault = false;
    AudioManager::SetBackendFactory(CreatePlatformAudioBackend);  // OpenAL, or silence without a device
    HeadlessHost host(hostOptions);
    Application::SetPlatform(Platform::Desktop);

    Window window;
    if (!window.Open(options)) return 3;
    Renderer& renderer = host.world().Subsystem<Renderer>();
    std::unique_ptr<RenderBackend> backend = CreateGLRenderBackend();
    // The renderer takes over the backend, so this plain pointer is kept only to ask at the end
    // whether it got ready.
    const RenderBackend* gl = backend.get();
    renderer.SetBackend(std::move(backend));
    // Window events are read inside this hook, so the loops below never poll SDL themselves.
    renderer.SetPresentHook([&window] { window.Present(); });
    // Events already queued, such as controllers reported at start, reach the engine before the
    // first scene loads.
    window.PumpEvents();

    frontend::ApplyQuality(options.quality);
    if (!frontend::LoadFirstScene(options.scene)) {
        Log::Error("Desktop: the first scene '" + (options.scene.empty() ? std::string("0") : options.scene) +
                   "' did not load");
        return 2;
    }

    // A script can photograph the screen as it plays (the capture lands with the next drawn frame).
    ScenarioCommands::RegisterInstant("screenshot", "screenshot FILE.png",
                                      [&renderer](const ScenarioArgs& args, std::string& error) {
                                          if (args.size() != 1) {
                                              error = "screenshot FILE.png";
                                              return false;
                                          }
                                          renderer.CaptureScreenshot(args[0]);
                                          return true;
                                      });

    int exitCode = 0;
    if (!script.empty()) {
        const ScriptResult result = host.Run(script, options.script, options.frames);  // logs its failure
        exitCode = result.exitCode();
        // A capture lands with the next drawn frame, so one more step is needed to produce it.
        if (!options.screenshot.empty()) {
            renderer.CaptureScreenshot(options.screenshot);
            host.Step();
        }
    } else {
        using Clock = std::chrono::steady_clock;
        Clock::time_point last = Clock::now();
        // Runs until the window closes, the game asks to quit or the --frames count is reached.
        // With --frames 3 the last frame is number 2; its capture is requested before the step
        // that draws it.
        for (int frame = 0; !window.closed() && !Application::quitRequested(); ++frame) {
            const bool lastFrame = options.frames > 0 && frame == options.frames - 1;
            if (lastFrame && !options.screenshot.empty()) renderer.CaptureScreenshot(options.screenshot);
            const Clock::time_point now = Clock::now();
            const float dt = std::chrono::duration<float>(now - last).count();
            last = now;
            // A run of fixed length steps by 1/60 s whatever the real time, so its timing doesn't
            // depend on the machine's speed. Otherwise the step is the time since the previous
            // frame began.
            host.world().Step(options.frames > 0 ? 1.f / 60.f : dt);
            if (lastFrame) break;
            const int target = Application::targetFrameRate();
            if (target > 0) {
                // Counted from the start of the frame, so the work already done is part of the
                // wait: at a target of 30, a step that took 10 ms is followed by a sleep of about
                // 23 ms. A moment already past returns at once.
                const auto due = now + std::chrono::duration_cast<Clock::duration>(
                                           std::chrono::duration<float>(1.f / target));
                std::this_thread::sleep_until(due);
            }
        }
        // An open-ended run can't know its last frame in advance, so one extra frame is drawn for
        // the picture after the loop.
        if (options.frames <= 0 && !options.screenshot.empty()) {
            renderer.CaptureScreenshot(options.screenshot);
            host.world().Step(1.f / 60.f);
        }
    }
    // This replaces even a passing script's code, because a run without a working renderer drew
    // nothing.
    if (!gl->ready()) {
        Log::Error("Desktop: the renderer could not start");
        exitCode = 3;
    }
    return exitCode;
}
