/*
 * Checks the process-wide Application settings: opening web addresses, choosing the folder for
 * saved data, telling components about focus and pause, and the language, input and version
 * values. Application is used through static calls, so whatever a test sets lasts beyond it, and
 * fixtures and scope guards put back handlers, platform, environment variables and folder name. An
 * address passes a validity check first, then goes to the installed handler or the platform's
 * default, and is recorded only if that reports success. The desktop default is exercised for
 * real, with a small script standing in for the system's opener.
 */
#include "engine/platform/Application.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <thread>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Sets an environment variable for one scope and puts the old value back.
class ScopedEnv {
public:
    // Passing nullptr as the value removes the variable for the scope. The name is kept as a
    // pointer, not copied, so it must outlive this object; the callers pass literals.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // The old value is copied before the change, because setenv may overwrite or release the
        // memory getenv points to.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) ::setenv(name, value, 1);
        else ::unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_) ::setenv(name_, old_->c_str(), 1);
        else ::unsetenv(name_);
    }

private:
    const char* name_;
    // Empty optional means the variable was not set at all, which is different from set to an
    // empty string, and the destructor restores each case accordingly.
    std::optional<std::string> old_;
};

// Installs a handler that notes each address it is given and answers with handlerResult, so tests
// can see what got through and simulate a failure to open.
class UrlTest : public ::testing::Test {
protected:
    void SetUp() override {
        Application::ClearOpenedUrls();
        Application::SetUrlHandler([this](const std::string& url) {
            handled.push_back(url);
            return handlerResult;
        });
    }
    void TearDown() override {
        // The handler captures this fixture, so it must be removed before the fixture is
        // destroyed.
        Application::SetUrlHandler(nullptr);
        Application::SetPlatform(Platform::Headless);
        Application::ClearOpenedUrls();
    }
    std::vector<std::string> handled;
    bool handlerResult = true;
};

// The expected answer holds for both OpenURL and IsOpenableUrl, which have to agree.
struct UrlCase {
    const char* url;
    bool opens;
};

TEST_F(UrlTest, OpensOnlyAbsoluteHttpAndHttpsAddresses) {
    const UrlCase cases[] = {
        {"https://example.com", true},
        {"http://example.com/", true},
        {"HTTPS://EXAMPLE.COM/Store?id=2", true},
        {"https://example.com:8443/a/b?q=1&r=$(id)#frag", true},  // shell characters are just text
        {"https://пример.рф/страница", true},
        {"https://例子.测试/", true},
        {"", false},
        {"example.com", false},
        {"www.example.com/page", false},
        {"//example.com", false},
        {"https://", false},
        {"http://", false},
        {"https:///path", false},
        {"https://?q=1", false},
        {"https:example.com", false},
        {"httpx://example.com", false},
        {"ftp://example.com/file", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"mailto:someone@example.com", false},
        {"market://details?id=x", false},
        {" https://example.com", false},
        {"https://example.com/a b", false},
        {"https://example.com/\n--flag", false},
        {"https://example.com/\t", false},
        {"https://example.com/\r", false},
        {"https://example.com/\x7f", false},
        {"https://example.com/\xc2\x85", false},  // U+0085, a C1 control
        {"-https://example.com", false},
    };
    std::vector<std::string> expectedOpened;
    for (const UrlCase& c : cases) {
        SCOPED_TRACE(std::string("url '") + c.url + "'");
        // A new capture per case starts the count at zero. The two calls below together must log
        // exactly one warning for a refused address and none for a good one.
        LogCapture log;
        EXPECT_EQ(Application::OpenURL(c.url), c.opens);
        EXPECT_EQ(Application::IsOpenableUrl(c.url), c.opens);
        EXPECT_EQ(log.CountLevel(LogLevel::Warning), c.opens ? 0 : 1);
        // The address is expected back exactly as given, so the upper-case one must not be changed
        // to lower case on the way.
        if (c.opens) expectedOpened.push_back(c.url);
    }
    EXPECT_EQ(handled, expectedOpened) << "refused addresses must never reach the handler";
    EXPECT_EQ(Application::OpenedUrls(), expectedOpened);
    Application::ClearOpenedUrls();
    EXPECT_TRUE(Application::OpenedUrls().empty());
}

// The address is valid and reaches the handler once, but the handler answers false, so OpenURL
// fails and the record stays empty.
TEST_F(UrlTest, AnAddressTheHandlerCouldNotOpenIsNotRecorded) {
    handlerResult = false;
    EXPECT_FALSE(Application::OpenURL("https://example.com/rate"));
    EXPECT_EQ(handled.size(), 1u);
    EXPECT_TRUE(Application::OpenedUrls().empty());
}

TEST_F(UrlTest, HeadlessDefaultLogsInsteadOfLaunchingABrowser) {
    // A null handler means the platform's own default is used, which these tests choose with
    // SetPlatform.
    Application::SetUrlHandler(nullptr);
    Application::SetPlatform(Platform::Headless);
    LogCapture log;
    EXPECT_TRUE(Application::OpenURL("https://example.com/chapter2"));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "https://example.com/chapter2"));
    EXPECT_EQ(Application::OpenedUrls(), std::vector<std::string>{"https://example.com/chapter2"});

    Application::SetPlatform(Platform::Web);  // the web front end must install its own
    EXPECT_FALSE(Application::OpenURL("https://example.com/web"));
}

// The opener runs in another process, so its output is polled for up to 10 seconds (500 times 20
// ms). On a timeout the result is an empty string, which makes the caller's comparison fail rather
// than hang.
std::string WaitForFile(const fs::path& path) {
    for (int i = 0; i < 500 && !fs::exists(path); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A stand-in xdg-open first on PATH records its arguments: the address must arrive as one
// argument, untouched, with no shell in between to act on its characters.
TEST_F(UrlTest, DesktopDefaultRunsXdgOpenWithTheAddressAsOneArgument) {
    // The process id in the name keeps test runs at the same time out of each other's folder.
    const fs::path bin = fs::temp_directory_path() / ("morlatch-xdg-" + std::to_string(::getpid()));
    fs::remove_all(bin);
    fs::create_directories(bin);
    const fs::path record = bin / "record.txt";
    {
        // The inner scope closes the script before it is run, since Linux refuses to execute a
        // file that is still open for writing.
        std::ofstream script(bin / "xdg-open");
        // The script writes the argument count and then each argument on its own line. It writes
        // to a .part file and renames it, so WaitForFile can't pick up a half-written record.
        script << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"" << record.string() << ".part\"\nmv \""
               << record.string() << ".part\" \"" << record.string() << "\"\n";
    }
    fs::permissions(bin / "xdg-open", fs::perms::owner_all);
    // The folder goes in front of the existing PATH, so the fake opener is found first while the
    // script can still find mv.
    const std::string path = bin.string() + ":" + (std::getenv("PATH") ? std::getenv("PATH") : "");
    ScopedEnv pathEnv("PATH", path.c_str());

    Application::SetUrlHandler(nullptr);
    Application::SetPlatform(Platform::Desktop);
    // In a shell, ${IFS} would stand for a space, which the address itself may not contain. If a
    // shell ever saw this text, it would create a file named "pwned" in the current folder.
    const std::string url = "https://example.com/a?b=1&c=$(touch${IFS}pwned);d='e'|f`g`";
    EXPECT_TRUE(Application::OpenURL(url));
    // The leading 1 is the argument count: an address split into pieces would give a higher
    // number.
    EXPECT_EQ(WaitForFile(record), "1\n" + url + "\n");
    EXPECT_FALSE(fs::exists(fs::current_path() / "pwned"));
    fs::remove_all(bin);
}

TEST_F(UrlTest, DesktopDefaultReportsAMissingXdgOpen) {
    ScopedEnv pathEnv("PATH", "/nonexistent-morlatch-bin");
    Application::SetUrlHandler(nullptr);
    Application::SetPlatform(Platform::Desktop);
    LogCapture log;
    EXPECT_FALSE(Application::OpenURL("https://example.com"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "xdg-open"));
    EXPECT_TRUE(Application::OpenedUrls().empty());
}

// A null home unsets HOME too. With neither variable set, the expected path is a relative folder.
struct DataPathCase {
    const char* xdgDataHome;  // nullptr: unset
    const char* home;
    const char* expected;
};

// The front end names the data folder (the build's MORLATCH_DATA_FOLDER); the engine knows no product.
class DataFolderName {
public:
    // The current name is saved in the initializer list, which runs before the body sets the new
    // one.
    explicit DataFolderName(const char* name) : old_(Application::dataFolderName()) { Application::SetDataFolderName(name); }
    ~DataFolderName() { Application::SetDataFolderName(old_); }

private:
    std::string old_;
};

TEST(ApplicationTest, PersistentDataPathFollowsXdgThenHome) {
    const DataFolderName name("nightshift");
    const DataPathCase cases[] = {
        {"/data/user", "/home/ana", "/data/user/nightshift"},
        {nullptr, "/home/ana", "/home/ana/.local/share/nightshift"},
        {"", "/home/ana", "/home/ana/.local/share/nightshift"},
        {"relative/dir", "/home/ana", "/home/ana/.local/share/nightshift"},  // relative XDG values are ignored
        {nullptr, nullptr, "nightshift-data"},
    };
    for (const DataPathCase& c : cases) {
        SCOPED_TRACE(c.expected);
        // An empty XDG_DATA_HOME must behave like an unset one, so both are among the cases.
        ScopedEnv xdg("XDG_DATA_HOME", c.xdgDataHome);
        ScopedEnv home("HOME", c.home);
        EXPECT_EQ(Application::persistentDataPath(), c.expected);
    }
    ScopedEnv home("HOME", "/home/ana");
    // An explicit path wins over both variables and is used as it is, without the folder name
    // appended. Setting an empty path goes back to the derived one.
    Application::SetPersistentDataPath("/tmp/run-prefs");
    EXPECT_EQ(Application::persistentDataPath(), "/tmp/run-prefs");
    Application::SetPersistentDataPath("");
    ScopedEnv xdg("XDG_DATA_HOME", nullptr);
    EXPECT_EQ(Application::persistentDataPath(), "/home/ana/.local/share/nightshift");

    // A name that would lead out of the data directory is refused and the folder stays.
    for (const char* bad : {"", ".", "..", "../elsewhere", "a/b"}) {
        Application::SetDataFolderName(bad);
        EXPECT_EQ(Application::dataFolderName(), "nightshift") << bad;
    }
    Application::SetProductName("Night Shift");
    EXPECT_EQ(Application::productName(), "Night Shift");
}

// Remembers the application events it hears, as "focus 0", "pause 1".
class AppEventsRecorder : public Component {
public:
    // All recorders in a test share one list, so it shows the order of calls across components as
    // well as which calls were made.
    std::vector<std::string>* heard = nullptr;
    void OnApplicationFocus(bool focused) override { heard->push_back(name() + " focus " + std::to_string(focused)); }
    void OnApplicationPause(bool paused) override {
        heard->push_back(name() + " pause " + std::to_string(paused));
        // A component may switch others off while it hears the event: they are not called after that.
        if (paused && silence) silence->SetActive(false);
    }
    // Object to switch off on the first pause, or null for none.
    GameObject* silence = nullptr;
};

TEST(ApplicationTest, FocusAndPauseChangesReachActiveComponentsOnce) {
    World world;
    std::vector<std::string> heard;
    // The return type is spelled out because a lambda would otherwise return a copy of the
    // component instead of a reference to it.
    auto recorder = [&](const char* name) -> AppEventsRecorder& {
        AppEventsRecorder& r = GameObject::Create(name).AddComponent<AppEventsRecorder>();
        r.heard = &heard;
        return r;
    };
    AppEventsRecorder& first = recorder("a");
    AppEventsRecorder& second = recorder("b");
    // Two ways of being inactive are covered: an object switched off, and a component disabled on
    // an active object.
    recorder("hidden").gameObject().SetActive(false);
    recorder("off").SetEnabled(false);
    first.silence = &second.gameObject();
    world.Step(1.f / 60.f);

    Application::SetFocused(true);  // already focused: nothing to tell
    Application::SetFocused(false);
    Application::SetFocused(false);
    Application::SetPaused(true);
    Application::SetPaused(false);
    Application::SetFocused(true);
    // Repeating a state adds nothing. "b" is switched off by "a" while the pause is being told, so
    // it misses that event and the ones after it.
    EXPECT_EQ(heard, (std::vector<std::string>{"a focus 0", "b focus 0", "a pause 1", "a pause 0", "a focus 1"}));
    EXPECT_TRUE(Application::isFocused());
    EXPECT_FALSE(Application::isPaused());
}

TEST(ApplicationTest, SystemLanguageAndDefaultInputAreWhatTheFrontEndSaid) {
    EXPECT_EQ(Application::systemLanguage(), "English");  // nobody said otherwise
    EXPECT_TRUE(Application::touchIsDefault());
    Application::SetSystemLanguage("Spanish");
    Application::SetTouchIsDefault(false);
    EXPECT_EQ(Application::systemLanguage(), "Spanish");
    EXPECT_FALSE(Application::touchIsDefault());
    // An empty language brings back the default, which also leaves the shared setting as other
    // tests expect it.
    Application::SetSystemLanguage("");
    Application::SetTouchIsDefault(true);
    EXPECT_EQ(Application::systemLanguage(), "English");
}

TEST(ApplicationTest, VersionIsTheProjectVersion) {
    const std::string version = Application::version();
    int major = -1, minor = -1, patch = -1;
    // sscanf returns how many numbers it read, so "1.2" would give 2 and fail.
    EXPECT_EQ(std::sscanf(version.c_str(), "%d.%d.%d", &major, &minor, &patch), 3) << version;
}

}  // namespace
}  // namespace engine
