// Walking by joystick, posture, scene start, footsteps and pushing, on the player test map.
#include <cmath>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/audio/SoundBank.h"
#include "engine/core/LayerMask.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/VirtualJoystick.h"
#include "game/player/PlayerTestScene.h"
#include "src/core/GameEvents.h"
#include "src/core/GameState.h"
#include "src/items/InteractableItemsManager.h"
#include "src/items/ItemData.h"
#include "src/items/PlayerHand.h"
#include "src/items/PuzleItemBehaviour.h"
#include "src/player/HiddingPlaceBehaviour.h"
#include "src/player/PlayerSceneController.h"

using namespace engine;

namespace {
float Horizontal(Vector3 a, Vector3 b) { return std::hypot(a.x - b.x, a.z - b.z); }
}  // namespace

struct StickCase {
    const char* name;
    float x, y;          // the knob, in joystick radii
    float metresPerSec;  // expected ground speed
};

class JoystickSpeed : public PlayerTestScene, public ::testing::WithParamInterface<StickCase> {};

// Full deflection in any direction is 4 m/s: a diagonal whose curved components add up to more
// than 1 is cut back to length 1, a shorter push keeps its length. The knob's full travel is 120
// canvas units and the map counts 90 as input 1, so the curves clamp beyond that.
TEST_P(JoystickSpeed, CombinedDirectionIsNormalisedOnlyWhenLongerThanOne) {
    const StickCase& c = GetParam();
    Place({0.f, 0.65f, -6.f}, 0.f);
    const Vector3 start = position();
    Run("joystick " + std::to_string(c.x) + " " + std::to_string(c.y) + " 1");
    // The finger needs a frame or two to reach the knob's place: allow 5 %.
    EXPECT_NEAR(Horizontal(position(), start), c.metresPerSec, 0.05f * c.metresPerSec + 0.05f) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Player, JoystickSpeed,
                         ::testing::Values(StickCase{"straight", 0.f, 1.f, 4.f},
                                           StickCase{"diagonal full", 1.f, 1.f, 4.f},
                                           StickCase{"strafe", -1.f, 0.f, 4.f},
                                           StickCase{"diagonal exact radius", 0.7071f, -0.7071f, 4.f},
                                           StickCase{"half of the counted travel", 0.f, 0.375f, 2.f},
                                           StickCase{"short diagonal", 0.2652f, 0.2652f, 2.f}),
                         [](const auto& info) {
                             std::string n = info.param.name;
                             for (char& ch : n)
                                 if (ch == ' ') ch = '_';
                             return n;
                         });

struct StickSizeCase {
    float size;        // the joystick-size setting (1: the joystick as the HUD lays it out)
    float deflection;  // forward, in fractions of the joystick's travel at that size
    float metresPerSec;
};

class JoystickSize : public PlayerTestScene, public ::testing::WithParamInterface<StickSizeCase> {};

// The joystick-size setting scales the stick without changing what its travel means: the same
// fraction of the travel walks as fast at every size, full speed included, and a thumb resting within
// a tenth of the travel does not walk at all.
TEST_P(JoystickSize, TheSameFractionOfTheTravelWalksAsFastAtEverySize) {
    const StickSizeCase& c = GetParam();
    GameState settings;
    settings.joystick_size = c.size;
    GameState::current = &settings;
    hud().UpdateJoystickSize();
    GameState::current = nullptr;
    const VirtualJoystick& stick = *hud().joystick->GetComponent<VirtualJoystick>();
    ASSERT_NEAR(stick.radius(), 120.f * c.size, 1e-3f);

    Place({0.f, 0.65f, -6.f}, 0.f);
    const Vector3 start = position();
    Run("joystick 0 " + std::to_string(c.deflection) + " 1");
    EXPECT_NEAR(Horizontal(position(), start), c.metresPerSec, 0.05f * c.metresPerSec + 0.02f)
        << "size " << c.size << ", deflection " << c.deflection;
}

// The map counts 90 of the designed 120 units of travel as input 1: 0.75 of the travel and beyond is
// full speed, 0.375 half speed, 0.12 (just past the dead zone) 0.16 of it.
INSTANTIATE_TEST_SUITE_P(Player, JoystickSize,
                         ::testing::Values(StickSizeCase{0.5f, 1.f, 4.f}, StickSizeCase{0.5f, 0.375f, 2.f},
                                           StickSizeCase{0.5f, 0.12f, 0.64f}, StickSizeCase{0.5f, 0.08f, 0.f},
                                           StickSizeCase{0.75f, 1.f, 4.f}, StickSizeCase{0.75f, 0.375f, 2.f},
                                           StickSizeCase{0.75f, 0.08f, 0.f}, StickSizeCase{1.f, 0.75f, 4.f},
                                           StickSizeCase{1.f, 0.12f, 0.64f}, StickSizeCase{1.f, 0.08f, 0.f},
                                           StickSizeCase{1.5f, 1.f, 4.f}, StickSizeCase{1.5f, 0.375f, 2.f},
                                           StickSizeCase{1.5f, 0.05f, 0.f}));

TEST_F(PlayerTestScene, ConstantFallSpeedAndMovementOnlyWhileAllowed) {
    Place({0.f, 5.f, -6.f}, 0.f, 0.f, 0);
    host->Step(6);  // 0.1 s
    EXPECT_NEAR(position().y, 5.f - 9.8f * 0.1f, 0.05f) << "falls at 9.8 m/s from the first frame";

    Place({0.f, 0.65f, -6.f});
    player().canMove = false;
    const Vector3 start = position();
    Run("joystick 0 1 0.5");
    EXPECT_LT(Horizontal(position(), start), 1e-3f);
}

TEST_F(PlayerTestScene, CrouchAlwaysStandOnlyWithoutACeilingWithinOneMetre) {
    Place({0.f, 0.65f, -6.f});
    player().SwitchStandUp();
    host->Step(5);
    EXPECT_FALSE(player().standup);
    EXPECT_FLOAT_EQ(player().controller->height, 0.4f);
    EXPECT_FLOAT_EQ(player().controller->stepOffset, 0.25f);
    EXPECT_FLOAT_EQ(player().eyes->localPosition().y, 0.5f);
    EXPECT_FLOAT_EQ(player().feetPosition->localPosition().y, -0.15f);
    EXPECT_TRUE(player().CanStandup());

    // Crawl under the low roof (its underside is 0.9 m up) and try to stand there.
    Place({-3.f, 0.25f, 0.f});
    EXPECT_FALSE(player().CanStandup());
    player().SwitchStandUp();
    host->Step(5);
    EXPECT_FALSE(player().standup) << "a ceiling within 1 m keeps the player crouched";

    // Out in the open again he stands up and, once settled, rests at the standing height.
    Place({-3.f, 0.25f, -4.f});
    const float crouchedY = position().y;
    player().SwitchStandUp();
    EXPECT_TRUE(player().standup);
    EXPECT_GE(position().y - crouchedY, 0.4f) << "moved up out of the crouch at once";
    host->Step(30);
    EXPECT_NEAR(position().y, 0.65f, 0.06f);
    EXPECT_FLOAT_EQ(player().controller->height, 1.2f);
    EXPECT_FLOAT_EQ(player().controller->stepOffset, 0.35f);
}

TEST_F(PlayerTestScene, CrouchedWalkingIsSlower) {
    Place({0.f, 0.65f, -6.f});
    player().SwitchStandUp();
    host->Step(10);
    const Vector3 start = position();
    Run("joystick 0 1 1");
    EXPECT_NEAR(Horizontal(position(), start), 1.5f, 0.1f);
}

TEST_F(PlayerTestScene, EverySceneStartsStandingAtTheStartPoint) {
    Place({5.f, 0.65f, -6.f}, 90.f);
    player().SwitchStandUp();
    player().canMove = false;
    ASSERT_NE(PlayerSceneController::instance, nullptr);
    PlayerSceneController::instance->StartPlayerInNewScene();
    EXPECT_FALSE(player().gameObject().activeSelf()) << "the body waits inactive for 0.1 s";
    host->StepSeconds(0.2f);
    EXPECT_TRUE(player().gameObject().activeSelf());
    EXPECT_TRUE(player().standup);
    EXPECT_TRUE(player().canMove);
    EXPECT_FALSE(player().isHidden);
    EXPECT_LT(Horizontal(position(), {0.f, 0.f, -3.f}), 0.01f);
}

TEST_F(PlayerTestScene, FinalisingStopsThePlayerAndHidesHim) {
    player().OnFinalize();
    EXPECT_FALSE(player().canMove);
    EXPECT_FALSE(player().gameObject().activeSelf());
}

TEST_F(PlayerTestScene, WalkingUpStairsAndOntoAStep) {
    Place({0.f, 0.65f, 0.5f});
    Run("joystick 0 1 1.5");
    EXPECT_GT(position().y, 1.5f) << "four 0.25 m steps up to the 1 m pillar";
    Place({3.f, 0.65f, -2.f});
    Run("joystick 0 1 0.5");
    EXPECT_GT(position().y, 0.8f) << "onto the 0.25 m step";
}

// ---------------------------------------------------------------------------------------------
// Footsteps: the head bob's walk animation steps, the player sounds them and the enemy may hear them

// A footstep as the null audio backend saw it, with the volume the game asked for: its gain without
// the group's volume, the buses and the roll-off from the listener of that frame.
struct HeardStep {
    int frame = 0;  // of the walk
    std::string group;
    Vector3 at;
    bool spatial = false;
    float volume = 0.f;
};

struct FootstepNoise {
    Vector3 at;
    float strength;
    std::string surface;
};

namespace {
bool IsStepGroup(const std::string& sound) { return sound.size() > 5 && sound.ends_with("_step"); }
}  // namespace

struct SurfaceCase {
    const char* name;
    const char* surface;
    Vector3 at;
    const char* group;
};

class Footsteps : public PlayerTestScene, public ::testing::WithParamInterface<SurfaceCase> {
protected:
    void SetUp() override {
        PlayerTestScene::SetUp();
        HeadBob();
        noise = GameEventSubscription(GameEvents::noise, [this](Vector3 at, float strength, std::string surface) {
            noises.push_back({at, strength, std::move(surface)});
        });
    }

    // Plays the script a frame at a time and collects the footsteps it makes; `everyFrame` runs after
    // each frame with its number.
    std::vector<HeardStep> Walk(const std::string& script, const std::function<void(int)>& everyFrame = {}) {
        noises.clear();
        audio().ClearCalls();
        std::vector<HeardStep> steps;
        ScriptRunner run(*host, script);
        size_t seen = 0;
        for (int frame = 0; run.Advance(); ++frame) {
            if (everyFrame) everyFrame(frame);
            AudioManager& sound = AudioManager::Get();
            const auto& calls = audio().calls();
            for (; seen < calls.size(); ++seen) {
                const VoiceStart& start = calls[seen].start;
                if (calls[seen].kind != NullAudioBackend::CallKind::Play || !IsStepGroup(start.sound))
                    continue;
                const SoundGroupDef* def = sound.bank().FindGroup(start.sound);
                const float distance = Vector3::Distance(start.position, sound.listenerPosition());
                const float scale = sound.GroupVolume(start.sound) * sound.masterVolume() *
                                    sound.BusVolume(def->bus) * AudioManager::DistanceGain(*def, distance);
                steps.push_back({frame, start.sound, start.position, start.spatial, start.gain / scale});
            }
        }
        EXPECT_TRUE(run.result().passed()) << run.result().message;
        return steps;
    }

    std::vector<FootstepNoise> noises;
    GameEventSubscription noise;
};

// Half a push on the stick counts 60 of the 90 units of input 1: the walk plays at 2/3 of its pace
// (two footfalls per 0.7 s cycle at full pace, so one every 0.525 s), each at volume 2/3 at the feet,
// and each is a noise of that strength there. Crouched, the steps are half as loud and half the noise.
TEST_P(Footsteps, WalkingSoundsTheSurfaceAtThePaceAndVolumeOfThePush) {
    const SurfaceCase& c = GetParam();
    constexpr float kHalfPush = 60.f / 90.f;
    for (const bool crouched : {false, true}) {
        Place(c.at);
        if (crouched != !player().standup) player().SwitchStandUp();
        host->Step(10);
        const std::vector<HeardStep> steps = Walk("joystick 0 0.5 1.2\nwait 0.5");
        ASSERT_EQ(player().lastSurfaceTag, c.surface) << c.name;
        const float volume = crouched ? kHalfPush * 0.5f : kHalfPush;
        ASSERT_GE(steps.size(), 2u) << c.name << (crouched ? " crouched" : "");
        EXPECT_LE(steps.size(), 3u) << c.name;
        ASSERT_EQ(noises.size(), steps.size()) << "every footstep is a noise for the enemy";
        for (size_t i = 0; i < steps.size(); ++i) {
            EXPECT_EQ(steps[i].group, c.group);
            EXPECT_TRUE(steps[i].spatial);
            EXPECT_NEAR(steps[i].volume, volume, 1e-3f) << c.name << (crouched ? " crouched" : "");
            EXPECT_LT(Vector3::Distance(noises[i].at, steps[i].at), 1e-4f) << "heard where it sounds";
            EXPECT_NEAR(noises[i].strength, volume, 1e-4f);
            EXPECT_EQ(noises[i].surface, c.surface) << "the enemy hears what the step was on";
        }
        EXPECT_NEAR(steps[0].at.y, position().y + (crouched ? -0.15f : -0.6f), 0.02f) << "played at the feet";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Player, Footsteps,
    ::testing::Values(SurfaceCase{"concrete", "HardSurface", {0.f, 0.65f, -8.f}, "hardSurface_step"},
                      SurfaceCase{"boards", "HardSurface", {10.f, 3.65f, 3.6f}, "hardSurface_step"},
                      SurfaceCase{"grass", "Grass", {10.f, 0.65f, -6.f}, "grass_step"},
                      SurfaceCase{"stones", "StonesFloor", {-8.f, 0.65f, -6.f}, "stones_step"}),
    [](const auto& info) { return std::string(info.param.name); });

// A full push walks at the full pace: the same 1.2 s holds about twice the footfalls, at volume 1.
TEST_F(Footsteps, AFullPushStepsTwiceAsOftenAtFullVolume) {
    Place({0.f, 0.65f, -8.f});
    const std::vector<HeardStep> steps = Walk("joystick 0 1 1.2");
    ASSERT_GE(steps.size(), 3u);
    EXPECT_LE(steps.size(), 4u);
    for (const HeardStep& step : steps) EXPECT_NEAR(step.volume, 1.f, 1e-3f);
}

// Standing still, pushing only sideways (the bob follows the forward push), held by a cut scene with
// the stick still pushed, or hidden: no steps and no noise; nor on a floor with none of the surface tags.
TEST_F(Footsteps, NoStepsWithoutAForwardWalkOrOnAnUntaggedFloor) {
    Place({0.f, 0.65f, -8.f});
    EXPECT_TRUE(Walk("wait 1.5").empty());
    EXPECT_TRUE(Walk("joystick 1 0 1.5").empty()) << "sideways";

    constexpr int kStopped = 20;
    const std::vector<HeardStep> held = Walk("joystick 0 1 1.5", [this](int frame) {
        if (frame == kStopped) player().canMove = false;
    });
    ASSERT_FALSE(held.empty()) << "a first footfall before the stop";
    for (const HeardStep& step : held)
        EXPECT_LE(step.frame, kStopped + 1) << "a step after the body was stopped";
    player().canMove = true;

    auto* place = GameObject::Find("wardrobe_volume")->GetComponent<HiddingPlaceBehaviour>();
    Place({-10.f, 0.65f, 2.8f});
    place->OnHide();
    EXPECT_FALSE(HeadBob().anim->GetBool("animation")) << "hiding holds the camera still";
    EXPECT_TRUE(Walk("wait 1").empty()) << "hidden";
    place->OnExitHide();
    EXPECT_TRUE(HeadBob().anim->GetBool("animation"));

    GameObject& plain = GameObject::Create("untagged_floor");
    plain.transform().SetPosition({4.f, 0.05f, -6.f});
    plain.AddComponent<BoxCollider>().size = {2.f, 0.1f, 6.f};
    Physics::SyncTransforms();
    Place({4.f, 0.75f, -8.5f});
    EXPECT_TRUE(Walk("joystick 0 0.6 1.2").empty());
    EXPECT_EQ(player().lastSurfaceTag, "Untagged");
    EXPECT_TRUE(noises.empty());
}

// The walk bobs the camera, standing lets it settle, and every scene and every game starts with the
// bob on even after something switched it off.
TEST_F(Footsteps, TheCameraBobsWhileWalkingAndTheBobIsBackOnAtEveryStart) {
    CameraMoveAnimation& bob = HeadBob();
    Transform& camera = bob.transform();
    Place({0.f, 0.65f, -8.f});
    float lowest = 0.f;
    ScriptRunner run(*host, "joystick 0 1 1");
    for (int frame = 0; run.Advance(); ++frame) {
        lowest = std::min(lowest, camera.localPosition().y);
        if (frame >= 5 && frame <= 55) {
            EXPECT_EQ(bob.anim->currentStateName(), "walk") << frame;
        }
    }
    EXPECT_LT(lowest, -0.02f) << "the head dips at each footfall";
    host->StepSeconds(1.f);
    EXPECT_EQ(bob.anim->currentStateName(), "idle");
    EXPECT_NEAR(camera.localPosition().y, 0.f, 0.013f) << "standing, only the breath moves it";

    bob.SetAnimationState(0);
    player().InitializeOnStartScene();
    EXPECT_TRUE(bob.anim->GetBool("animation"));
    bob.SetAnimationState(0);
    player().InitializeOnStartGame();
    EXPECT_TRUE(bob.anim->GetBool("animation"));
}

TEST_F(PlayerTestScene, WalkingIntoAPushableCratePushesIt) {
    GameObject* crate = GameObject::Find("crate");
    ASSERT_NE(crate, nullptr);
    const Vector3 before = crate->transform().position();
    Place({4.f, 0.65f, -8.f});
    Run("joystick 0 1 2");
    EXPECT_GT(crate->transform().position().z, before.z + 0.05f);
}

// An item held when the scene ends waits under the catalogue and is back in the hand, with the drop
// button, when the player starts in the next scene.
TEST_F(PlayerTestScene, AHeldItemTravelsToTheNextScene) {
    InteractableItemsManager& catalogue =
        GameObject::Create("catalogue").AddComponent<InteractableItemsManager>();
    PuzleItemData record;
    record.name = PuzleItemName::ROPE;
    catalogue.puzleItems.push_back(record);
    GameObject& rope = GameObject::Create("rope");
    rope.transform().SetPosition({1.f, 0.5f, -2.f});
    rope.AddComponent<BoxCollider>().size = {0.3f, 0.3f, 0.3f};
    rope.AddComponent<Rigidbody>();
    PuzleItemBehaviour& item = rope.AddComponent<PuzleItemBehaviour>();
    item.itemName = PuzleItemName::ROPE;
    item.data = &catalogue.puzleItems.front();
    item.carryingPositionOffset = {0.1f, 0.f, 0.2f};
    host->Step(2);  // the catalogue starts (and makes its own, empty, list of live items)
    catalogue.puzleItemInstances.push_back(&item);
    PlayerHand::Take(item);
    ASSERT_TRUE(player().carryingItem);

    player().OnFinalize();
    EXPECT_EQ(player().travellingWithItemName, PuzleItemName::ROPE);
    EXPECT_TRUE(item.data->travellingWithPlayer);
    EXPECT_FALSE(rope.activeSelf());
    EXPECT_EQ(rope.transform().parent(), &catalogue.transform());
    EXPECT_FALSE(player().carryingItem);

    PlayerSceneController::instance->StartPlayerInNewScene();
    host->StepSeconds(0.2f);
    EXPECT_TRUE(rope.activeSelf());
    EXPECT_TRUE(player().carryingItem);
    EXPECT_EQ(rope.transform().parent(), player().carryingItemPosition.get());
    EXPECT_LT(Vector3::Distance(rope.transform().localPosition(), item.carryingPositionOffset), 1e-4f);
    EXPECT_TRUE(rope.GetComponent<Rigidbody>()->isKinematic);
    EXPECT_EQ(rope.layer(), LayerMask::NameToLayer("CarryingItem"));
    EXPECT_FALSE(item.data->travellingWithPlayer);
    EXPECT_EQ(item.data->tempLocation.scene, GameScene::BARRIO)
        << "the test map's gameplay controller says BARRIO";
    EXPECT_EQ(player().travellingWithItemName, PuzleItemName::NONE);
    EXPECT_EQ(host->Probe("shown.dropButton"), "true");
    PlayerHand::Clear();
}
