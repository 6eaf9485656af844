/*
 * Checks how item copies placed in a scene document are turned into catalogue places for one map,
 * and back again. Both documents are plain JSON built by small helpers, and the functions under
 * test edit them in place, so no host or live scene is needed. One test saves and then loads with
 * the same two documents; the other feeds scenes that must be refused and compares both documents
 * with fresh ones.
 */
#include <gtest/gtest.h>

#include "src/items/ItemLocationsAuthoring.h"

using Json = nlohmann::ordered_json;

namespace {

// Each call parses a new copy, so a second call can serve as the untouched original in a
// comparison. ROPE has a place in two maps and MAP in one, which separates replacing a map's
// places from clearing them.
Json Catalogue() {
    return Json::parse(R"({"objects": [{"id": "items", "components": [{"type": "InteractableItemsManager",
        "puzleItems": [
          {"name": "ROPE", "puzleItemTemplate": "items/Rope", "locations": [
             {"scene": "BARRIO", "holderID": -1, "startLocation": {"position": [9, 9, 9], "rotation": [0, 0, 0]}},
             {"scene": "CASETA", "holderID": -1, "startLocation": {"position": [5, 5, 5], "rotation": [0, 0, 0]}}]},
          {"name": "MAP", "puzleItemTemplate": "items/Map", "locations": [
             {"scene": "BARRIO", "holderID": -1, "startLocation": {"position": [1, 1, 1], "rotation": [0, 0, 0]}}]}]}]}]})");
}

// The extra text is pasted inside the objects array after rope_b, so it must be empty or begin
// with a comma.
Json Scene(const char* extra) {
    return Json::parse(std::string(R"({"objects": [
        {"id": "jacket", "components": [{"type": "ItemHolderBehaviour", "ID": 2}]},
        {"id": "table"},
        {"id": "rope_a", "prefab": "items/Rope", "position": [1, 0, 2], "euler": [0, 45, 0]},
        {"id": "rope_b", "prefab": "items/Rope", "parent": "jacket", "position": [0, 0.1, 0]})") + extra + "]}");
}

// Returns a reference into the given catalogue, which must outlive it. Record 0 is ROPE and record
// 1 is MAP.
const Json& Locations(const Json& catalogue, int record) {
    return catalogue["objects"][0]["components"][0]["puzleItems"][static_cast<size_t>(record)]["locations"];
}

// Saving one map replaces that map's places of every item (an item with no copy loses them) and leaves
// the other maps' alone; the copies leave the scene.
TEST(ItemLocationsAuthoring, SaveReplacesTheMapsPlaces) {
    Json catalogue = Catalogue();
    Json scene = Scene("");
    const auto result = ItemLocationsAuthoring::SaveItemLocations(scene, GameScene::BARRIO, catalogue, true);
    ASSERT_TRUE(result.ok);
    EXPECT_EQ(result.itemsFound, 2);
    const Json& rope = Locations(catalogue, 0);
    // Two places, less the old BARRIO one, plus the two rope copies, make three. The kept CASETA
    // place comes first and the new ones follow in scene order.
    ASSERT_EQ(rope.size(), 3u);
    EXPECT_EQ(rope[0]["scene"], "CASETA");
    EXPECT_EQ(rope[1]["holderID"], -1);
    EXPECT_EQ(rope[1]["startLocation"]["position"], Json::parse("[1, 0, 2]"));
    EXPECT_EQ(rope[1]["startLocation"]["rotation"], Json::parse("[0, 45, 0]"));
    EXPECT_EQ(rope[2]["holderID"], 2) << "a copy under a holder is a place in that holder, in its local frame";
    EXPECT_EQ(rope[2]["startLocation"]["position"], Json::parse("[0, 0.1, 0]"));
    EXPECT_TRUE(Locations(catalogue, 1).empty()) << "no map copy was placed in the neighbourhood";
    // Of the four objects only jacket and table stay; the holder is not a copy, though one lay
    // under it.
    EXPECT_EQ(scene["objects"].size(), 2u);

    // Loading puts the copies back where they were saved.
    const auto loaded = ItemLocationsAuthoring::LoadItemLocations(scene, GameScene::BARRIO, catalogue);
    ASSERT_TRUE(loaded.ok);
    EXPECT_EQ(loaded.itemsFound, 2);
    ASSERT_EQ(scene["objects"].size(), 4u);
    // The copies are appended in the order of their places, so index 2 is the top-level rope and
    // index 3 the one whose holderID 2 leads back to jacket.
    EXPECT_EQ(scene["objects"][3]["parent"], "jacket");
    EXPECT_EQ(scene["objects"][3]["name"], "Editor-PuzleItem_Rope");
}

// Each bad object is added to a scene that also holds two good ropes, so the unchanged catalogue
// shows that one error stops the whole save and not just its own item.
TEST(ItemLocationsAuthoring, ErrorsChangeNothing) {
    struct Case {
        const char* what;
        const char* extra;
        const char* error;
    };
    const Case cases[] = {
        {"a copy under a plain object", R"(, {"id": "bad", "prefab": "items/Map", "parent": "table"})",
         "object 'bad': an item copy must lie at the top level or directly under an item holder"},
        {"an unknown item name", R"(, {"id": "odd", "components": [{"type": "PuzleItemBehaviour", "itemName": "SOFA"}]})",
         "object 'odd': unknown item SOFA"},
    };
    for (const Case& c : cases) {
        Json catalogue = Catalogue();
        Json scene = Scene(c.extra);
        const auto result = ItemLocationsAuthoring::SaveItemLocations(scene, GameScene::BARRIO, catalogue, true);
        EXPECT_FALSE(result.ok) << c.what;
        ASSERT_EQ(result.errors.size(), 1u) << c.what;
        EXPECT_EQ(result.errors[0], c.error);
        EXPECT_EQ(catalogue, Catalogue()) << c.what;
        EXPECT_EQ(scene, Scene(c.extra)) << c.what;
    }
    Json catalogue = Catalogue();
    // A scene with no copies is refused. By the replacing rule it would otherwise wipe this map's
    // places from every item.
    Json empty = Json::parse(R"({"objects": [{"id": "table"}]})");
    const auto result = ItemLocationsAuthoring::SaveItemLocations(empty, GameScene::BARRIO, catalogue, true);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.errors.at(0), "La lista de items está vacía!");
    EXPECT_EQ(catalogue, Catalogue());
}

}  // namespace
