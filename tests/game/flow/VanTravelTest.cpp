// The van's cargo: an item put in the back rides to the next map in the same place inside that
// map's van, over any number of trips; taken out, it stays behind; a new game starts empty.
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "src/flow/GamePlayController.h"
#include "src/items/InteractableItemsManager.h"
#include "src/items/PuzleItemBehaviour.h"
#include "src/items/VanTravelController.h"
#include "tests/game/flow/NewGame.h"

using namespace engine;

class VanTravel : public NewGame {
protected:
    // The catalogue's stone, brought into this map (the neighbourhood does not hold it yet), moved by
    // hand to a point and let settle.
    PuzleItemBehaviour* AnyItem() {
        PuzleItemBehaviour* item = InteractableItemsManager::instance->GetPuzleItem(PuzleItemName::PIEDRA);
        if (!item) return nullptr;
        item->transform().SetParent(nullptr, true);
        item->gameObject().SetActive(true);
        return item;
    }
    void PutAt(PuzleItemBehaviour& item, const Vector3& position) {
        item.transform().SetPosition(position);
        if (Rigidbody* body = item.GetComponent<Rigidbody>()) body->SetVelocity(Vector3::zero());
        Run("wait 0.5");
    }
    Transform& Van() { return GamePlayController::instance->van_gameplay->transform(); }
    Vector3 CargoPoint() { return GameObject::Find("van_cargo")->transform().position(); }
};

TEST_F(VanTravel, CargoRidesInItsPlaceOverTwoTripsAndStaysBehindOnceTakenOut) {
    ASSERT_NE(VanTravelController::instance, nullptr);
    Run("expect vanCargo 0");
    PuzleItemBehaviour* item = AnyItem();
    ASSERT_NE(item, nullptr) << "the neighbourhood has a carryable item";
    const PuzleItemName name = item->itemName;
    PutAt(*item, CargoPoint() + Vector3(0.3f, 0.f, 0.4f));
    ASSERT_TRUE(VanTravelController::instance->Carries(name)) << "an item in the cargo space rides along";

    // Driving off, the van takes it along in its place: it moves with the van, not left in the street.
    const Vector3 before = item->transform().position();
    Run("travel CAFETERIA\nwait 2.8\nexpect z.van > 10");
    const VanItem entry = VanTravelController::instance->items.front();
    EXPECT_EQ(item->transform().parent(), &Van());
    EXPECT_LT((item->transform().localPosition() - entry.vanPosition).magnitude(), 1e-3f);
    EXPECT_GT(item->transform().position().z - before.z, 1.f);
    Run("wait 7\nexpect-scene 5\nexpect vanLeaving false");
    PuzleItemBehaviour* carried = InteractableItemsManager::instance->GetPuzleItem(name);
    ASSERT_NE(carried, nullptr);
    EXPECT_EQ(carried->transform().parent(), &Van()) << "it came out in this map's van";
    EXPECT_TRUE(carried->gameObject().activeInHierarchy());
    EXPECT_LT((carried->transform().localPosition() - entry.vanPosition).magnitude(), 1e-3f);

    Run("wait 3\ntravel PARQUE\nwait 9.8\nexpect-scene 7");
    carried = InteractableItemsManager::instance->GetPuzleItem(name);
    ASSERT_NE(carried, nullptr);
    EXPECT_EQ(carried->transform().parent(), &Van());
    EXPECT_LT((carried->transform().localPosition() - entry.vanPosition).magnitude(), 0.05f)
        << "a second trip keeps its place (it may have settled a little)";

    // Taken out on this map, it no longer rides.
    carried->transform().SetParent(nullptr, true);
    PutAt(*carried, Van().position() + Vector3(4.f, 1.f, 6.f));
    EXPECT_FALSE(VanTravelController::instance->Carries(name));
    Run("expect vanCargo 0");
}

TEST_F(VanTravel, NothingIsAddedWhileLeavingAndANewGameStartsEmpty) {
    PuzleItemBehaviour* item = AnyItem();
    ASSERT_NE(item, nullptr);
    VanTravelController::instance->leaving = true;
    PutAt(*item, CargoPoint());
    EXPECT_FALSE(VanTravelController::instance->Carries(item->itemName));
    VanTravelController::instance->leaving = false;
    // Out and in again once the van is back: now it rides; a new game empties the van.
    PutAt(*item, CargoPoint() + Vector3(5.f, 0.f, 0.f));
    PutAt(*item, CargoPoint());
    ASSERT_TRUE(VanTravelController::instance->Carries(item->itemName));
    Run("click pause_clickbutton\nclick pause_backtomenu\nwait 5.8\nexpect-scene 2\n"
        "click playsettings_clickopen\nclick playsettings_clickplay\nwait 6.2\nexpect-scene 3\nexpect vanCargo 0");
}
