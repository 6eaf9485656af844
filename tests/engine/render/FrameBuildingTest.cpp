/*
 * Sets up small scenes through RenderFixture and checks the RenderFrame built from them: camera
 * passes, culling and draw order, lights, fog and billboards. A test creates its objects and
 * settings first and then calls Frame(), since the frame shows the state at that moment. The lists
 * in a pass hold draw numbers, and DrawOf() gives the number that belongs to a MeshRenderer. The
 * quality level and RenderSettings are static, shared by whatever draws. The last tests ask Camera
 * directly, without building a frame.
 */
#include <algorithm>

#include "RenderFixture.h"
#include "engine/animation/ParticleSystem.h"
#include "engine/core/Log.h"
#include "engine/render/SceneRenderSettings.h"

using namespace engine;
using namespace engine::test;

namespace {

class FrameBuildingTest : public RenderFixture {};

TEST_F(FrameBuildingTest, CamerasDrawByDepthAndOnlyWhileEnabled) {
    // Each camera stands at its own height, which is how a pass is traced back to its camera. They
    // are created in the order 5, -1, 0, so creation order cannot pass for depth order.
    Camera& cutScene = MakeCamera("cut", {0.f, 1.f, 0.f}, {}, 5.f);
    Camera& player = MakeCamera("player", {0.f, 2.f, 0.f}, {}, -1.f);
    Camera& overlay = MakeCamera("overlay", {0.f, 3.f, 0.f}, {}, 0.f);
    overlay.clearFlags = CameraClearFlags::Depth;

    const RenderFrame& frame = Frame();
    ASSERT_EQ(frame.passes.size(), 3u);
    EXPECT_EQ(frame.passes[0].position.y, 2.f);  // depth -1
    EXPECT_EQ(frame.passes[1].position.y, 3.f);  // depth 0
    EXPECT_EQ(frame.passes[1].clear, CameraClearFlags::Depth);
    EXPECT_EQ(frame.passes[2].position.y, 1.f);  // depth 5 draws last, over the others

    // Two ways of switching a camera off are covered: disabling the component and deactivating the
    // whole object.
    cutScene.SetEnabled(false);
    player.gameObject().SetActive(false);
    const RenderFrame& after = Frame();
    ASSERT_EQ(after.passes.size(), 1u);
    EXPECT_EQ(after.passes[0].position.y, 3.f);
}

TEST_F(FrameBuildingTest, CullsWhatACameraCannotSeeAndSortsTheRest) {
    MakeCamera("eye", {0.f, 0.f, 0.f});  // looks along +Z
    MeshRenderer& near = MakeBox("near", {0.f, 0.f, 3.f});
    MeshRenderer& far = MakeBox("far", {0.f, 0.f, 20.f});
    MeshRenderer& behind = MakeBox("behind", {0.f, 0.f, -5.f});
    // This relies on the camera's default far clip plane being nearer than 2000.
    MeshRenderer& beyondFarClip = MakeBox("beyond", {0.f, 0.f, 2000.f});
    MeshRenderer& hiddenLayer = MakeBox("layered", {0.f, 0.f, 5.f});
    hiddenLayer.gameObject().SetLayer(7);
    // Bit n of the mask stands for layer n, so clearing bit 7 hides layer 7 and keeps the rest.
    // The layered box stands at z = 5, in plain view otherwise, so only the mask can cull it.
    Camera::allCameras()[0]->cullingMask = ~(1 << 7);
    MeshRenderer& glassNear = MakeBox("glass near", {0.5f, 0.f, 4.f}, "window_glass");
    MeshRenderer& glassFar = MakeBox("glass far", {0.5f, 0.f, 9.f}, "window_glass");
    // The glass boxes named this material before it was given here, so the table must be loaded
    // before Frame(). Its alpha of 0x80, about one half, puts them in the transparent list.
    renderer().materials().LoadText(R"({"materials": {"window_glass": {"color": "#FFFFFF80"}}})", "test");

    const RenderFrame& frame = Frame();
    ASSERT_EQ(frame.passes.size(), 1u);
    const RenderFrame::Pass& pass = frame.passes[0];
    // Exactly one entry is asked for, so a box listed twice does not count as properly culled.
    auto culled = [&](const MeshRenderer& m) {
        return std::count(pass.culled.begin(), pass.culled.end(), DrawOf(frame, m)) == 1;
    };
    EXPECT_TRUE(culled(behind));
    EXPECT_TRUE(culled(beyondFarClip));
    EXPECT_TRUE(culled(hiddenLayer));
    EXPECT_FALSE(culled(near));
    // Drawing near things first lets the depth test reject hidden pixels behind them. Glass needs
    // the reverse order, because blending mixes with what is already drawn.
    EXPECT_EQ(pass.opaque, (std::vector<int>{DrawOf(frame, near), DrawOf(frame, far)}));  // front to back
    EXPECT_EQ(pass.transparent, (std::vector<int>{DrawOf(frame, glassFar), DrawOf(frame, glassNear)}));  // back to front
}

TEST_F(FrameBuildingTest, QualityLevelSetsLightBudgetAndRenderScale) {
    MakeCamera("eye", {0.f, 0.f, 0.f});
    MakeLight("sun", LightType::Directional, {0.f, 50.f, 0.f}, 0.5f);
    MakeLight("moon", LightType::Directional, {0.f, 50.f, 0.f}, 0.8f);
    MakeLight("lamp far", LightType::Point, {0.f, 0.f, 30.f});
    MakeLight("lamp near", LightType::Point, {0.f, 0.f, 12.f});
    // At distance 1 this lamp would come first among the point lights, but with no intensity it
    // must not use up a place in the budget.
    MakeLight("off", LightType::Point, {0.f, 0.f, 1.f}, 0.f);

    struct Case {
        int level;
        size_t lights;
        int sceneWidth;
    };
    // The scene width is the 1280 output width times the level's render scale: 640 is a half and
    // 960 three quarters, while frame.width stays 1280. With room for one light, level 0 must keep
    // the moon at 0.8 although the sun was made first.
    for (const Case& c : {Case{0, 1, 640}, Case{1, 2, 960}, Case{2, 4, 1280}}) {
        QualitySettings::SetQualityLevel(c.level);
        const RenderFrame& frame = Frame();
        SCOPED_TRACE(c.level);
        EXPECT_EQ(frame.sceneWidth, c.sceneWidth);
        EXPECT_EQ(frame.width, 1280);
        ASSERT_EQ(frame.passes[0].lights.size(), c.lights);
        // The brightest directional light first, then the other, then point lights by reach.
        EXPECT_FLOAT_EQ(frame.passes[0].lights[0].color.r, 0.8f);
        if (c.lights == 4) {
            EXPECT_EQ(frame.passes[0].lights[2].position.z, 12.f);
            EXPECT_EQ(frame.passes[0].lights[3].position.z, 30.f);
        }
    }
}

TEST_F(FrameBuildingTest, SceneSettingsReachTheFrameAndFogFadesLinearly) {
    GameObject& holder = GameObject::Create("settings");
    SceneRenderSettings& settings = holder.AddComponent<SceneRenderSettings>();
    settings.fog = true;
    settings.fogColor = Color{0.1f, 0.2f, 0.3f, 1.f};
    settings.fogStartDistance = 5.f;
    settings.fogEndDistance = 25.f;
    settings.ambientLight = Color{0.3f, 0.3f, 0.3f, 1.f};
    // Apply() carries the component's fields over to the settings that Frame() and FogFactor()
    // read, so it has to come before both.
    settings.Apply();
    MakeCamera("eye", {});

    const RenderFrame& frame = Frame();
    EXPECT_TRUE(frame.fog.enabled);
    EXPECT_EQ(frame.fog.start, 5.f);
    EXPECT_EQ(frame.fog.end, 25.f);
    EXPECT_FLOAT_EQ(frame.ambientSky.r, 0.3f);

    struct Case {
        float distance, factor;
    };
    // The factor is the share of the object's own colour that is left: 1 is clear, 0 is all fog.
    // With fog from 5 to 25, a distance of 15 gives (25 - 15) / (25 - 5) = 0.5, and outside that
    // span the result is held at 1 or 0.
    for (const Case& c : {Case{0.f, 1.f}, Case{5.f, 1.f}, Case{15.f, 0.5f}, Case{25.f, 0.f}, Case{90.f, 0.f}})
        EXPECT_FLOAT_EQ(RenderSettings::FogFactor(c.distance), c.factor) << c.distance;
    RenderSettings::fog = false;
    EXPECT_FLOAT_EQ(RenderSettings::FogFactor(90.f), 1.f);
}

TEST_F(FrameBuildingTest, ParticlesBecomeBillboardsThinnedByTheQualityLevel) {
    MakeCamera("eye", {});
    GameObject& emitter = GameObject::Create("dust");
    emitter.transform().SetPosition({0.f, 1.f, 5.f});
    ParticleSystem& dust = emitter.AddComponent<ParticleSystem>();
    // Nothing may be emitted on its own, so that the count is the eight from Emit().
    dust.playOnAwake = false;
    dust.size = {0.3f, 0.3f};
    // A lifetime of 10 keeps the particles alive through all the frames built below.
    dust.lifetime = {10.f, 10.f};
    dust.Emit(8);
    ASSERT_EQ(dust.particleCount(), 8);

    struct Case {
        int level;
        size_t billboards;
    };
    // Of eight particles, level 0 draws a quarter, level 1 a half and level 3 all. The first
    // particle is kept at each of these levels, which the size check relies on.
    for (const Case& c : {Case{0, 2}, Case{1, 4}, Case{3, 8}}) {
        QualitySettings::SetQualityLevel(c.level);
        const RenderFrame& frame = Frame();
        ASSERT_EQ(frame.billboards.size(), c.billboards) << c.level;
        EXPECT_FLOAT_EQ(frame.billboards[0].size, dust.particles()[0].size);
        // Particles may start a little away from the emitter, so the position is held to within 1
        // unit instead of being matched exactly.
        EXPECT_LT((frame.billboards[0].position - Vector3{0.f, 1.f, 5.f}).magnitude(), 1.f);
    }
    dust.SetEnabled(false);
    EXPECT_TRUE(Frame().billboards.empty());
}

TEST_F(FrameBuildingTest, NullBackendCannotCaptureAndSaysSo) {
    LogCapture log;
    // The refusal is a false return with a warning, not an error in the log.
    EXPECT_FALSE(renderer().CaptureScreenshot("/tmp/never.png"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "no picture to capture with the null backend"));
}

TEST_F(FrameBuildingTest, MainCameraIsTheEnabledOneTaggedSo) {
    MakeCamera("other", {});
    // An enabled camera without the tag is not enough, and main() returns null instead of picking
    // one. The same holds at the end, when the tagged camera is disabled and "other" is still on.
    EXPECT_EQ(Camera::main(), nullptr);
    Camera& main = MakeCamera("main", {});
    main.gameObject().SetTag("MainCamera");
    EXPECT_EQ(Camera::main(), &main);
    main.SetEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(FrameBuildingTest, ScreenPointsAndRaysAgree) {
    Camera& camera = MakeCamera("eye", {1.f, 2.f, 3.f}, {20.f, 30.f, 0.f});
    const Vector3 world{4.f, 1.f, 12.f};
    const Vector3 screen = camera.WorldToScreenPoint(world);
    // A positive z means the point is in front of the camera, without which the trip back through
    // a ray would prove nothing.
    EXPECT_GT(screen.z, 0.f);
    const Ray ray = camera.ScreenPointToRay(screen);
    // The direction is taken from the ray's own origin, so the check holds wherever along the line
    // the ray starts. A dot product above 0.9999 allows an angle of about 0.8 degrees.
    const Vector3 toPoint = (world - ray.origin).normalized();
    EXPECT_GT(Vector3::Dot(toPoint, ray.direction.normalized()), 0.9999f);
    // A positive pitch looks down: the centre ray goes below the horizon.
    EXPECT_LT(camera.ViewportPointToRay({0.5f, 0.5f, 0.f}).direction.y, 0.f);
}

}  // namespace
