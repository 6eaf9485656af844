// A taken item flies into the hand; the drop button waits for it to get there.
#include "engine/core/LayerMask.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/player/PlayerTestScene.h"
#include "src/items/PlayerHand.h"
#include "src/items/PuzleItemBehaviour.h"

using namespace engine;

class ItemToHand : public PlayerTestScene {
protected:
    // A rope lying at eye height 1 m in front of the player, selected by the view.
    PuzleItemBehaviour& RopeAhead() {
        Place({0.f, 0.65f, -6.f}, 0.f, 0.f, 40);
        GameObject& rope = GameObject::Create("rope");
        rope.SetLayer(LayerMask::NameToLayer("Interactable"));
        rope.transform().SetPosition(look().transform().position() + Vector3{0.f, 0.f, 1.f});
        rope.AddComponent<BoxCollider>().size = {0.3f, 0.3f, 0.3f};
        rope.AddComponent<Rigidbody>().isKinematic = true;
        PuzleItemBehaviour& item = rope.AddComponent<PuzleItemBehaviour>();
        item.carryingPositionOffset = {0.05f, -0.02f, 0.1f};
        item.carryingRotationOffset = {0.f, 90.f, 0.f};
        Physics::SyncTransforms();
        host->Step(2);
        EXPECT_EQ(PlayerInteraction::instance->currentInteractionItem.get(), &item);
        return item;
    }
    // Where the item sits once in the hand.
    Vector3 HandPoint(const PuzleItemBehaviour& item) {
        return player().carryingItemPosition->TransformPoint(item.carryingPositionOffset);
    }
    bool DropShown() { return host->Probe("shown.dropButton") == "true"; }
    void TearDown() override {
        PlayerHand::Clear();
        PlayerTestScene::TearDown();
    }
};

// Taken with the interact button, the item flies from where it lay to the hand in 0.25 s, following
// the hand as the view turns on the way, and the drop button shows as it arrives, not before.
TEST_F(ItemToHand, TheTakenItemGlidesToTheHandAndTheDropButtonWaitsForIt) {
    PuzleItemBehaviour& item = RopeAhead();
    const Vector3 lying = item.transform().position();
    ASSERT_TRUE(PlayerInteraction::instance->hasInteraction);
    const float takenAt = Time::time;  // the click's frame takes it
    Run("click interact_clickbutton");
    ASSERT_TRUE(player().carryingItem);
    EXPECT_EQ(PlayerHand::Current(), &item);
    EXPECT_FALSE(DropShown()) << "just taken";
    EXPECT_NE(item.transform().parent(), player().carryingItemPosition.get());

    host->Step(6);  // 0.1 s: on the way, nearer the hand than where it lay
    EXPECT_FALSE(DropShown());
    const float left = Vector3::Distance(item.transform().position(), HandPoint(item));
    EXPECT_GT(left, 0.05f);
    EXPECT_LT(left, Vector3::Distance(lying, HandPoint(item)));

    look().desiredX = 60.f;  // the hand swings away meanwhile
    float shownAt = -1.f;
    ScriptRunner run(*host, "wait 0.4");
    while (run.Advance())
        if (shownAt < 0.f && DropShown()) shownAt = Time::time;
    ASSERT_GT(shownAt, 0.f) << "the drop button never showed";
    EXPECT_GE(shownAt - takenAt, 0.25f - 1e-4f);
    EXPECT_LE(shownAt - takenAt, 0.25f + host->deltaTime() + 1e-4f);

    EXPECT_EQ(item.transform().parent(), player().carryingItemPosition.get());
    EXPECT_LT(Vector3::Distance(item.transform().localPosition(), item.carryingPositionOffset), 1e-4f);
    EXPECT_LT(Vector3::Distance(item.transform().position(), HandPoint(item)), 1e-4f);
    EXPECT_NEAR(
        Quaternion::Angle(item.transform().localRotation(), Quaternion::Euler(item.carryingRotationOffset)),
        0.f, 0.01f);
}

// Thrown on the way (a catch drops the held item), or carried off by a change of scene, the item
// never lands in the hand afterwards and the drop button stays hidden.
TEST_F(ItemToHand, AnItemLetGoOnTheWayNeverReachesTheHand) {
    for (const bool changeScene : {false, true}) {
        PuzleItemBehaviour& item = RopeAhead();
        Run("click interact_clickbutton");
        host->Step(5);
        if (changeScene)
            player().OnFinalize();
        else
            PlayerHand::Drop();
        EXPECT_FALSE(player().carryingItem);
        host->StepSeconds(0.5f);
        EXPECT_FALSE(DropShown()) << (changeScene ? "scene change" : "drop");
        EXPECT_NE(item.transform().parent(), player().carryingItemPosition.get());
        EXPECT_GT(Vector3::Distance(item.transform().position(), HandPoint(item)), 0.05f);
        if (changeScene) {
            EXPECT_FALSE(item.gameObject().activeSelf()) << "parked for the next scene";
            player().gameObject().SetActive(true);
            player().InitializeOnStartScene();
        }
        Object::Destroy(item.gameObject());
        host->Step();
    }
}
