/*
 * Exercises the things a player opens or takes apart in the items test map: hinged, double,
 * one-way and garage doors, a drawer and a boarded window. Each test presses an object through
 * Interact or calls its operation directly, advances the host's clock and reads back state, pose,
 * sounds, messages and puzzles. A locked door goes from CLOSED_WITH_KEY to CLOSED, then through
 * OPENING, OPENED and CLOSING back to CLOSED. The waits sit just before or after a motion's end,
 * so changing the map's open, close or delay times means changing them too.
 */
#include "engine/navigation/NavmeshCut.h"
#include "engine/tween/Tweens.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "src/items/Doors.h"
#include "src/items/UsePuzleItemAction.h"
#include "src/items/WindowTableBehaviour.h"
#include "src/player/PlayerInteraction.h"
#include "tests/game/items/ItemsTestMap.h"

using namespace engine;

namespace {

using OpenablesTest = ItemsTestMap;

// False means either no cut component or a disabled one, so a false result alone does not show
// that the door has a cut.
bool CutOn(ContainerBehaviour& door) {
    const NavmeshCut* cut = door.GetComponent<NavmeshCut>();
    return cut && cut->enabled();
}

// Closed doors let the enemy's paths through (he opens them), locked and open ones cut them.
TEST_F(OpenablesTest, StartConfigurationSetsPoseAndNavigationCut) {
    struct Case {
        const char* object;
        ContainerState state;
        bool cut;
    };
    const Case cases[] = {{"guard_door", ContainerState::CLOSED_WITH_KEY, true},
                          {"double_1", ContainerState::CLOSED, false},
                          {"oneway_door", ContainerState::CLOSED, false},
                          {"garage", ContainerState::CLOSED_WITH_KEY, true}};
    for (const Case& c : cases) {
        EXPECT_EQ(door(c.object).state, c.state) << c.object;
        EXPECT_EQ(CutOn(door(c.object)), c.cut) << c.object;
    }
    EXPECT_EQ(door("guard_door").nameKey, "interactable_DOOR_name");
    EXPECT_EQ(door("drawer").interactableItemName, InteractableItemName::DRAWER) << "a drawer is always a drawer";
    EXPECT_EQ(door("drawer").closeSoundClip, "drawer_close");
    EXPECT_EQ(door("garage").closeSoundClip, "garage_close");
}

// The cut is read right after the press, with no step between, so it must switch when the motion
// begins and not when it ends. The one-second wait lets the leaf finish opening, since a press
// during a motion is ignored.
TEST_F(OpenablesTest, OpeningSwitchesTheCutOnAndClosingOff) {
    ContainerBehaviour& leaf = door("double_1");
    leaf.Interact();
    EXPECT_TRUE(CutOn(leaf));
    EXPECT_TRUE(CutOn(door("double_2"))) << "the other leaf switches with it";
    host->StepSeconds(1.f);
    leaf.Interact();
    EXPECT_FALSE(CutOn(leaf));
    EXPECT_FALSE(CutOn(door("double_2")));
}

// The drawer opens in its open time and closes in its own, longer close time.
TEST_F(OpenablesTest, DrawerClosesInItsCloseTime) {
    ContainerBehaviour& drawer = door("drawer");
    ASSERT_FLOAT_EQ(drawer.openTime, 0.4f);
    ASSERT_FLOAT_EQ(drawer.closeTime, 0.8f);
    const float closedZ = drawer.transform().localPosition().z;
    drawer.Interact();
    EXPECT_EQ(drawer.state, ContainerState::OPENING);
    // Just past the 0.4 s open time, so the drawer must have arrived, 0.4 units along its negative
    // local z.
    host->StepSeconds(0.45f);
    EXPECT_EQ(drawer.state, ContainerState::OPENED);
    EXPECT_NEAR(drawer.transform().localPosition().z, closedZ - 0.4f, 1e-4f);
    drawer.Interact();
    // 0.7 s lies between the two times: a drawer closing in its open time of 0.4 s would already
    // be shut. The later 0.15 s brings the total to 0.85 s, past the 0.8 s close time.
    host->StepSeconds(0.7f);
    EXPECT_EQ(drawer.state, ContainerState::CLOSING) << "still moving after 0.7 s";
    drawer.Interact();
    EXPECT_EQ(drawer.state, ContainerState::CLOSING) << "a motion is never interrupted";
    host->StepSeconds(0.15f);
    EXPECT_EQ(drawer.state, ContainerState::CLOSED);
    EXPECT_NEAR(drawer.transform().localPosition().z, closedZ, 1e-4f);
    EXPECT_EQ(Plays("drawer_open"), 1);
    // The press made while it was closing must add no second sound.
    EXPECT_EQ(Plays("drawer_close"), 1);
}

// Without the key: the locked message for 10 s and the try sound. With it: unlocked and the puzzle
// solved, still closed; the second press opens it.
TEST_F(OpenablesTest, LockedDoorNeedsTheKeyAndTwoPresses) {
    ContainerBehaviour& guard = door("guard_door");
    guard.Interact();
    EXPECT_EQ(guard.state, ContainerState::CLOSED_WITH_KEY);
    EXPECT_EQ(Message(), "It's locked. I need the key.");
    EXPECT_EQ(Plays("door_locked"), 1);

    Take(PuzleItemName::PIEDRA);
    guard.Interact();
    EXPECT_EQ(guard.state, ContainerState::CLOSED_WITH_KEY) << "the wrong item does not unlock";
    // Play counts add up over a test, so 2 means that the second refusal sounded as well.
    EXPECT_EQ(Plays("door_locked"), 2);

    Take(PuzleItemName::LLAVE_GUARDA);
    guard.Interact();
    EXPECT_EQ(guard.state, ContainerState::CLOSED);
    EXPECT_TRUE(puzles().IsCompleted(PuzleName::GUARD_ROOM_OPEN));
    EXPECT_EQ(Held(), PuzleItemName::NONE) << "the key is used up";
    EXPECT_TRUE(data(PuzleItemName::LLAVE_GUARDA).isUsed);
    // Unlocking is silent as far as the opening sound goes; that sound belongs to the second
    // press.
    EXPECT_EQ(Plays("door_open"), 0);
    guard.Interact();
    EXPECT_EQ(guard.state, ContainerState::OPENING);
    EXPECT_EQ(Plays("door_open"), 1);
    host->StepSeconds(0.7f);
    EXPECT_EQ(guard.state, ContainerState::OPENED);
    // A turn of -90 degrees reads as 270 here.
    EXPECT_NEAR(guard.transform().localEulerAngles().y, 270.f, 0.1f);
}

// A video stands in for the key: the door unlocks with the catalogue's key and the hand is as before.
TEST_F(OpenablesTest, DoorCompletedAfterAVideoKeepsTheHand) {
    // An item that is not the key is held, so a door that took the key through the hand would show
    // up as a changed or empty hand.
    Take(PuzleItemName::PIEDRA);
    Get<Door>("guard_door").CompleteInteract();
    EXPECT_EQ(door("guard_door").state, ContainerState::CLOSED);
    EXPECT_TRUE(puzles().IsCompleted(PuzleName::GUARD_ROOM_OPEN));
    EXPECT_EQ(Held(), PuzleItemName::PIEDRA);
    EXPECT_FALSE(door("guard_door").canCompleteWithRV);
}

TEST_F(OpenablesTest, GarageDoorCompletedAfterAVideoOpensWithoutTheKey) {
    ContainerBehaviour& garage = door("garage");
    garage.Interact();
    EXPECT_EQ(Message(), "The garage door won't budge. It's locked.");
    EXPECT_TRUE(Tweens::IsTweening(garage.transform())) << "a locked garage door shakes";
    host->StepSeconds(0.6f);
    Take(PuzleItemName::ROPE);
    garage.CompleteInteract();
    // Unlike the guard door, which stops at CLOSED after its video, the garage goes straight into
    // its opening motion.
    EXPECT_EQ(garage.state, ContainerState::OPENING);
    EXPECT_FALSE(garage.canCompleteWithRV);
    EXPECT_FALSE(puzles().IsCompleted(PuzleName::ABRIR_GARAJE_CAFETERIA)) << "no key, no puzzle";
    EXPECT_EQ(Held(), PuzleItemName::ROPE);
    host->StepSeconds(1.6f);
    EXPECT_EQ(garage.state, ContainerState::OPENED);
    EXPECT_NEAR(garage.transform().localPosition().y, 2.9f, 1e-3f);
}

// A garage door can hide an object while it rolls up and show it again when it comes down.
TEST_F(OpenablesTest, GarageDoorHidesAnObjectDuringItsMotion) {
    // Both delays count from the start of a motion: opening hides the object after timeToDisable,
    // and closing shows it after timeToEnable. The waits bracket each one, 0.45 and 0.55 s around
    // 0.5, then 0.95 and 1.05 s around 1.
    VerticalDoor& garage = Get<VerticalDoor>("garage");
    GameObject& blocker = GameObject::Create("garage_blocker");
    garage.objectToDisableDuringAnimation = &blocker;
    garage.needToDisableDuringAnimation = true;
    garage.timeToDisable = 0.5f;
    garage.timeToEnable = 1.f;
    // Writing the state directly skips the key, so the next press opens the door at once.
    garage.state = ContainerState::CLOSED;  // as a map controller unlocking it
    garage.Interact();
    host->StepSeconds(0.45f);
    EXPECT_TRUE(blocker.activeSelf());
    host->StepSeconds(0.1f);
    EXPECT_FALSE(blocker.activeSelf());
    host->StepSeconds(1.f);
    ASSERT_EQ(garage.state, ContainerState::OPENED);
    garage.Interact();
    host->StepSeconds(0.95f);
    EXPECT_FALSE(blocker.activeSelf());
    host->StepSeconds(0.1f);
    EXPECT_TRUE(blocker.activeSelf());
}

// The key press stops at CLOSED, as with the guard door, and the puzzle is solved by the
// unlocking, before the door has moved.
TEST_F(OpenablesTest, GarageKeyUnlocksAndSolvesItsPuzzle) {
    Take(PuzleItemName::LLAVE_ALMACEN_CAFETERIA);
    door("garage").Interact();
    EXPECT_EQ(door("garage").state, ContainerState::CLOSED);
    EXPECT_TRUE(puzles().IsCompleted(PuzleName::ABRIR_GARAJE_CAFETERIA));
}

// A door that sounds when it shuts is silent when it starts closing.
TEST_F(OpenablesTest, CloseSoundOnFinish) {
    OneDirectionDoor& oneway = Get<OneDirectionDoor>("oneway_door");
    oneway.Open();
    host->StepSeconds(0.55f);
    ASSERT_EQ(oneway.state, ContainerState::OPENED);
    oneway.Close();
    // State and sound are read before any step, so the silence covers the very start of the
    // closing.
    EXPECT_EQ(oneway.state, ContainerState::CLOSING);
    EXPECT_EQ(Plays("door_close"), 0);
    host->StepSeconds(0.55f);
    EXPECT_EQ(oneway.state, ContainerState::CLOSED);
    EXPECT_EQ(Plays("door_close"), 1);
}

// The one-way door opens from the room (its west face) only; from outside it says so and stays shut.
TEST_F(OpenablesTest, OneWayDoorFromTheWrongSide) {
    OneDirectionDoor& oneway = Get<OneDirectionDoor>("oneway_door");
    Place({6.5f, 0.65f, 3.f}, -90.f);  // outside, looking west at the door
    ASSERT_TRUE(PlayerInteraction::instance->hasInteraction);
    // Place only aims the view; this confirms that the ray picked this door before the press, as
    // otherwise the refusal could not be put down to the side the player stands on.
    ASSERT_EQ(PlayerInteraction::instance->currentInteractionItem.get(), &oneway);
    oneway.Interact();
    EXPECT_EQ(oneway.state, ContainerState::CLOSED);
    EXPECT_EQ(Message(), "It doesn't open from this side.");

    Place({3.9f, 0.65f, 3.f}, 90.f);  // inside, looking east
    ASSERT_EQ(PlayerInteraction::instance->currentInteractionItem.get(), &oneway);
    oneway.Interact();
    EXPECT_EQ(oneway.state, ContainerState::OPENING);
    EXPECT_TRUE(oneway.openedByPlayer);
}

// Opened by the player, it closes 0.1 s after it is fully open; someone standing in its way holds it
// open until he leaves, then it closes at once.
TEST_F(OpenablesTest, OneWayDoorClosesByItself) {
    OneDirectionDoor& oneway = Get<OneDirectionDoor>("oneway_door");
    Place({3.9f, 0.65f, 3.f}, 90.f);
    oneway.Interact();
    // The half second and two frames end after the door is fully open but within the 0.1 s delay,
    // so the pending check can still be seen. The next 0.12 s carries it past the delay.
    host->StepSeconds(0.5f);
    host->Step(2);
    ASSERT_EQ(oneway.state, ContainerState::OPENED);
    EXPECT_TRUE(oneway.automaticCloseTrigger->enabled());
    EXPECT_TRUE(oneway.IsInvoking(&OneDirectionDoor::CheckAutomaticClose));
    host->StepSeconds(0.12f);
    EXPECT_EQ(oneway.state, ContainerState::CLOSING);
    EXPECT_FALSE(oneway.automaticCloseTrigger->enabled());
    host->StepSeconds(0.6f);
    ASSERT_EQ(oneway.state, ContainerState::CLOSED);

    // Now the player walks into the doorway as it opens.
    Place({3.9f, 0.65f, 3.f}, 90.f);
    oneway.Interact();
    // The body is moved directly because Place would also turn the view and run 30 frames.
    // SyncTransforms then passes the new position to physics, which the detection of a body in the
    // doorway relies on.
    PlayerController::instance->transform().SetPosition({5.5f, 0.65f, 3.f});
    Physics::SyncTransforms();
    // Long enough for the opening and the 0.1 s delay to pass, so only the body in the way can be
    // holding the door open.
    host->StepSeconds(1.5f);
    EXPECT_EQ(oneway.state, ContainerState::OPENED) << "held open while the player stands in it";
    EXPECT_TRUE(oneway.bodyDetected);
    PlayerController::instance->transform().SetPosition({7.5f, 0.65f, 3.f});
    Physics::SyncTransforms();
    host->Step(3);
    EXPECT_EQ(oneway.state, ContainerState::CLOSING) << "closes as soon as he is through";
    EXPECT_FALSE(oneway.bodyDetected);
}

// A door opened by someone else (nothing in the player's view) waits 0.3 s.
TEST_F(OpenablesTest, OneWayDoorOpenedByTheEnemyWaitsLonger) {
    OneDirectionDoor& oneway = Get<OneDirectionDoor>("oneway_door");
    // The player stands far off and faces away, so the door is not the item in view and the press
    // is not counted as his.
    Place({0.f, 0.65f, -3.f}, 180.f);
    oneway.Interact();
    EXPECT_FALSE(oneway.openedByPlayer);
    host->StepSeconds(0.5f);
    host->Step(2);
    ASSERT_EQ(oneway.state, ContainerState::OPENED);
    // At 0.2 s a door opened by the player would already be closing after its 0.1 s. The further
    // 0.12 s makes 0.32 s, past the longer delay of 0.3 s.
    host->StepSeconds(0.2f);
    EXPECT_EQ(oneway.state, ContainerState::OPENED);
    host->StepSeconds(0.12f);
    EXPECT_EQ(oneway.state, ContainerState::CLOSING);
}

TEST_F(OpenablesTest, DoubleDoorLeavesMoveAndSettleTogether) {
    // Opening is driven from double_2 and closing from double_1, so both directions of the link
    // between the leaves are covered.
    ContainerBehaviour& first = door("double_2");  // either leaf drives both
    ContainerBehaviour& second = door("double_1");
    first.Interact();
    EXPECT_EQ(first.state, ContainerState::OPENING);
    EXPECT_EQ(second.state, ContainerState::OPENING);
    EXPECT_EQ(Plays("double_door_open"), 2) << "each leaf sounds";
    host->StepSeconds(0.75f);
    EXPECT_EQ(first.state, ContainerState::OPENED);
    EXPECT_EQ(second.state, ContainerState::OPENED);
    // The leaves swing in mirrored directions: 270 is -90 degrees for one, against +90 for the
    // other.
    EXPECT_NEAR(second.transform().localEulerAngles().y, 270.f, 0.1f);
    EXPECT_NEAR(first.transform().localEulerAngles().y, 90.f, 0.1f);
    // The mark on the pressed leaf must be gone once the motion settles, before the other leaf is
    // pressed.
    EXPECT_FALSE(Get<DoubleDoor>("double_2").lastInteracted);
    second.Interact();
    host->StepSeconds(0.75f);
    EXPECT_EQ(first.state, ContainerState::CLOSED);
    EXPECT_EQ(second.state, ContainerState::CLOSED);
}

// The last nail of the first board drops that board only; the second board solves the puzzle.
TEST_F(OpenablesTest, SecondBoardSolvesTheWindow) {
    Get<UsePuzleItemAction>("board_low_nail_l").Interact();
    EXPECT_EQ(Message(), "The nails are stuck fast. I need a tool.");
    // A refused press must leave the nail usable, because the same nail is pulled below with the
    // pliers in hand.
    EXPECT_TRUE(Get<UsePuzleItemAction>("board_low_nail_l").interactionAvailable);

    Take(PuzleItemName::ALICATES);
    WindowTableBehaviour& low = Get<WindowTableBehaviour>("board_low");
    WindowTableBehaviour& high = Get<WindowTableBehaviour>("board_high");
    Get<UsePuzleItemAction>("board_low_nail_l").Interact();
    // One nail still holds the board; it is released only when its second nail goes.
    EXPECT_FALSE(low.removed);
    Get<UsePuzleItemAction>("board_low_nail_r").Interact();
    EXPECT_TRUE(low.removed);
    // A kinematic body ignores gravity, so this switch is what lets the board drop in the next 1.5
    // s.
    EXPECT_FALSE(low.GetComponent<Rigidbody>()->isKinematic);
    EXPECT_FALSE(high.removed);
    EXPECT_FALSE(puzles().IsCompleted(PuzleName::REMOVE_CASETA_WINDOW_NAILS));
    // Two nails were pulled; the earlier press without the tool added no sound.
    EXPECT_EQ(Plays("remove_nail"), 2);
    host->StepSeconds(1.5f);
    EXPECT_LT(low.transform().position().y, 0.5f) << "the board fell";
    // At least one, since a falling board may strike more than once.
    EXPECT_GE(Plays("fall_wood"), 1);

    Get<UsePuzleItemAction>("board_high_nail_l").Interact();
    Get<UsePuzleItemAction>("board_high_nail_r").Interact();
    EXPECT_TRUE(high.removed);
    EXPECT_TRUE(puzles().IsCompleted(PuzleName::REMOVE_CASETA_WINDOW_NAILS));
    EXPECT_EQ(Held(), PuzleItemName::ALICATES) << "the pliers are not used up";
    // Hands the fallen low board a nail directly, past the nail's own action. The count stays at
    // 4, one for each nail really pulled, so a removed board must return before playing the sound.
    low.RemoveClavo(&Get<Transform>("board_high_nail_l"));
    EXPECT_EQ(Plays("remove_nail"), 4) << "a fallen board takes no more nails";
}

}  // namespace
