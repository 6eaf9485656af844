#include "src/core/GameLinks.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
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
    if (!JsonFile::Read(path, json, error, kLinksFileCap) || !json.is_object()) {
        Log::Warning("Links file " + path + ": " + (error.empty() ? "not a JSON object" : error));
        return links;
    }
    auto read = [&](const char* key, std::string& out) {
        const auto it = json.find(key);
        if (it != json.end() && it->is_string())
            out = it->get<std::string>();
        else
            Log::Warning(std::string("Links file ") + path + ": field '" + key + "' is missing or not text");
    };
    read("rateUrl", links.rateUrl);
    read("chapterTwoStoreUrl", links.chapterTwoStoreUrl);
    return links;
}

const GameLinks& GameLinks::Get() {
    static const GameLinks links = Load(ContentFolder::Path("tables/links.json"));
    return links;
}
