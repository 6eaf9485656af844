// Standing at a puzzle: its volume lights the HUD's hint alert for the player alone, lists the puzzle,
// and the window opens on it, with the carried item picked in the items list.
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "src/hints/HintPuzleTrigger.h"
#include "tests/game/hints/HintsMap.h"

using namespace engine;

namespace {

class HintsZone : public HintsMap {
protected:
    // A volume for the rope's puzzle around the crate that waits to be pushed (a body that is not the
    // player), well away from the player's start.
    void MakeZone() {
        zoneAt = GameObject::Find("marked_crate")->transform().position();
        GameObject& zone = GameObject::Create("rope_zone");
        zone.transform().SetPosition(zoneAt);
        auto& box = zone.AddComponent<BoxCollider>();
        box.isTrigger = true;
        box.size = Vector3(2.f, 3.f, 2.f);
        zone.AddComponent<HintPuzleTrigger>().puzleName = PuzleName::PLACE_ROPE;
        Physics::SyncTransforms();
        host->Step(5);
    }
    void Walk(Vector3 at) {
        Place(Vector3(at.x, PlayerController::instance->transform().position().y, at.z), 180.f);
    }

    Vector3 zoneAt;
};

TEST_F(HintsZone, OnlyThePlayerLightsTheAlertAndLeavingPutsItOut) {
    MakeZone();
    EXPECT_EQ(Probe("hintsAlert"), "false") << "the crate in the volume is not the player";
    EXPECT_EQ(Probe("hintsPuzles"), "");
    Walk(zoneAt + Vector3(1.2f, 0.f, 0.f));
    EXPECT_EQ(Probe("hintsAlert"), "true");
    EXPECT_EQ(puzles().playerNearPuzle, PuzleName::PLACE_ROPE);
    EXPECT_EQ(Probe("hintsPuzles"), "PLACE_ROPE");
    EXPECT_EQ(Probe("hintsItems"), "ROPE") << "what the puzzle needs is met with it";
    Walk(Vector3(0.f, 0.f, -3.f));
    EXPECT_EQ(Probe("hintsAlert"), "false");
    EXPECT_EQ(puzles().playerNearPuzle, PuzleName::NONE);
}

TEST_F(HintsZone, LeavingWithAnItemThatHasHintsKeepsTheAlertUntilItIsDropped) {
    MakeZone();
    Take(PuzleItemName::ROPE);
    Walk(zoneAt + Vector3(1.2f, 0.f, 0.f));
    Walk(Vector3(0.f, 0.f, -3.f));
    EXPECT_EQ(Probe("hintsAlert"), "true");
    Run("click drop_clickbutton\nwait 0.3\nexpect hintsAlert false");
}

// The puzzle the player stands at wins the tab even over a stored choice of items; the item in his
// hand is still the one picked in the items list.
TEST_F(HintsZone, TheWindowOpensOnTheNearPuzzleWithTheCarriedItemPicked) {
    Run("click hints_clickopen\nwait 0.2\nclick hints_select_items\nclick hints_clickclose\nwait 0.1");
    MakeZone();
    Take(PuzleItemName::ROPE);
    Walk(zoneAt + Vector3(1.2f, 0.f, 0.f));
    Run("click hints_clickopen\nwait 0.2\nexpect hintsTab PUZLE\nexpect hintsSelectedPuzle PLACE_ROPE\n"
        "expect hintsSelectedItem ROPE\nclick hints_clickclose\nwait 0.1");
    // Away from the puzzle, the item in the hand takes the tab.
    Walk(Vector3(0.f, 0.f, -3.f));
    Run("click hints_clickopen\nwait 0.2\nexpect hintsTab ITEM\nexpect hintsSelectedItem ROPE");
}

}  // namespace
