// Checks the game's real translation files: every area's file gets these checks for free.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/localization/LocalizationManager.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

// Sorting gives a fixed order, since recursive_directory_iterator promises none; failures then
// come in the same order on each run.
std::vector<fs::path> ContentFiles() {
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(LocalizationManager::DefaultFolder()))
        if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

// Parsing runs without exceptions: malformed or unreadable text gives a discarded value, for which
// is_object() is false. Callers must check that before they index the result.
json ReadJson(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return json::parse(text.str(), nullptr, false);
}

bool HasAsciiLetter(const std::string& text) {
    // The cast matters because UTF-8 bytes above 127 are negative where char is signed, and
    // std::isalpha is undefined for those.
    return std::any_of(text.begin(), text.end(), [](char c) { return std::isalpha(static_cast<unsigned char>(c)); });
}

TEST(ContentLocalizationTest, EveryFileLoads) {
    const LocalizationManager::LoadResult result = LocalizationManager::Load();
    EXPECT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.files, static_cast<int>(ContentFiles().size()));
    EXPECT_GT(result.terms, 0);
    // The loaded terms are static state and would otherwise outlast this test.
    LocalizationManager::Clear();
}

// Every term has a real text in all seven languages. Russian and Chinese are written in
// their own scripts, so a text identical to the English one is an untranslated copy.
TEST(ContentLocalizationTest, EveryTermHasAllSevenLanguages) {
    const auto files = ContentFiles();
    // With no files the loop below would pass without checking anything.
    ASSERT_FALSE(files.empty());
    for (const fs::path& file : files) {
        const json root = ReadJson(file);
        ASSERT_TRUE(root.is_object() && root.contains("terms")) << file;
        for (const auto& [term, texts] : root["terms"].items()) {
            for (const std::string& language : LocalizationManager::languages()) {
                // The order counts: indexing a const json with an absent key is undefined, and
                // get<std::string>() throws on a non-string.
                const bool present = texts.contains(language) && texts[language].is_string() &&
                                     !texts[language].get<std::string>().empty();
                EXPECT_TRUE(present) << file.filename().string() << ": term \"" << term << "\" has no " << language;
            }
            if (!texts.contains("English") || !texts["English"].is_string()) continue;
            const std::string english = texts["English"].get<std::string>();
            // A text such as "100%" has nothing to translate, so it may be the same in Russian.
            if (!HasAsciiLetter(english)) continue;
            // A missing text reads as "" here, which differs from the English one, so it is
            // reported only by the check above.
            for (const char* language : {"Russian", "Chinese"})
                EXPECT_NE(texts.value(language, ""), english)
                    << file.filename().string() << ": term \"" << term << "\": the " << language
                    << " text is the English one";
        }
    }
}

}  // namespace
}  // namespace engine
