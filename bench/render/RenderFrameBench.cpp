// What a frame of the render test scene costs: building it (gathering, culling, sorting, the UI's
// batches) with the null backend, and drawing it whole with the GL backend in a 1280 x 720 window at
// the quality levels' render scales (Mesa llvmpipe under Xvfb in the studio).
//
//   xvfb-run -a -s "-screen 0 1280x720x24" build/release/bench/render/bench_render_frame
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <memory>

#include "app/host/HeadlessHost.h"
#include "engine/core/World.h"
#include "engine/input/Screen.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/RenderBackend.h"

using namespace engine;

namespace {

std::unique_ptr<HeadlessHost> OpenScene() {
    HeadlessOptions options;
    options.seed = 1;
    auto host = std::make_unique<HeadlessHost>(options);
    host->LoadScene("render_test");
    Screen::SetSize(1280, 720);
    return host;
}

void BM_BuildFrame(benchmark::State& state) {
    auto host = OpenScene();
    Renderer& renderer = host->world().Subsystem<Renderer>();
    host->Step(2);
    for (auto _ : state) {
        RenderFrame frame = renderer.BuildFrame(1280, 720);
        benchmark::DoNotOptimize(frame.ui.data());
    }
}
BENCHMARK(BM_BuildFrame)->Unit(benchmark::kMicrosecond);

// A whole game frame with the GL backend: the world's step, the draw, and the backend's Finish (glFinish)
// so the time includes the rasteriser's work, not only the queueing of commands.
void BM_GLFrame(benchmark::State& state) {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        state.SkipWithError("no display (run under xvfb-run)");
        return;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_Window* window = SDL_CreateWindow("bench", 0, 0, 1280, 720, SDL_WINDOW_OPENGL);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!context) {
        state.SkipWithError("no OpenGL 3.3 core context");
        if (window) SDL_DestroyWindow(window);
        SDL_Quit();
        return;
    }
    SDL_GL_SetSwapInterval(0);
    {
        auto host = OpenScene();
        QualitySettings::SetQualityLevel(static_cast<int>(state.range(0)));
        Renderer& renderer = host->world().Subsystem<Renderer>();
        std::unique_ptr<RenderBackend> backend = CreateGLRenderBackend();
        RenderBackend* gl = backend.get();
        renderer.SetBackend(std::move(backend));
        renderer.SetPresentHook([window, gl] {
            gl->Finish();
            SDL_GL_SwapWindow(window);
        });
        host->Step(3);  // shaders, meshes and glyphs made once, outside the timing
        for (auto _ : state) host->Step();
        state.counters["scene_scale"] = QualitySettings::current().renderScale;
        state.SetLabel(QualitySettings::current().name);
    }
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
}
BENCHMARK(BM_GLFrame)->Arg(2)->Arg(0)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace

BENCHMARK_MAIN();
