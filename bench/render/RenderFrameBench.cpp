// What a frame of the render test scene costs: building it (gathering, culling, sorting, the UI's
// batches) with the null backend, and drawing it whole with the GL backend in a 1280 x 720 window at
// the quality levels' render scales (Mesa llvmpipe under Xvfb in the studio).
//
//   xvfb-run -a -s "-screen 0 1280x720x24" build/release/bench/render/bench_render_frame
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <memory>

#include "app/host/HeadlessHost.h"
#include "bench/common/BenchGLWindow.h"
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
    BenchGLWindow gl3;
    std::string why;
    if (!gl3.Open(why)) {
        state.SkipWithError(why.c_str());
        return;
    }
    SDL_Window* window = gl3.window();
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
}
BENCHMARK(BM_GLFrame)->Arg(2)->Arg(0)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace

BENCHMARK_MAIN();
