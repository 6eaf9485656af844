// The look camera driven by real drags over the HUD's look zone, and the views it takes over.
#include "engine/physics/CharacterController.h"
#include "game/player/PlayerTestScene.h"
#include "src/flow/GameManager.h"
#include "src/flow/TransitionManager.h"
#include "src/player/HiddingPlaceBehaviour.h"

using namespace engine;

namespace {

struct DragCase {
    const char* name;
    float dx, dy;
    bool invertY;
    float yaw, pitch;  // expected desired angles after the drag, from 0, 0
};

}  // namespace

class LookDrag : public PlayerTestScene, public ::testing::WithParamInterface<DragCase> {};

// At the default sensitivity of 15 and 60 frames per second a pixel turns 0.25 degrees.
TEST_P(LookDrag, DragTurnsByPixelsTimesSensitivityAndClampsPitch) {
    const DragCase& c = GetParam();
    look().invertY = c.invertY;
    look().desiredX = look().desiredY = 0.f;
    Run("drag " + std::to_string(c.dx) + " " + std::to_string(c.dy) + " 0.5");
    // The event system holds back the first few pixels of a drag (its threshold).
    EXPECT_NEAR(look().desiredX, c.yaw, 4.f) << c.name;
    EXPECT_NEAR(look().desiredY, c.pitch, 4.f) << c.name;
    EXPECT_LE(std::abs(look().desiredY), 88.f);
}

INSTANTIATE_TEST_SUITE_P(Player, LookDrag,
                         ::testing::Values(DragCase{"right", 200.f, 0.f, false, 50.f, 0.f},
                                           DragCase{"up_looks_up", 0.f, 120.f, false, 0.f, -30.f},
                                           DragCase{"up_inverted_looks_down", 0.f, 120.f, true, 0.f, 30.f},
                                           DragCase{"far_up_stops_at_88", 0.f, 2000.f, false, 0.f, -88.f},
                                           DragCase{"far_down_stops_at_88", 0.f, -2000.f, false, 0.f, 88.f},
                                           DragCase{"yaw_accumulates_past_360", 2000.f, 0.f, false, 500.f,
                                                    0.f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerTestScene, TheBodyAndTheViewFollowTheDesiredAngles) {
    Run("drag 360 -80 0.5");
    host->Step(30);
    EXPECT_NEAR(player().transform().eulerAngles().y, look().desiredX, 0.01f);
    const Vector3 euler = look().viewTransform().eulerAngles();
    EXPECT_NEAR(euler.y, look().desiredX, 0.5f);
    EXPECT_NEAR(euler.x, look().desiredY, 0.5f);
}

TEST_F(PlayerTestScene, NoLookingWhileTheCameraIsTakenOver) {
    look().canLook = false;
    const float yaw = look().desiredX;
    Run("drag 300 0 0.5");
    EXPECT_FLOAT_EQ(look().desiredX, yaw);
}

// The sensitivity comes from the stored setting through the game manager; a change applies from the
// next drag on.
TEST_F(PlayerTestScene, SensitivityChangeTakesEffectOnTheNextDrag) {
    GameObject::Create("transitions").AddComponent<TransitionManager>();
    GameManager& manager = GameObject::Create("game_manager").AddComponent<GameManager>();
    host->Step(2);
    look().UpdateSensibility();
    ASSERT_FLOAT_EQ(look().sensivityValue, 15.f) << "the setting's default";

    look().desiredX = 0.f;
    Run("drag 200 0 0.5");
    const float turnAt15 = look().desiredX;

    manager.SetSettingsValue(SliderType::SENSIBILITY, 30.f);
    look().UpdateSensibility();
    look().desiredX = 0.f;
    Run("drag 200 0 0.5");
    EXPECT_NEAR(look().desiredX, 2.f * turnAt15, 0.5f);
}

TEST_F(PlayerTestScene, LeavingAHidingPlaceGivesALevelViewFacingTheRigsWay) {
    auto* place = GameObject::Find("wardrobe_volume")->GetComponent<HiddingPlaceBehaviour>();
    ASSERT_NE(place, nullptr);
    Place({-10.f, 0.65f, 2.8f}, 0.f, 30.f);

    place->OnHide();
    EXPECT_TRUE(player().isHidden);
    EXPECT_FALSE(player().canMove);
    EXPECT_FALSE(player().controller->enabled()) << "the body's collider is off while hidden";
    EXPECT_FALSE(look().canLook);
    EXPECT_LT(Vector3::Distance(look().transform().position(), place->camPosition->position()), 1e-4f);
    host->Step(10);
    Run("drag 300 0 0.3");
    EXPECT_LT(Vector3::Distance(look().transform().position(), place->camPosition->position()), 1e-4f)
        << "the rig stays at the hiding view";

    place->OnExitHide();
    EXPECT_FALSE(player().isHidden);
    EXPECT_TRUE(player().canMove);
    EXPECT_TRUE(player().controller->enabled());
    EXPECT_TRUE(look().canLook);
    EXPECT_FLOAT_EQ(look().desiredY, 0.f);
    EXPECT_NEAR(look().desiredX, 180.f, 0.01f) << "the wardrobe's view faces out, yaw 180";
    EXPECT_LT(Vector3::Distance(position(), place->enemiePositionToDiscover->position()), 1e-4f);
}

TEST_F(PlayerTestScene, InitializePutsTheRigAtTheEyesWithTheBodysYaw) {
    Place({2.f, 0.65f, -5.f}, 135.f, 20.f);
    look().transform().SetPosition({0.f, 10.f, 0.f});
    look().Initialize();
    EXPECT_LT(Vector3::Distance(look().transform().position(), player().eyes->position()), 1e-4f);
    EXPECT_NEAR(look().desiredX, 135.f, 0.01f);
    EXPECT_FLOAT_EQ(look().desiredY, 20.f) << "the pitch is kept";
}

TEST(SimpleSmoothMouseLookAngles, SignedAngleMapsIntoMinus180To180) {
    const std::pair<float, float> cases[] = {
        {0.f, 0.f}, {10.f, 10.f}, {180.f, 180.f}, {190.f, -170.f}, {350.f, -10.f}};
    for (auto [in, out] : cases) EXPECT_FLOAT_EQ(SimpleSmoothMouseLook::SignedAngle(in), out) << in;
}
