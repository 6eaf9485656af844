/*
 * Reads the table of web addresses from a JSON object into a name-to-address map, dropping entries
 * that fail the address check. Get loads the table once and every later call shares that result,
 * while Url looks up one name.
 */
#include "src/core/GameLinks.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/serialize/ContentFolder.h"
#include "engine/serialize/JsonFile.h"

using namespace engine;

namespace {
constexpr size_t kLinksFileCap = 64 * 1024;
}

GameLinks GameLinks::Load(const std::string& path) {
    GameLinks links;
    nlohmann::json json;
    std::string error;
    // The error text stays empty when the file parses but its root is, say, an array, which is why
    // the warning has two wordings.
    if (!JsonFile::Read(path, json, error, kLinksFileCap) || !json.is_object()) {
        Log::Warning("Links file " + path + ": " + (error.empty() ? "not a JSON object" : error));
        return links;
    }
    for (const auto& [name, value] : json.items()) {
        if (!name.empty() && name[0] == '_') continue;  // comments
        // The type test must come first, because get<std::string> throws on a value that is not a
        // string.
        if (!value.is_string() || !Application::IsOpenableUrl(value.get<std::string>())) {
            Log::Warning("Links file " + path + ": field '" + name + "' is not an http or https address; skipped");
            continue;
        }
        links.urls[name] = value.get<std::string>();
    }
    // Copied after the loop, once the map is full; a skipped or absent entry leaves the field
    // empty.
    links.rateUrl = links.Url("rateUrl");
    links.chapterTwoStoreUrl = links.Url("chapterTwoStoreUrl");
    for (const char* needed : {"rateUrl", "chapterTwoStoreUrl"})
        if (links.urls.count(needed) == 0) Log::Warning(std::string("Links file ") + path + ": field '" + needed + "' is missing or not text");
    return links;
}

std::string GameLinks::Url(const std::string& name) const {
    const auto it = urls.find(name);
    return it == urls.end() ? std::string() : it->second;
}

const GameLinks& GameLinks::Get() {
    static const GameLinks links = Load(ContentFolder::Path("tables/links.json"));
    return links;
}
