/*
 * Converts item placements between a map's scene JSON and the location records of the catalogue,
 * in both directions. Saving reads the item copies in the scene, collects new locations and
 * errors, and touches the catalogue only once the whole scene has passed. Loading does the
 * reverse: it strips old copies from the scene and adds one for each stored location of the map.
 * Both share the helpers that recognise an item and find a component by its type name.
 */
#include "src/items/ItemLocationsAuthoring.h"

#include <map>

#include "src/core/ItemNames.h"

using Json = nlohmann::ordered_json;

namespace ItemLocationsAuthoring {
namespace {

Json* FindComponent(Json& object, const char* type) {
    // The contains test must come first: operator[] on a mutable object would insert a null
    // "components" entry into the user's scene.
    if (!object.contains("components") || !object["components"].is_array()) return nullptr;
    for (Json& component : object["components"])
        if (component.value("type", "") == type) return &component;
    return nullptr;
}

const Json* FindComponent(const Json& object, const char* type) {
    // The cast holds because the other overload only reads; should it ever write, const callers
    // would see their JSON change.
    return FindComponent(const_cast<Json&>(object), type);
}

Json* PuzleItems(Json& catalogue) {
    if (!catalogue.contains("objects")) return nullptr;
    // The first object with the manager decides: without puzleItems there the result is nullptr,
    // and later objects are not tried. The pointer leads into the catalogue itself, so writes
    // through it change the caller's JSON.
    for (Json& object : catalogue["objects"])
        if (Json* manager = FindComponent(object, "InteractableItemsManager"))
            return manager->contains("puzleItems") ? &(*manager)["puzleItems"] : nullptr;
    return nullptr;
}

Json Vec(const Json& object, const char* key) {
    return object.contains(key) ? object[key] : Json::array({0, 0, 0});
}

// The item an object of the scene is a copy of: its PuzleItemBehaviour's itemName, else the record whose
// template the object instantiates; "" when it is no item.
std::string ItemOf(const Json& object, const Json& records) {
    if (const Json* item = FindComponent(object, "PuzleItemBehaviour"); item && item->contains("itemName"))
        return (*item)["itemName"].get<std::string>();
    const std::string prefab = object.value("prefab", "");
    // Without this exit, an object with no prefab would match the first record that has no
    // template, since both read as "", and plain scenery would count as an item.
    if (prefab.empty()) return {};
    for (const Json& record : records)
        if (record.value("puzleItemTemplate", "") == prefab) return record.value("name", "");
    return {};
}

void StripCopies(Json& scene, const Json& records) {
    Json kept = Json::array();
    for (Json& object : scene["objects"])
        if (ItemOf(object, records).empty()) kept.push_back(object);
    scene["objects"] = kept;
}

}  // namespace

Result SaveItemLocations(Json& scene, GameScene map, Json& catalogue, bool strip) {
    Result result;
    Json* records = PuzleItems(catalogue);
    if (!records || !scene.contains("objects")) {
        result.errors.push_back("the catalogue has no InteractableItemsManager with puzleItems, or the scene no objects");
        return result;
    }
    // The pointers lead into the scene's own array, so the objects must not be added to, removed
    // or reordered while this index is in use. Stripping therefore waits until the end.
    std::map<std::string, const Json*> byId;
    for (const Json& object : scene["objects"]) byId[object.value("id", "")] = &object;

    std::map<std::string, Json> found;  // item name -> new locations
    for (const Json& object : scene["objects"]) {
        const std::string name = ItemOf(object, *records);
        if (name.empty()) continue;
        const std::string id = object.value("id", "");
        PuzleItemName parsed = PuzleItemName::NONE;
        if (!Parse(name, parsed)) {
            result.errors.push_back("object '" + id + "': unknown item " + name);
            continue;
        }
        // A top-level copy keeps -1, a world position. A copy under a holder takes that holder's
        // ID, and its position is then local to it. Only the direct parent is looked at, so a copy
        // nested deeper is an error.
        int holderID = -1;
        if (object.contains("parent")) {
            const auto parent = byId.find(object["parent"].get<std::string>());
            const Json* holder = parent == byId.end() ? nullptr : FindComponent(*parent->second, "ItemHolderBehaviour");
            if (!holder) {
                result.errors.push_back("object '" + id +
                                        "': an item copy must lie at the top level or directly under an item holder");
                continue;
            }
            holderID = holder->value("ID", 0);
        }
        // The scene's "euler" becomes the catalogue's "rotation"; loading renames it back. A
        // missing vector is stored as [0, 0, 0].
        Json location = {{"scene", ToString(map)},
                         {"holderID", holderID},
                         {"startLocation", {{"position", Vec(object, "position")}, {"rotation", Vec(object, "euler")}}}};
        found[name].push_back(location);
        // Counts copies, not different items: two copies of one item give 2 and become two
        // candidate places.
        ++result.itemsFound;
    }
    // Both exits come before the first write, so a failed save leaves catalogue and scene as they
    // were.
    if (!result.errors.empty()) return result;
    if (result.itemsFound == 0) {
        result.errors.push_back("La lista de items está vacía!");
        return result;
    }
    const std::string mapName = ToString(map);
    // Other maps' locations keep their order and come first, then this map's new ones. Locations
    // [A on this map, B on another] with two copies placed become [B, copy 1, copy 2]; with no
    // copy of the item placed, only [B] is left.
    for (Json& record : *records) {
        Json kept = Json::array();
        if (record.contains("locations"))
            for (const Json& location : record["locations"])
                if (location.value("scene", "") != mapName) kept.push_back(location);
        if (const auto placed = found.find(record.value("name", "")); placed != found.end())
            for (const Json& location : placed->second) kept.push_back(location);
        record["locations"] = kept;
    }
    if (strip) StripCopies(scene, *records);
    result.ok = true;
    return result;
}

Result LoadItemLocations(Json& scene, GameScene map, const Json& catalogue) {
    Result result;
    // PuzleItems needs a mutable catalogue, so it works on a copy. The records pointer leads into
    // that copy, which must live as long as the loop below.
    Json copy = catalogue;
    const Json* records = PuzleItems(copy);
    if (!records || !scene.contains("objects")) {
        result.errors.push_back("the catalogue has no InteractableItemsManager with puzleItems, or the scene no objects");
        return result;
    }
    StripCopies(scene, *records);
    // Holds ids as strings rather than pointers, because the copies pushed into the scene below
    // can move its objects in memory. If two holders share an ID, the later one wins.
    std::map<int, std::string> holderObjects;
    for (const Json& object : scene["objects"])
        if (const Json* holder = FindComponent(object, "ItemHolderBehaviour"))
            holderObjects[holder->value("ID", 0)] = object.value("id", "");
    const std::string mapName = ToString(map);
    for (const Json& record : *records) {
        const std::string prefab = record.value("puzleItemTemplate", "");
        if (prefab.empty() || !record.contains("locations")) continue;
        int index = 0;
        for (const Json& location : record["locations"]) {
            if (location.value("scene", "") != mapName) continue;
            const std::string name = record.value("name", "");
            // The index is used up even when the holder is then not found: of three locations
            // whose second fails, the ids end in _0 and _2. For the name, rfind gives npos when
            // the prefab has no slash, and npos + 1 is 0, so the whole prefab name is kept.
            Json object = {{"id", "editor_item_" + name + "_" + std::to_string(index++)},
                           {"name", "Editor-PuzleItem_" + prefab.substr(prefab.rfind('/') + 1)},
                           {"prefab", prefab}};
            const int holderID = location.value("holderID", -1);
            if (holderID != -1) {
                const auto holder = holderObjects.find(holderID);
                if (holder == holderObjects.end()) {
                    // A missing holder skips just this location. The other copies still go into
                    // the scene, but ok ends up false.
                    result.errors.push_back(name + ": no holder with ID " + std::to_string(holderID) + " in the scene");
                    continue;
                }
                object["parent"] = holder->second;
            }
            const Json start = location.value("startLocation", Json::object());
            object["position"] = Vec(start, "position");
            object["euler"] = Vec(start, "rotation");
            scene["objects"].push_back(object);
            ++result.itemsFound;
        }
    }
    result.ok = result.errors.empty();
    return result;
}

}  // namespace ItemLocationsAuthoring
