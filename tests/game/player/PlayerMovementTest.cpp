// Walking by joystick, posture, scene start, footsteps and pushing, on the player test map.
#include <cmath>

#include "engine/core/LayerMask.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Rigidbody.h"
#include "game/player/PlayerTestScene.h"
#include "src/items/InteractableItemsManager.h"
#include "src/items/ItemData.h"
#include "src/items/PlayerHand.h"
#include "src/items/PuzleItemBehaviour.h"
#include "src/player/PlayerSceneController.h"

using namespace engine;

namespace {

float Horizontal(Vector3 a, Vector3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

struct StickCase {
    const char* name;
    float x, y;          // the knob, in joystick radii
    float metresPerSec;  // expected ground speed
};

}  // namespace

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
// Footsteps

struct StepCase {
    const char* surface;
    Vector3 at;
    const char* group;
};

class Footsteps : public PlayerTestScene, public ::testing::WithParamInterface<StepCase> {};

TEST_P(Footsteps, SurfaceChoosesTheGroupAndCrouchingHalvesTheVolume) {
    const StepCase& c = GetParam();
    Place(c.at);
    Run("joystick 0 0.5 0.2");
    ASSERT_EQ(player().lastSurfaceTag, c.surface);

    audio().ClearCalls();
    player().PlayStepSoundBySurface(0.8f);
    const auto* standing = audio().LastPlayOf(c.group);
    ASSERT_NE(standing, nullptr);
    EXPECT_TRUE(standing->start.spatial);
    EXPECT_NEAR(standing->start.position.y, position().y - 0.6f, 0.01f) << "played at the feet";
    const float standingGain = standing->start.gain;

    player().SwitchStandUp();
    host->Step(5);
    audio().ClearCalls();
    player().PlayStepSoundBySurface(0.8f);
    const auto* crouched = audio().LastPlayOf(c.group);
    ASSERT_NE(crouched, nullptr);
    EXPECT_NEAR(crouched->start.gain, standingGain * 0.5f, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Player, Footsteps,
                         ::testing::Values(StepCase{"HardSurface", {0.f, 0.65f, -6.f}, "hardSurface_step"},
                                           StepCase{"Grass", {10.f, 0.65f, -2.f}, "grass_step"},
                                           StepCase{"StonesFloor", {-10.f, 0.65f, -6.f}, "stones_step"}),
                         [](const auto& info) { return std::string(info.param.surface); });

TEST_F(PlayerTestScene, AnUntaggedSurfaceIsSilent) {
    player().lastSurfaceTag = "Untagged";
    audio().ClearCalls();
    player().PlayStepSoundBySurface(1.f);
    EXPECT_TRUE(audio().calls().empty());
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
