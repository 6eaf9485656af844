#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/render/Material.h"
#include "engine/render/RenderBackend.h"

namespace engine {

// Draws frames with OpenGL 3.3 core or OpenGL ES 3.0 / WebGL2, into whatever context is current
// (the front end creates it and swaps buffers). The 3D view draws at the quality level's render
// scale into an offscreen target and is stretched to the screen; the UI then draws at full size.
class GLBackend final : public RenderBackend {
public:
    GLBackend();
    ~GLBackend() override;

    const char* name() const override { return "gl"; }
    void DrawFrame(const RenderFrame& frame) override;
    bool ReadPixels(RgbaImage& out) override;

    // False (and the reason in the log) once the shaders did not build: nothing then draws.
    bool ready() const override { return !initialized_ || ready_; }
    void Finish() override;
    std::string glInfo() const;  // vendor, renderer and version, for the log

private:
    struct Program;
    struct GpuMesh;
    struct MeshKey {
        int type;
        float x, y, z;
        bool operator==(const MeshKey& o) const { return type == o.type && x == o.x && y == o.y && z == o.z; }
    };
    struct MeshKeyHash {
        size_t operator()(const MeshKey& k) const;
    };
    struct PatternImage {
        unsigned texture = 0;
        Vector2 tileSize;
    };

    bool Initialize();
    void EnsureSceneTarget(int width, int height);
    void DrawPass(const RenderFrame& frame, const RenderFrame::Pass& pass);
    void DrawSky(const RenderFrame& frame, const RenderFrame::Pass& pass);
    void DrawMeshes(const RenderFrame& frame, const RenderFrame::Pass& pass, const std::vector<int>& draws);
    void DrawBillboards(const RenderFrame& frame, const RenderFrame::Pass& pass);
    void DrawUi(const RenderFrame& frame);
    static void SetFogUniforms(Program& program, const RenderFrame& frame);
    const GpuMesh& MeshFor(const PrimitiveShape& shape);
    // The pattern's baked image, made the first time a material shows it.
    const PatternImage& PatternFor(ProceduralTexture pattern);

    bool initialized_ = false;
    bool ready_ = false;
    std::unique_ptr<Program> mesh_, sky_, billboard_, ui_;
    std::unordered_map<MeshKey, std::unique_ptr<GpuMesh>, MeshKeyHash> meshes_;
    std::array<PatternImage, static_cast<size_t>(ProceduralTexture::Checker) + 1> patterns_{};
    unsigned emptyVao_ = 0;
    unsigned billboardVao_ = 0, billboardVbo_ = 0;
    unsigned uiVao_ = 0, uiVbo_ = 0;
    unsigned atlasTexture_ = 0;
    int atlasRevision_ = -1;
    const void* atlasOwner_ = nullptr;
    unsigned sceneFbo_ = 0, sceneColor_ = 0, sceneDepth_ = 0;
    int sceneWidth_ = 0, sceneHeight_ = 0;
    int frameWidth_ = 0, frameHeight_ = 0;
};

}  // namespace engine
