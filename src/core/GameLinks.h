#pragma once
#include <map>
#include <string>

// Every address the game opens (store pages, the maker's pages, the age question's documents), by
// name, from content/tables/links.json. Only http and https addresses are kept.
struct GameLinks {
    std::string rateUrl;
    std::string chapterTwoStoreUrl;
    std::map<std::string, std::string> urls;  // every address of the table by its name

    // The address named `name`, or "" (which the URL opener refuses) when the table has none.
    std::string Url(const std::string& name) const;

    // Loaded on first use; a missing or broken file logs a warning and leaves the addresses empty.
    static const GameLinks& Get();
    static GameLinks Load(const std::string& path);
};
