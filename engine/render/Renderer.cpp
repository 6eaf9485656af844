/*
 * Turns the current world into a RenderFrame and hands it to a backend. Render drives each frame:
 * BuildFrame copies the settings, gathers the mesh draws, builds one pass per camera with culling,
 * sorting and light selection, then adds billboards, particles and UI. Passes refer to draws by
 * index, so the draws must be complete first. Billboards and screenshot requests queue up between
 * frames and are used up by the next Render. Materials and fonts load on first use and are owned
 * here, while the frame only points to them.
 */
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/ParticleSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/input/Screen.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/render/Frustum.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/UiCanvasPainter.h"
#include "engine/core/World.h"

namespace engine {

namespace {

// Absolute values matter because a mirrored object has a negative scale, which would otherwise
// shrink its culling sphere.
float MaxAbs(Vector3 v) { return std::max({std::abs(v.x), std::abs(v.y), std::abs(v.z)}); }

}  // namespace

Renderer::Renderer() : backend_(std::make_unique<NullRenderBackend>()) {}
Renderer::~Renderer() = default;

void Renderer::SetBackend(std::unique_ptr<RenderBackend> backend) {
    // Null selects the headless backend, so backend_ can be used elsewhere without a null check.
    backend_ = backend ? std::move(backend) : std::make_unique<NullRenderBackend>();
}

MaterialLibrary& Renderer::materials() {
    if (!materials_) {
        materials_ = std::make_unique<MaterialLibrary>();
        materials_->LoadFile(MaterialLibrary::DefaultPath());
    }
    return *materials_;
}

GlyphAtlas& Renderer::fonts() {
    if (!fonts_) {
        fonts_ = std::make_unique<GlyphAtlas>();
        fonts_->AddDefaultFaces();
    }
    return *fonts_;
}

void Renderer::DrawBillboards(const std::vector<Billboard>& billboards) {
    // Appends to what is already queued. Render empties the queue even when no frame is built, so
    // a lasting billboard must be queued again for each frame.
    billboards_.insert(billboards_.end(), billboards.begin(), billboards.end());
}

int Renderer::AddUiPainter(UiPainter painter, int order) {
    const int id = nextPainterId_++;
    painters_.push_back({id, order, std::move(painter)});
    // Lower orders paint first, and so end up underneath. The stable sort keeps equal orders as
    // they were added: orders 10, 0, 10 run as second, first, third.
    std::stable_sort(painters_.begin(), painters_.end(), [](const Painter& a, const Painter& b) { return a.order < b.order; });
    return id;
}

void Renderer::RemoveUiPainter(int id) {
    painters_.erase(std::remove_if(painters_.begin(), painters_.end(), [id](const Painter& p) { return p.id == id; }),
                    painters_.end());
}

bool Renderer::CaptureScreenshot(const std::string& path) {
    if (!backend_->producesImages()) {
        Log::Warning("Renderer: no picture to capture with the " + std::string(backend_->name()) + " backend (" + path + ")");
        return false;
    }
    // Only queues the path. True means that the next Render will try to save the picture, not that
    // a file has been written.
    pendingCaptures_.push_back(path);
    return true;
}

void Renderer::Render() {
    ++framesRendered_;
    if (backend_->wantsFrames()) {
        const RenderFrame frame = BuildFrame(Screen::width, Screen::height);
        backend_->DrawFrame(frame);
    }
    billboards_.clear();
    // Captures come after DrawFrame, since ReadPixels returns the frame just drawn, and before
    // present_, which may swap the buffers. A failed read is logged and dropped, not retried in
    // the next frame.
    for (const std::string& path : pendingCaptures_) {
        RgbaImage image;
        if (!backend_->ReadPixels(image)) {
            Log::Error("Renderer: could not read the frame for " + path);
            continue;
        }
        if (image.WritePng(path)) Log::Info("Renderer: screenshot saved to " + path);
    }
    pendingCaptures_.clear();
    if (present_) present_();
}

RenderFrame Renderer::BuildFrame(int width, int height) {
    RenderFrame frame;
    // A size of zero is raised to one pixel, so later sizes and ratios stay usable. The scene size
    // rounds to the nearest pixel: a width of 1366 at scale 0.75 is 1024.5 and becomes 1025.
    frame.width = std::max(1, width);
    frame.height = std::max(1, height);
    const QualityLevel& quality = QualitySettings::current();
    frame.sceneWidth = std::max(1, static_cast<int>(std::lround(frame.width * quality.renderScale)));
    frame.sceneHeight = std::max(1, static_cast<int>(std::lround(frame.height * quality.renderScale)));

    frame.fog = {RenderSettings::fog, RenderSettings::fogMode, RenderSettings::fogColor,
                 RenderSettings::fogStartDistance, RenderSettings::fogEndDistance, RenderSettings::fogDensity};
    frame.ambientMode = RenderSettings::ambientMode;
    frame.ambientSky = RenderSettings::ambientLight;
    frame.ambientEquator = RenderSettings::ambientEquatorColor;
    frame.ambientGround = RenderSettings::ambientGroundColor;
    frame.skyTop = RenderSettings::skyTopColor;
    frame.skyHorizon = RenderSettings::skyHorizonColor;
    frame.skyGround = RenderSettings::skyGroundColor;

    GatherDraws(frame);
    for (Camera* camera : Camera::allCameras()) BuildPass(frame, *camera);
    frame.billboards = billboards_;
    GatherParticles(frame, quality.particleBudget);
    BuildUi(frame);
    return frame;
}

void Renderer::GatherDraws(RenderFrame& frame) {
    frame.draws.reserve(RenderRegistry::meshRenderers().size());
    for (MeshRenderer* renderer : RenderRegistry::meshRenderers()) {
        const Transform& transform = renderer->transform();
        RenderFrame::Draw draw;
        draw.shape = renderer->shape;
        draw.model = transform.localToWorldMatrix();
        // Normals need the inverse transpose to stay perpendicular under uneven scale: stretching
        // x by 2 must halve the x part of a normal, not double it.
        draw.normalMatrix = draw.model.inverse().transpose();
        draw.material = &materials().Resolve(renderer->material, "MeshRenderer '" + renderer->gameObject().name() + "'");
        draw.centre = draw.model.GetPosition();
        // Half the diagonal of the shape's box, times the largest scale axis, gives a sphere that
        // holds the box in any rotation. Size (2, 2, 1) has diagonal 3 and radius 1.5; scale (1,
        // -2, 1) makes it 3.
        draw.radius = 0.5f * renderer->shape.size.magnitude() * MaxAbs(transform.lossyScale());
        draw.layer = renderer->gameObject().layer();
        frame.draws.push_back(draw);
    }
}

void Renderer::GatherParticles(RenderFrame& frame, float budget) {
    if (!World::current || budget <= 0.f) return;
    for (const ParticleSystem* system : World::current->FindObjectsOfType<ParticleSystem>()) {
        // A lower quality level shows an even share of each system's particles.
        float owed = 0.f;
        for (const Particle& particle : system->particles()) {
            // Adds up a fraction per particle and shows one whenever a whole unit is reached. A
            // budget of 0.25 shows every fourth particle; 0.75 skips the first and shows the next
            // three. An invisible particle still uses up its turn.
            owed += budget;
            if (owed < 1.f) continue;
            owed -= 1.f;
            if (particle.size <= 0.f || particle.color.a <= 0.f) continue;
            Billboard billboard;
            billboard.position = particle.position;
            billboard.size = particle.size;
            billboard.color = particle.color;
            frame.billboards.push_back(billboard);
        }
    }
}

void Renderer::BuildPass(RenderFrame& frame, const Camera& camera) {
    RenderFrame::Pass pass;
    const Transform& t = camera.transform();
    pass.position = t.position();
    pass.right = t.right();
    pass.up = t.up();
    pass.forward = t.forward();
    pass.view = camera.worldToCameraMatrix();
    const Rect r = camera.rect;
    const float sw = static_cast<float>(frame.sceneWidth), sh = static_cast<float>(frame.sceneHeight);
    pass.viewport = Rect{std::round(r.x * sw), std::round(r.y * sh), std::round(r.width * sw), std::round(r.height * sh)};
    // A viewport of zero height would divide by zero, so it gets a square aspect instead.
    const float aspect = pass.viewport.height > 0.f ? pass.viewport.width / pass.viewport.height : 1.f;
    pass.projection = camera.projectionMatrix(aspect);
    pass.clear = camera.clearFlags;
    pass.background = camera.backgroundColor;
    pass.drawSky = camera.clearFlags == CameraClearFlags::Skybox && RenderSettings::skybox;
    pass.farClip = camera.farClipPlane;

    const Frustum frustum(pass.projection * pass.view);
    std::vector<std::pair<float, int>> opaque, transparent;
    for (int i = 0; i < static_cast<int>(frame.draws.size()); ++i) {
        const RenderFrame::Draw& draw = frame.draws[static_cast<size_t>(i)];
        // The mask keeps the shift count within 0 to 31, so layer 33 tests the same bit as layer
        // 1.
        const bool layerSeen = (camera.cullingMask & (1 << (draw.layer & 31))) != 0;
        if (!layerSeen || !frustum.IntersectsSphere(draw.centre, draw.radius)) {
            pass.culled.push_back(i);
            continue;
        }
        const float distance = (draw.centre - pass.position).magnitude();
        (draw.material->transparent() ? transparent : opaque).emplace_back(distance, i);
    }
    // Opaque draws go near to far, so the depth test can reject hidden pixels early; transparent
    // ones go far to near, as blending needs. Stable sorting keeps draws at equal distance in a
    // fixed order from frame to frame.
    std::stable_sort(opaque.begin(), opaque.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::stable_sort(transparent.begin(), transparent.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (const auto& [distance, index] : opaque) pass.opaque.push_back(index);
    for (const auto& [distance, index] : transparent) pass.transparent.push_back(index);

    SelectLights(pass);
    frame.passes.push_back(std::move(pass));
}

void Renderer::SelectLights(RenderFrame::Pass& pass) const {
    // A quality level can lower the number of lights but never raise it above kMaxLights.
    const int budget = std::min(QualitySettings::current().pixelLightCount, QualitySettings::kMaxLights);
    struct Candidate {
        // Lower first: directional lights (group 0) by brightness, then the others by how near they reach.
        int group;
        float rank;
        RenderFrame::LightData data;
    };
    std::vector<Candidate> candidates;
    for (Light* light : RenderRegistry::lights()) {
        if (light->intensity <= 0.f) continue;
        RenderFrame::LightData data;
        data.type = light->type;
        data.position = light->transform().position();
        data.direction = light->transform().forward();
        data.color = light->color * light->intensity;
        data.range = std::max(light->range, 1e-3f);
        // A 60 degree spot has a half angle of 30, so the outer cosine is about 0.866. The inner
        // cone is 80 percent of that, 24 degrees, with a cosine of about 0.914; the narrower cone
        // has the larger cosine.
        const float halfAngle = Mathf::Clamp(light->spotAngle, 1.f, 179.f) * 0.5f * Mathf::Deg2Rad;
        data.spotCosOuter = std::cos(halfAngle);
        data.spotCosInner = std::cos(halfAngle * 0.8f);
        if (light->type == LightType::Directional) {
            // The brightness is negated because the sort is ascending, so the strongest
            // directional light comes first.
            candidates.push_back({0, -light->intensity, data});
            continue;
        }
        // Distance from the camera to the edge of the light's range, negative when the camera is
        // inside it. A light 50 m away with range 10 gives 40 and is dropped when the far plane is
        // at 30.
        const float reach = (data.position - pass.position).magnitude() - data.range;
        if (reach > pass.farClip) continue;  // lights nothing this camera can see
        candidates.push_back({1, reach, data});
    }
    std::stable_sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
        return a.group != b.group ? a.group < b.group : a.rank < b.rank;
    });
    // Directional lights fill the budget first, so with a budget of 1 and a sun in the scene no
    // point or spot light is kept.
    for (size_t i = 0; i < candidates.size() && static_cast<int>(i) < budget; ++i) pass.lights.push_back(candidates[i].data);
}

void Renderer::BuildUi(RenderFrame& frame) {
    uiList_.Clear();
    // The canvases first, then whatever code paints over them (debug overlays).
    if (World::current) UiCanvasPainter::Paint(*World::current, uiList_);
    // A painter may remove itself while painting; run over a copy.
    const std::vector<Painter> painters = painters_;
    for (const Painter& painter : painters) painter.paint(uiList_);
    // With nothing to paint the frame keeps a null atlas, and the fonts are not loaded for it.
    if (uiList_.empty()) return;
    frame.ui = UiBatcher::Build(uiList_, fonts());
    // Must follow the call to fonts() above, which creates the atlas on first use; before that
    // fonts_ is still null.
    frame.atlas = fonts_.get();
}

}  // namespace engine
