// The scenario script runner: what passes, what fails with which line and message, and how time and the
// expectation window move.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "HostFixture.h"
#include "app/host/ScenarioScript.h"
#include "engine/core/Log.h"
#include "engine/core/Probes.h"
#include "engine/core/ScenarioCommands.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/platform/Prefs.h"

namespace engine::test {
namespace {

// `log-error TEXT` logs TEXT as an error line, as a content fault at run time does.
class ScriptRunnerTest : public HostTest {
protected:
    // The command itself returns true, so it never fails the script directly. What can fail it is
    // the error line it logs, which the runner notices on its own. That lets the cases below tell
    // a failing command from an unexpected error.
    void SetUp() override {
        ScenarioCommands::RegisterInstant("log-error", "log-error TEXT", [](const ScenarioArgs& args, std::string&) {
            Log::Error(args.text);
            return true;
        });
    }
    void TearDown() override { ScenarioCommands::Unregister("log-error"); }
};

struct ScriptCase {
    const char* script;
    ScriptResult::Status status;
    int line;
    const char* message;  // part of the result's message ("" when it passes)
};

using S = ScriptResult::Status;

const ScriptCase kCases[] = {
    {"# only a comment\n\n   \n", S::Passed, 0, ""},
    {"wait 0.5\nexpect frame 30\nframes 3\nexpect frame 33", S::Passed, 0, ""},
    {"expect scene 0\nexpect sceneName Start\nexpect-scene Start\nexpect-scene 0", S::Passed, 0, ""},
    {"expect active.Child true\nexpect active.Hidden false", S::Passed, 0, ""},
    {"wait 1\nexpect time > 0.99\nexpect time < 1.01", S::Passed, 0, ""},
    {"expect-log \"Scene loaded: Start\"", S::Passed, 0, ""},
    {"print sceneName\nexpect-log \"sceneName = Start\"", S::Passed, 0, ""},
    // Failures name the line and say why.
    {"wait 0.1\n\nexpect-log never seen", S::Failed, 3,
     "script:3: expect-log never seen: no log line contains \"never seen\" since the start"},
    {"expect-log Scene loaded\nexpect-log Scene loaded", S::Failed, 2, "since the expectation of line 1"},
    {"expect frame 2", S::Failed, 1, "frame is 0, expected 2"},
    {"expect sceneName Alpha", S::Failed, 1, "sceneName is Start, expected Alpha"},
    {"expect active.Child false", S::Failed, 1, "active.Child is true, expected false"},
    {"expect active.Child yes", S::Failed, 1, "expected true or false for a boolean"},
    {"expect frame many", S::Failed, 1, "expected a number"},
    {"wait 0.1\nexpect frame < 3", S::Failed, 2, "frame is 6, expected < 3"},
    {"expect frame > 0", S::Failed, 1, "frame is 0, expected > 0"},
    {"expect sceneName > 1", S::Failed, 1, "sceneName is Start, not a number"},
    {"expect noSuchProbe 1", S::Failed, 1, "unknown probe 'noSuchProbe'"},
    {"print noSuchProbe", S::Failed, 1, "unknown probe 'noSuchProbe'"},
    {"expect active.NoSuchObject true", S::Failed, 1, "probe 'active.NoSuchObject' has no value now"},
    {"expect-scene 1", S::Failed, 1, "the active scene is Start (build index 0)"},
    // Malformed scripts are refused before the first frame runs.
    {"wait 5\njump 3", S::Invalid, 2, "unknown command 'jump'"},
    {"wait soon", S::Invalid, 1, "usage: wait SECONDS"},
    {"wait 1e40", S::Invalid, 1, "usage: wait SECONDS"},
    {"wait -1", S::Invalid, 1, "usage: wait SECONDS"},
    {"frames -1", S::Invalid, 1, "usage: frames N"},
    {"expect frame", S::Invalid, 1, "usage: expect NAME VALUE"},
    {"expect frame = 3", S::Invalid, 1, "usage: expect NAME VALUE"},
    {"expect-log", S::Invalid, 1, "usage: expect-log TEXT"},
    {"expect-log \"open", S::Invalid, 1, "unclosed quote"},
    {"joystick 1", S::Invalid, 1, "usage: joystick X Y SECONDS"},
    {"key NoSuchKey", S::Invalid, 1, "unknown key name 'NoSuchKey'"},
    // Error lines fail the script unless it accounts for each of them.
    {"frames 1\nlog-error door jammed\nframes 1", S::Failed, 2, "script:2: unexpected error \"door jammed\""},
    {"log-error door jammed\nexpect-log door jammed", S::Passed, 0, ""},
    {"log-error door jammed\nlog-error door jammed\nexpect-log door jammed", S::Failed, 2, "unexpected error"},
    {"allow-error door\nlog-error door jammed\nlog-error door jammed", S::Passed, 0, ""},
    {"log-error door jammed\nallow-error jammed", S::Passed, 0, ""},
    {"allow-error window\nlog-error door jammed", S::Failed, 2, "unexpected error \"door jammed\""},
    {"allow-error", S::Invalid, 1, "usage: allow-error TEXT"},
};

// Every number of a script is a plain decimal in a sane range, and a line that breaks that rule is
// refused with its line number before the first frame.
const ScriptCase kUsageErrors[] = {
    {"wait 0x10", S::Invalid, 1, "usage: wait SECONDS"},
    {"wait 1e1", S::Invalid, 1, "usage: wait SECONDS"},
    {"wait inf", S::Invalid, 1, "usage: wait SECONDS"},
    {"wait nan", S::Invalid, 1, "usage: wait SECONDS"},
    {"wait 3600.5", S::Invalid, 1, "usage: wait SECONDS"},
    {"frames 1.5", S::Invalid, 1, "usage: frames N"},
    {"frames 216001", S::Invalid, 1, "usage: frames N"},
    {"frames 99999999999999999999", S::Invalid, 1, "usage: frames N"},
    {"wait 1\ndrag 1 1 3e38", S::Invalid, 2, "'3e38' is not a number (plain decimals only; usage: drag DX DY SECONDS)"},
    {"drag 1 1 4000", S::Invalid, 1, "SECONDS = 4000 is out of range: 0 to 3600"},
    {"drag 340000000000000000000000000000000000000 0 0.1", S::Invalid, 1, "DX = 3"},
    {"drag 0 -100001 1", S::Invalid, 1, "DY = -100001 is out of range"},
    {"tap 1.5 0.5", S::Invalid, 1, "X = 1.5 is out of range: 0 to 1"},
    {"tap 0.5 -0.1", S::Invalid, 1, "Y = -0.1 is out of range"},
    {"tap 0x1 0", S::Invalid, 1, "'0x1' is not a number"},
    {"joystick 5 0 1", S::Invalid, 1, "X = 5 is out of range: -4 to 4"},
    {"joystick 0 1 -2", S::Invalid, 1, "SECONDS = -2 is out of range"},
    {"expect frame < 1e3", S::Invalid, 1, "usage: expect NAME VALUE"},
    {"app-focus maybe", S::Invalid, 1, "usage: app-focus true|false"},
    {"app-pause", S::Invalid, 1, "usage: app-pause true|false"},
    {"click", S::Invalid, 1, "usage: click UIKEY"},
    {"press-key a b", S::Invalid, 1, "usage: press-key UIKEY"},
    {"wait 1\n\nexpect-log \"open", S::Invalid, 3, "script:3: expect-log \"open: unclosed quote"},
    {"wait 1\nexpect-log \"open\" \"", S::Invalid, 2, "unclosed quote"},
};

// Runs both tables through the same checks. The script text is streamed into most messages,
// because a row has no name of its own to find it by.
TEST_F(ScriptRunnerTest, CasesPassOrFailWithTheirLine) {
    std::vector<ScriptCase> cases(std::begin(kCases), std::end(kCases));
    cases.insert(cases.end(), std::begin(kUsageErrors), std::end(kUsageErrors));
    for (const ScriptCase& c : cases) {
        // Each row needs a fresh host: "expect frame 2" must report that frame is 0, and an
        // expect-log must not find lines logged by the row before.
        HeadlessHost& host = MakeHost();
        // Loading happens before the run, so the scene and object probes have values at frame 0,
        // and an expect-log may match the "Scene loaded: Start" line although no command of the
        // script caused it.
        ASSERT_TRUE(host.LoadScene(0));
        const ScriptResult result = host.Run(c.script);
        EXPECT_EQ(result.status, c.status) << c.script << "\n" << result.message;
        EXPECT_EQ(result.line, c.line) << c.script;
        // Searching for "" finds it at position 0, so passing rows meet this check whatever the
        // message holds.
        EXPECT_NE(result.message.find(c.message), std::string::npos) << c.script << "\n" << result.message;
        // The whole script is parsed before anything runs. In "wait 5\njump 3" the wait alone
        // would take 300 frames, yet the bad second line must stop it at 0.
        if (c.status == S::Invalid) {
            EXPECT_EQ(host.frames(), 0) << c.script << ": a malformed script ran frames";
        }
        if (c.status != S::Passed) {
            EXPECT_TRUE(host.LogContains(result.message)) << "the failure is logged";
        }
    }
}

// The exit code separates the three verdicts: 0 passed, 1 failed while running, 2 refused as
// malformed. All the runs here share one host.
TEST_F(ScriptRunnerTest, ExitCodesAndRunLength) {
    HeadlessHost& host = MakeHost();
    ASSERT_TRUE(host.LoadScene(0));
    EXPECT_EQ(host.Run("frames 2").exitCode(), 0);
    // The frame probe goes on counting across runs on the same host. It reads 2 after the run
    // above, so this check fails instead of passing.
    EXPECT_EQ(host.Run("expect frame 0").exitCode(), 1);
    EXPECT_EQ(host.Run("nonsense").exitCode(), 2);

    // The second argument replaces "script" as the name in messages, and the third caps the run.
    // "wait 10" needs 600 frames at the default step, so the cap of 30 cuts it off, which counts
    // as a failure and not as a malformed script.
    const ScriptResult cut = host.Run("wait 10", "long.txt", 30);
    EXPECT_EQ(cut.status, S::Failed);
    // Counts this run alone: 30, not 32, although the first script already ran two frames on this
    // host.
    EXPECT_EQ(cut.frames, 30);
    EXPECT_NE(cut.message.find("long.txt:1: wait 10: the run length (30 frames) ended before the script did"),
              std::string::npos)
        << cut.message;
}

// A wait is measured in game time and not in a fixed number of frames: at 0.05 s a step, "wait 1"
// takes 1 / 0.05 = 20 frames, where the default step would take 60.
TEST_F(ScriptRunnerTest, TimeAdvancesByTheFixedStep) {
    HeadlessOptions options;
    options.deltaTime = 0.05f;
    HeadlessHost& host = MakeHost(options);
    ASSERT_TRUE(host.LoadScene("Start"));
    const ScriptResult result = host.Run("wait 1\nexpect frame 20");
    EXPECT_TRUE(result.passed()) << result.message;
    EXPECT_EQ(result.frames, 20);
    // 0.05 has no exact binary form, so twenty steps may land slightly off 1. The wait must still
    // end on frame 20.
    EXPECT_NEAR(Time::time, 1.f, 1e-4f);
}

TEST_F(ScriptRunnerTest, GameProbesAreReadAndComparedByKind) {
    HeadlessHost& host = MakeHost();
    ASSERT_TRUE(host.LoadScene(0));
    int lives = 2;
    // The probe captures lives by reference and is evaluated when a script asks for it, so
    // changing the variable later changes what the next script reads.
    Probes::Register("test.lives", [&] { return ProbeValue(lives); });
    Probes::Register("test.state", [] { return ProbeValue("Playing"); });
    Probes::Register("test.ratio", [] { return ProbeValue(0.33333); });
    // Numbers match within 1e-4: 2.00001 is 0.00001 away from 2, and 0.3333 is 0.00003 away from
    // 0.33333, so both pass. An integer probe is compared in the same way as a fractional one.
    EXPECT_TRUE(host.Run("expect test.lives 2\nexpect test.lives 2.00001\nexpect test.state Playing\n"
                         "expect test.ratio 0.3333\nexpect test.lives < 3")
                    .passed());
    lives = 1;
    const ScriptResult result = host.Run("expect test.lives 2");
    EXPECT_NE(result.message.find("test.lives is 1, expected 2"), std::string::npos) << result.message;
    EXPECT_FALSE(host.Run("expect test.state playing").passed());  // text compares exactly
    EXPECT_FALSE(host.Run("expect test.ratio 0.3").passed());      // numbers within 1e-4 only
    // The probes must go before lives leaves its scope, or the registered lambda would keep a
    // dangling reference. The checks after registration are EXPECT and not ASSERT, so a failed one
    // does not return before reaching this point.
    Probes::Unregister("test.lives");
    Probes::Unregister("test.state");
    Probes::Unregister("test.ratio");
}

// A script can carry arguments for its run in a "# args:" comment. These are split into words with
// quotes grouping and then dropped, so "5" in quotes gives the word 5.
TEST_F(ScriptRunnerTest, HeaderArgumentsComeFromTheFirstLineOnly) {
    struct Case {
        const char* script;
        bool ok;
        // Compared only when the call succeeds; what the vector holds after an error is left open.
        std::vector<std::string> words;
        const char* error;
    };
    // A script without the header, or with it on a later line, is not an error: the call succeeds
    // with no words.
    const Case cases[] = {
        {"# args: --start-scene 2 --seed \"5\"\nwait 1", true, {"--start-scene", "2", "--seed", "5"}, ""},
        {"# args: --prefs \"/tmp/a folder\"", true, {"--prefs", "/tmp/a folder"}, ""},
        {"wait 1\n# args: --seed 3", true, {}, ""},
        {"# a comment\n", true, {}, ""},
        // The same splitter as the script lines: an open quote is an error on line 1, not a word.
        {"# args: --prefs \"/tmp/a folder\nwait 1", false, {}, "1: unclosed quote"},
    };
    for (const Case& c : cases) {
        // Starts with a leftover word to prove that the call replaces the contents instead of
        // appending. The rows that expect no words would otherwise still hold "stale".
        std::vector<std::string> words{"stale"};
        std::string error;
        EXPECT_EQ(ScenarioScript::HeaderArguments(c.script, words, error), c.ok) << c.script;
        if (c.ok) {
            EXPECT_EQ(words, c.words) << c.script;
        }
        EXPECT_EQ(error, c.error) << c.script;
    }
}

TEST_F(ScriptRunnerTest, AnErrorLoggedBeforeTheScriptFailsItToo) {
    HeadlessHost& host = MakeHost();
    ASSERT_TRUE(host.LoadScene(0));
    Log::Error("Scene: a dangling reference");
    const ScriptResult result = host.Run("frames 1", "load.txt");
    EXPECT_EQ(result.status, S::Failed);
    EXPECT_NE(result.message.find("load.txt:0: unexpected error \"Scene: a dangling reference\" before the script's "
                                  "first command"),
              std::string::npos)
        << result.message;
    // Each error is reported once: the next script of the same run starts clean.
    EXPECT_TRUE(host.Run("frames 1").passed());
}

// Covers both lifetimes of the preference folder: one the host makes for itself disappears with
// it, while one named in the options survives.
TEST_F(ScriptRunnerTest, HostSetsUpAPrivatePreferenceFolder) {
    std::string folder;
    {
        HeadlessHost& host = MakeHost();
        // Copied into a string declared outside the block, because the path is still needed once
        // the host is gone.
        folder = host.prefsFolder();
        ASSERT_FALSE(folder.empty());
        EXPECT_EQ(Application::platform(), Platform::Headless);
        EXPECT_EQ(Application::persistentDataPath(), folder);
        // The file is expected right after the set, with no separate save call.
        Prefs::SetInt("test_key", 4);
        EXPECT_TRUE(std::filesystem::exists(Prefs::FilePath()));
        EXPECT_EQ(std::filesystem::path(Prefs::FilePath()).parent_path(), std::filesystem::path(folder));
        // Destroys the host, so the reference above is dangling from here on and must not be used
        // before the block ends.
        host_.reset();
    }
    EXPECT_FALSE(std::filesystem::exists(folder)) << "the temporary preference folder outlived its host";

    // A given folder is kept, and the next run reads what the previous one stored.
    const std::string kept = (std::filesystem::temp_directory_path() / "morlatch-host-test-prefs").string();
    // The name is fixed, so a run that was stopped halfway may have left the folder behind with an
    // old value in it.
    std::filesystem::remove_all(kept);
    HeadlessOptions options;
    options.prefsFolder = kept;
    MakeHost(options);
    Prefs::SetInt("test_key", 9);
    // Ends the first host before the second starts, so that the 9 read below has to come from the
    // kept folder.
    host_.reset();
    MakeHost(options);
    EXPECT_EQ(Prefs::GetInt("test_key"), 9);
    host_.reset();
    EXPECT_TRUE(std::filesystem::exists(kept));
    std::filesystem::remove_all(kept);
}

// Damaged scripts (a bad merge, a stray paste): refused or failed with a line, never a crash or a hang.
TEST_F(ScriptRunnerTest, MutatedScriptsEndWithAVerdict) {
    namespace fs = std::filesystem;
    std::vector<std::string> scripts;
    for (const auto& entry : fs::directory_iterator(FixturesFolder() + "/../scenarios")) {
        // CMakeLists.txt has the same extension as the scenarios and would otherwise be taken for
        // one.
        if (entry.path().extension() != ".txt" || entry.path().filename() == "CMakeLists.txt") continue;
        std::ifstream file(entry.path(), std::ios::binary);
        std::ostringstream text;
        text << file.rdbuf();
        scripts.push_back(text.str());
    }
    ASSERT_FALSE(scripts.empty());
    // Directory order is unspecified. Sorting makes the fixed seed pick the same scripts on each
    // machine with the same files.
    std::sort(scripts.begin(), scripts.end());
    static const char* const kWords[] = {" ",      "\n",   "\"",           "#",      "-",    "1e40", "nan",
                                         "inf",    "-0.5", "999999999999", "expect", "<",    ">",    "wait",
                                         "frames", "key",  "tap",          "click",  "drag", "\t"};
    // A constant seed makes every run repeat the same mutations, so an iteration number in a
    // failure is enough to reproduce it.
    uint32_t state = 12345;
    // Returns 0 to n - 1, so n must not be 0; the callers ensure this by checking for an empty
    // list or text first. The low 8 bits are dropped because they repeat quickly in such a
    // generator: the lowest would simply alternate, and next(2) would follow it.
    const auto next = [&](uint32_t n) {
        state = state * 1664525u + 1013904223u;
        return (state >> 8) % n;
    };
    // One host serves all 200 scripts, so each must also leave it fit to run the next.
    HeadlessHost& host = MakeHost();
    ASSERT_TRUE(host.LoadScene(0));
    for (int i = 0; i < 200; ++i) {
        std::string text = scripts[next(static_cast<uint32_t>(scripts.size()))];
        // Makes one to four edits, stopping early if an erase has emptied the text.
        for (int edits = 1 + static_cast<int>(next(4)); edits > 0 && !text.empty(); --edits) {
            // Always inside the text, as both insert and erase throw for a position past the end.
            // An erase that asks for more characters than remain just stops at the end.
            const size_t at = next(static_cast<uint32_t>(text.size()));
            if (next(2) == 0)
                text.insert(at, kWords[next(static_cast<uint32_t>(std::size(kWords)))]);
            else
                text.erase(at, 1 + next(8));
        }
        // The cap keeps a mutated wait or frame count from running for long; a script still going
        // after 120 frames ends as failed.
        const ScriptResult result = host.Run(text, "mutated", 120);
        EXPECT_LE(result.frames, 120);
        if (!result.passed()) {
            EXPECT_GT(result.line, 0) << "iteration " << i << ": " << result.message;
            // With a start position of 0, rfind can match only at the very beginning, so this
            // tests for a prefix.
            EXPECT_EQ(result.message.rfind("mutated:", 0), 0u) << result.message;
        }
    }
}

}  // namespace
}  // namespace engine::test
