// The slingshot and the paint gun on the weapons test yard: magazines across a new game, the HUD's
// buttons as the held weapon changes and comes back, and paint balls that hurt only on first contact.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/host/HeadlessHost.h"
#include "engine/audio/AudioManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/serialize/SceneLoader.h"
#include "engine/ui/Image.h"
#include "src/enemy/ZovBehaviour.h"
#include "src/flow/GamePlayController.h"
#include "src/hud/GameUIManager.h"
#include "src/items/InteractableItemsManager.h"
#include "src/items/PlayerHand.h"
#include "src/player/PlayerController.h"
#include "src/player/SimpleSmoothMouseLook.h"
#include "src/weapons/BolaPinturaBehaviour.h"
#include "src/weapons/PistolaPinturaBehaviour.h"
#include "src/weapons/TirachinasBehaviour.h"

using namespace engine;

namespace {

class Weapons : public ::testing::Test {
protected:
    void SetUp() override {
        HeadlessOptions options;
        options.seed = 5;
        host = std::make_unique<HeadlessHost>(options);
        ASSERT_TRUE(host->LoadScene("weapons_test"));
        host->Step(10);
        ASSERT_NE(InteractableItemsManager::instance, nullptr);
        ASSERT_NE(GameUIManager::instance, nullptr);
        ASSERT_NE(ZovBehaviour::instance, nullptr);
        // Facing the west wall, away from the enemy: stray shots hit brick.
        SimpleSmoothMouseLook::instance->desiredX = -90.f;
        host->Step(30);
    }
    void TearDown() override { host.reset(); }

    TirachinasBehaviour& slingshot() { return Weapon<TirachinasBehaviour>(PuzleItemName::TIRACHINAS); }
    PistolaPinturaBehaviour& gun() { return Weapon<PistolaPinturaBehaviour>(PuzleItemName::PISTOLA_PINTURA); }
    template <class T>
    T& Weapon(PuzleItemName name) {
        T* weapon = dynamic_cast<T*>(InteractableItemsManager::instance->GetPuzleItem(name));
        EXPECT_NE(weapon, nullptr) << ToString(name);
        return *weapon;
    }
    GameUIManager& hud() { return *GameUIManager::instance; }
    PlayerController& player() { return *PlayerController::instance; }

    void Take(PuzleItemBehaviour& item) {
        item.Interact();
        host->Step(20);
    }
    void Press(const std::string& key, int times = 1) {
        for (int i = 0; i < times; ++i) {
            ASSERT_TRUE(host->Run("click " + key).passed()) << key;
            host->Step(5);
        }
    }
    void ExpectButtons(bool shoot, bool recharge, const char* why) {
        SCOPED_TRACE(why);
        EXPECT_EQ(GameUIManager::IsShown(hud().shootButton), shoot);
        EXPECT_EQ(GameUIManager::IsShown(hud().rechargeWeaponVideoButton), recharge);
    }
    std::string ShootButtonSprite() {
        const Image* image = hud().shootButton ? hud().shootButton->GetComponent<Image>() : nullptr;
        return image ? image->sprite : std::string();
    }
    int Plays(const char* group) { return AudioManager::Get().PlayCount(group); }

    std::unique_ptr<HeadlessHost> host;
};

TEST_F(Weapons, ANewGameRefillsBothMagazinesWhateverTheyHeld) {
    Take(slingshot());
    Press("shoot_clickbutton", 3);
    EXPECT_EQ(slingshot().municion, 0);
    ExpectButtons(false, true, "the slingshot is empty");
    // A rewarded video refills it beyond a new game's three.
    slingshot().OnRechargeWithVideo();
    EXPECT_EQ(slingshot().municion, TirachinasBehaviour::kMunicionAfterVideo);
    ExpectButtons(true, false, "refilled by the video");
    EXPECT_EQ(host->Probe("municionText"), "5");

    Take(gun());
    Press("shoot_clickbutton", 4);
    EXPECT_EQ(gun().municion, 6);

    GamePlayController::instance->OnStartGame();
    EXPECT_EQ(slingshot().municion, 3);
    EXPECT_EQ(gun().municion, 10);
}

// Taking one weapon from a hand holding the other throws the first, and that drop must not take the
// new weapon's buttons away.
TEST_F(Weapons, SwappingWeaponsShowsTheNewOnesMagazine) {
    Take(slingshot());
    Press("shoot_clickbutton", 3);
    ExpectButtons(false, true, "empty slingshot in the hand");
    EXPECT_EQ(ShootButtonSprite(), hud().shootSlingshotSprite);

    Take(gun());
    ASSERT_EQ(PlayerHand::Current(), &gun());
    ExpectButtons(true, false, "loaded paint gun in the hand");
    EXPECT_EQ(host->Probe("municionText"), "10");
    EXPECT_EQ(ShootButtonSprite(), hud().shootGunSprite);
    // The slingshot lies in the world with its empty model, loaded or not.
    EXPECT_FALSE(slingshot().conMunicion->activeSelf());
    EXPECT_TRUE(slingshot().sinMunicion->activeSelf());

    Take(slingshot());
    ExpectButtons(false, true, "back to the empty slingshot");
    EXPECT_EQ(host->Probe("municionText"), "0");
}

// Hiding and driving take the weapon buttons away; coming back shows the held weapon's own state.
TEST_F(Weapons, TheHudGivesTheHeldWeaponsButtonsBack) {
    struct Case {
        const char* what;
        bool PlayerController::*flag;
        void (GameUIManager::*refresh)();
    };
    const std::vector<Case> cases = {
        {"hidden", &PlayerController::isHidden, &GameUIManager::UpdateHideUI},
        {"driving", &PlayerController::onCar, &GameUIManager::UpdateCarUI},
    };
    Take(slingshot());
    for (int loaded = 1; loaded >= 0; --loaded) {
        if (!loaded) Press("shoot_clickbutton", 3);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (loaded ? ", loaded" : ", empty"));
            player().*c.flag = true;
            (hud().*c.refresh)();
            ExpectButtons(false, false, "while away");
            player().*c.flag = false;
            (hud().*c.refresh)();
            ExpectButtons(loaded, !loaded, "back");
        }
    }
}

// A paint ball hurts the enemy only when he is the first thing it touches; a ball that strikes the
// floor first and skids into his legs leaves its paint on the floor and no pain.
TEST_F(Weapons, APaintBallHurtsOnlyOnItsFirstContact) {
    struct Case {
        const char* what;
        Vector3 from, velocity;
        int pain;
        const char* splashOn;
    };
    const std::vector<Case> cases = {
        {"straight into his back", {0, 1.2f, -2.2f}, {0, 0, 6}, 1, "Zov"},
        {"off the floor into his legs", {0, 0.2f, -1.5f}, {0, -4, 4}, 0, "floor"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host.reset();  // one world at a time: a fresh yard for each ball
        SetUp();
        const int painBefore = Plays("zov_pain");
        GameObject* ball = Instantiate("weapons/PaintBall");
        ASSERT_NE(ball, nullptr);
        ball->transform().SetPosition(c.from);
        Physics::SyncTransforms();
        ball->GetComponent<Rigidbody>()->SetVelocity(c.velocity);
        host->StepSeconds(0.6f);
        EXPECT_EQ(Plays("zov_pain") - painBefore, c.pain);
        EXPECT_EQ(host->Probe("paintSplashOn"), c.splashOn);
        EXPECT_EQ(host->Probe("paintSplashes"), "1");
        EXPECT_EQ(host->Probe("paintBallsInFlight"), "0");
    }
}

}  // namespace
