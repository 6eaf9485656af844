// Each scene load starts from that scene's own look (its SceneRenderSettings) or the defaults,
// whatever game code changed at run time before: two fixture scenes in tests/engine/render/fixtures,
// a foggy cellar with its own settings and a plain yard without.
#include <cstdlib>
#include <string>

#include "RenderFixture.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/render/RenderTypes.h"
#include "engine/serialize/SerializeModule.h"

using namespace engine;
using namespace engine::test;

namespace {

// Every field of RenderSettings, to compare one look with another.
struct Look {
    bool fog;
    FogMode fogMode;
    Color fogColor;
    float fogStart, fogEnd, fogDensity;
    AmbientMode ambientMode;
    Color ambient, equator, ground;
    bool skybox;
    Color skyTop, skyHorizon, skyGround;

    static Look Current() {
        using R = RenderSettings;
        return {R::fog,         R::fogMode,          R::fogColor,           R::fogStartDistance, R::fogEndDistance,
                R::fogDensity,  R::ambientMode,      R::ambientLight,       R::ambientEquatorColor,
                R::ambientGroundColor, R::skybox,    R::skyTopColor,        R::skyHorizonColor,  R::skyGroundColor};
    }
};

void ExpectLook(const Look& actual, const Look& expected, const char* when) {
    EXPECT_EQ(actual.fog, expected.fog) << when;
    EXPECT_EQ(actual.fogMode, expected.fogMode) << when;
    EXPECT_EQ(actual.fogColor, expected.fogColor) << when;
    EXPECT_EQ(actual.fogStart, expected.fogStart) << when;
    EXPECT_EQ(actual.fogEnd, expected.fogEnd) << when;
    EXPECT_EQ(actual.fogDensity, expected.fogDensity) << when;
    EXPECT_EQ(actual.ambientMode, expected.ambientMode) << when;
    EXPECT_EQ(actual.ambient, expected.ambient) << when;
    EXPECT_EQ(actual.equator, expected.equator) << when;
    EXPECT_EQ(actual.ground, expected.ground) << when;
    EXPECT_EQ(actual.skybox, expected.skybox) << when;
    EXPECT_EQ(actual.skyTop, expected.skyTop) << when;
    EXPECT_EQ(actual.skyHorizon, expected.skyHorizon) << when;
    EXPECT_EQ(actual.skyGround, expected.skyGround) << when;
}

// What a game mode's black fog does to the world while it plays.
void DarkenLikeAFogMode() {
    RenderSettings::fog = true;
    RenderSettings::fogMode = FogMode::Linear;
    RenderSettings::fogStartDistance = 2.f;
    RenderSettings::fogEndDistance = 6.f;
    RenderSettings::fogColor = Color{0.f, 0.f, 0.f, 1.f};
    RenderSettings::ambientMode = AmbientMode::Flat;
    RenderSettings::ambientLight = Color{0.f, 0.f, 0.f, 1.f};
    RenderSettings::skybox = false;
}

class SceneLookTest : public RenderFixture {
protected:
    SceneLookTest() {
        const char* previous = std::getenv("MORLATCH_CONTENT_DIR");
        previousContent_ = previous ? previous : "";
        setenv("MORLATCH_CONTENT_DIR", (std::string(MORLATCH_CONTENT_DIR) + "/../tests/engine/render/fixtures").c_str(), 1);
        RegisterSerializeModule();
        RegisterRenderTypes();
        RenderSettings::Reset();
        defaults_ = Look::Current();
    }
    ~SceneLookTest() override {
        if (previousContent_.empty())
            unsetenv("MORLATCH_CONTENT_DIR");
        else
            setenv("MORLATCH_CONTENT_DIR", previousContent_.c_str(), 1);
    }

    // Loads at the end of a frame, as game code asks for it, and draws the next frame.
    const RenderFrame& Load(const std::string& scene) {
        SceneManager::LoadScene(scene);
        world.Step(1.f / 60.f);
        EXPECT_EQ(SceneManager::GetActiveScene()->name(), scene);
        return Frame();
    }

    Look defaults_{};
    std::string previousContent_;
};

TEST_F(SceneLookTest, EachLoadStartsFromTheScenesOwnSettingsOrTheDefaults) {
    LogCapture log;
    Load("foggy_cellar");
    const Look cellar = Look::Current();
    EXPECT_TRUE(cellar.fog);
    EXPECT_EQ(cellar.fogMode, FogMode::Exponential);
    EXPECT_FLOAT_EQ(cellar.fogDensity, 0.2f);
    EXPECT_EQ(cellar.ambientMode, AmbientMode::Trilight);
    EXPECT_FALSE(cellar.skybox);

    // Darkened at run time, then off to a scene with no settings of its own: the defaults, which
    // the frame shows (ambient light, no fog, the sky behind a skybox camera).
    DarkenLikeAFogMode();
    const RenderFrame& yard = Load("plain_yard");
    ExpectLook(Look::Current(), defaults_, "plain_yard after the dark fog");
    EXPECT_FALSE(yard.fog.enabled);
    EXPECT_EQ(yard.ambientSky, defaults_.ambient);
    ASSERT_EQ(yard.passes.size(), 1u);
    EXPECT_TRUE(yard.passes[0].drawSky);

    // Darkened again, then back to the cellar: exactly its own look, nothing of the dark fog.
    DarkenLikeAFogMode();
    const RenderFrame& again = Load("foggy_cellar");
    ExpectLook(Look::Current(), cellar, "foggy_cellar after the dark fog");
    EXPECT_EQ(again.fog.mode, FogMode::Exponential);
    EXPECT_EQ(again.ambientSky, cellar.ambient);

    // Fields the cellar leaves out come from the defaults, not from what was set before it.
    EXPECT_EQ(cellar.fogStart, defaults_.fogStart);
    EXPECT_EQ(cellar.skyTop, defaults_.skyTop);
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
}

// A load that never starts (no such scene) leaves the scene and its look as they were; reloading
// the same scene resets it like any other load.
TEST_F(SceneLookTest, OnlyALoadThatReplacesTheSceneResetsTheLook) {
    LogCapture log;
    Load("plain_yard");
    DarkenLikeAFogMode();
    const Look dark = Look::Current();
    SceneManager::LoadScene("no_such_room");
    world.Step(1.f / 60.f);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Cannot load scene 'no_such_room'"));
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "plain_yard");
    ExpectLook(Look::Current(), dark, "after a load that failed to start");

    Load("plain_yard");
    ExpectLook(Look::Current(), defaults_, "plain_yard reloaded");
}

}  // namespace
