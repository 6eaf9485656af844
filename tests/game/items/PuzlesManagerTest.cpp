/*
 * Checks the puzzle registry: completion limited to the current map, the card picked from the
 * worker index, the lever draw and the hint-zone tracking. The fixture loads a scene in a seeded
 * host, creates the two flow managers before the registry, and fills the registry's lists before
 * the first step. The tests then call the registry directly and read its public fields. gtest
 * builds a fresh fixture for each test, so a completion in one cannot affect another.
 */
#include <gtest/gtest.h>

#include <array>
#include <map>

#include "app/host/HeadlessHost.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "src/flow/GameManager.h"
#include "src/flow/TransitionManager.h"
#include "src/items/PuzlesManager.h"

using namespace engine;

namespace {

// A registry with a few puzzles of two maps, in a game whose current map is the warehouse.
class PuzlesManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A failed load ends SetUp here, and gtest then skips the test body, which would otherwise
        // dereference the null registry.
        ASSERT_TRUE(host.LoadScene(6));  // ALMACEN
        GameObject::Create("transitions").AddComponent<TransitionManager>();
        GameObject::Create("game").AddComponent<GameManager>();
        registry = &GameObject::Create("puzles").AddComponent<PuzlesManager>();
        registry->trabajadores = {"a", "b", "c", "d", "e", "f", "g"};
        // Order matters: the completion test reaches the two READ_MAP records by index, 2 for
        // ALMACEN and 3 for PARQUE. HIDE_DOG_HOUSE must stay out of the list, as two tests use it
        // as the puzzle without a record.
        registry->puzles = {{GameScene::ALMACEN, PuzleName::CUT_WIRE, "", "", "", false},
                            {GameScene::PARQUE, PuzleName::ACTIVAR_GRUA, "", "", "", false},
                            {GameScene::ALMACEN, PuzleName::READ_MAP, "", "", "", false},
                            {GameScene::PARQUE, PuzleName::READ_MAP, "", "", "", false}};
        host.Step();
    }
    static HeadlessOptions Seeded() {
        HeadlessOptions options;
        options.seed = 11;
        return options;
    }
    HeadlessHost host{Seeded()};
    PuzlesManager* registry = nullptr;
};

TEST_F(PuzlesManagerTest, CompletesOnlyPuzzlesOfTheCurrentMap) {
    registry->OnCompletePuzle(PuzleName::CUT_WIRE);
    EXPECT_TRUE(registry->IsCompleted(PuzleName::CUT_WIRE));

    LogCapture log;
    registry->OnCompletePuzle(PuzleName::ACTIVAR_GRUA);
    EXPECT_FALSE(registry->IsCompleted(PuzleName::ACTIVAR_GRUA));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "No se ha encontrado el puzle ACTIVAR_GRUA en la lista"));

    // READ_MAP exists on both maps: the warehouse's record is the one marked.
    registry->OnCompletePuzle(PuzleName::READ_MAP);
    EXPECT_TRUE(registry->puzles[2].completed);
    EXPECT_FALSE(registry->puzles[3].completed);

    registry->ResetData();
    EXPECT_FALSE(registry->IsCompleted(PuzleName::CUT_WIRE));
    EXPECT_FALSE(registry->IsCompleted(PuzleName::HIDE_DOG_HOUSE)) << "no record reads as unsolved";
}

TEST_F(PuzlesManagerTest, WorkerIndexPicksTheIdentityCard) {
    // Indexes 0 to 6 map to cards 1 to 7; index 7, one past the last worker, must fall back to
    // card 1.
    const std::array<PuzleItemName, 8> cards = {
        PuzleItemName::TARJETA_IDENTIFICACION_1, PuzleItemName::TARJETA_IDENTIFICACION_2,
        PuzleItemName::TARJETA_IDENTIFICACION_3, PuzleItemName::TARJETA_IDENTIFICACION_4,
        PuzleItemName::TARJETA_IDENTIFICACION_5, PuzleItemName::TARJETA_IDENTIFICACION_6,
        PuzleItemName::TARJETA_IDENTIFICACION_7, PuzleItemName::TARJETA_IDENTIFICACION_1};
    for (int id = 0; id < 8; ++id) {
        registry->idTrabajador = id;
        EXPECT_EQ(registry->GetCardItemById(), cards[static_cast<size_t>(id)]) << id;
    }
    registry->idTrabajador = 6;
    EXPECT_EQ(static_cast<int>(registry->GetCardItemById()), 16);
}

// Levers 1 and 2 are fair coins; lever 3 is forced up when both are down, so the combination "only
// lever 3" comes twice as often as any other, and "all down" never.
TEST_F(PuzlesManagerTest, LeverCombinationDistribution) {
    std::map<int, int> counts;
    // With 8000 games the expected counts are 2000 ± 240 for "only lever 3" and 1000 ± 200 for
    // each other possible combination, about six standard deviations or more, so chance alone
    // hardly ever breaks the limits.
    constexpr int kGames = 8000;
    for (int i = 0; i < kGames; ++i) {
        registry->OnStartGame();
        ASSERT_GE(registry->idTrabajador, 0);
        ASSERT_LT(registry->idTrabajador, 7);
        // Packs the levers into three bits: lever 1 is worth 4, lever 2 is 2 and lever 3 is 1, so
        // levers 1 and 3 up count under 5.
        ++counts[(registry->lever1 ? 4 : 0) | (registry->lever2 ? 2 : 0) | (registry->lever3 ? 1 : 0)];
    }
    EXPECT_EQ(counts[0], 0);
    EXPECT_NEAR(counts[1], kGames / 4, kGames * 0.03);
    for (int combination : {2, 3, 4, 5, 6, 7}) EXPECT_NEAR(counts[combination], kGames / 8, kGames * 0.025) << combination;
}

TEST_F(PuzlesManagerTest, HintZonesIgnoreSolvedAndUnknownPuzzles) {
    registry->OnEnterPuzleTrigger(PuzleName::CUT_WIRE);
    EXPECT_EQ(registry->playerNearPuzle, PuzleName::CUT_WIRE);
    registry->OnCompletePuzle(PuzleName::CUT_WIRE);
    registry->OnLeavePuzleTrigger(PuzleName::CUT_WIRE);
    EXPECT_EQ(registry->playerNearPuzle, PuzleName::CUT_WIRE) << "a solved puzzle's zone changes nothing";
    registry->OnEnterPuzleTrigger(PuzleName::HIDE_DOG_HOUSE);
    EXPECT_EQ(registry->playerNearPuzle, PuzleName::CUT_WIRE);
    // An unsolved puzzle with a record replaces the remembered one, and leaving its zone clears
    // the value to NONE.
    registry->OnEnterPuzleTrigger(PuzleName::READ_MAP);
    EXPECT_EQ(registry->playerNearPuzle, PuzleName::READ_MAP);
    registry->OnLeavePuzleTrigger(PuzleName::READ_MAP);
    EXPECT_EQ(registry->playerNearPuzle, PuzleName::NONE);
}

}  // namespace
