/*
 * Keeps the map table as one process-wide list, filled from JSON on first use and searched
 * linearly by scene or by build index. Load checks each entry, asking SceneTable which scene sits
 * at its build index, and keeps the good ones in file order. Find and NameKey go through Maps,
 * which triggers the first load, so callers need no set-up call. The reference from Maps and the
 * pointer from Find lead into the shared list, so a pointer kept across another Load is no longer
 * valid.
 */
#include "src/core/MapNameTable.h"

#include <set>

#include "engine/core/Log.h"
#include "engine/serialize/ContentFolder.h"
#include "engine/serialize/JsonFile.h"
#include "src/core/SceneTable.h"

using namespace engine;

namespace {
std::vector<MapRecord>& Records() {
    static std::vector<MapRecord> records;
    return records;
}
bool loaded = false;

// Load raises the flag before it reads, so a missing or broken file is tried and logged once here;
// after that the table stays empty until someone calls Load directly.
void EnsureLoaded() {
    if (!loaded) MapNameTable::Load(ContentFolder::Path("tables/map_names.json"));
}

bool IsText(const nlohmann::json& entry, const char* field) {
    return entry.contains(field) && entry[field].is_string();
}

// Alpha starts at 1, so [0.2, 0.4, 0.6] gives an opaque colour and a fourth number replaces that
// 1. The numbers are not clamped.
std::optional<Color> ReadColor(const nlohmann::json& value) {
    if (!value.is_array() || value.size() < 3 || value.size() > 4) return std::nullopt;
    float c[4] = {1.f, 1.f, 1.f, 1.f};
    for (size_t i = 0; i < value.size(); ++i) {
        if (!value[i].is_number()) return std::nullopt;
        c[i] = value[i].get<float>();
    }
    return Color(c[0], c[1], c[2], c[3]);
}

// The map's GameScene: its own field when given (checked against the build list: `problem` says why
// they disagree), else the build list's, if any.
std::optional<GameScene> SceneOf(const nlohmann::json& entry, int buildIndex, std::string& problem) {
    // Empty both for an index the build list lacks and for a listed scene without a GameScene. In
    // either case a scene named by the entry is accepted as it stands.
    const std::optional<GameScene> listed = SceneTable::Get().SceneAt(buildIndex);
    if (!IsText(entry, "scene")) return listed;
    GameScene named = GameScene::MENU;
    if (!Parse(entry["scene"].get<std::string>(), named)) {
        problem = "unknown scene \"" + entry["scene"].get<std::string>() + "\"";
        return std::nullopt;
    }
    // If the entry says CASETA but the build list has BARRIO at that index, the result is a
    // problem text and the caller drops the entry.
    if (listed && *listed != named) {
        problem = "scene " + ToString(named) + " is not at build index " + std::to_string(buildIndex);
        return std::nullopt;
    }
    return named;
}
}  // namespace

bool MapNameTable::Load(const std::string& path) {
    loaded = true;
    // Cleared before reading, so a failed load leaves an empty table rather than the previous one.
    Records().clear();
    const std::string where = "map names: " + ContentFolder::Display(path) + ": ";
    nlohmann::json json;
    std::string error;
    if (!JsonFile::Read(path, json, error, 64 * 1024)) {
        Log::Warning(where + error);
        return false;
    }
    if (!json.is_object() || !json.contains("maps") || !json["maps"].is_array()) {
        Log::Warning(where + "field 'maps' must be a list");
        return false;
    }
    for (const auto& entry : json["maps"]) {
        // The integer test guards the get<int> below: a value written as 3.0 is a float to the
        // JSON library and is refused.
        if (!entry.is_object() || !entry.contains("buildIndex") || !entry["buildIndex"].is_number_integer() ||
            !IsText(entry, "nameKey")) {
            Log::Warning(where + "each map needs buildIndex and nameKey");
            continue;
        }
        MapRecord record;
        record.buildIndex = entry["buildIndex"].get<int>();
        record.nameKey = entry["nameKey"].get<std::string>();
        std::string problem;
        record.scene = SceneOf(entry, record.buildIndex, problem);
        // An empty scene alone is no error; only a problem text rejects the entry.
        if (!problem.empty()) {
            Log::Warning(where + record.nameKey + ": " + problem);
            continue;
        }
        if (IsText(entry, "descriptionKey")) record.descriptionKey = entry["descriptionKey"].get<std::string>();
        if (IsText(entry, "icon")) record.icon = entry["icon"].get<std::string>();
        // A bad colour costs only the colour: the map is kept with the default white.
        if (entry.contains("iconColor")) {
            if (const auto color = ReadColor(entry["iconColor"])) record.iconColor = *color;
            else Log::Warning(where + record.nameKey + ": iconColor must be 3 or 4 numbers");
        }
        Records().push_back(record);
    }
    return true;
}

const std::vector<MapRecord>& MapNameTable::Maps() {
    EnsureLoaded();
    return Records();
}

const MapRecord* MapNameTable::Find(GameScene scene) {
    // An unset scene never equals a GameScene, so entries without one are passed over here.
    for (const MapRecord& record : Maps())
        if (record.scene == scene) return &record;
    return nullptr;
}

std::string MapNameTable::NameKey(int buildIndex) {
    for (const MapRecord& record : Maps())
        if (record.buildIndex == buildIndex) return record.nameKey;
    // insert reports true only for an index not yet in the set, which limits the warning to one
    // per index for the whole run, even after another Load.
    static std::set<int> warned;
    if (warned.insert(buildIndex).second) Log::Warning("map names: no map at build index " + std::to_string(buildIndex));
    return {};
}
