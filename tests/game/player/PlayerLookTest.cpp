// The look camera driven by real drags over the HUD's look zone, and the views it takes over.
#include <cmath>
#include <limits>

#include "engine/input/Input.h"
#include "engine/physics/CharacterController.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/VirtualJoystick.h"
#include "game/player/PlayerTestScene.h"
#include "src/flow/GameManager.h"
#include "src/flow/TransitionManager.h"
#include "src/player/HiddingPlaceBehaviour.h"

using namespace engine;

struct DragCase {
    const char* name;
    float dx, dy;
    bool invertY;
    float yaw, pitch;  // expected desired angles after the drag, from 0, 0
};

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

struct DragScreenCase {
    const char* name;
    float deltaTime;
    int width, height;
};

class DragOnAnyScreen : public PlayerTestScene, public ::testing::WithParamInterface<DragScreenCase> {
protected:
    DragOnAnyScreen() {
        options.deltaTime = GetParam().deltaTime;
        options.screenWidth = GetParam().width;
        options.screenHeight = GetParam().height;
    }
};

// A drag across the same stretch of the HUD (200 by 80 units of its 1280 x 720 reference layout)
// turns the view by the same angles whatever the frame rate and the screen: 0.25 degrees a unit at
// the default sensitivity, as at 60 frames a second on the reference screen. The mouse turns as much
// per pixel at every frame rate too.
TEST_P(DragOnAnyScreen, TheSameDragTurnsTheSameAtEveryFrameRateAndScreenSize) {
    const DragScreenCase& c = GetParam();
    const float pixelsPerUnit = hud().GetComponent<Canvas>()->scaleFactor();
    look().desiredX = look().desiredY = 0.f;
    for (const float seconds : {0.2f, 0.5f, 1.f}) {
        const float yaw = look().desiredX, pitch = look().desiredY;
        Run("drag " + std::to_string(200.f * pixelsPerUnit) + " " + std::to_string(80.f * pixelsPerUnit) +
            " " + std::to_string(seconds));
        EXPECT_NEAR(look().desiredX - yaw, 50.f, 0.3f) << c.name << " over " << seconds << " s";
        EXPECT_NEAR(look().desiredY - pitch, -20.f, 0.3f) << c.name << " over " << seconds << " s";
    }

    Run("key F1");
    const float yaw = look().desiredX;
    Input::FeedMouseDelta({40.f, 0.f});  // 4 units of "Mouse X", 25 times as many drag units
    host->Step(2);
    EXPECT_NEAR(look().desiredX - yaw, 4.f * 25.f * 15.f / 60.f, 0.01f) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Player, DragOnAnyScreen,
                         ::testing::Values(DragScreenCase{"60fps_reference", 1.f / 60.f, 1280, 720},
                                           DragScreenCase{"30fps_reference", 1.f / 30.f, 1280, 720},
                                           DragScreenCase{"120fps_reference", 1.f / 120.f, 1280, 720},
                                           DragScreenCase{"60fps_dense", 1.f / 60.f, 2560, 1440},
                                           DragScreenCase{"30fps_dense", 1.f / 30.f, 2560, 1440},
                                           DragScreenCase{"30fps_tall_phone", 1.f / 30.f, 2400, 1080}),
                         [](const auto& info) { return std::string(info.param.name); });

// Input that is not a number (a broken touch report, an overflowing mouse) leaves the view and the
// body as they were.
TEST_F(PlayerTestScene, NonFiniteInputLeavesTheViewAndTheBodyAlone) {
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    constexpr float kInf = std::numeric_limits<float>::infinity();
    Place({0.f, 0.65f, -6.f}, 30.f, 10.f);
    Vector3 body = position();

    // A finger on the look zone whose next reports are not numbers.
    constexpr int kFinger = 7;
    const Vector2 centre{960.f, 360.f};
    Input::FeedTouch(kFinger, TouchPhase::Began, centre);
    host->Step();
    for (const Vector2 at : {Vector2{kNaN, 360.f}, Vector2{kInf, kInf}, Vector2{960.f, -kInf}, centre}) {
        Input::FeedTouch(kFinger, TouchPhase::Moved, at);
        host->Step();
    }
    EXPECT_FLOAT_EQ(look().desiredX, 30.f);
    EXPECT_FLOAT_EQ(look().desiredY, 10.f);
    Input::FeedTouch(kFinger, TouchPhase::Moved, centre + Vector2{40.f, 0.f});  // and then a real drag
    host->Step();
    Input::FeedTouch(kFinger, TouchPhase::Ended, centre + Vector2{40.f, 0.f});
    host->Step();
    EXPECT_NEAR(look().desiredX, 40.f, 1e-3f) << "the same finger still looks around";
    EXPECT_FLOAT_EQ(look().desiredY, 10.f);

    // The joystick's finger, the same way.
    const VirtualJoystick& joystick = *hud().joystick->GetComponent<VirtualJoystick>();
    const Vector2 stick = joystick.screenCentre();
    Input::FeedTouch(kFinger, TouchPhase::Began, stick);
    host->Step();
    Input::FeedTouch(kFinger, TouchPhase::Moved, {stick.x, kNaN});
    host->Step(20);
    EXPECT_LT(Vector3::Distance(position(), body), 0.01f);
    body = position();
    Input::FeedTouch(kFinger, TouchPhase::Moved, stick + Vector2{0.f, joystick.radius()});
    host->Step(20);
    EXPECT_GT(Vector3::Distance(position(), body), 0.5f) << "the same finger still walks";
    Input::FeedTouch(kFinger, TouchPhase::Ended, stick);
    host->Step();

    // Desktop input: the mouse.
    Run("key F1");
    Input::FeedMouseDelta({kInf, kNaN});
    host->Step(2);
    EXPECT_NEAR(look().desiredX, 40.f, 1e-3f);
    EXPECT_FLOAT_EQ(look().desiredY, 10.f);

    const Vector3 view = look().viewTransform().eulerAngles();
    EXPECT_TRUE(std::isfinite(view.x) && std::isfinite(view.y) && std::isfinite(view.z));
    const Vector3 at = position();
    EXPECT_TRUE(std::isfinite(at.x) && std::isfinite(at.y) && std::isfinite(at.z));
    EXPECT_TRUE(std::isfinite(look().transform().position().x));
}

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
