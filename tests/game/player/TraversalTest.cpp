// Jumping a gap, dragging and climbing a ladder, the map's edge.
#include "engine/localization/LocalizationManager.h"
#include "engine/physics/CharacterController.h"
#include "game/player/PlayerTestScene.h"
#include "src/hud/MessagesManager.h"
#include "src/items/InteractableItemsManager.h"
#include "src/items/ItemData.h"
#include "src/player/JumpAction.h"
#include "src/player/MoveStairsAction.h"

using namespace engine;

class Traversal : public PlayerTestScene {
protected:
    // Looks the object up by name on each call and dereferences both results directly, so the map
    // must contain a jump_point that carries a JumpAction.
    JumpAction& jump() { return *GameObject::Find("jump_point")->GetComponent<JumpAction>(); }
};

TEST_F(Traversal, FromTwoMetresTheJumpFirstWalksHalfwayToTheNearPoint) {
    Place({0.f, 1.65f, 5.f});  // on the near pillar, 2 m before p1 (z 7)
    jump().Interact();
    EXPECT_TRUE(host->LogContains("On Jump Start"));
    EXPECT_TRUE(player().jumping);
    // 0.12 s falls inside the 0.25 s walk, so the collider is seen switched off before the arc has
    // begun.
    host->StepSeconds(0.12f);
    EXPECT_FALSE(player().controller->enabled()) << "the body flies without its collider";

    // The 0.25 s walk, then the arc begins with the crouched height.
    int frames = 0;
    while (player().controller->height != player().height_crawl && frames++ < 60) host->Step();
    // If the crouched height never appeared, the loop would stop with frames at 61, because the
    // last failed comparison still increments it. This check therefore also catches an arc that
    // never starts.
    EXPECT_NEAR(frames, 15, 2);
    // The body stood at z 5 and the take-off point is at z 7, so the walk ends at (5 + 7) / 2 = 6.
    EXPECT_NEAR(position().z, 6.f, 0.12f) << "halfway between the body and the take-off point";

    host->StepSeconds(0.5f);
    EXPECT_GT(position().y, 1.65f + 0.5f) << "mid-arc";
    // The landing checks below would miss the far point or find the jump still running if this
    // second call had restarted it.
    jump().Interact();  // ignored while jumping
    host->StepSeconds(0.6f);
    EXPECT_NEAR(position().z, 12.f, 0.05f) << "landed on the far point";
    EXPECT_FALSE(player().jumping);
    EXPECT_FALSE(jump().interacting);
    EXPECT_TRUE(player().controller->enabled());
    // The height was lowered to height_crawl for the arc, so landing has to put the standing
    // height back along with the collider.
    EXPECT_FLOAT_EQ(player().controller->height, player().height_standup);
}

// GetCurrentPoint gives the end closer to the body and GetNearestPoint gives the opposite one,
// except on a tie, where both give p2. At z 6 the body is 1 m from p1 (z 7) and 6 m from p2 (z
// 12), so the current point is p1 and the other call returns p2.
TEST_F(Traversal, EndsAreChosenByDistanceWithP2OnATie) {
    JumpAction& j = jump();
    Place({0.f, 1.65f, 6.f});
    EXPECT_EQ(j.GetCurrentPoint(), j.p1.get());
    EXPECT_EQ(j.GetNearestPoint(), j.p2.get());
    Place({0.f, 1.65f, 13.f});
    EXPECT_EQ(j.GetCurrentPoint(), j.p2.get());
    EXPECT_EQ(j.GetNearestPoint(), j.p1.get());
    // Set directly and read without stepping the host, since a frame of movement could break the
    // exact tie: z 9.5 is 2.5 m from each end.
    player().transform().SetPosition({0.f, 1.6f, 9.5f});  // exactly between
    EXPECT_EQ(j.GetCurrentPoint(), j.p2.get());
    EXPECT_EQ(j.GetNearestPoint(), j.p2.get());
}

// A negative pitch looks up, so -60 is the climbing case and 0 is the level one.
struct LadderCase {
    const char* name;
    float pitch;
    bool climbs;
};

class LadderClimb : public PlayerTestScene, public ::testing::WithParamInterface<LadderCase> {};

TEST_P(LadderClimb, PushingForwardMovesAlongTheView) {
    const LadderCase& c = GetParam();
    Place({10.f, 0.65f, 2.5f}, 0.f, c.pitch);
    ASSERT_TRUE(player().onLadder);
    // Read after Place has let the body settle, so the difference measured below comes from the
    // joystick push alone.
    const float startY = position().y;
    Run("joystick 0 1 1");
    if (c.climbs)
        EXPECT_GT(position().y, startY + 1.f) << c.name;
    else
        EXPECT_NEAR(position().y, startY, 0.1f) << c.name;
}

// The generator turns each case's name into the test's suffix. GoogleTest accepts only letters,
// digits and underscores there and needs the names to be unique, so new cases must keep to that.
INSTANTIATE_TEST_SUITE_P(Player, LadderClimb,
                         ::testing::Values(LadderCase{"looking_up_climbs", -60.f, true},
                                           LadderCase{"looking_level_stays", 0.f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Traversal, LeavingTheLadderVolumeEndsClimbing) {
    Place({10.f, 0.65f, 2.5f});
    ASSERT_TRUE(player().onLadder);
    // Moves the body 4.5 m back along z without any climbing input. The frames that Place steps
    // are what let the player notice it has left the volume.
    Place({10.f, 0.65f, -2.f});
    EXPECT_FALSE(player().onLadder);
}

TEST_F(Traversal, TheLyingLadderIsDraggedOnce) {
    auto* stairs = GameObject::Find("lying_ladder")->GetComponent<MoveStairsAction>();
    ASSERT_NE(stairs, nullptr);
    GameObject* raised = stairs->ladder.get();
    ASSERT_NE(raised, nullptr);
    EXPECT_FALSE(raised->activeSelf());
    // Clears the calls recorded while the scene loaded and settled, so the count of one below
    // belongs to this Interact.
    audio().ClearCalls();
    stairs->Interact();
    EXPECT_EQ(audio().CountPlays("drag_wood"), 1);
    // No frame has been stepped since Interact, so the raised ladder must appear and the action
    // must become unavailable within the call itself, not when the drag ends.
    EXPECT_TRUE(raised->activeSelf());
    EXPECT_FALSE(stairs->interactionAvailable);
    // Long enough for the drag to finish; the lying ladder must then rest within a millimetre of
    // finalPosition.
    host->StepSeconds(3.1f);
    EXPECT_LT(Vector3::Distance(stairs->transform().position(), stairs->finalPosition->position()), 1e-3f);
}

TEST_F(Traversal, TheMapsEdgeWarnsEveryTimeItIsEntered) {
    ASSERT_NE(MessagesManager::instance, nullptr);
    for (int visit = 0; visit < 2; ++visit) {
        // Each visit has to start with no message on screen. Otherwise the text left from visit 0
        // would satisfy the check on visit 1, and the assertion after Place guards the same point.
        MessagesManager::instance->ForceHideMessage();
        Place({-12.f, 0.65f, -6.f}, -90.f);
        ASSERT_FALSE(MessagesManager::instance->isShown());
        Run("joystick 0 1 1");
        EXPECT_TRUE(MessagesManager::instance->isShown()) << "visit " << visit;
        EXPECT_EQ(MessagesManager::instance->shownText(),
                  LocalizationManager::GetTranslation("message_locationlimits_info"));
    }
}

// With the item catalogue in the game, the jump and the ladder take their texts from its entries.
TEST_F(Traversal, NamesComeFromTheCatalogueWhenThereIsOne) {
    // The catalogue has to exist before either action is initialized, because Initialize is where
    // they pick up their entry.
    InteractableItemsManager& catalogue =
        GameObject::Create("catalogue").AddComponent<InteractableItemsManager>();
    catalogue.defaultInteractSprite = "hand";
    InteractableItemData wall;
    wall.name = InteractableItemName::WALL;
    // The wall borrows the ladder's name term on purpose: a wall that reads "Ladder" shows the
    // text came from this entry.
    wall.nameKey = "player_test_ladder_name";
    wall.interactionKey = "player_test_jump_action";
    InteractableItemData ladder;
    ladder.name = InteractableItemName::LADDER;
    ladder.nameKey = "player_test_ladder_name";
    ladder.interactionKey = "player_test_ladder_action";
    catalogue.interactableItems = {wall, ladder};

    JumpAction& wallJump = GameObject::Create("wall_jump").AddComponent<JumpAction>();
    // Set before Initialize, since this name selects the entry. The stairs below set none and
    // still come out as LADDER.
    wallJump.interactableItemName = InteractableItemName::WALL;
    wallJump.Initialize();
    EXPECT_EQ(wallJump.localizedName(), "Ladder");
    EXPECT_EQ(wallJump.localizedInteractionName(), "Jump");
    EXPECT_EQ(wallJump.iconSprite(), "hand") << "the catalogue's default picture";

    MoveStairsAction& stairs = GameObject::Create("stairs").AddComponent<MoveStairsAction>();
    stairs.Initialize();
    EXPECT_EQ(stairs.data.name, InteractableItemName::LADDER);
    EXPECT_EQ(stairs.localizedInteractionName(), "Drag");
}
