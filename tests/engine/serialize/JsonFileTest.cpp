/*
 * Pins down what JsonFile accepts and how it words a refusal, through Read, which takes a path and
 * a byte cap, and Parse, which takes text and a nesting limit. Both tests walk a table whose error
 * text doubles as the expected outcome: an empty one means the call must return true.
 */
#include "engine/serialize/JsonFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace engine {
namespace {

namespace fs = std::filesystem;

TEST(JsonFileTest, ReadsOnlyRegularFilesWithinTheCallersCap) {
    const fs::path folder = fs::temp_directory_path() / ("morlatch-jsonfile-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    std::ofstream(folder / "good.json") << "{\"a\": [1, 2]}";
    // Opening a FIFO that has no writer blocks, and /dev/zero below never ends, so a reader that
    // skipped the file type check would hang here or run into its cap instead.
    ASSERT_EQ(::mkfifo((folder / "pipe.json").c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", folder / "zero.json");

    const struct {
        const char* file;
        // The cap is inclusive: good.json holds 13 bytes, so 13 reads it and 12 refuses it.
        size_t cap;
        const char* error;  // "" when it reads
    } cases[] = {
        {"good.json", 13, ""},
        {"good.json", 12, "is too large: 13 bytes, the limit is 12"},
        {"pipe.json", 1024, "is not a regular file (a FIFO)"},
        {"zero.json", 1024, "is not a regular file (a character device)"},
        {"missing.json", 1024, "cannot read the file (No such file or directory)"},
    };
    for (const auto& c : cases) {
        nlohmann::json json;
        std::string error;
        EXPECT_EQ(JsonFile::Read((folder / c.file).string(), json, error, c.cap), *c.error == '\0') << c.file;
        EXPECT_EQ(error, c.error) << c.file;
        if (*c.error == '\0') {
            EXPECT_EQ(json["a"][1], 2);
        }
    }
    fs::remove_all(folder);
}

TEST(JsonFileTest, ParseErrorsStayShortAndDepthIsTheCallersToChoose) {
    const struct {
        std::string text;
        // The deepest nesting allowed, itself included: "[[1]]" passes at 2, while "[[[1]]]" fails
        // at its third bracket, column 3.
        int depth;
        const char* error;  // a part of the message; "" when it parses
    } cases[] = {
        // nlohmann names the token it stopped in: here an unterminated string of a megabyte.
        {"{\"a\": \"" + std::string(1 << 20, 'x'), JsonFile::kMaxDepth, "(1048577 bytes)"},
        {std::string(70000, '[') + std::string(70000, ']'), JsonFile::kMaxDepth,
         "line 1, column 65: nested more than 64 levels deep"},
        {"[[[1]]]", 2, "line 1, column 3: nested more than 2 levels deep"},
        {"[[1]]", 2, ""},
        {"{\"s\": \"[[[[\"}", 1, ""},  // brackets inside strings do not nest
    };
    for (const auto& c : cases) {
        nlohmann::json json;
        std::string error;
        EXPECT_EQ(JsonFile::Parse(c.text, json, error, c.depth), *c.error == '\0') << c.text.substr(0, 30);
        EXPECT_NE(error.find(c.error), std::string::npos) << error.substr(0, 300);
        // The megabyte token must not be echoed into the message.
        EXPECT_LT(error.size(), 200u) << error.substr(0, 300);
    }
}

}  // namespace
}  // namespace engine
