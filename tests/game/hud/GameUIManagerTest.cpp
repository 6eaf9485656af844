// The HUD's "which controls show when" rules, its settings and the hold-to-interact ring, on the
// player test map with the real HUD prefab.
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/VirtualJoystick.h"
#include "game/player/PlayerTestScene.h"
#include "src/flow/GameManager.h"
#include "src/flow/TransitionManager.h"
#include "src/items/PlayerHand.h"
#include "src/items/PuzleItemBehaviour.h"
#include "src/player/HiddingPlaceBehaviour.h"

using namespace engine;

namespace {

// The controls the rules switch, in the order of the table below.
const char* const kControls[] = {"joystick",       "crawlButton",    "dropButton",
                                 "hideButton",     "shootButton",    "rechargeWeaponVideoButton",
                                 "leaveCarButton", "skipIntroButton"};

// One row of the rule table: the player flags to set, the HUD operation to run, and what each
// control should show afterwards. The entries of `shown` pair by index with kControls, so adding
// or reordering a control means changing every row too.
struct HudCase {
    const char* name;
    bool hidden, onCar, carrying;
    // A plain function pointer, which is why Hide and Car below wrap the member calls as free
    // functions.
    void (*apply)(GameUIManager&);
    // Shown after `apply`, per control of kControls; -1 leaves it as Initialize() plus the
    // starting overrides below made it (all of those shown).
    int shown[8];
};

void Hide(GameUIManager& hud) { hud.UpdateHideUI(); }
void Car(GameUIManager& hud) { hud.UpdateCarUI(); }

// Adds the table parameter to the player test map, so each row runs as its own test on a fresh
// fixture.
class HudRules : public PlayerTestScene, public ::testing::WithParamInterface<HudCase> {};

// Every control starts shown, the player flags are set, then the HUD operation runs.
TEST_P(HudRules, ControlsFollowTheFlags) {
    const HudCase& c = GetParam();
    // Starting from shown, a 0 in the table proves that the operation hid the control, while a 1
    // proves only that it was not left hidden.
    for (const char* control : kControls) hud().ControlByName(control)->SetActive(true);
    // The flags must be in place before `apply`, because the operation takes its decision from
    // them when called.
    player().isHidden = c.hidden;
    player().onCar = c.onCar;
    player().carryingItem = c.carrying;
    c.apply(hud());
    for (size_t i = 0; i < std::size(kControls); ++i) {
        if (c.shown[i] < 0) continue;
        EXPECT_EQ(host->Probe(std::string("shown.") + kControls[i]), c.shown[i] ? "true" : "false")
            << c.name << ": " << kControls[i];
    }
}

//                                    joystick crawl drop hide shoot recharge leaveCar skip
INSTANTIATE_TEST_SUITE_P(
    Hud, HudRules,
    ::testing::Values(HudCase{"hidden", true, false, true, Hide, {0, 0, 0, 1, 0, 0, -1, -1}},
                      HudCase{"unhidden_with_item", false, false, true, Hide, {1, 1, 1, 1, -1, -1, -1, -1}},
                      HudCase{"driving", false, true, true, Car, {-1, 0, 0, 0, 0, 0, 1, -1}},
                      HudCase{"left_kart_with_item", false, false, true, Car, {-1, 1, 1, -1, -1, -1, 0, -1}}),
    [](const auto& info) { return std::string(info.param.name); });

// The six buttons expected hidden are switched on beforehand and HideGameUI runs first, so the
// final state has to hold whatever was showing before Initialize.
TEST_F(PlayerTestScene, InitializeShowsTheWalkingControlsOnly) {
    for (const char* control : kControls) hud().ControlByName(control)->SetActive(true);
    hud().HideGameUI();
    hud().Initialize();
    const std::pair<const char*, bool> expected[] = {{"gameUIContent", true},
                                                     {"joystick", true},
                                                     {"crawlButton", true},
                                                     {"dropButton", false},
                                                     {"hideButton", false},
                                                     {"shootButton", false},
                                                     {"rechargeWeaponVideoButton", false},
                                                     {"leaveCarButton", false},
                                                     {"skipIntroButton", false},
                                                     {"alertIcon", false},
                                                     {"pauseButton", true}};
    for (auto [control, shown] : expected)
        EXPECT_EQ(host->Probe(std::string("shown.") + control), shown ? "true" : "false") << control;
}

// The picture names what a press would do, not the present state: a hidden player sees "unhide".
// The flag is set directly, so no hiding place is involved.
TEST_F(PlayerTestScene, HidingAndUnhidingSwapTheHideButtonPicture) {
    hud().hideButton->SetActive(true);
    player().isHidden = true;
    hud().UpdateHideUI();
    EXPECT_EQ(hud().hideButton->GetComponent<Image>()->sprite, "unhide");
    player().isHidden = false;
    hud().UpdateHideUI();
    EXPECT_EQ(hud().hideButton->GetComponent<Image>()->sprite, "hide");
}

// SwitchStandUp toggles the posture, so two calls cover both pictures. The test refreshes the
// sprite itself after each toggle.
TEST_F(PlayerTestScene, CrawlButtonPictureFollowsThePosture) {
    player().SwitchStandUp();
    hud().UpdateStandupSprite();
    EXPECT_EQ(hud().crawlButton->GetComponent<Image>()->sprite, "crouch");
    player().SwitchStandUp();
    hud().UpdateStandupSprite();
    EXPECT_EQ(hud().crawlButton->GetComponent<Image>()->sprite, "stand");
}

// Standing in the wardrobe's volume offers the hide button; walking out without hiding takes it away.
TEST_F(PlayerTestScene, HideButtonShowsInsideAHidingPlacesVolume) {
    EXPECT_EQ(host->Probe("shown.hideButton"), "false");
    Place({-10.f, 0.65f, 2.8f});
    EXPECT_EQ(host->Probe("shown.hideButton"), "true");
    // The button and the player's current hiding place are checked together, since the volume
    // entered must be the one recorded.
    EXPECT_EQ(player().currentHiddingPlace.get(),
              GameObject::Find("wardrobe_volume")->GetComponent<HiddingPlaceBehaviour>());
    // He leaves by joystick input rather than by being placed elsewhere, so the exit comes from
    // ordinary movement.
    Run("joystick 0 -1 0.75");
    EXPECT_EQ(host->Probe("shown.hideButton"), "false");
}

// The ring takes 6 s, so 3 s gives a fill of 0.5, and 3 + 3.1 = 6.1 s is just past the end. Had
// the second start begun again, the fill would read 0 at the first check and the ring would still
// be loading at the last one.
TEST_F(PlayerTestScene, HoldToInteractFillsOverSixSecondsAndIgnoresASecondStart) {
    // With nothing in view the interaction would cancel the progress at once (that is tested with
    // the interaction); here the HUD runs on its own.
    PlayerInteraction::instance->SetEnabled(false);
    hud().StartLoadingAction();
    EXPECT_TRUE(hud().loadingInteraction);
    EXPECT_EQ(host->Probe("shown.actionLoader"), "true");
    host->StepSeconds(3.f);
    hud().StartLoadingAction();  // ignored: it does not start over
    EXPECT_NEAR(hud().actionLoader->fillAmount, 0.5f, 0.02f);
    EXPECT_EQ(hud().actionLoader->type, ImageType::Filled) << "the HUD prefab makes the ring a filled image";
    host->StepSeconds(3.1f);
    EXPECT_FALSE(hud().loadingInteraction);
    EXPECT_EQ(host->Probe("shown.actionLoader"), "false");
}

// Transparency is the opposite of alpha: 0.3 gives 1 - 0.3 = 0.7. The hints button has a
// CanvasGroup of its own, so it is checked apart from the main group.
TEST_F(PlayerTestScene, SettingsSetTransparencyAndJoystickSize) {
    GameObject::Create("transitions").AddComponent<TransitionManager>();
    GameManager& manager = GameObject::Create("game_manager").AddComponent<GameManager>();
    host->Step(2);
    manager.interfaceTransparency = 0.3f;
    hud().OnUpdateInterface();
    EXPECT_NEAR(hud().interfaceGroup->alpha, 0.7f, 1e-5f);
    EXPECT_NEAR(hud().hintsButton->GetComponent<CanvasGroup>()->alpha, 0.7f, 1e-5f);

    manager.joystick_size = 0.75f;
    hud().UpdateJoystickSize();
    // The expected size is the default scaled by the setting, so 0.75 means three quarters of
    // defaultJoystickSize on both axes.
    const Vector2 size = hud().joystick->GetComponent<VirtualJoystick>()->size();
    EXPECT_NEAR(size.x, hud().defaultJoystickSize.x * 0.75f, 1e-3f);
    EXPECT_NEAR(size.y, hud().defaultJoystickSize.y * 0.75f, 1e-3f);
}

// The argument true says the cut scene brings its own camera, so the player's is switched off and
// comes back on exit. Passing false leaves it on, as the held item test below shows.
TEST_F(PlayerTestScene, CutScenesHideTheHudAndTheirOwnCameraReplacesTheGames) {
    hud().OnStartInGameCutscene(true);
    EXPECT_TRUE(hud().cutSceneEnabled);
    EXPECT_EQ(host->Probe("shown.gameUIContent"), "false");
    EXPECT_FALSE(player().childCam->gameObject().activeSelf());
    hud().OnExitCinematic(true);
    EXPECT_FALSE(hud().cutSceneEnabled);
    EXPECT_EQ(host->Probe("shown.gameUIContent"), "true");
    EXPECT_TRUE(player().childCam->gameObject().activeSelf());
}

TEST_F(PlayerTestScene, RadarShowsItsTargetAndDistance) {
    hud().OnEnableRadar("Rope");
    EXPECT_EQ(host->Probe("shown.radarUI"), "true");
    EXPECT_EQ(hud().radarName->text, "Rope");
    // One decimal is always kept, and the value is rounded, not cut: 7.06 becomes 7.1m. Large
    // distances stay in metres, as with 150.0m.
    const std::pair<float, const char*> distances[] = {
        {0.f, "0.0m"}, {12.34f, "12.3m"}, {7.06f, "7.1m"}, {150.f, "150.0m"}};
    for (auto [distance, text] : distances) {
        hud().OnUpdateRadar(distance);
        EXPECT_EQ(hud().radarDistanceText->text, text);
    }
    // Closing the gameplay scene must take down the radar as well as the main HUD content, even
    // with a target still set.
    hud().OnGameplaySceneClosed();
    EXPECT_EQ(host->Probe("shown.radarUI"), "false");
    EXPECT_EQ(host->Probe("shown.gameUIContent"), "false");
}

TEST_F(PlayerTestScene, SkipButtonAndAmmunitionLabel) {
    hud().ShowSkipButton();
    EXPECT_EQ(host->Probe("shown.skipIntroButton"), "true");
    hud().OnSkipIntro();
    EXPECT_TRUE(host->LogContains("On Skip intro, hide button"));
    EXPECT_EQ(host->Probe("shown.skipIntroButton"), "false");
    // The count arrives as a float but is written without decimals.
    hud().UpdateMunicionLabel(3.f);
    EXPECT_EQ(hud().municionText->text, "3");
}

// A second component must not take over `instance`, or code that reaches the HUD through it would
// switch to an object without the prefab's controls.
TEST_F(PlayerTestScene, OnlyTheFirstHudStays) {
    GameUIManager* first = GameUIManager::instance;
    GameObject::Create("second").AddComponent<GameUIManager>();
    EXPECT_EQ(GameUIManager::instance, first);
}

// A held item disappears with the HUD in a cut scene and while driving, and comes back after.
TEST_F(PlayerTestScene, TheHeldItemHidesInCutScenesAndWhileDriving) {
    PuzleItemBehaviour& item = GameObject::Create("held_item").AddComponent<PuzleItemBehaviour>();
    // The item goes straight into the hand, without being picked up from the map, so only the HUD
    // calls below decide whether it is active.
    PlayerHand::Set(&item, true);
    hud().OnEnterCutscene(false);
    EXPECT_FALSE(item.gameObject().activeSelf());
    EXPECT_TRUE(player().childCam->gameObject().activeSelf()) << "no own camera: the game's stays";
    hud().OnExitCinematic(false);
    EXPECT_TRUE(item.gameObject().activeSelf());

    player().onCar = true;
    hud().UpdateCarUI();
    EXPECT_FALSE(item.gameObject().activeSelf());
    player().onCar = false;
    // The same call serves both getting in and getting out; onCar alone tells it which, so the
    // flag has to change first.
    hud().UpdateCarUI();
    EXPECT_TRUE(item.gameObject().activeSelf());
    // The drop button returns along with the item, matching the left_kart_with_item row above.
    EXPECT_EQ(host->Probe("shown.dropButton"), "true");
    // The hand is reached through static calls, so it is emptied here rather than left holding
    // this test's item.
    PlayerHand::Clear();
}

TEST_F(PlayerTestScene, InteractButtonShowsTheObjectsIconOrItsOwn) {
    Image& image = *hud().interactButton->GetComponent<Image>();
    // Copied before the first change, because `image` is a reference to the live component and its
    // sprite is about to be overwritten.
    const std::string own = image.sprite;
    hud().SetInteractableSprite("key");
    EXPECT_EQ(image.sprite, "key");
    hud().SetInteractableSprite("");
    EXPECT_EQ(image.sprite, own);
}

}  // namespace
