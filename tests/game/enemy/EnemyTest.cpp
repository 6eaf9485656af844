// The enemy on the player test map: what he sees and hears, the chase and the catch, hiding, his
// patrol, his speeds by game mode and posture, and his parking between scenes.
#include <string>
#include <vector>

#include "engine/audio/AudioManager.h"
#include "engine/core/Probes.h"
#include "engine/physics/CharacterController.h"
#include "src/core/GameEvents.h"
#include "src/enemy/HeadBehaviour.h"
#include "src/hud/GameUIManager.h"
#include "src/player/HiddingPlaceBehaviour.h"
#include "tests/game/enemy/EnemyTestScene.h"

using namespace engine;

namespace {

class Enemy : public EnemyTestScene {
protected:
    // The enemy in place and the player at `player` looking along `playerYaw`; the senses read now.
    void Stage(Vector3 at, float yaw, Vector3 playerAt, float playerYaw) {
        StartZov(at, yaw);
        Place(playerAt, playerYaw, 0.f, 20);
        zov().Teleport(at);
        zov().transform().SetRotation(Quaternion::Euler(0.f, yaw, 0.f));
        Physics::SyncTransforms();
    }
    void Noise(Vector3 at, float strength, const std::string& tag) { GameEvents::noise.Raise(at, strength, tag); }
};

TEST_F(Enemy, SeesOnlyInTheOpenWithinTenMetresAndNinetyDegrees) {
    struct Case {
        const char* what;
        Vector3 zovAt;
        float zovYaw;
        Vector3 playerAt;
        bool sees, inFov;
    };
    const std::vector<Case> cases = {
        {"in the open, 5 m ahead", {0, 0, -8}, 0, {0, 0.65f, -3}, true, true},
        {"behind the wall", {-3, 0, -8.5f}, 0, {-3, 0.65f, -3.5f}, false, true},
        {"on the grass 9 m ahead", {6, 0, -9}, 0, {6, 0.65f, 0}, true, true},
        {"on the grass 11 m ahead: out of reach", {6, 0, -9}, 0, {6, 0.65f, 2}, false, true},
        {"behind his back", {0, 0, -8}, 180, {0, 0.65f, -3}, true, false},
        {"in the start room, in plain view", {-10, 0, -1}, 180, {-10, 0.65f, -5}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Stage(c.zovAt, c.zovYaw, c.playerAt, 0.f);
        EXPECT_EQ(zov().CanSeePlayer(), c.sees);
        EXPECT_EQ(zov().PlayerInFOV(), c.inFov);
    }
}

TEST_F(Enemy, ChasesAndCatchesAPlayerInView) {
    int caught = 0;
    GameEventSubscription onCaught(GameEvents::playerCaught, [&] { ++caught; });
    Stage({0, 0, -8}, 0, {0, 0.65f, -3}, 180.f);
    Wait(0.6f);
    Run("expect zovState FOLLOWING_PLAYER\nexpect zovAnim WALK_FAST\nexpect zovSpeed 1.5\nexpect canSeePlayer true");
    // The player looks at him: he knows he is chased.
    Wait(0.2f);
    EXPECT_TRUE(player().knowFollowedByEnemie);

    for (int i = 0; i < 60 * 6 && zov().state() != ZovState::ATTACK; ++i) host->Step(1);
    ASSERT_EQ(zov().state(), ZovState::ATTACK);
    EXPECT_LT(zov().distanceToPlayer, ZovBehaviour::kCatchRange);
    EXPECT_EQ(caught, 1);
    EXPECT_FALSE(player().canMove);
    EXPECT_FALSE(player().knowFollowedByEnemie);  // the attack ends the chase music
    EXPECT_FALSE(look().canLook);
    EXPECT_EQ(AudioManager::Get().PlayCount("player_scream"), 1);
    EXPECT_TRUE(zov().freezingPlayer());

    // Nothing gets him out of the attack: no state, no animation, no noise.
    zov().ChangeState(ZovState::IDLE);
    zov().SetAnimation(ZovAnimation::WALK, true);
    Noise(zovPosition(), 20.f, "HardSurface");
    Wait(1.f);
    EXPECT_EQ(zov().state(), ZovState::ATTACK);
    EXPECT_EQ(zov().animState, ZovAnimation::ATTACK);

    // The attack animation's last event lets the player go: the catch is reported.
    zov().FinishedFreezingPlayer();
    EXPECT_FALSE(zov().freezingPlayer());
}

TEST_F(Enemy, AGhostNeverSeesButStillHears) {
    mode = GameMode::GHOST;
    TearDown();
    SetUp();
    Stage({0, 0, -8}, 0, {0, 0.65f, -3}, 180.f);
    Wait(2.f);
    EXPECT_TRUE(zov().ghost);
    EXPECT_FALSE(zov().canSeePlayer);
    EXPECT_NE(zov().state(), ZovState::FOLLOWING_PLAYER);
    EXPECT_FALSE(player().knowFollowedByEnemie);
    // Face to face, within reach, for seconds: a ghost never catches.
    Stage({0, 0, -4.2f}, 0, {0, 0.65f, -3}, 180.f);
    for (int i = 0; i < 180; ++i) {
        host->Step(1);
        ASSERT_NE(zov().state(), ZovState::ATTACK) << "frame " << i;
    }
    EXPECT_TRUE(player().canMove);
    const int rudeLaughs = AudioManager::Get().PlayCount("zov_rude_laugh");
    Noise(zovPosition() + Vector3(1, 0, 0), 5.f, "HardSurface");
    EXPECT_EQ(zov().state(), ZovState::FOLLOWING_LAST_HEARD_POSITION);
    EXPECT_EQ(AudioManager::Get().PlayCount("zov_rude_laugh"), rudeLaughs);  // no rude laugh from a ghost
}

TEST_F(Enemy, HearsWhatTheSumOfRecentNoisesReaches) {
    struct Case {
        float strength, distance;
        const char* tag;
        bool heard;
    };
    // An empty sum: a footstep of 1 carries 2 m on a hard floor, 1.5 m on grass; a noise of 10, 20 m.
    const std::vector<Case> cases = {
        {1, 1.9f, "HardSurface", true}, {1, 2.1f, "HardSurface", false}, {1, 1.4f, "Grass", true},
        {1, 1.6f, "Grass", false},      {10, 19.5f, "", true},          {10, 20.5f, "", false},
    };
    Stage({0, 0, -8}, 180, {0, 0.65f, -3}, 0.f);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.strength) + " at " + std::to_string(c.distance) + " on " + c.tag);
        zov().ResetZov();
        zov().currentNoiseSum = 0.f;
        const Vector3 at = zovPosition() + Vector3(c.distance, 0, 0);
        Noise(at, c.strength, c.tag);
        EXPECT_EQ(zov().state() == ZovState::FOLLOWING_LAST_HEARD_POSITION, c.heard);
        if (c.heard) {
            EXPECT_EQ(zov().lastNoisePosition, at);
        }
    }

    // Quiet noises add up: the second step 3 m away is heard.
    zov().ResetZov();
    zov().currentNoiseSum = 0.f;
    const Vector3 step = zovPosition() + Vector3(0, 0, 3);
    Noise(step, 1.f, "HardSurface");
    EXPECT_EQ(zov().state(), ZovState::IDLE);
    Noise(step, 1.f, "HardSurface");
    EXPECT_EQ(zov().state(), ZovState::FOLLOWING_LAST_HEARD_POSITION);
    // Already on his way: a new noise only moves where he last heard one.
    Noise(step + Vector3(1, 0, 0), 5.f, "HardSurface");
    EXPECT_EQ(zov().lastNoisePosition, step + Vector3(1, 0, 0));
    EXPECT_EQ(zov().destination, step);

    // The sum decays by 3.5 a second.
    zov().currentNoiseSum = 10.f;
    Wait(1.05f);
    EXPECT_NEAR(zov().currentNoiseSum, 6.5f, 1e-4f);
}

TEST_F(Enemy, WalksToANoiseAndLooksAround) {
    Stage({0, 0, -8}, 180, {0, 0.65f, -3}, 0.f);
    zov().currentNoiseSum = 0.f;
    const Vector3 at = zovPosition() + Vector3(3, 0, 0);
    Noise(at, 4.f, "HardSurface");
    Wait(0.5f);
    Run("expect zovState FOLLOWING_LAST_HEARD_POSITION\nexpect zovAnim WALK_FAST");
    Wait(3.f);
    EXPECT_LT(Vector3::Distance(zovPosition(), at), 0.8f);
    EXPECT_EQ(zov().state(), ZovState::LOOKING_AROUND);
    EXPECT_EQ(zov().lastTarget, ZovTarget::NOISE);
}

TEST_F(Enemy, PatrolsToAWaypointOfAnotherZoneAndTakesItsState) {
    Stage({0, 0, -8}, 180, {-10, 0.65f, -5}, 0.f);  // the player waits in the start room
    zov().currentZone = GameObject::Find("zone_hard")->GetComponent<WayPointsZoneBehaviour>();
    for (int i = 0; i < 60 * 13 && zov().state() != ZovState::RANDOM_WAY; ++i) host->Step(1);
    ASSERT_EQ(zov().state(), ZovState::RANDOM_WAY);
    ASSERT_NE(zov().lastWaypoint.get(), nullptr);
    Wait(0.1f);  // the path to it is planned
    const std::string waypoint = zov().lastWaypoint->gameObject().name();
    EXPECT_TRUE(waypoint == "wp_grass_a" || waypoint == "wp_grass_b") << waypoint;
    Run("expect zovAnim WALK\nexpect zovSpeed 0.7");
    const Vector3 goal = zov().lastWaypoint->transform().position();
    for (int i = 0; i < 60 * 30 && zov().state() == ZovState::RANDOM_WAY; ++i) host->Step(1);
    EXPECT_LT(Vector3::Distance(zovPosition(), goal), 0.5f);
    EXPECT_EQ(zov().state(), zov().lastWaypoint->state);
    EXPECT_EQ(zov().currentZone->gameObject().name(), "zone_grass");  // he walked into its volume
}

TEST_F(Enemy, SpeedsByAnimationPostureAndMode) {
    struct Case {
        GameMode mode;
        StandUpState posture;
        ZovAnimation animation;
        float speed;
    };
    const std::vector<Case> cases = {
        {GameMode::NORMAL, StandUpState::STANDUP, ZovAnimation::WALK, 0.7f},
        {GameMode::NORMAL, StandUpState::STANDUP, ZovAnimation::WALK_FAST, 1.5f},
        {GameMode::NORMAL, StandUpState::STANDUP, ZovAnimation::RUN, 2.8f},
        {GameMode::NORMAL, StandUpState::CROUCH, ZovAnimation::RUN, 0.8f},
        {GameMode::EXTREME, StandUpState::CROUCH, ZovAnimation::RUN, 1.5f},
        {GameMode::NORMAL, StandUpState::CROUCH, ZovAnimation::WALK_FAST, 0.8f},
        {GameMode::NORMAL, StandUpState::STANDUP, ZovAnimation::STAIRS_UP, 1.5f},
        {GameMode::NORMAL, StandUpState::STANDUP, ZovAnimation::SLEEP, 0.f},
        {GameMode::NORMAL, StandUpState::STANDUP, ZovAnimation::HIT, 0.f},
    };
    Stage({0, 0, -8}, 180, {-10, 0.65f, -5}, 0.f);
    auto* controller = zov().GetComponent<CharacterController>();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(ZovAnimationNames().NameOf(c.animation)) + " " +
                     std::string(StandUpStateNames().NameOf(c.posture)) + " " +
                     std::string(GameModeNames().NameOf(c.mode)));
        GameState::current->selectedGameMode = static_cast<int>(c.mode);
        zov().standupState = c.posture;
        zov().maxSpeed = -1.f;
        zov().SetAnimation(c.animation, true);
        EXPECT_FLOAT_EQ(zov().maxSpeed, c.speed);
        EXPECT_FLOAT_EQ(controller->height, c.posture == StandUpState::CROUCH ? 0.4f : 1.55f);
    }
    // In the chase a normal enemy walks fast and a hard one runs.
    for (auto [chaseMode, animation] : {std::pair{GameMode::NORMAL, ZovAnimation::WALK_FAST},
                                         std::pair{GameMode::HARD, ZovAnimation::RUN},
                                         std::pair{GameMode::GHOST, ZovAnimation::WALK_FAST}}) {
        GameState::current->selectedGameMode = static_cast<int>(chaseMode);
        zov().standupState = StandUpState::STANDUP;
        zov().ResetZov();
        zov().ChangeState(ZovState::FOLLOWING_PLAYER);
        EXPECT_EQ(zov().animState, animation) << GameModeNames().NameOf(chaseMode);
    }
}

TEST_F(Enemy, LookingAroundWhileSeeingThePlayerMovesOnAndTheNextThinkChases) {
    Stage({0, 0, -8}, 0, {0, 0.65f, -3}, 180.f);
    zov().canSeePlayer = true;
    zov().playerInFov = true;
    zov().ChangeState(ZovState::LOOKING_AROUND);
    EXPECT_EQ(zov().state(), ZovState::RANDOM_WAY);
    EXPECT_TRUE(zov().needChangeState);
    Wait(0.4f);
    EXPECT_EQ(zov().state(), ZovState::FOLLOWING_PLAYER);
}

TEST_F(Enemy, LosesAPlayerWhoHidUnseenAndCatchesOneSeenHiding) {
    HiddingPlaceBehaviour& place = *GameObject::Find("wardrobe_volume")->GetComponent<HiddingPlaceBehaviour>();
    for (bool seen : {false, true}) {
        SCOPED_TRACE(seen ? "seen hiding" : "hid unseen");
        // Facing the wardrobe from 6 m, or with his back to it.
        Stage({-10, 0, -2.f}, seen ? 0.f : 180.f, {-10, 0.65f, 3.1f}, 0.f);
        Wait(0.3f);
        ASSERT_EQ(player().currentHiddingPlace.get(), &place);
        Run("click hide_clickbutton");
        ASSERT_TRUE(player().isHidden);
        EXPECT_EQ(zov().sawPlayerHiding, seen);
        if (!seen) {
            // He hears something right at the wardrobe and walks through its volume.
            zov().currentNoiseSum = 0.f;
            Noise(place.enemiePositionToDiscover->position(), 10.f, "StonesFloor");
        }
        const ZovState until = seen ? ZovState::ATTACK : ZovState::LOOKING_AROUND;
        for (int i = 0; i < 60 * 12 && zov().state() != until; ++i) host->Step(1);
        if (seen) {
            ASSERT_EQ(zov().state(), ZovState::ATTACK);
            EXPECT_FALSE(place.isHiddenHere);  // pulled out
            EXPECT_EQ(player().currentHiddingPlace.get(), nullptr);
        } else {
            // He stood right in front of the wardrobe and looks around: nothing.
            ASSERT_EQ(zov().state(), ZovState::LOOKING_AROUND);
            EXPECT_LT(Vector3::Distance(zovPosition(), place.enemiePositionToDiscover->position()), 1.f);
            Wait(3.f);
            EXPECT_NE(zov().state(), ZovState::ATTACK);
            EXPECT_TRUE(player().isHidden);
            Run("click hide_clickbutton");
            EXPECT_FALSE(zov().sawPlayerHiding);
        }
    }
}

TEST_F(Enemy, IsParkedBetweenScenesAndHearsNothingThen) {
    Stage({0, 0, -8}, 180, {0, 0.65f, -3}, 0.f);
    Run("expect zovActive true\nexpect zovZone zone_hard");
    ZovSceneController::instance->PrepareZovForChangeScene();
    EXPECT_TRUE(ZovSceneController::instance->zones.empty());
    Run("expect zovActive false");
    zov().currentNoiseSum = 0.f;
    Noise(zovPosition(), 10.f, "HardSurface");
    EXPECT_FLOAT_EQ(zov().currentNoiseSum, 0.f);
    EXPECT_NE(zov().state(), ZovState::FOLLOWING_LAST_HEARD_POSITION);
    // The next scene start brings him back at a start point, idle.
    ZovSceneController::instance->StartZovInNewScene();
    Run("expect zovActive true\nexpect zovState IDLE");
    EXPECT_LT(Vector3::Distance(zovPosition(), {0, 0, -8}), 0.3f);
}

}  // namespace

namespace {

TEST_F(Enemy, ANoiseWakesHimAndHeWalksToItOnceUp) {
    Stage({10, 0, -3}, 0, {-10, 0.65f, -5}, 0.f);  // the player waits in the start room
    zov().lastWaypoint = GameObject::Find("wp_grass_b")->GetComponent<WaypointBehaviour>();
    zov().ChangeState(ZovState::SLEEP);
    ASSERT_EQ(zov().state(), ZovState::SLEEP);
    EXPECT_FALSE(zov().canMove);
    EXPECT_EQ(AudioManager::Get().PlayCount("zov_talk_sleep"), 1);
    // Asleep a noise counts half: 4 at 3 m is 2, heard once the sum holds it.
    zov().currentNoiseSum = 0.f;
    const Vector3 at = zovPosition() + Vector3(3, 0, 0);
    Noise(at, 4.f, "HardSurface");
    EXPECT_FLOAT_EQ(zov().currentNoiseSum, 2.f);
    EXPECT_EQ(zov().lastTarget, ZovTarget::NOISE);
    EXPECT_EQ(AudioManager::Get().PlayCount("zov_talk_awake"), 1);
    Wait(0.5f);
    EXPECT_EQ(zov().state(), ZovState::FOLLOWING_LAST_HEARD_POSITION);
    EXPECT_EQ(zov().lastNoisePosition, at);
}

TEST_F(Enemy, AHeadHitStunsHimOnceThenHeGoesBackToWhatHeWasAfter) {
    Stage({0, 0, -8}, 180, {-10, 0.65f, -5}, 0.f);
    zov().lastTarget = ZovTarget::RANDOM;
    zov().OnGetHit("PuzleItem");
    ASSERT_EQ(zov().state(), ZovState::HIT);
    EXPECT_EQ(zov().animState, ZovAnimation::HIT);
    EXPECT_FLOAT_EQ(zov().maxSpeed, 0.f);
    const int cries = AudioManager::Get().PlayCount("zov_pain");
    zov().OnGetHit("PuzleItem");  // a second blow during the stun is ignored
    EXPECT_EQ(AudioManager::Get().PlayCount("zov_pain"), cries);
    Wait(5.5f);
    EXPECT_EQ(zov().state(), ZovState::HIT) << "stunned for 6 to 10 s";
    Wait(5.f);
    EXPECT_EQ(zov().state(), ZovState::IDLE) << "nothing heard: he idles";
    // Only thrown things and shots reach his head.
    for (const char* tag : {"PuzleItem", "BolaPintura", "Piedra", "Balon"}) EXPECT_TRUE(HeadBehaviour::HitsHead(tag)) << tag;
    for (const char* tag : {"Untagged", "Player", "Kart", "Door"}) EXPECT_FALSE(HeadBehaviour::HitsHead(tag)) << tag;
}

}  // namespace
