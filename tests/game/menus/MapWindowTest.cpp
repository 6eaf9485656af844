// The game's table of maps and the van's map window on the real maps: every map named in every
// language, the travel message reading its names from the table, bad table entries left out, and the
// way home with the spare keys in hand.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/localization/LocalizationManager.h"
#include "engine/serialize/ContentFolder.h"
#include "src/core/MapNameTable.h"
#include "src/core/SceneTable.h"
#include "src/core/UiKeys.h"
#include "src/flow/GameManager.h"
#include "src/items/InteractableItemsManager.h"
#include "src/items/PlayerHand.h"
#include "src/items/PuzleItemBehaviour.h"
#include "src/menus/SelectMapWindowController.h"
#include "tests/game/flow/NewGame.h"

using namespace engine;

namespace {

const char* const kLanguages[] = {"English", "Spanish", "Russian", "Portuguese", "German", "Chinese", "French"};

std::string DefaultTable() { return ContentFolder::Path("tables/map_names.json"); }

// A table written to a temporary file and read in place of the game's; the game's comes back after.
class MapTableFile : public ::testing::Test {
protected:
    void TearDown() override {
        MapNameTable::Load(DefaultTable());
        if (!path.empty()) std::remove(path.c_str());
    }
    void Use(const std::string& json) {
        path = ::testing::TempDir() + "map_names_test.json";
        std::ofstream(path) << json;
        MapNameTable::Load(path);
    }
    std::string path;
};

// Every place the van goes is in the table, under its own build index, with a name and a description
// the player can read in each language, and an icon.
TEST(MapTable, EveryMapOfTheBuildListHasItsTermsInEveryLanguage) {
    HeadlessHost host;  // reads the translations
    MapNameTable::Load(DefaultTable());
    int maps = 0;
    for (const SceneTable::Entry& entry : SceneTable::Get().entries()) {
        if (!entry.map) continue;
        ++maps;
        ASSERT_TRUE(entry.gameScene);
        const MapRecord* record = MapNameTable::Find(*entry.gameScene);
        ASSERT_NE(record, nullptr) << entry.name;
        EXPECT_EQ(record->buildIndex, entry.buildIndex) << entry.name;
        EXPECT_EQ(MapNameTable::NameKey(entry.buildIndex), record->nameKey);
        EXPECT_FALSE(record->icon.empty()) << entry.name;
        for (const std::string& term : {record->nameKey, record->descriptionKey})
            for (const char* language : kLanguages)
                EXPECT_TRUE(LocalizationManager::HasTranslation(term, language)) << term << " in " << language;
    }
    EXPECT_EQ(maps, static_cast<int>(MapNameTable::Maps().size())) << "the table lists only maps";
}

struct BadEntryCase {
    const char* entry;
    const char* warning;
};

class MapTableBadEntry : public MapTableFile, public ::testing::WithParamInterface<BadEntryCase> {};

// A bad entry is named in a warning and left out; the good one beside it still counts.
TEST_P(MapTableBadEntry, IsLeftOutAndTheRestKept) {
    HeadlessHost host;
    const BadEntryCase& c = GetParam();
    Use(std::string(R"({"maps": [)") + c.entry +
        R"(, {"buildIndex": 7, "scene": "PARQUE", "nameKey": "map_PARQUE"}]})");
    EXPECT_TRUE(host.LogContains(c.warning)) << c.warning;
    ASSERT_EQ(MapNameTable::Maps().size(), 1u);
    EXPECT_TRUE(MapNameTable::Maps()[0].scene == GameScene::PARQUE);
}

INSTANTIATE_TEST_SUITE_P(
    Entries, MapTableBadEntry,
    ::testing::Values(BadEntryCase{R"({"buildIndex": 4})", "each map needs buildIndex and nameKey"},
                      BadEntryCase{R"({"buildIndex": 4, "scene": "PARQUE", "nameKey": "map_CASETA"})",
                                   "map_CASETA: scene PARQUE is not at build index 4"},
                      BadEntryCase{R"({"buildIndex": 4, "scene": "MOON", "nameKey": "map_CASETA"})",
                                   "map_CASETA: unknown scene \"MOON\""}));

// The travel message and the window name a map by the table's term: a table that calls the hut the
// park is what both show.
class MapTableTravel : public NewGame {
protected:
    void TearDown() override {
        NewGame::TearDown();
        MapNameTable::Load(DefaultTable());
        std::remove(path.c_str());
    }
    std::string path = ::testing::TempDir() + "map_names_travel.json";
};

TEST_F(MapTableTravel, TheTravelMessageAndTheWindowNameTheMapFromTheTable) {
    std::ofstream(path) << R"({"maps": [{"buildIndex": 4, "scene": "CASETA", "nameKey": "map_PARQUE"}]})";
    MapNameTable::Load(path);
    Run("travel CASETA\nwait 3.05\nexpect transitionMessage \"Travelling to Park...\"\nwait 6\nexpect-scene 4");
    Run("puzzle-action READ_MAP\nexpect mapWindowName.CASETA Park\nexpect mapWindowSelected CASETA");
}

using MapWindowKeys = NewGame;

PuzleItemBehaviour* SpareKeys() {
    for (const Ref<PuzleItemBehaviour>& item : InteractableItemsManager::instance->puzleItemInstances)
        if (item && item->itemName == PuzleItemName::LLAVES_REPUESTO) return item.get();
    return nullptr;
}

// No map puts the spare keys in the player's hand yet: the test hands them over as the catalogue's
// own live item. With them held the neighbourhood is taken and the game is won.
TEST_F(MapWindowKeys, TheNeighbourhoodWithTheSpareKeysInHandCompletesTheGame) {
    Run("travel ALMACEN\nwait 6\nexpect-scene 6\npuzzle-action READ_MAP\ndrag-maps 1400 0.5\nwait 0.5");
    ASSERT_TRUE(InteractableItemsManager::instance);
    PuzleItemBehaviour* keys = SpareKeys();
    ASSERT_NE(keys, nullptr);
    PlayerHand::Set(keys, true);
    ASSERT_EQ(Probe("heldItem"), "LLAVES_REPUESTO");
    ASSERT_FALSE(GameManager::instance->gameCompleted);

    Run("click mapselection_clickitem_barrio\nexpect-log Map selected: BARRIO\nexpect mapWindowOpen false\n"
        "expect mapWindowRefused \"\"\nexpect gameplayState Ending");
    EXPECT_TRUE(GameManager::instance->gameCompleted);
    Run("wait 4\nexpect-scene 3");
}

// Another item in hand is no key: refused as with empty hands.
TEST_F(MapWindowKeys, AnotherHeldItemIsRefused) {
    Run("travel ALMACEN\nwait 6\nexpect-scene 6\npuzzle-action READ_MAP\ndrag-maps 1400 0.5\nwait 0.5");
    for (const Ref<PuzleItemBehaviour>& item : InteractableItemsManager::instance->puzleItemInstances)
        if (item && item->itemName == PuzleItemName::LLAVE_GUARDA) PlayerHand::Set(item.get(), true);
    ASSERT_EQ(Probe("heldItem"), "LLAVE_GUARDA");
    Run("click mapselection_clickitem_barrio\nexpect mapWindowRefused BARRIO\nexpect mapWindowOpen true");
    EXPECT_FALSE(GameManager::instance->gameCompleted);
}

// A click that names no map entry closes the window with the error and goes nowhere.
TEST_F(MapWindowKeys, AClickWithoutAMapEntryClosesTheWindow) {
    struct Case {
        bool object;
        const char* error;
    };
    for (const Case c : {Case{false, "El item es null"}, Case{true, "El item no es un botón de map item"}}) {
        Run("allow-error \"El item\"\npuzzle-action READ_MAP\nexpect mapWindowOpen true");
        GameObject* notAnEntry = c.object ? &SelectMapWindowController::instance->gameObject() : nullptr;
        const size_t mark = host->log().size();
        ASSERT_TRUE(UiKeys::Dispatch("mapselection_clickitem", notAnEntry));
        EXPECT_TRUE(host->LogContains(c.error, mark)) << c.error;
        EXPECT_EQ(Probe("mapWindowOpen"), "false");
        EXPECT_EQ(Probe("gameplayState"), "Starting") << "no trip";
    }
}

}  // namespace
