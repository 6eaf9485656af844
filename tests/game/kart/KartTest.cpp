/*
 * Plays scripts on the kart map and checks what they leave in the game's singletons: getting in
 * and out, the noise of driving, a cancelled refuelling and one completed with an empty hand. The
 * fixture lets the scene run for some steps, then records each noise event in a list that the
 * tests compare with their expected counts. Run plays a script to its end before returning, so the
 * checks after it see the settled state.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/host/HeadlessHost.h"
#include "engine/audio/AudioManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/VehicleController.h"
#include "src/core/GameEvents.h"
#include "src/core/GameState.h"
#include "src/flow/GamePlayController.h"
#include "src/hud/GameUIManager.h"
#include "src/items/PlayerHand.h"
#include "src/items/PuzleItemBehaviour.h"
#include "src/kart/KartController.h"
#include "src/kart/KartInteractionBehaviour.h"
#include "src/player/PlayerController.h"
#include "src/player/PlayerInteraction.h"
#include "src/player/SimpleSmoothMouseLook.h"

using namespace engine;

namespace {

// The kart test map in a headless host, driven by scenario lines (real joystick, drags and buttons).
class KartTest : public ::testing::Test {
protected:
    void SetUp() override {
        host = std::make_unique<HeadlessHost>(HeadlessOptions{});
        ASSERT_TRUE(host->LoadScene("kart_test"));
        host->Step(20);
        ASSERT_NE(KartController::instance, nullptr);
        ASSERT_NE(PlayerController::instance, nullptr);
        noiseListener = GameEvents::noise.Subscribe([this](Vector3 at, float strength, std::string tag) {
            noises.push_back({at, strength, tag});
        });
    }
    void TearDown() override {
        // The callback captures this fixture, so it must be gone before the fixture is.
        // Unsubscribing ahead of the host's destruction also keeps noises raised during teardown
        // out of the list.
        GameEvents::noise.Unsubscribe(noiseListener);
        host.reset();
    }
    void Run(const std::string& script) {
        ScriptRunner run(*host, script);
        // The body is empty because Advance does the work; the result is read only once it reports
        // that nothing is left to run.
        while (run.Advance()) {
        }
        // A fatal assertion returns from Run alone: the calling test is marked failed but carries
        // on with its next line.
        ASSERT_TRUE(run.result().passed()) << run.result().message;
    }
    KartController& kart() { return *KartController::instance; }
    PlayerController& player() { return *PlayerController::instance; }
    VehicleController& car() { return *kart().car(); }

    struct Noise {
        Vector3 at;
        float strength;
        std::string tag;
    };
    std::vector<Noise> noises;
    int noiseListener = 0;
    std::unique_ptr<HeadlessHost> host;
};

TEST_F(KartTest, DrivingWithTheStickPassesTheImpactSpeedsAndLeavingPutsThePlayerBesideIt) {
    GamePlayController::instance->StartDrivingKart();
    EXPECT_TRUE(player().onCar);
    EXPECT_FALSE(PlayerInteraction::instance->canInteract);
    EXPECT_TRUE(GameUIManager::instance->leaveCarButton->activeSelf());
    EXPECT_FALSE(player().GetComponent<Collider>()->enabled()) << "the body rides without its collider";
    EXPECT_EQ(player().transform().parent(), &kart().transform());

    const Vector3 start = kart().transform().position();
    Run("joystick 0 1 3");
    const float travelled = (kart().transform().position() - start).magnitude();
    // 12 lies above the speed of 10 that the scaffold in the machines test needs to break, and the
    // 40 m limit below makes sure the kart gets there within a short run-up.
    EXPECT_GT(car().CurrentSpeed(), 12.f) << "after " << travelled << " m";
    EXPECT_LT(travelled, 40.f);
    // Comparing z alone works because the kart starts out facing along +z on this map.
    EXPECT_GT(kart().transform().position().z, start.z + 15.f) << "forward on the stick drives ahead";

    Run("click leavecar_clickbutton\nwait 0.1");
    EXPECT_FALSE(player().onCar);
    EXPECT_TRUE(PlayerInteraction::instance->canInteract);
    EXPECT_FALSE(GameUIManager::instance->leaveCarButton->activeSelf());
    EXPECT_TRUE(player().GetComponent<Collider>()->enabled());
    EXPECT_EQ(player().transform().parent(), nullptr);
    EXPECT_EQ(car().accelerationInput(), 0.f) << "the kart gets no more input";
    SimpleSmoothMouseLook& look = *SimpleSmoothMouseLook::instance;
    EXPECT_EQ(look.desiredY, 0.f) << "level view";
    // The heading is flattened and normalised again, so a kart standing on a slope does not spoil
    // the comparison with the level view. A dot product above 0.99 allows about 8 degrees between
    // the two.
    const Vector3 ahead = kart().transform().forward();
    EXPECT_GT(Vector3::Dot(look.viewTransform().forward(), Vector3(ahead.x, 0.f, ahead.z).normalized()), 0.99f)
        << "facing the kart's heading";
    Run("wait 3");
    EXPECT_LT(car().CurrentSpeed(), 1.f) << "a kart left alone rolls to a stop";
}

TEST_F(KartTest, DrivingMakesNoiseEverySecondExceptForAGhost) {
    struct Case {
        GameMode mode;
        size_t noises;
    };
    // The map has no game manager: the run's settings are ours.
    GameState state;
    // The global now points at a local variable, so it has to be set back to null before the test
    // returns.
    GameState::current = &state;
    for (const Case c : {Case{GameMode::NORMAL, 3}, Case{GameMode::GHOST, 0}}) {
        SCOPED_TRACE(ToString(c.mode));
        state.selectedGameMode = static_cast<int>(c.mode);
        // Both modes share one map and one kart, so each pass starts with an empty list and ends
        // with the player out of the kart.
        noises.clear();
        GamePlayController::instance->StartDrivingKart();
        // At one noise a second, 3.1 s holds exactly three: the extra 0.1 s lets the third arrive
        // and leaves the fourth well short.
        Run("wait 3.1");
        EXPECT_EQ(noises.size(), c.noises);
        for (const Noise& n : noises) {
            EXPECT_EQ(n.strength, 2.f);
            EXPECT_EQ(n.tag, "");
        }
        // Two seconds would let about two more noises through if the timer kept running after the
        // player got out.
        Run("click leavecar_clickbutton\nwait 2");
        EXPECT_EQ(noises.size(), c.noises) << "no noise once out of the kart";
    }
    GameState::current = nullptr;
}

TEST_F(KartTest, LookingAwayDuringTheFillCancelsItAndStopsTheFillingSound) {
    Run("interact PuzleItem_FuelCan\nwait 0.4\nfuel-can full\ndrag 0 -230 0.3\nwait 0.2\nclick interact_clickbutton\nwait 1");
    // Confirms that the fill and its sound are really under way; without this the checks after the
    // second drag would pass even if the fill had never begun.
    EXPECT_TRUE(GameUIManager::instance->loadingInteraction);
    EXPECT_TRUE(AudioManager::Get().IsSoundGroupPlaying("fill_combustible"));
    Run("drag 0 400 0.3\nwait 0.2");
    EXPECT_FALSE(GameUIManager::instance->loadingInteraction);
    EXPECT_FALSE(AudioManager::Get().IsSoundGroupPlaying("fill_combustible"));
    // The wait gives a fill still running unseen the time to finish and write its log line;
    // checking at once would prove little.
    Run("wait 6");
    EXPECT_FALSE(host->LogContains("On use item in puzle LOAD_KART")) << "a cancelled fill never completes";
}

TEST_F(KartTest, FuellingByVideoWithAnEmptyHandLoadsAndLeavesTheHandEmpty) {
    Run("interact PuzleItem_FuelCan\nwait 0.4");
    PuzleItemBehaviour* can = PlayerHand::Current();
    ASSERT_NE(can, nullptr);
    // Holding nothing, then the can put down: either way the hand ends as it was.
    PlayerHand::Drop();
    Run("wait 0.5");
    // Completion is called on the cap directly, with no button press and no can in the hand.
    // LOAD_KART must still be reported, the hand must stay empty, and canCompleteWithRV must be
    // false afterwards.
    GameObject::Find("KartCap")->GetComponent<KartInteractionBehaviour>()->CompleteInteract();
    EXPECT_TRUE(host->LogContains("On use item in puzle LOAD_KART"));
    EXPECT_FALSE(PlayerHand::Carrying());
    EXPECT_EQ(GameObject::Find("KartCap")->GetComponent<KartInteractionBehaviour>()->canCompleteWithRV, false);
}

}  // namespace
