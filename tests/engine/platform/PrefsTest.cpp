/*
 * Checks Prefs, a process-wide store of typed values that works in memory and, once opened on a
 * folder, keeps them in prefs.json. A change to an open store is written out at once, so tests
 * close and open it again to see what a later run would read. Damaged, oversized and special files
 * are moved aside and a single unusable value is dropped, each with one short warning. The last
 * test kills a writing child process again and again to show that a save leaves either the old
 * file or the new one. Since the store is shared, the fixture closes it before and after each
 * test.
 */
#include "engine/platform/Prefs.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>

#include "engine/core/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

// A missing file reads as an empty string, so a comparison fails instead of throwing.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteFile(const fs::path& path, const std::string& text) {
    // The temporary stream is destroyed at the end of this statement, so the text is flushed and
    // the file closed before the function returns. Existing content is replaced.
    std::ofstream(path, std::ios::binary) << text;
}

std::vector<std::string> FilesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    // Directory iteration has no fixed order, so the names are sorted to make them comparable with
    // a literal list.
    std::sort(names.begin(), names.end());
    return names;
}

// Gives each test a folder of its own that does not exist yet. Tests that need files in place
// before Open create it themselves.
class PrefsFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The name of a parameterized test contains a slash, as in "Test/Case", so the folder can
        // be two levels deep and has to be made with create_directories.
        folder = fs::temp_directory_path() /
                 ("morlatch-prefs-" + std::to_string(::getpid()) + "-" + info->name());
        fs::remove_all(folder);
        // Drops values that an earlier test may have left in the shared store.
        Prefs::Close();
    }
    void TearDown() override {
        Prefs::Close();
        // A test's hook captures its local variables by reference, and they are gone once the test
        // body ends, so the hook must not stay installed for the next test.
        Prefs::SetPersistHook(nullptr);
        fs::remove_all(folder);
    }
    fs::path file() const { return folder / "prefs.json"; }
    // What a later run of the game would read.
    void Reopen() {
        // Closing discards the values in memory, so what is read afterwards comes from the file. A
        // failed assertion in here ends only this helper, not the calling test.
        Prefs::Close();
        ASSERT_TRUE(Prefs::Open(folder.string()));
    }

    fs::path folder;
};

// Save reports success although there is no file, so callers need not care whether the store is
// open. Close then throws the values away.
TEST(PrefsMemoryTest, WorksWithoutAFile) {
    Prefs::Close();
    Prefs::SetInt("lives", 2);
    Prefs::SetString("hints_data", "{}");
    EXPECT_EQ(Prefs::GetInt("lives"), 2);
    EXPECT_EQ(Prefs::GetString("hints_data"), "{}");
    EXPECT_FALSE(Prefs::IsOpen());
    EXPECT_EQ(Prefs::FilePath(), "");
    EXPECT_TRUE(Prefs::Save());
    Prefs::Close();
    EXPECT_FALSE(Prefs::HasKey("lives"));
}

TEST_F(PrefsFileTest, OpenCreatesTheFolderAndStartsEmpty) {
    LogCapture log;
    ASSERT_TRUE(Prefs::Open((folder / "nested" / "deeper").string()));
    EXPECT_TRUE(fs::is_directory(folder / "nested" / "deeper"));
    EXPECT_FALSE(Prefs::HasKey("language"));
    EXPECT_EQ(Prefs::GetInt("selected_gamemode", 1), 1);
    EXPECT_EQ(log.CountLevel(LogLevel::Warning) + log.CountLevel(LogLevel::Error), 0);
}

TEST_F(PrefsFileTest, OpenFailsOnAFolderThatCannotBeMadeAndStaysInMemory) {
    fs::create_directories(folder);
    // Nothing can be created below a regular file, whatever rights the user has, so this fails
    // more reliably than a folder without write permission.
    WriteFile(folder / "plain-file", "x");
    LogCapture log;
    EXPECT_FALSE(Prefs::Open((folder / "plain-file" / "sub").string()));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "plain-file"));
    Prefs::SetInt("a", 1);
    EXPECT_EQ(Prefs::GetInt("a"), 1);
    EXPECT_FALSE(Prefs::IsOpen());
}

TEST_F(PrefsFileTest, ValuesKeepTheirTypeAcrossRuns) {
    ASSERT_TRUE(Prefs::Open(folder.string()));
    Prefs::SetInt("selected_gamemode", 3);
    Prefs::SetInt("min", INT_MIN);
    Prefs::SetInt("max", INT_MAX);
    // 0.1 has no exact binary form, so the file must hold enough digits to give back the identical
    // float.
    Prefs::SetFloat("music_volume", 0.1f);
    // A whole-number float must stay recognizable as a float in the file, or it would come back as
    // an int and GetFloat would return its default.
    Prefs::SetFloat("sensibility", 15.f);
    Prefs::SetFloat("tiny", 1e-30f);
    // Quotes, a line break, a tab and non-ASCII text all have to survive the JSON escaping.
    Prefs::SetString("hints_data", "{\"unlocked\": [1, 2]}\n\t\"quoted\" Привет 你好");
    Prefs::SetString("empty", "");
    Reopen();

    EXPECT_EQ(Prefs::GetInt("selected_gamemode"), 3);
    EXPECT_EQ(Prefs::GetInt("min"), INT_MIN);
    EXPECT_EQ(Prefs::GetInt("max"), INT_MAX);
    EXPECT_EQ(Prefs::GetFloat("music_volume"), 0.1f);  // exactly the same float
    EXPECT_EQ(Prefs::GetFloat("sensibility"), 15.f);
    EXPECT_EQ(Prefs::GetFloat("tiny"), 1e-30f);
    EXPECT_EQ(Prefs::GetString("hints_data"), "{\"unlocked\": [1, 2]}\n\t\"quoted\" Привет 你好");
    EXPECT_TRUE(Prefs::HasKey("empty"));
    // A stored empty string is a value, so the default must not replace it.
    EXPECT_EQ(Prefs::GetString("empty", "default"), "");

    // Another type than the stored one reads as the default, also for a whole-number float.
    EXPECT_EQ(Prefs::GetInt("sensibility", -7), -7);
    EXPECT_EQ(Prefs::GetFloat("selected_gamemode", -7.f), -7.f);
    EXPECT_EQ(Prefs::GetString("selected_gamemode", "d"), "d");
    EXPECT_EQ(Prefs::GetInt("hints_data", -7), -7);

    // Storing under another type replaces the type.
    Prefs::SetString("selected_gamemode", "HARD");
    Reopen();
    EXPECT_EQ(Prefs::GetInt("selected_gamemode", -1), -1);
    EXPECT_EQ(Prefs::GetString("selected_gamemode"), "HARD");
}

// JSON has no way to write NaN or infinity. The refused call leaves an earlier value as it was and
// creates no new key.
TEST_F(PrefsFileTest, NonFiniteFloatsAreRefused) {
    ASSERT_TRUE(Prefs::Open(folder.string()));
    Prefs::SetFloat("sound_volume", 0.5f);
    LogCapture log;
    Prefs::SetFloat("sound_volume", NAN);
    Prefs::SetFloat("joystick", INFINITY);
    EXPECT_EQ(log.Count("non-finite"), 2);
    Reopen();
    EXPECT_EQ(Prefs::GetFloat("sound_volume"), 0.5f);
    EXPECT_FALSE(Prefs::HasKey("joystick"));
}

TEST_F(PrefsFileTest, DeletesWriteThrough) {
    ASSERT_TRUE(Prefs::Open(folder.string()));
    Prefs::SetInt("tutorial_enabled", 0);
    Prefs::SetInt("blood_enabled", 1);
    Prefs::SetString("hints_data", "x");
    Prefs::DeleteKey("blood_enabled");
    Reopen();
    EXPECT_FALSE(Prefs::HasKey("blood_enabled"));
    EXPECT_EQ(Prefs::GetInt("tutorial_enabled", 1), 0);

    Prefs::DeleteAll();
    Reopen();
    EXPECT_FALSE(Prefs::HasKey("tutorial_enabled"));
    EXPECT_FALSE(Prefs::HasKey("hints_data"));
    // Deleting everything leaves a file with an empty object; the file itself is not removed.
    EXPECT_EQ(json::parse(ReadFile(file())), json::object());
}

TEST_F(PrefsFileTest, PersistHookRunsAfterEachRealWrite) {
    int writes = 0;
    bool fileHadValue = false;
    // The hook reads the file itself, which shows that it is called after the new content is in
    // place and not before.
    Prefs::SetPersistHook([&] {
        ++writes;
        fileHadValue = ReadFile(file()).find("music_volume") != std::string::npos;
    });
    Prefs::SetInt("in_memory", 1);
    EXPECT_EQ(writes, 0) << "nothing is written without a file";

    ASSERT_TRUE(Prefs::Open(folder.string()));
    Prefs::SetFloat("music_volume", 0.25f);
    EXPECT_EQ(writes, 1);
    // Checked right after the first write, because later writes run the hook again and replace the
    // flag.
    EXPECT_TRUE(fileHadValue) << "the hook must see the new file";
    Prefs::SetFloat("music_volume", 0.25f);  // unchanged: no write
    Prefs::DeleteKey("absent");
    EXPECT_EQ(writes, 1);
    Prefs::SetInt("music_volume", 0);  // same number, other type: a change
    Prefs::DeleteKey("music_volume");
    Prefs::DeleteAll();
    EXPECT_TRUE(Prefs::Save());
    // The count goes 1 for the first SetFloat, 2 for the change of type, 3 for DeleteKey, 4 for
    // DeleteAll and 5 for Save, which writes even though nothing has changed since.
    EXPECT_EQ(writes, 5);
}

TEST_F(PrefsFileTest, StaleTemporaryFilesAreRemovedOnOpen) {
    fs::create_directories(folder);
    // Such a file is what a save leaves behind when it is interrupted before the rename.
    WriteFile(folder / "prefs.json.tmp-Ab12Cd", "{\"half");
    WriteFile(folder / "other.txt", "kept");
    ASSERT_TRUE(Prefs::Open(folder.string()));
    // The list also shows that opening a store without a file does not create prefs.json; that
    // waits for the first write.
    EXPECT_EQ(FilesIn(folder), std::vector<std::string>{"other.txt"});
}

// ---- damaged files ----

struct DamagedFile {
    // Becomes part of the test's name, so it may hold only letters, digits and underscores and
    // must be unique in its suite.
    const char* name;
    std::string content;
};

// A log line stays readable whatever the file held.
constexpr size_t kShortLine = 400;

// Takes WithParamInterface and not TestWithParam, because PrefsFileTest already derives from Test
// and a second Test base would be ambiguous.
class PrefsDamagedFileTest : public PrefsFileTest, public ::testing::WithParamInterface<DamagedFile> {};

TEST_P(PrefsDamagedFileTest, StartsEmptyAndKeepsTheBadFileAside) {
    fs::create_directories(folder);
    const std::string& content = GetParam().content;
    WriteFile(file(), content);
    // With number 1 taken, the store has to look for a free name and settle on 2.
    WriteFile(folder / "prefs.json.corrupt-1", "an older bad file");

    LogCapture log;
    ASSERT_TRUE(Prefs::Open(folder.string()));
    EXPECT_FALSE(Prefs::HasKey("music_volume"));
    EXPECT_EQ(Prefs::GetFloat("music_volume", 0.5f), 0.5f);
    // Stops the test on a wrong count, since the lines below read the first log entry.
    ASSERT_EQ(log.CountLevel(LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, file().string()));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "prefs.json.corrupt-2"));
    EXPECT_LT(log.lines()[0].text.size(), kShortLine) << log.lines()[0].text.substr(0, 1000);

    // The bad file moved to the next free name, untouched; the older one is not overwritten.
    EXPECT_FALSE(fs::exists(file()));
    EXPECT_EQ(ReadFile(folder / "prefs.json.corrupt-2"), content);
    EXPECT_EQ(ReadFile(folder / "prefs.json.corrupt-1"), "an older bad file");

    Prefs::SetFloat("music_volume", 0.75f);
    EXPECT_LT(fs::file_size(file()), 100u) << "a change writes the new small store, not the old file";
    Reopen();
    EXPECT_EQ(Prefs::GetFloat("music_volume"), 0.75f);
    EXPECT_EQ(ReadFile(folder / "prefs.json.corrupt-2"), content);
}

// Deep enough to overflow the stack of anything that walks it recursively.
std::string Nested(int depth) {
    // Nested(2) gives {"music_volume": [[]]}. The brackets are balanced, so the text is valid JSON
    // and depth is the only thing wrong with it.
    return "{\"music_volume\": " + std::string(static_cast<size_t>(depth), '[') +
           std::string(static_cast<size_t>(depth), ']') + "}";
}

std::string OverTheCap() {
    // The string alone is as long as the cap, so the key and braces around it push the file over.
    // The JSON is valid, which leaves size as the only reason to refuse it.
    return "{\"hints_data\": \"" + std::string(Prefs::kMaxFileBytes, 'x') + "\"}";
}

// Nested(kMaxNesting) is one level too deep because the surrounding object counts as a level as
// well.
INSTANTIATE_TEST_SUITE_P(
    Cases, PrefsDamagedFileTest,
    ::testing::Values(DamagedFile{"Truncated", "{\"music_volume\": 0.75, \"language\": 2, \"hints"},
                      DamagedFile{"TruncatedAfterValue", "{\"music_volume\": 0.75"},
                      DamagedFile{"Empty", ""},
                      DamagedFile{"NotJson", "music_volume=0.75\n"},
                      DamagedFile{"Binary", "\x01\xff\xfe{"},
                      DamagedFile{"ArrayInsteadOfObject", "[{\"music_volume\": 0.75}]"},
                      DamagedFile{"BareNumber", "0.75"},
                      DamagedFile{"BareString", "\"music_volume\""},
                      DamagedFile{"NestedSeventyThousandDeep", Nested(70000)},
                      DamagedFile{"NestedJustPastTheCap", Nested(Prefs::kMaxNesting)},
                      DamagedFile{"OverTheSizeCap", OverTheCap()}),
    [](const auto& info) { return std::string(info.param.name); });

struct BadEntry {
    const char* name;
    std::string value;  // JSON text of the one unusable value
};

class PrefsBadEntryTest : public PrefsFileTest, public ::testing::WithParamInterface<BadEntry> {};

TEST_P(PrefsBadEntryTest, DropsOnlyThatKey) {
    fs::create_directories(folder);
    // The bad value sits between good ones, so the test also shows that reading goes on after it.
    WriteFile(file(), std::string("{\"language\": 2, \"bad_key\": ") + GetParam().value +
                          ", \"sound_volume\": 0.25, \"hints_data\": \"[1]\"}");
    LogCapture log;
    ASSERT_TRUE(Prefs::Open(folder.string()));

    EXPECT_FALSE(Prefs::HasKey("bad_key"));
    EXPECT_EQ(Prefs::GetInt("language"), 2);
    EXPECT_EQ(Prefs::GetFloat("sound_volume"), 0.25f);
    EXPECT_EQ(Prefs::GetString("hints_data"), "[1]");
    ASSERT_EQ(log.CountLevel(LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "\"bad_key\""));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, file().string()));
    EXPECT_LT(log.lines()[0].text.size(), kShortLine) << "the value is quoted short, not dumped";
    EXPECT_EQ(FilesIn(folder), std::vector<std::string>{"prefs.json"}) << "a good file is not moved aside";

    Prefs::SetInt("language", 3);
    const json written = json::parse(ReadFile(file()));
    EXPECT_FALSE(written.contains("bad_key"));
    // The three left are language, sound_volume and hints_data. The dropped key disappears from
    // the file with the next write.
    EXPECT_EQ(written.size(), 3u);
}

// Here the file as a whole is fine and one value is not. 3000000000 is above the largest 32-bit
// int, 2147483647, and 1e300 is a valid double but far beyond the float limit of about 3.4e38. The
// nested entry uses kMaxNesting - 1 arrays inside the object, which comes to exactly the allowed
// depth, so only its type is wrong.
INSTANTIATE_TEST_SUITE_P(Cases, PrefsBadEntryTest,
                         ::testing::Values(BadEntry{"Bool", "true"}, BadEntry{"Null", "null"},
                                           BadEntry{"Array", "[1, 2]"}, BadEntry{"Object", "{\"a\": 1}"},
                                           BadEntry{"IntTooBig", "3000000000"},
                                           BadEntry{"IntTooSmall", "-3000000000"},
                                           BadEntry{"FloatBeyondFloatRange", "1e300"},
                                           BadEntry{"HugeList", "[\"" + std::string(900 * 1024, 'x') + "\"]"},
                                           BadEntry{"NestedWithinTheCap",
                                                    std::string(Prefs::kMaxNesting - 1, '[') +
                                                        std::string(Prefs::kMaxNesting - 1, ']')}),
                         [](const auto& info) { return std::string(info.param.name); });

// A FIFO would block a plain read forever and /dev/zero would fill the memory: neither is read.
struct SpecialFile {
    const char* name;
    // Creates the special file at the given path, which is where the store expects its own file.
    std::function<void(const fs::path&)> make;
};

class PrefsSpecialFileTest : public PrefsFileTest, public ::testing::WithParamInterface<SpecialFile> {};

TEST_P(PrefsSpecialFileTest, IsKeptAsideUnreadAndTheStoreStartsEmpty) {
    fs::create_directories(folder);
    GetParam().make(file());
    LogCapture log;
    ASSERT_TRUE(Prefs::Open(folder.string()));
    EXPECT_FALSE(Prefs::HasKey("music_volume"));
    ASSERT_EQ(log.CountLevel(LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "is not a regular file")) << log.lines()[0].text;
    // symlink_status looks at the link itself and does not follow it to /dev/zero. The content is
    // deliberately not read here, as that would block or never end.
    EXPECT_TRUE(fs::exists(fs::symlink_status(folder / "prefs.json.corrupt-1")));

    Prefs::SetFloat("music_volume", 0.75f);
    // Not following links matters here too: the new store must be a real file in the folder, not
    // data written through a link left in its place.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(file())));
    Reopen();
    EXPECT_EQ(Prefs::GetFloat("music_volume"), 0.75f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PrefsSpecialFileTest,
    ::testing::Values(SpecialFile{"Fifo", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
                      SpecialFile{"LinkToDevZero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }},
                      SpecialFile{"Folder", [](const fs::path& p) { fs::create_directory(p); }}),
    [](const auto& info) { return std::string(info.param.name); });

// Being a link is no reason to refuse a file; what counts is what the link leads to.
TEST_F(PrefsFileTest, LinkToARegularFileIsRead) {
    fs::create_directories(folder);
    WriteFile(folder / "elsewhere.json", "{\"language\": 4}");
    fs::create_symlink(folder / "elsewhere.json", file());
    LogCapture log;
    ASSERT_TRUE(Prefs::Open(folder.string()));
    EXPECT_EQ(Prefs::GetInt("language"), 4);
    EXPECT_EQ(log.CountLevel(LogLevel::Warning), 0);
}

// What is saved must be readable at the next start, so a change that would take the file over the
// cap is refused and the rest of the store is kept.
TEST_F(PrefsFileTest, AChangeThatWouldPassTheSizeCapIsRefused) {
    ASSERT_TRUE(Prefs::Open(folder.string()));
    Prefs::SetString("hints_data", "[1]");
    Prefs::SetInt("language", 2);
    const std::string before = ReadFile(file());

    LogCapture log;
    // One refused change replaces an existing key and the other adds a new one. The first must
    // leave the old value and the second must leave no key.
    Prefs::SetString("hints_data", std::string(Prefs::kMaxFileBytes, 'x'));
    Prefs::SetString("new_key", std::string(Prefs::kMaxFileBytes, 'y'));
    EXPECT_EQ(log.Count("refused to store"), 2);
    for (const auto& line : log.lines()) EXPECT_LT(line.text.size(), kShortLine);
    EXPECT_EQ(Prefs::GetString("hints_data"), "[1]");
    EXPECT_FALSE(Prefs::HasKey("new_key"));
    // Identical content shows that a refused change did not touch the file.
    EXPECT_EQ(ReadFile(file()), before);

    Prefs::SetString("hints_data", std::string(Prefs::kMaxFileBytes / 2, 'z'));  // within the cap: kept
    Reopen();
    EXPECT_EQ(Prefs::GetString("hints_data").size(), Prefs::kMaxFileBytes / 2);
    EXPECT_EQ(Prefs::GetInt("language"), 2);
}

// ---- crash safety ----

std::string Payload(int n) { return std::string(256 * 1024, static_cast<char>('a' + n % 26)) + std::to_string(n); }

// Runs in the forked child until it is killed, and carries on from the number found in the file. A
// payload is 256 KiB of one letter followed by its number: Payload(27) is all 'b' and then 27, so
// it can't be mistaken for Payload(1).
[[noreturn]] void WriteForever(const std::string& folder) {
    Prefs::Open(folder);
    // A missing key gives 0, so a new folder starts at 1. Without the repair below, a kill after n
    // became 6 but before payload 6 was saved would let the next run pair n 7 with payload 5, two
    // steps apart.
    int n = Prefs::GetInt("n");
    // The previous writer may have died between its two writes; complete that state first.
    if (n > 0 && Prefs::GetString("payload") != Payload(n)) Prefs::SetString("payload", Payload(n));
    for (;;) {
        ++n;
        // Each call is a save of its own, so between the two the file holds the new n with the
        // previous payload.
        Prefs::SetInt("n", n);
        Prefs::SetString("payload", Payload(n));
    }
}

// Waits until something in the folder has been created, written or renamed into `count`
// times, so that the kill lands right inside a save rather than only somewhere between saves.
void WaitForFileChanges(int watch, int count) {
    // Events are read in place through a cast pointer, so the buffer needs the alignment of the
    // event struct.
    alignas(inotify_event) char buffer[4096];
    while (count > 0) {
        pollfd ready{watch, POLLIN, 0};
        if (::poll(&ready, 1, 5000) <= 0) return;  // the writer is stuck: kill it anyway
        const ssize_t n = ::read(watch, buffer, sizeof buffer);
        // Events vary in size: a fixed header followed by len bytes of file name, so each step
        // skips both. If the read fails, n is -1 and the loop does not run. One read may hold more
        // events than asked for, so count can drop below zero.
        for (ssize_t at = 0; at < n; at += static_cast<ssize_t>(sizeof(inotify_event)) +
                                            reinterpret_cast<const inotify_event*>(buffer + at)->len)
            --count;
    }
}

// A writer killed at any moment leaves a file that parses to a state it really wrote:
// each save is the whole store, so "n" and "payload" agree (payload is n's or the one before).
TEST_F(PrefsFileTest, KilledWriterLeavesTheOldOrTheNewFile) {
    const unsigned seed = std::random_device{}();
    // The seed is printed with a failure, so the same delays can be used again.
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> delayMicroseconds(0, 60000);
    std::uniform_int_distribution<int> changes(1, 8);
    fs::create_directories(folder);

    int lastN = 0;
    // Only recorded and never checked, because where a kill lands depends on timing.
    int killsDuringASave = 0;
    for (int round = 0; round < 30; ++round) {
        // A new watch each round keeps events of earlier rounds out of the count. It is set up
        // before the fork so that the child's first changes are not missed.
        const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        ASSERT_GE(watch, 0);
        ASSERT_GE(::inotify_add_watch(watch, folder.c_str(), IN_CREATE | IN_MODIFY | IN_MOVED_TO), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The call never returns, so the child can't run on into the rest of the test.
        if (child == 0) WriteForever(folder.string());
        // Even rounds kill after a random time of up to 60 ms, and odd rounds after one to eight
        // file events, which aims at the inside of a save.
        if (round % 2 == 0)
            ::usleep(static_cast<useconds_t>(delayMicroseconds(random)));
        else
            WaitForFileChanges(watch, changes(random));
        ::kill(child, SIGKILL);
        int status = 0;
        // Waits until the child is really gone, so nothing writes to the folder while it is
        // examined.
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ::close(watch);
        // Fails if the writer ended by itself instead of being killed by a signal.
        ASSERT_TRUE(WIFSIGNALED(status));

        for (const std::string& name : FilesIn(folder)) killsDuringASave += name.find(".tmp-") != std::string::npos;
        // Having no file is acceptable only while no round has found a completed save.
        if (!fs::exists(file())) {
            ASSERT_EQ(lastN, 0) << "round " << round << ": the file disappeared";
            continue;
        }
        // The last argument turns exceptions off: broken text gives a discarded value, which is
        // not an object and fails the next check.
        const json state = json::parse(ReadFile(file()), nullptr, false);
        ASSERT_TRUE(state.is_object()) << "round " << round << ": torn file";
        const int n = state.at("n").get<int>();
        if (state.contains("payload")) {
            const std::string payload = state.at("payload").get<std::string>();
            EXPECT_TRUE(payload == Payload(n) || payload == Payload(n - 1)) << "round " << round << ", n " << n;
        } else {
            // The payload can be missing only between the very first two saves, when n is 1.
            EXPECT_EQ(n, 1);
        }
        // Each writer continues from the stored number, so a lower n would mean that a finished
        // save was lost.
        EXPECT_GE(n, lastN) << "round " << round << ": an older state came back";
        lastN = n;
    }
    EXPECT_GT(lastN, 0) << "the writer never got to write";
    RecordProperty("kills_during_a_save", killsDuringASave);

    LogCapture log;
    ASSERT_TRUE(Prefs::Open(folder.string()));
    EXPECT_EQ(log.CountLevel(LogLevel::Warning), 0);
    EXPECT_EQ(Prefs::GetInt("n"), lastN);
    // Opening clears away temporary files left by the last kill, so only the store remains.
    EXPECT_EQ(FilesIn(folder), std::vector<std::string>{"prefs.json"});
}

}  // namespace
}  // namespace engine
