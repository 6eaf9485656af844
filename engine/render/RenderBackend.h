#pragma once
#include <memory>

#include "engine/render/RgbaImage.h"
#include "engine/render/RenderFrame.h"

namespace engine {

// Draws frames somewhere: a GL context, or nowhere (headless).
class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    virtual const char* name() const = 0;
    virtual void DrawFrame(const RenderFrame& frame) = 0;
    // The frame just drawn, top row first; false where there is no picture.
    virtual bool ReadPixels(RgbaImage& out) = 0;
    // A backend that would throw the frame away says so, and the renderer skips building it.
    virtual bool wantsFrames() const { return true; }
    virtual bool producesImages() const { return true; }
    // False once the backend found it cannot draw (the reason is in the log).
    virtual bool ready() const { return true; }
    // Waits until the frames drawn so far are complete (benchmarks time whole frames with it).
    virtual void Finish() {}
};

// The OpenGL 3.3 core / OpenGL ES 3.0 (WebGL2) backend, drawing into whatever context is current
// when frames are drawn (the front end creates it and swaps buffers). Defined by engine_render_gl,
// which only programs with a GL context link.
std::unique_ptr<RenderBackend> CreateGLRenderBackend();

}  // namespace engine
