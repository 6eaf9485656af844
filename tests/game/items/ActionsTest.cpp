/*
 * Drives item and puzzle interactions on a small test map and checks what they leave behind:
 * puzzle progress, the item records, the player's hand, sounds and physics bodies. A typical test
 * puts an item in the hand, calls an action directly or lets a physics contact fire it, then reads
 * the puzzle state, the hand and the log. Records, hand and live items belong to the map the
 * fixture builds, so a test changes a record before the use that reads it. Steps and waits matter,
 * because triggers, landings, messages and passages need simulated time to take effect.
 */
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "src/items/TriggerActions.h"
#include "src/items/UseAnimationAction.h"
#include "src/items/UsePuzleAction.h"
#include "src/items/UsePuzleItemAction.h"
#include "src/player/PlayerInteraction.h"
#include "tests/game/items/ItemsTestMap.h"

using namespace engine;

namespace {

using ActionsTest = ItemsTestMap;

// The wrong item (or none) shows the try message for 10 s and keeps the spot available.
TEST_F(ActionsTest, WrongItemShowsTheTryMessage) {
    UsePuzleItemAction& window = Get<UsePuzleItemAction>("rope_window");
    Take(PuzleItemName::PIEDRA);
    window.Interact();
    EXPECT_EQ(Message(), "I need something to use here.");
    EXPECT_TRUE(window.interactionAvailable);
    EXPECT_FALSE(puzles().IsCompleted(PuzleName::PLACE_ROPE));
    EXPECT_EQ(Held(), PuzleItemName::PIEDRA);
    // The two waits bracket the 10 s lifetime: at 9.5 s the message must still be up, and at 11 s
    // in total it must be gone.
    host->StepSeconds(9.5f);
    EXPECT_EQ(Message(), "I need something to use here.");
    host->StepSeconds(1.5f);
    EXPECT_EQ(Message(), "");

    // The message is already blank at this point, so any text after the next Interact could only
    // come from that call.
    window.tryInteractionMessage.clear();
    window.Interact();
    EXPECT_EQ(Message(), "") << "no try message, nothing at all";
}

// One use of the rope: the flag written to its record, and what the hand must hold afterwards. A
// consumed item leaves the hand empty (NONE), and a kept one stays held.
struct ConsumeCase {
    bool disableOnUse;
    PuzleItemName heldAfter;
};

class UseItemTest : public ItemsTestMap, public ::testing::WithParamInterface<ConsumeCase> {};

// A use consumes the item only when its record says so; either way the spot is done with.
TEST_P(UseItemTest, UseLeavesTheHandByDisableOnUse) {
    // The flag is set before the use because it decides the rope's fate: with true the hand ends
    // empty and the object inactive, with false the rope stays held and active. The completed
    // puzzle, isUsed and the closed spot are expected in both cases.
    data(PuzleItemName::ROPE).disableOnUse = GetParam().disableOnUse;
    UsePuzleItemAction& window = Get<UsePuzleItemAction>("rope_window");
    Take(PuzleItemName::ROPE);
    LogCapture log;
    window.Interact();
    EXPECT_TRUE(log.Contains("On use item in puzle PLACE_ROPE"));
    EXPECT_TRUE(puzles().IsCompleted(PuzleName::PLACE_ROPE));
    EXPECT_TRUE(data(PuzleItemName::ROPE).isUsed);
    EXPECT_EQ(Held(), GetParam().heldAfter);
    EXPECT_EQ(item(PuzleItemName::ROPE).gameObject().activeSelf(), !GetParam().disableOnUse);
    EXPECT_FALSE(window.interactionAvailable);
    EXPECT_FALSE(window.GetComponent<Collider>()->enabled()) << "disableColliderOnUsed";
}

INSTANTIATE_TEST_SUITE_P(Items, UseItemTest,
                         ::testing::Values(ConsumeCase{true, PuzleItemName::NONE},
                                           ConsumeCase{false, PuzleItemName::ROPE}));

// A video completes the use with the catalogue's item; the item held before is back in the hand.
TEST_F(ActionsTest, CompletingAfterAVideoWithAnotherItemInHand) {
    UsePuzleItemAction& window = Get<UsePuzleItemAction>("rope_window");
    Take(PuzleItemName::PIEDRA);
    // The stone is in the hand, yet the spot's own item, the rope, must be the one marked used and
    // deactivated. The stone has to come through unmarked and still held, so the swap may not
    // count as a use of it.
    window.CompleteInteract();
    EXPECT_TRUE(puzles().IsCompleted(PuzleName::PLACE_ROPE));
    EXPECT_TRUE(data(PuzleItemName::ROPE).isUsed);
    EXPECT_FALSE(data(PuzleItemName::PIEDRA).isUsed);
    EXPECT_FALSE(item(PuzleItemName::ROPE).gameObject().activeSelf()) << "the rope was used up";
    EXPECT_EQ(Held(), PuzleItemName::PIEDRA);
    // The video path withdraws its own offer as well as closing the spot. Completing with the
    // right item already in hand takes the normal path, which leaves this flag true.
    EXPECT_FALSE(window.canCompleteWithRV);
    EXPECT_FALSE(window.interactionAvailable);
}

TEST_F(ActionsTest, CompletingAfterAVideoEmptyHanded) {
    // With the flag off the rope survives its use and stays active. The last check depends on
    // this, since a rope already consumed would be inactive whatever the later call did.
    data(PuzleItemName::ROPE).disableOnUse = false;
    Get<UsePuzleItemAction>("rope_window").CompleteInteract();
    EXPECT_TRUE(puzles().IsCompleted(PuzleName::PLACE_ROPE));
    EXPECT_EQ(Held(), PuzleItemName::NONE);
    // The borrowed rope is not in the hand any more: a later use with an empty hand uses nothing.
    data(PuzleItemName::ROPE).disableOnUse = true;
    // The flag is now on, so if the rope still counted as held, this use would consume and
    // deactivate it. Finding it active shows that the hand was really emptied.
    gameplay().OnUsePuzleItem(PuzleName::READ_TURN_CLOTHES, false);
    EXPECT_TRUE(item(PuzleItemName::ROPE).gameObject().activeSelf());
}

// With the rope already held, CompleteInteract has nothing to borrow or put back, so the outcome
// matches Interact: puzzle done and the rope, not consumed here, still in the hand.
TEST_F(ActionsTest, CompletingAfterAVideoWithTheItemIsANormalUse) {
    data(PuzleItemName::ROPE).disableOnUse = false;
    Take(PuzleItemName::ROPE);
    Get<UsePuzleItemAction>("rope_window").CompleteInteract();
    EXPECT_TRUE(puzles().IsCompleted(PuzleName::PLACE_ROPE));
    EXPECT_EQ(Held(), PuzleItemName::ROPE);
    EXPECT_TRUE(Get<UsePuzleItemAction>("rope_window").canCompleteWithRV)
        << "a plain use leaves the video offer flag alone";
}

TEST_F(ActionsTest, PuzzleActionIsSingleUseUnlessMarkedOtherwise) {
    UsePuzleAction& board = Get<UsePuzleAction>("shift_board");
    EXPECT_EQ(board.nameKey, "interactable_NOTA_name");
    board.Interact();
    EXPECT_TRUE(puzles().IsCompleted(PuzleName::READ_TURN_CLOTHES));
    EXPECT_FALSE(board.interactionAvailable);
    // The first use closed the board, so it is reopened by hand before the second. With
    // canInteractMultipleTimes set, that use must leave it open.
    board.interactionAvailable = true;
    board.canInteractMultipleTimes = true;
    board.Interact();
    EXPECT_TRUE(board.interactionAvailable);
}

// A passage with its two ends built here: the player's distance to each start picks the direction.
class PassageTest : public ItemsTestMap {
protected:
    // Lays the passage along z at one height: forward runs from -1 to 3, reverse from -5 to -1.
    // The base SetUp must run first, since it builds the host and map these objects are added to.
    // The points and the item name are filled in before Initialize, and forwardAnimation.parent is
    // left empty on purpose so that a test can check its default.
    void SetUp() override {
        ItemsTestMap::SetUp();
        GameObject& object = GameObject::Create("passage");
        forwardStart = &GameObject::Create("forward_start").transform();
        forwardEnd = &GameObject::Create("forward_end").transform();
        reverseStart = &GameObject::Create("reverse_start").transform();
        forwardStart->SetPosition({0, 1.75f, -1});
        forwardEnd->SetPosition({0, 1.75f, 3});
        reverseStart->SetPosition({0, 1.75f, -5});
        passage = &object.AddComponent<UseAnimationAction>();
        passage->interactableItemName = InteractableItemName::VENTANA;
        passage->forwardAnimation.startPoint = forwardStart;
        passage->forwardAnimation.endPoint = forwardEnd;
        passage->forwardAnimation.actionAnimation.name = "test_passage";
        passage->forwardAnimation.actionAnimation.length = 0.5f;
        passage->reverseAnimation.startPoint = reverseStart;
        passage->reverseAnimation.endPoint = forwardStart;
        passage->Initialize();
        host->Step();
    }
    UseAnimationAction* passage = nullptr;
    Transform* forwardStart = nullptr;
    Transform* forwardEnd = nullptr;
    Transform* reverseStart = nullptr;
};

TEST_F(PassageTest, DirectionByTheNearerStartAndReverseOnATie) {
    EXPECT_EQ(passage->forwardAnimation.parent.get(), forwardStart) << "an empty parent becomes the start";
    EXPECT_EQ(passage->nameKey, "interactable_VENTANA_name");
    struct Case {
        float z;
        bool forward;
    };
    // The starts at z = -1 and z = -5 are equally far from z = -3. At -2.9 the distances are 1.9
    // and 2.1, so forward wins; at -3 both are 2 and the tie goes to reverse; at -3.1 they are 2.1
    // and 1.9, so reverse is nearer. Player and starts share x and height, so only z decides.
    for (const Case c : {Case{-2.9f, true}, Case{-3.f, false}, Case{-3.1f, false}}) {
        PlayerController::instance->transform().SetPosition({0, 1.75f, c.z});
        EXPECT_EQ(&passage->GetCurrentAnimation(), c.forward ? &passage->forwardAnimation : &passage->reverseAnimation)
            << c.z;
    }
}

TEST_F(PassageTest, PassagePutsThePlayerAtTheFarEnd) {
    // At z = -1.5 the forward start is 0.5 away along z and the reverse start 3.5, so the forward
    // passage is taken and the far end is forwardEnd.
    Place({0, 0.65f, -1.5f}, 0.f);
    LogCapture log;
    passage->Interact();
    EXPECT_TRUE(log.Contains("Interact with animation action passage"));
    EXPECT_TRUE(log.Contains("OnDoAnimationAction"));
    host->Step();
    EXPECT_FALSE(passage->interactionAvailable);
    EXPECT_FALSE(PlayerController::instance->canMove);
    // The 0.5 is the clip length given in SetUp, so changing that length means changing this wait
    // too. Until the passage ends, both the spot and the player's movement stay locked.
    host->StepSeconds(0.25f + 0.5f + 0.1f);
    EXPECT_TRUE(passage->interactionAvailable);
    EXPECT_TRUE(PlayerController::instance->canMove);
    // The end point marks where the eyes should be, while the player's transform sits lower, so
    // the eye-to-feet distance is taken off the height before comparing.
    const Vector3 expected =
        forwardEnd->position() - Vector3::up() * PlayerController::instance->distanceBetweenEyesAndFeet;
    EXPECT_LT(Vector3::Distance(PlayerController::instance->transform().position(), expected), 0.05f);
}

// Each volume fires once; a marker for another puzzle, or a thrown item that is no shot, does nothing.
TEST_F(ActionsTest, TriggerVolumesFireOnce) {
    LogCapture log;
    // This marker sits inside the crate's volume but names a different puzzle. Neither its own
    // puzzle nor the volume's may complete, so the volume has to compare names and not just notice
    // a contact.
    GameObject& other = GameObject::Create("other_marker");
    other.transform().SetPosition({-1.5f, 0.5f, -8.6f});
    other.AddComponent<BoxCollider>().size = {0.3f, 0.3f, 0.3f};
    other.AddComponent<Rigidbody>();
    other.AddComponent<EventTriggerPuzleBehaviour>().puzle = PuzleName::READ_TURN_CLOTHES;
    Physics::SyncTransforms();
    host->Step(5);
    EXPECT_FALSE(puzles().IsCompleted(PuzleName::READ_TURN_CLOTHES));
    EXPECT_FALSE(puzles().IsCompleted(PuzleName::BREAK_CASETA_WINDOW));

    Transform& crate = Get<Transform>("marked_crate");
    // Each pass moves the crate in and then out again, so the second pass is a fresh entry and not
    // a continued overlap. The log count of 1 therefore proves single firing. SyncTransforms hands
    // each teleport to the physics before it steps.
    for (int pass = 0; pass < 2; ++pass) {
        crate.SetPosition({-1.5f, 0.3f, -8.6f});
        Physics::SyncTransforms();
        host->Step(5);
        crate.SetPosition({-1.5f, 0.3f, -6.f});
        Physics::SyncTransforms();
        host->Step(5);
    }
    EXPECT_TRUE(puzles().IsCompleted(PuzleName::BREAK_CASETA_WINDOW));
    EXPECT_EQ(log.Count("On make puzle action BREAK_CASETA_WINDOW"), 1);
    EXPECT_FALSE(Get<Collider>("crate_volume").enabled());
}

TEST_F(ActionsTest, ShotButtonTakesStonesAndPaintBallsOnce) {
    LogCapture log;
    // Drops a small weightless ball with the given tag right at the button, steps so the contact
    // is seen, then destroys it. The extra step lets the destruction finish, so one shot cannot
    // still be touching the button when the next arrives.
    auto shoot = [&](const char* tag) {
        GameObject& shot = GameObject::Create(std::string("shot_") + tag);
        shot.SetTag(tag);
        shot.transform().SetPosition({1.f, 2.6f, 5.85f});
        shot.AddComponent<SphereCollider>().radius = 0.03f;
        shot.AddComponent<Rigidbody>().useGravity = false;
        Physics::SyncTransforms();
        host->Step(3);
        Object::Destroy(&shot);
        host->Step();
    };
    // An ordinary item tag must leave the button alone, the stone presses it, and the paint ball
    // that follows must not log the action a second time.
    shoot("PuzleItem");
    EXPECT_FALSE(puzles().IsCompleted(PuzleName::PULSAR_BOTON_CON_TIRACHINAS));
    shoot("Piedra");
    EXPECT_TRUE(puzles().IsCompleted(PuzleName::PULSAR_BOTON_CON_TIRACHINAS));
    shoot("BolaPintura");
    EXPECT_EQ(log.Count("On make puzle action PULSAR_BOTON_CON_TIRACHINAS"), 1);
}

// A landing on a floor with this tag at this speed. The volume is a factor applied to the sound
// group's own volume, not an absolute level.
struct LandingCase {
    const char* tag;
    float speed;
    float volume;  // 0: silent
};

class LandingTest : public ItemsTestMap, public ::testing::WithParamInterface<LandingCase> {};

// A landing sounds only strictly above the threshold speed: full on hard floors, half on grass and
// untagged ones, silent on anything else.
TEST_P(LandingTest, LandingSoundBySpeedAndSurface) {
    const LandingCase& c = GetParam();
    PuzleItemBehaviour& stone = item(PuzleItemName::PIEDRA);
    ASSERT_FLOAT_EQ(stone.minSpeedForPlayCollisionSound, 0.5f);
    GameObject& floor = GameObject::Create("floor");
    floor.SetTag(c.tag);
    Collision collision;
    // The contact is made up and passed straight to OnCollisionEnter, so speed and surface are
    // exact and no physics step can blur the threshold.
    collision.gameObject = &floor;
    collision.relativeVelocity = Vector3(0, c.speed, 0);
    // Plays are counted as a difference, so sounds made earlier, while the map was set up, do not
    // matter.
    const int before = Plays(stone.collisionSound.c_str());
    stone.OnCollisionEnter(collision);
    const int played = Plays(stone.collisionSound.c_str()) - before;
    EXPECT_EQ(played, c.volume > 0.f ? 1 : 0) << c.tag << " " << c.speed;
    if (c.volume > 0.f) {
        // The sound bank's volume for the group, times the landing's.
        const float group = AudioManager::Get().GroupVolume(stone.collisionSound);
        // A group volume of zero would make both sides of the next comparison zero for any factor,
        // so it is ruled out first.
        ASSERT_GT(group, 0.f) << stone.collisionSound;
        EXPECT_NEAR(AudioManager::Get().LastPlayVolume(stone.collisionSound), group * c.volume, 1e-5f);
    }
}

// The first two cases straddle the 0.5 threshold: exactly 0.5 is silent and 0.51 plays at full
// volume. The rest run at 3, well above it, so only the tag decides, and a door stays silent even
// then.
INSTANTIATE_TEST_SUITE_P(Items, LandingTest,
                         ::testing::Values(LandingCase{"HardSurface", 0.5f, 0.f}, LandingCase{"HardSurface", 0.51f, 1.f},
                                           LandingCase{"StonesFloor", 3.f, 1.f}, LandingCase{"Grass", 3.f, 0.5f},
                                           LandingCase{"Untagged", 3.f, 0.5f}, LandingCase{"Door", 3.f, 0.f}));

// Compares the two surfaces with each other instead of with the sound bank, so it holds whatever
// the group volume is. The velocity points down here, unlike in the cases above, so the speed has
// to be judged by size and not by sign.
TEST_F(ActionsTest, GrassLandingIsHalfTheHardOne) {
    PuzleItemBehaviour& stone = item(PuzleItemName::PIEDRA);
    GameObject& hard = GameObject::Create("hard");
    hard.SetTag("HardSurface");
    GameObject& grass = GameObject::Create("grass");
    grass.SetTag("Grass");
    Collision collision;
    collision.relativeVelocity = Vector3(0, -4, 0);
    collision.gameObject = &hard;
    stone.OnCollisionEnter(collision);
    const float full = AudioManager::Get().LastPlayVolume(stone.collisionSound);
    collision.gameObject = &grass;
    stone.OnCollisionEnter(collision);
    EXPECT_NEAR(AudioManager::Get().LastPlayVolume(stone.collisionSound), full * 0.5f, 1e-5f);
}

// A thrown stone lands on the floor through real physics and rattles.
TEST_F(ActionsTest, ThrownItemRattlesWhenItLands) {
    PuzleItemBehaviour& stone = item(PuzleItemName::PIEDRA);
    Take(PuzleItemName::PIEDRA);
    const int before = Plays(stone.collisionSound.c_str());
    PlayerHand::Drop();
    host->StepSeconds(2.f);
    // A real stone may bounce and sound more than once, so at least one play is asked for, not
    // exactly one.
    EXPECT_GE(Plays(stone.collisionSound.c_str()) - before, 1);
    EXPECT_TRUE(stone.collider()->enabled());
    EXPECT_FALSE(stone.playerOwned);
    EXPECT_TRUE(stone.brillo && stone.brillo->activeSelf()) << "it glows again once dropped";
}

// Taking a second item throws the first; with nothing under the view the throw goes 10 m ahead with force 8.
TEST_F(ActionsTest, TakingASecondItemThrowsTheFirst) {
    Place({0, 0.65f, -3.f}, 0.f, -80.f);  // looking up at the empty sky
    Take(PuzleItemName::PIEDRA);
    ASSERT_EQ(Held(), PuzleItemName::PIEDRA);
    PuzleItemBehaviour& stone = item(PuzleItemName::PIEDRA);
    EXPECT_FALSE(stone.collider()->enabled());
    EXPECT_FALSE(stone.brillo->activeSelf());
    EXPECT_EQ(Plays("grab_item"), 1);
    // A zero lastHitPosition stands for nothing under the view. Were something hit, the throw
    // would aim at that point and the expected impulse below would differ.
    ASSERT_EQ(PlayerInteraction::instance->lastHitPosition, Vector3::zero());
    const Vector3 from = stone.transform().position();
    // Worked out while the stone is still in the hand, because taking the rope throws it from this
    // position.
    const Vector3 expected = PlayerController::instance->ThrowImpulse(from);
    EXPECT_NEAR(expected.magnitude(), 8.f, 1e-3f);

    item(PuzleItemName::ROPE).Interact();
    EXPECT_EQ(Held(), PuzleItemName::ROPE);
    EXPECT_FALSE(stone.playerOwned);
    EXPECT_FALSE(stone.rigidbody()->isKinematic);
    host->Step();
    // An impulse of 8 gives a speed of 8 divided by the mass. One physics step has already run, so
    // the direction may be off by about 8 degrees (cosine 0.99) and the speed by 0.5.
    const Vector3 velocity = stone.rigidbody()->velocity();
    EXPECT_GT(Vector3::Dot(velocity.normalized(), expected.normalized()), 0.99f);
    EXPECT_NEAR(velocity.magnitude(), 8.f / stone.rigidbody()->mass, 0.5f);
    // Interact on the item already in the hand does nothing.
    item(PuzleItemName::ROPE).Interact();
    // One grab for the stone and one for the rope; the repeated Interact on the held rope adds
    // none.
    EXPECT_EQ(Plays("grab_item"), 2);
}

}  // namespace
