#pragma once
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector3.h"
#include "engine/render/Billboard.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/PrimitiveShape.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/UiBatcher.h"

namespace engine {

class GlyphAtlas;

// Everything a backend needs to draw one frame, gathered from the world by the Renderer. It has
// no pointers into game objects: materials point into the renderer's library, which outlives
// the frame.
struct RenderFrame {
    struct Draw {
        PrimitiveShape shape;
        Matrix4x4 model;
        Matrix4x4 normalMatrix;  // inverse transpose of the model matrix
        const Material* material = nullptr;
        Vector3 centre;
        float radius = 0.f;
        int layer = 0;
    };
    struct LightData {
        LightType type = LightType::Point;
        Vector3 position;
        Vector3 direction;  // where it shines (directional and spot)
        Color color;        // already multiplied by the intensity
        float range = 10.f;
        float spotCosOuter = 0.f;
        float spotCosInner = 0.f;
    };
    struct Pass {
        Matrix4x4 view;
        Matrix4x4 projection;
        Vector3 position;
        Vector3 right, up, forward;
        Rect viewport;  // pixels of the 3D target
        CameraClearFlags clear = CameraClearFlags::Skybox;
        Color background;
        bool drawSky = false;
        float farClip = 1000.f;
        std::vector<int> opaque;       // draw indices, front to back
        std::vector<int> transparent;  // back to front
        std::vector<LightData> lights;
        std::vector<int> culled;       // draws outside this camera's view (kept for tests and stats)
    };
    struct Fog {
        bool enabled = false;
        FogMode mode = FogMode::Linear;
        Color color;
        float start = 0.f, end = 300.f, density = 0.01f;
    };

    int width = 0, height = 0;            // the screen, pixels
    int sceneWidth = 0, sceneHeight = 0;  // the 3D target after the quality level's render scale
    Fog fog;
    AmbientMode ambientMode = AmbientMode::Flat;
    Color ambientSky, ambientEquator, ambientGround;
    Color skyTop, skyHorizon, skyGround;
    std::vector<Draw> draws;
    std::vector<Pass> passes;
    std::vector<Billboard> billboards;
    std::vector<UiVertex> ui;
    GlyphAtlas* atlas = nullptr;
};

}  // namespace engine
