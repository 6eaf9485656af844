// Ambient beds on the player test map: a main volume with an overlapping extra zone of the same bed,
// walked through by joystick. The player's body carries "Player"; a small presence volume under it
// carries "Jugador", which the extra zones detect.
#include <nlohmann/json.hpp>

#include <string>

#include "engine/audio/AudioManager.h"
#include "engine/core/LayerMask.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/serialize/SceneLoader.h"
#include "src/audio/CustomAmbientAudio.h"
#include "src/audio/CustomAmbientAudioZone.h"
#include "tests/game/player/PlayerTestScene.h"

using namespace engine;

namespace {

// The main volume spans z -4..0 on the stone floor, its zone z -1..3 (one metre shared); scene data
// leaves them solid and falling, as a careless author might: starting makes them kinematic triggers.
constexpr const char* kAmbientDocument = R"({"objects": [
  {"id": "night", "layer": "Ignore Raycast", "position": [-7, 1.5, -2],
   "collider": {"box": [4, 3, 4]}, "rigidbody": {"mass": 1},
   "components": [{"type": "CustomAmbientAudio", "ambient_sound_name": "ambient_night", "fadeInTime": 1, "fadeOutTime": 2}]},
  {"id": "night_porch", "parent": "night", "layer": "Ignore Raycast", "position": [0, 0, 3],
   "collider": {"box": [4, 3, 4]}, "rigidbody": {"mass": 1},
   "components": [{"type": "CustomAmbientAudioZone"}]}
]})";

class AmbientZones : public PlayerTestScene {
protected:
    void SetUp() override {
        PlayerTestScene::SetUp();
        if (HasFatalFailure()) return;
        Scene& scene = *SceneManager::GetActiveScene();
        const LoadResult loaded = SceneLoader::LoadDocument(nlohmann::json::parse(kAmbientDocument), "scenes/ambient_fixture.json", scene);
        ASSERT_TRUE(loaded.ok) << (loaded.errors.empty() ? std::string() : loaded.errors.front());
        // The presence volume the zones detect rides with the body.
        GameObject& presence = GameObject::Create("presence");
        presence.SetTag(CustomAmbientAudioZone::kZoneTag);
        presence.SetLayer(LayerMask::NameToLayer("Ignore Raycast"));
        presence.transform().SetParent(&player().transform(), false);
        presence.AddComponent<Rigidbody>().isKinematic = true;
        SphereCollider& sphere = presence.AddComponent<SphereCollider>();
        sphere.radius = 0.3f;
        sphere.isTrigger = true;
        host->Step(2);
        ambient = FindObjectsOfType<CustomAmbientAudio>().at(0);
        Place({-7, 0.65f, -8}, 0.f);
    }
    // Walks north (the joystick pushed up) until the body has passed `z`.
    void WalkNorthTo(float z) {
        for (int i = 0; i < 100 && position().z < z; ++i) Run("joystick 0 1 0.05");
        ASSERT_GE(position().z, z);
    }
    void WalkSouthTo(float z) {
        for (int i = 0; i < 100 && position().z > z; ++i) Run("joystick 0 -1 0.05");
        ASSERT_LE(position().z, z);
    }
    int Plays() { return AudioManager::Get().PlayCount("ambient_night"); }
    float Volume() { return ambient->currentSound.variation.IsPlaying() ? ambient->currentSound.variation.volume() : 0.f; }
    float GroupVolume() { return AudioManager::Get().GroupVolume("ambient_night"); }

    CustomAmbientAudio* ambient = nullptr;
};

TEST_F(AmbientZones, StartingTurnsTheVolumesIntoKinematicTriggersAndLinksTheZones) {
    for (const char* id : {"night", "night_porch"}) {
        SCOPED_TRACE(id);
        GameObject* object = GameObject::Find(id);
        ASSERT_NE(object, nullptr);
        EXPECT_TRUE(object->GetComponent<Rigidbody>()->isKinematic);
        EXPECT_TRUE(object->GetComponent<BoxCollider>()->isTrigger);
    }
    EXPECT_EQ(GameObject::Find("night_porch")->GetComponent<CustomAmbientAudioZone>()->main.get(), ambient);
    EXPECT_FLOAT_EQ(GameObject::Find("night")->transform().position().y, 1.5f) << "it did not fall";
    EXPECT_EQ(ambient->state(), AmbientSoundState::NONE);
    EXPECT_EQ(Plays(), 0);
}

TEST_F(AmbientZones, FadesInAndOutAcrossNestedVolumesPlayingTheBedOnce) {
    // Into the main volume only: the bed starts from silence the moment the body is in.
    for (int i = 0; i < 200 && ambient->zoneCount == 0; ++i) Run("joystick 0 1 0.02");
    EXPECT_EQ(ambient->zoneCount, 2);
    EXPECT_EQ(ambient->state(), AmbientSoundState::FADE_IN);
    EXPECT_EQ(Plays(), 1);
    EXPECT_LT(Volume(), 0.1f * GroupVolume()) << "it rises from silence";
    WalkNorthTo(-3.f);
    Run("wait 1.1");
    EXPECT_EQ(ambient->state(), AmbientSoundState::PLAYING);
    EXPECT_FLOAT_EQ(Volume(), GroupVolume());

    WalkNorthTo(-0.5f);  // where both overlap: counted 3, still the one sound
    EXPECT_EQ(ambient->zoneCount, 3);
    WalkNorthTo(1.5f);  // the zone only
    EXPECT_EQ(ambient->zoneCount, 1);
    Run("wait 1.1");
    EXPECT_EQ(ambient->state(), AmbientSoundState::PLAYING);
    EXPECT_EQ(Plays(), 1);
    EXPECT_FLOAT_EQ(Volume(), GroupVolume());

    // Out of everything: a 2 s fade to silence from the frame it is left, then the sound stops.
    for (int i = 0; i < 200 && ambient->zoneCount > 0; ++i) Run("joystick 0 1 0.02");
    EXPECT_EQ(ambient->zoneCount, 0);
    EXPECT_GT(position().z, 3.f);
    EXPECT_EQ(ambient->state(), AmbientSoundState::FADE_OUT);
    Run("wait 1");
    EXPECT_NEAR(Volume(), GroupVolume() * 0.5f, GroupVolume() * 0.1f);
    Run("wait 1.1");
    EXPECT_EQ(ambient->state(), AmbientSoundState::NONE);
    EXPECT_FALSE(AudioManager::Get().IsSoundGroupPlaying("ambient_night"));
}

TEST_F(AmbientZones, ReenteringDuringTheFadeOutFadesBackWithoutRestarting) {
    WalkNorthTo(-3.f);
    Run("wait 1.1");
    WalkSouthTo(-4.6f);
    ASSERT_EQ(ambient->state(), AmbientSoundState::FADE_OUT);
    Run("wait 0.6");
    const float faded = Volume();
    EXPECT_LT(faded, GroupVolume());
    EXPECT_GT(faded, 0.f);
    WalkNorthTo(-3.5f);
    EXPECT_EQ(ambient->state(), AmbientSoundState::FADE_IN);
    EXPECT_EQ(Plays(), 1) << "the same variation goes on";
    host->Step(2);
    EXPECT_GE(Volume(), faded) << "from its present volume, not from silence";
    Run("wait 2.5");
    EXPECT_EQ(ambient->state(), AmbientSoundState::PLAYING) << "the old fade-out's end did not stop it";
    EXPECT_FLOAT_EQ(Volume(), GroupVolume());
    EXPECT_TRUE(AudioManager::Get().IsSoundGroupPlaying("ambient_night"));
}

}  // namespace
