#pragma once
#include "engine/render/RenderBackend.h"

namespace engine {

// The headless build's backend: draws nothing. With keepFrames (tests) the renderer still builds
// every frame and this keeps the last one and counts them.
class NullRenderBackend final : public RenderBackend {
public:
    const char* name() const override { return "null"; }
    bool wantsFrames() const override { return keepFrames; }
    bool producesImages() const override { return false; }
    void DrawFrame(const RenderFrame& frame) override {
        ++framesDrawn;
        lastFrame = frame;
    }
    bool ReadPixels(RgbaImage&) override { return false; }

    bool keepFrames = false;
    int framesDrawn = 0;
    RenderFrame lastFrame;
};

}  // namespace engine
