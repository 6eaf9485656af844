#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/WorldSubsystem.h"
#include "engine/render/Billboard.h"
#include "engine/render/GlyphAtlas.h"
#include "engine/render/MaterialLibrary.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/UiDrawList.h"

namespace engine {

// The world's drawing phase. Every frame, after everything else, it gathers the enabled cameras
// (by depth), lights, mesh renderers, the billboards submitted this frame and the UI painters'
// draw lists into a RenderFrame and hands it to the backend: a GL context in the desktop and
// browser builds, the null backend when headless. Obtain it as World::current->Subsystem<Renderer>().
class Renderer final : public WorldSubsystem {
public:
    using UiPainter = std::function<void(UiDrawList&)>;

    Renderer();
    ~Renderer() override;

    void SetBackend(std::unique_ptr<RenderBackend> backend);
    RenderBackend& backend() { return *backend_; }

    void Render() override;

    // Every live particle of the world's enabled ParticleSystems is drawn as a camera-facing
    // sprite (the quality level's particleBudget thins them out). Code may add more sprites for
    // the frame being built; they are cleared after it is drawn.
    void DrawBillboard(const Billboard& billboard) { billboards_.push_back(billboard); }
    void DrawBillboards(const std::vector<Billboard>& billboards);

    // UI: every drawn canvas of the world paints first; then painters run every frame in
    // ascending order (then registration order) and add to the draw list drawn over every camera. Returns an id for RemoveUiPainter.
    int AddUiPainter(UiPainter painter, int order = 0);
    void RemoveUiPainter(int id);

    // Saves the frame being built as a PNG once it is drawn (game code calls this during the
    // frame). False, with a warning, when the backend has no picture (headless).
    bool CaptureScreenshot(const std::string& path);
    // Runs after every frame is drawn and its screenshots saved: the front end swaps the window's
    // buffers and pumps its events there, so frames driven by anyone (a script) reach the screen.
    void SetPresentHook(std::function<void()> hook) { present_ = std::move(hook); }
    // Reads the last frame drawn, top row first.
    bool ReadLastFrame(RgbaImage& out) { return backend_->ReadPixels(out); }

    MaterialLibrary& materials();  // content/render/materials.json, loaded on first use
    GlyphAtlas& fonts();           // the default faces, loaded on first use
    // For tests and tools that build frames without a backend.
    RenderFrame BuildFrame(int width, int height);
    int framesRendered() const { return framesRendered_; }

private:
    void GatherDraws(RenderFrame& frame);
    void GatherParticles(RenderFrame& frame, float budget);
    void BuildPass(RenderFrame& frame, const Camera& camera);
    void SelectLights(RenderFrame::Pass& pass) const;
    void BuildUi(RenderFrame& frame);

    struct Painter {
        int id;
        int order;
        UiPainter paint;
    };
    std::unique_ptr<RenderBackend> backend_;
    std::unique_ptr<MaterialLibrary> materials_;
    std::unique_ptr<GlyphAtlas> fonts_;
    std::vector<Billboard> billboards_;
    std::vector<Painter> painters_;
    std::vector<std::string> pendingCaptures_;
    std::function<void()> present_;
    UiDrawList uiList_;
    int nextPainterId_ = 1;
    int framesRendered_ = 0;
};

}  // namespace engine
