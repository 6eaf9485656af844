/*
 * Runs ReadTextFile against real files, links and special files in a temporary folder. Refusals
 * must give an exact error text and leave the output string empty; successes must return the bytes
 * unchanged and leave the error empty. The folder is made anew for each test and removed after it.
 */
#include "engine/core/TextFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

namespace engine {
namespace {

namespace fs = std::filesystem;

class TextFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side out of each other's folder.
        // Clearing it first removes what an aborted run with the same id may have left.
        folder = fs::temp_directory_path() / ("morlatch-textfile-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }
    fs::path Write(const char* name, const std::string& bytes) {
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // the file is complete before its path is returned.
        std::ofstream(folder / name, std::ios::binary) << bytes;
        return folder / name;
    }
    fs::path folder;
};

struct Refused {
    const char* name;
    // Called inside the loop, not when the table is built, so each file appears just before its
    // own case reads it.
    std::function<fs::path(const fs::path& folder)> make;
    size_t cap;
    const char* error;
};

// Nothing here may block or read without end: a FIFO has no writer and /dev/zero never ends.
TEST_F(TextFileTest, RefusesWhatIsNoRegularFileOrIsOverTheCap) {
    const Refused cases[] = {
        {"missing", [](const fs::path& f) { return f / "missing.json"; }, 100,
         "cannot read the file (No such file or directory)"},
        {"folder", [](const fs::path& f) { return f; }, 100, "is not a regular file (a folder)"},
        {"fifo",
         [](const fs::path& f) {
             // Opening a FIFO for reading normally blocks until a writer opens it, so a reader
             // that opened it plainly would hang the test.
             EXPECT_EQ(::mkfifo((f / "pipe.json").c_str(), 0600), 0);
             return f / "pipe.json";
         },
         100, "is not a regular file (a FIFO)"},
        {"link to /dev/zero",
         [](const fs::path& f) {
             fs::create_symlink("/dev/zero", f / "zero.json");
             return f / "zero.json";
         },
         100, "is not a regular file (a character device)"},
        {"dangling link",
         [](const fs::path& f) {
             fs::create_symlink(f / "gone.json", f / "dangling.json");
             return f / "dangling.json";
         },
         100, "cannot read the file (No such file or directory)"},
        {"one byte over",
         [](const fs::path& f) {
             std::ofstream(f / "big.json") << std::string(101, 'x');
             return f / "big.json";
         },
         100, "is too large: 101 bytes, the limit is 100"},
        // Kernel files report no size; the cap still holds while reading.
        {"file without a size", [](const fs::path&) { return fs::path("/proc/self/status"); }, 8,
         "is too large: more than 8 bytes, the limit is 8"},
    };
    for (const Refused& c : cases) {
        const fs::path path = c.make(folder);
        // The old content is there so that the check for an empty string proves the refusal
        // cleared it.
        std::string text = "stale", error;
        EXPECT_FALSE(ReadTextFile(path.string(), text, c.cap, error)) << c.name;
        EXPECT_EQ(error, c.error) << c.name;
        EXPECT_TRUE(text.empty()) << c.name;
    }
}

TEST_F(TextFileTest, ReadsRegularFilesAndLinksToThemUpToTheCap) {
    // The length is given because the text contains a zero byte, where a plain C string would end.
    // It counts 8 characters of JSON, the newline, the zero byte and 0xff, 11 in all.
    const std::string bytes = std::string("{\"a\": 1}\n\0\xff", 11);
    const fs::path exact = Write("exact.json", bytes);
    fs::create_symlink(exact, folder / "link.json");
    Write("empty.json", "");
    const struct {
        fs::path path;
        std::string expected;
    } cases[] = {{exact, bytes}, {folder / "link.json", bytes}, {folder / "empty.json", ""}};
    for (const auto& c : cases) {
        std::string text, error;
        // The cap equals the size of the longest file, so 11 bytes with a limit of 11 must pass:
        // the limit itself is allowed.
        EXPECT_TRUE(ReadTextFile(c.path.string(), text, bytes.size(), error)) << c.path << ": " << error;
        EXPECT_EQ(text, c.expected) << c.path;
        EXPECT_EQ(error, "");
    }
    std::string status, error;
    // This file reports size 0 yet has content, so the reader has to go on to the real end and not
    // rely on the reported size.
    EXPECT_TRUE(ReadTextFile("/proc/self/status", status, 1024 * 1024, error)) << error;
    EXPECT_NE(status.find("Pid:"), std::string::npos);
}

}  // namespace
}  // namespace engine
