#pragma once
#include <string>

// Addresses the game opens (store pages, the rating flow), from content/tables/links.json.
struct GameLinks {
    std::string rateUrl;
    std::string chapterTwoStoreUrl;

    // Loaded on first use; a missing or broken file logs a warning and leaves the addresses empty,
    // which the URL opener refuses.
    static const GameLinks& Get();
    static GameLinks Load(const std::string& path);
};
