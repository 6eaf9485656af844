/*
 * Opens an SDL window with an OpenGL 3.3 context, hooks it up to the engine's renderer and saves
 * views of the running scene as pictures. Open needs a current World, so the host must exist
 * first. Render then moves one camera of its own from point to point and steps the host to get
 * frames drawn. Without MAPVIEW_WINDOW, opening only prints a message and returns null.
 */
#include "tools/mapview/Views.h"

#include <cstdio>
#include <filesystem>

#ifdef MAPVIEW_WINDOW
#include <SDL.h>

#include "app/host/HeadlessHost.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Renderer.h"
#endif

namespace mapview {

#ifdef MAPVIEW_WINDOW
namespace {

class SdlViewWindow final : public ViewWindow {
public:
    // Either pointer may still be null when Open failed halfway. The context goes before the
    // window it was made for.
    ~SdlViewWindow() override {
        if (context_) SDL_GL_DeleteContext(context_);
        if (window_) SDL_DestroyWindow(window_);
        SDL_Quit();
    }

    bool Open(int width, int height) {
        if (SDL_Init(SDL_INIT_VIDEO) != 0) return Fail("no video");
        // SDL reads these attributes when it creates the window and the context, so they have to
        // be set before both.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        window_ = SDL_CreateWindow("mapview", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, SDL_WINDOW_OPENGL);
        if (!window_) return Fail("cannot open a window");
        context_ = SDL_GL_CreateContext(window_);
        if (!context_) return Fail("no OpenGL 3.3 core context");
        // No waiting for the display's refresh, since frames are only drawn to be saved.
        SDL_GL_SetSwapInterval(0);
        int w = 0, h = 0;
        // The drawable size is in pixels and can differ from the requested window size.
        SDL_GL_GetDrawableSize(window_, &w, &h);
        engine::Screen::SetSize(w, h);
        engine::Renderer& renderer = engine::World::current->Subsystem<engine::Renderer>();
        // The context created above is current by now, which the GL backend needs.
        renderer.SetBackend(engine::CreateGLRenderBackend());
        renderer.SetPresentHook([this] {
            SDL_GL_SwapWindow(window_);
            SDL_Event e;
            // Events are taken out and ignored so that the queue does not fill up; closing the
            // window therefore has no effect here.
            while (SDL_PollEvent(&e)) {
            }
        });
        return true;
    }

    bool Render(engine::HeadlessHost& host, const engine::Transform& point, const std::string& path) override {
        // Made on the first call and reused, so a run with many views adds a single camera to the
        // world.
        if (!camera_) {
            // Drawn last, over whatever cameras the scene brings.
            engine::GameObject& object = engine::World::current->CreateGameObject("mapview_camera");
            auto& camera = object.AddComponent<engine::Camera>();
            camera.depth = 1000.f;
            camera.nearClipPlane = 0.05f;
            camera.farClipPlane = 300.f;
            camera_ = &object.transform();
        }
        camera_->SetPositionAndRotation(point.position(), point.rotation());
        host.Step(5);  // lights, fog and the scene's first frames settle
        engine::Renderer& renderer = engine::World::current->Subsystem<engine::Renderer>();
        if (!renderer.CaptureScreenshot(path)) return false;
        // The request alone does not prove success: one more step runs, then the file has to
        // exist.
        host.Step(1);
        return std::filesystem::exists(path);
    }

private:
    bool Fail(const char* what) {
        std::fprintf(stderr, "mapview: %s (%s); run it under xvfb-run on a machine without a display\n", what, SDL_GetError());
        return false;
    }

    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    engine::Transform* camera_ = nullptr;
};

}  // namespace

std::unique_ptr<ViewWindow> ViewWindow::Open(int width, int height) {
    auto window = std::make_unique<SdlViewWindow>();
    // The unique_ptr destroys a half-opened window here, after Fail has already printed SDL's
    // error.
    if (!window->Open(width, height)) return nullptr;
    return window;
}
#else
std::unique_ptr<ViewWindow> ViewWindow::Open(int, int) {
    std::fprintf(stderr, "mapview: this build has no window for --views (SDL2 and the GL renderer are missing)\n");
    return nullptr;
}
#endif

}  // namespace mapview
