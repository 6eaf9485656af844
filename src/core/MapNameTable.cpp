#include "src/core/MapNameTable.h"

#include <map>
#include <set>

#include "engine/core/Log.h"
#include "engine/serialize/ContentFolder.h"
#include "engine/serialize/JsonFile.h"

using namespace engine;

namespace {
std::map<int, std::string>& Names() {
    static std::map<int, std::string> names;
    return names;
}
bool loaded = false;
}  // namespace

bool MapNameTable::Load(const std::string& path) {
    loaded = true;
    Names().clear();
    nlohmann::json json;
    std::string error;
    if (!JsonFile::Read(path, json, error, 64 * 1024)) {
        Log::Warning("map names: " + ContentFolder::Display(path) + ": " + error);
        return false;
    }
    if (!json.contains("maps") || !json["maps"].is_array()) {
        Log::Warning("map names: " + ContentFolder::Display(path) + ": field 'maps' must be a list");
        return false;
    }
    for (const auto& entry : json["maps"]) {
        if (!entry.is_object() || !entry.contains("buildIndex") || !entry["buildIndex"].is_number_integer() ||
            !entry.contains("nameKey") || !entry["nameKey"].is_string()) {
            Log::Warning("map names: " + ContentFolder::Display(path) + ": each map needs buildIndex and nameKey");
            continue;
        }
        Names()[entry["buildIndex"].get<int>()] = entry["nameKey"].get<std::string>();
    }
    return true;
}

std::string MapNameTable::NameKey(int buildIndex) {
    if (!loaded) Load(ContentFolder::Path("tables/map_names.json"));
    const auto found = Names().find(buildIndex);
    if (found != Names().end()) return found->second;
    static std::set<int> warned;
    if (warned.insert(buildIndex).second) Log::Warning("map names: no map at build index " + std::to_string(buildIndex));
    return {};
}
