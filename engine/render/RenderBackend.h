#pragma once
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
};

}  // namespace engine
