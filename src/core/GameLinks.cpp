#include "src/core/GameLinks.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

using engine::Log;

GameLinks GameLinks::Load(const std::string& path) {
    GameLinks links;
    std::ifstream file(path);
    const nlohmann::json json = nlohmann::json::parse(file, nullptr, false);
    if (!json.is_object()) {
        Log::Warning("Links file is missing or not JSON: " + path);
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
    static const GameLinks links = Load(std::string(MORLATCH_CONTENT_DIR) + "/tables/links.json");
    return links;
}
