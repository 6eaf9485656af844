#include <map>
#include <set>

#include "engine/core/LayerMask.h"
#include "engine/core/Log.h"
#include "engine/localization/LocalizationManager.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "src/items/ItemHolderBehaviour.h"
#include "tests/game/items/ItemsTestMap.h"

using namespace engine;

namespace {

using CatalogueTest = ItemsTestMap;

// Each new game draws again: the guard's key goes only to the jacket drawn for the game, the slingshot
// always to its first place, any other item to one of its candidates, and every candidate comes up.
TEST_F(CatalogueTest, FirstMapDrawsStartPlaces) {
    std::set<int> jackets;
    std::set<float> mapPlaces;
    for (int game = 0; game < 60; ++game) {
        catalogue().ResetData();
        catalogue().Initialize(GameScene::CASETA, ItemHolderSceneController::instance->itemHolders, true);
        const PuzleItemData& key = data(PuzleItemName::LLAVE_GUARDA);
        ASSERT_TRUE(key.sceneLocation.has_value());
        EXPECT_EQ(key.sceneLocation->holderID, puzles().idChaqueta);
        jackets.insert(puzles().idChaqueta);
        // It sits in that jacket.
        const PuzleItemBehaviour& keyItem = item(PuzleItemName::LLAVE_GUARDA);
        ASSERT_TRUE(keyItem.currentHolder);
        EXPECT_EQ(keyItem.currentHolder->ID, puzles().idChaqueta);
        EXPECT_EQ(keyItem.transform().parent(), &keyItem.currentHolder->transform());

        const PuzleItemData& slingshot = data(PuzleItemName::TIRACHINAS);
        ASSERT_TRUE(slingshot.sceneLocation.has_value());
        EXPECT_EQ(slingshot.sceneLocation->scene, GameScene::CASETA) << "always its first location";

        const PuzleItemData& map = data(PuzleItemName::MAP);
        ASSERT_TRUE(map.sceneLocation.has_value());
        mapPlaces.insert(map.sceneLocation->startLocation.position.x);
        EXPECT_NEAR(item(PuzleItemName::MAP).transform().position().x, map.sceneLocation->startLocation.position.x, 1e-4f);
    }
    EXPECT_EQ(jackets, (std::set<int>{0, 1, 2}));
    EXPECT_EQ(mapPlaces, (std::set<float>{0.5f, 1.0f}));
    EXPECT_FALSE(data(PuzleItemName::KART).sceneLocation.has_value()) << "no template, no locations";
}

TEST_F(CatalogueTest, GuardKeyWithoutAJacketOfTheDrawHasNoStartPlace) {
    PuzleItemData& key = data(PuzleItemName::LLAVE_GUARDA);
    key.locations.erase(key.locations.begin() + 1);  // no place in jacket 1
    int placed = 0, unplaced = 0;
    for (int game = 0; game < 30; ++game) {
        catalogue().ResetData();
        catalogue().Initialize(GameScene::CASETA, ItemHolderSceneController::instance->itemHolders, true);
        if (puzles().idChaqueta == 1) {
            EXPECT_FALSE(key.sceneLocation.has_value());
            EXPECT_FALSE(item(PuzleItemName::LLAVE_GUARDA).gameObject().activeSelf());
            ++unplaced;
        } else {
            EXPECT_TRUE(item(PuzleItemName::LLAVE_GUARDA).gameObject().activeSelf());
            ++placed;
        }
    }
    EXPECT_GT(placed, 0);
    EXPECT_GT(unplaced, 0);
}

// Taken and dropped on one map: found on that spot when the player comes back, never shown elsewhere.
TEST_F(CatalogueTest, MovedItemStaysOnTheMapWhereItWasLeft) {
    Take(PuzleItemName::PIEDRA);
    ASSERT_EQ(Held(), PuzleItemName::PIEDRA);
    PlayerHand::Drop();
    host->StepSeconds(2.f);  // thrown, lands and rests
    PuzleItemBehaviour& stone = item(PuzleItemName::PIEDRA);
    const Vector3 rest = stone.transform().position();
    EXPECT_GT(Vector3::Distance(rest, Vector3(2, 0.05f, -1)), 0.5f) << "it was thrown away from its start";

    LogCapture log;
    ChangeMap(GameScene::BARRIO);
    EXPECT_FALSE(stone.gameObject().activeInHierarchy());
    EXPECT_TRUE(log.Contains("El item PIEDRA no corresponde a este escena"));
    EXPECT_EQ(data(PuzleItemName::PIEDRA).tempLocation.scene, GameScene::CASETA);

    ChangeMap(GameScene::CASETA);
    EXPECT_TRUE(log.Contains("2 - Colocar item PuzleItem_Stone"));
    EXPECT_TRUE(stone.gameObject().activeInHierarchy());
    EXPECT_LT(Vector3::Distance(stone.transform().position(), rest), 1e-3f);
    EXPECT_EQ(stone.transform().parent(), nullptr);
    EXPECT_TRUE(stone.rigidbody()->isKinematic);
}

// The item in the hand is not recorded or placed by the catalogue; the player carries it over.
TEST_F(CatalogueTest, ItemCarriedAcrossAChangeIsNotPlaced) {
    Take(PuzleItemName::ROPE);
    catalogue().FinishGameplayScene();
    PuzleItemData& rope = data(PuzleItemName::ROPE);
    EXPECT_EQ(rope.tempLocation.scene, GameScene::CASETA) << "taken here";
    EXPECT_NE(item(PuzleItemName::ROPE).transform().parent(), &catalogue().transform()) << "still in the hand";
    rope.travellingWithPlayer = true;  // what the player does with the held item when the map ends
    catalogue().OnGameplaySceneClosed();
    gameplay().scene = GameScene::ALMACEN;
    rope.tempLocation.scene = GameScene::ALMACEN;  // even a record naming the new map
    catalogue().Initialize(GameScene::ALMACEN, {}, false);
    EXPECT_FALSE(item(PuzleItemName::ROPE).gameObject().activeSelf());
}

// The whole change of map with the player's part: the held rope is parked with the catalogue, not placed
// on the next map, and back in the hand when the next map starts.
TEST_F(CatalogueTest, ItemCarriedAcrossAChangeIsBackInTheHand) {
    Take(PuzleItemName::ROPE);
    PlayerController& player = *PlayerController::instance;
    player.OnFinalize();
    catalogue().FinishGameplayScene();
    catalogue().OnGameplaySceneClosed();
    EXPECT_TRUE(data(PuzleItemName::ROPE).travellingWithPlayer);
    gameplay().scene = GameScene::ALMACEN;
    catalogue().Initialize(GameScene::ALMACEN, {}, false);
    EXPECT_FALSE(item(PuzleItemName::ROPE).gameObject().activeSelf());
    player.gameObject().SetActive(true);
    player.InitializeOnStartScene();
    host->Step();
    EXPECT_EQ(Held(), PuzleItemName::ROPE);
    EXPECT_TRUE(item(PuzleItemName::ROPE).gameObject().activeInHierarchy());
    EXPECT_FALSE(data(PuzleItemName::ROPE).travellingWithPlayer);
    EXPECT_EQ(data(PuzleItemName::ROPE).tempLocation.scene, GameScene::ALMACEN);
}

// An item in the van travels with it: the catalogue neither records nor places it (the van does), on
// any map; taking it out of the van clears the flag before the hand has it.
TEST_F(CatalogueTest, ItemsInTheVanAreLeftToTheVan) {
    Take(PuzleItemName::MAP);
    PlayerHand::Drop();
    host->StepSeconds(1.f);
    PuzleItemBehaviour& map = item(PuzleItemName::MAP);
    map.OnAddToVan();
    PuzleItemData& record = data(PuzleItemName::MAP);
    ASSERT_TRUE(record.insideVan);
    const Vector3 taken = record.tempLocation.position;
    catalogue().FinishGameplayScene();
    EXPECT_EQ(record.tempLocation.position, taken) << "not recorded by the catalogue";
    LogCapture log;
    ChangeMap(GameScene::PARQUE);
    EXPECT_TRUE(log.Contains("2 - Colocar item PuzleItem_Map"));
    EXPECT_FALSE(map.gameObject().activeSelf()) << "the van puts it in place";

    map.gameObject().SetActive(true);  // the van unloaded it here
    map.Interact();
    EXPECT_FALSE(record.insideVan);
    EXPECT_EQ(record.tempLocation.scene, GameScene::PARQUE);
    EXPECT_EQ(Held(), PuzleItemName::MAP);
}

struct UseCase {
    bool disableOnUse;
    bool shownAgain;
};

// A consumed item never comes back in the game; a used one that is not consumed keeps being placed.
class ConsumedItemTest : public ItemsTestMap, public ::testing::WithParamInterface<UseCase> {};

TEST_P(ConsumedItemTest, PlacedAgainOnlyWhenNotConsumed) {
    data(PuzleItemName::PIEDRA).disableOnUse = GetParam().disableOnUse;
    Take(PuzleItemName::PIEDRA);
    gameplay().OnUsePuzleItem(PuzleName::READ_TURN_CLOTHES, false);
    EXPECT_TRUE(data(PuzleItemName::PIEDRA).isUsed);
    EXPECT_EQ(Held(), GetParam().disableOnUse ? PuzleItemName::NONE : PuzleItemName::PIEDRA);
    if (!GetParam().disableOnUse) {
        PlayerHand::Drop();
        host->StepSeconds(1.f);
    }
    ChangeMap(GameScene::BARRIO);
    ChangeMap(GameScene::CASETA);
    EXPECT_EQ(item(PuzleItemName::PIEDRA).gameObject().activeSelf(), GetParam().shownAgain);
}

INSTANTIATE_TEST_SUITE_P(Items, ConsumedItemTest, ::testing::Values(UseCase{true, false}, UseCase{false, true}));

struct SlingshotCase {
    const char* what;
    bool moved;
    bool trapped;
    bool toWarehouse;
    const char* log;
};

class SlingshotTest : public ItemsTestMap, public ::testing::WithParamInterface<SlingshotCase> {};

// Leaving the neighbourhood before the enemy ever trapped the player there sends an unheld slingshot
// to the warehouse, as if never moved.
TEST_P(SlingshotTest, LeavingTheNeighbourhood) {
    const SlingshotCase& c = GetParam();
    gameplay().scene = GameScene::BARRIO;
    InteractableItemsManager::trappedPlayerOnBarrio = c.trapped;
    PuzleItemData& slingshot = data(PuzleItemName::TIRACHINAS);
    if (c.moved) {
        Take(PuzleItemName::TIRACHINAS);
        PlayerHand::Drop();
        host->StepSeconds(1.f);
    }
    LogCapture log;
    catalogue().FinishGameplayScene();
    InteractableItemsManager::trappedPlayerOnBarrio = false;
    ASSERT_TRUE(slingshot.sceneLocation.has_value());
    EXPECT_EQ(slingshot.sceneLocation->scene, c.toWarehouse ? GameScene::ALMACEN : GameScene::CASETA) << c.what;
    EXPECT_EQ(slingshot.isDirty, c.moved && !c.toWarehouse) << c.what;
    if (*c.log) EXPECT_TRUE(log.Contains(c.log)) << c.what;
    else EXPECT_FALSE(log.Contains("El tirachinas")) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Items, SlingshotTest,
    ::testing::Values(SlingshotCase{"moved and left", true, false, true, "El tirachinas saldrá en el almacén - 1"},
                      SlingshotCase{"never moved", false, false, true, "El tirachinas saldrá en el almacén - 2"},
                      SlingshotCase{"the enemy trapped the player", true, true, false, ""}));

TEST_F(CatalogueTest, HeldSlingshotIsLeftToThePlayer) {
    gameplay().scene = GameScene::BARRIO;
    Take(PuzleItemName::TIRACHINAS);
    catalogue().FinishGameplayScene();
    EXPECT_EQ(data(PuzleItemName::TIRACHINAS).sceneLocation->scene, GameScene::CASETA);
    EXPECT_TRUE(data(PuzleItemName::TIRACHINAS).isDirty);
}

// A used-up item is no longer the player's, so leaving the map in the controller's own order (the
// player first empties the hand, then the catalogue asks which item it held) finds the held slingshot,
// not the rope tied at the window earlier, and leaves it to the player.
TEST_F(CatalogueTest, UsedUpItemIsNoLongerThePlayers) {
    gameplay().scene = GameScene::BARRIO;
    Take(PuzleItemName::ROPE);
    gameplay().OnUsePuzleItem(PuzleName::PLACE_ROPE, false);
    ASSERT_TRUE(data(PuzleItemName::ROPE).consumed());
    EXPECT_FALSE(item(PuzleItemName::ROPE).playerOwned);

    Take(PuzleItemName::TIRACHINAS);
    ASSERT_EQ(Held(), PuzleItemName::TIRACHINAS);
    LogCapture log;
    gameplay().OnFinalizeGameplay();
    PuzleItemData& slingshot = data(PuzleItemName::TIRACHINAS);
    EXPECT_TRUE(slingshot.travellingWithPlayer);
    ASSERT_TRUE(slingshot.sceneLocation.has_value());
    EXPECT_EQ(slingshot.sceneLocation->scene, GameScene::CASETA)
        << "a held slingshot is not sent to the warehouse";
    EXPECT_TRUE(slingshot.isDirty);
    EXPECT_FALSE(log.Contains("El tirachinas"));
    EXPECT_EQ(catalogue().HeldItem(), &item(PuzleItemName::TIRACHINAS));
}

// Identity cards fill the worker's name in: cards 1-4 take workers 0-3, cards 5-7 workers 4-6.
TEST_F(CatalogueTest, IdentityCardNamesCarryTheirWorker) {
    ASSERT_TRUE(LocalizationManager::SetCurrentLanguage("English"));
    const std::string pattern = LocalizationManager::GetTranslation("item_TARJETA_IDENTIFICACION_name");
    ASSERT_NE(pattern.find("{0}"), std::string::npos);
    const std::pair<PuzleItemName, int> cards[] = {
        {PuzleItemName::TARJETA_IDENTIFICACION_1, 0}, {PuzleItemName::TARJETA_IDENTIFICACION_4, 3},
        {PuzleItemName::TARJETA_IDENTIFICACION_5, 4}, {PuzleItemName::TARJETA_IDENTIFICACION_7, 6}};
    catalogue().puzleItems.push_back({});
    for (const auto& [card, worker] : cards) {
        PuzleItemData& record = catalogue().puzleItems.back();
        record.name = card;
        record.nameKey = "item_TARJETA_IDENTIFICACION_name";
        std::string expected = pattern;
        expected.replace(expected.find("{0}"), 3, puzles().trabajadores.at(static_cast<size_t>(worker)));
        EXPECT_EQ(catalogue().GetCustomNameByKey(card), expected) << ToString(card);
    }
    EXPECT_EQ(catalogue().GetCustomNameByKey(PuzleItemName::ROPE), "Rope");
    EXPECT_EQ(item(PuzleItemName::ROPE).localizedName(), "Rope");
    EXPECT_EQ(catalogue().GetCustomNameByKey(PuzleItemName::BALON_RUGBY), "") << "no record here";
}

// Back to the menu: every item inactive, on "Interactable", kinematic, available, not the player's.
TEST_F(CatalogueTest, ResetDataForgetsTheGame) {
    Take(PuzleItemName::ROPE);
    Take(PuzleItemName::PIEDRA);  // throws the rope
    data(PuzleItemName::MAP).insideVan = true;
    host->StepSeconds(1.f);
    catalogue().ResetData();
    const int interactable = LayerMask::NameToLayer("Interactable");
    for (const Ref<PuzleItemBehaviour>& ref : catalogue().puzleItemInstances) {
        ASSERT_TRUE(ref);
        const PuzleItemBehaviour& live = *ref;
        const std::string name = ToString(live.itemName);
        EXPECT_FALSE(live.gameObject().activeSelf()) << name;
        EXPECT_EQ(live.gameObject().layer(), interactable) << name;
        EXPECT_TRUE(live.rigidbody()->isKinematic) << name;
        EXPECT_TRUE(live.interactionAvailable) << name;
        EXPECT_FALSE(live.playerOwned) << name;
        EXPECT_TRUE(live.collider()->enabled()) << name;
        const PuzleItemData& record = *live.data;
        EXPECT_FALSE(record.isDirty || record.isUsed || record.insideVan || record.travellingWithPlayer) << name;
        EXPECT_FALSE(record.sceneLocation.has_value()) << name;
        EXPECT_EQ(record.tempLocation.scene, GameScene::MENU) << name;
    }
}

TEST_F(CatalogueTest, LiveInstancesFollowTheTable) {
    // One per templated record, in table order, named after the template, parked under the catalogue.
    ASSERT_EQ(catalogue().puzleItemInstances.size(), 7u);
    EXPECT_EQ(catalogue().puzleItemInstances[0]->itemName, PuzleItemName::ROPE);
    EXPECT_EQ(catalogue().puzleItemInstances[0]->gameObject().name(), "PuzleItem_Rope");
    EXPECT_EQ(data(PuzleItemName::ROPE).instance.get(), &catalogue().puzleItemInstances[0]->gameObject());
    EXPECT_EQ(catalogue().GetPuzleItem(PuzleItemName::KART), nullptr);
    EXPECT_EQ(catalogue().GetPuzleItem(PuzleItemName::MONEDA), nullptr);
    EXPECT_EQ(catalogue().GetInteractableItemData(InteractableItemName::NOTA)->nameKey, "interactable_NOTA_name");
    // Placing put the pliers in the drawer, which carries them.
    EXPECT_EQ(item(PuzleItemName::ALICATES).transform().parent(), &GameObject::Find("drawer")->transform());
    EXPECT_EQ(Get<ItemHolderBehaviour>("drawer").puzleItems.size(), 1u);
    catalogue().OnGameplaySceneClosed();
    for (const Ref<PuzleItemBehaviour>& ref : catalogue().puzleItemInstances) {
        EXPECT_FALSE(ref->gameObject().activeSelf());
        EXPECT_EQ(ref->transform().parent(), &catalogue().transform());
    }
}

}  // namespace
