/*
 * Drives the localization manager through its static functions: loading term files from a
 * temporary folder, looking terms up with fallbacks, notifying listeners, filling placeholders and
 * matching locale names to languages. The terms, the current language and the record of terms
 * already warned about are static state shared by the tests, so the fixture clears the manager
 * before and after each of its tests. Log messages are part of the contract, so a LogCapture
 * counts them. Tests that only turn one string into another use no fixture.
 */
#include "engine/localization/LocalizationManager.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include "engine/core/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using L = LocalizationManager;

// Gives a test its own folder on disk and a cleared manager. Tests that add a listener remove it
// themselves, because the callbacks capture local variables by reference and must not outlive
// them.
class LocalizationTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id and the test name keep parallel runs apart. For a parameterized test the
        // name holds a slash, as in "SkipsTheWholeFileAndNamesIt/NotJson", which simply makes a
        // nested folder.
        folder = fs::temp_directory_path() / ("morlatch-loc-" + std::to_string(::getpid()) + "-" + info->name());
        // Process ids are reused, so a run that was killed may have left files under the same
        // name; they would change the file and term counts.
        fs::remove_all(folder);
        fs::create_directories(folder);
        L::Clear();
    }
    void TearDown() override {
        L::Clear();
        fs::remove_all(folder);
    }
    // The name may contain a subfolder, as in "hud/messages.json". The parent is created first
    // because std::ofstream does not create folders. The stream is a temporary, so it is flushed
    // and closed at the end of the statement, before a later Load() reads the file.
    void Write(const std::string& name, const std::string& text) {
        const fs::path path = folder / name;
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    L::LoadResult Load() { return L::Load(folder.string()); }

    fs::path folder;
};

// Each term stands for one lookup case: complete, some languages absent, no English, and an empty
// Spanish text. The tests below count warnings that come from these gaps, so filling a gap or
// adding a term changes their expected numbers.
constexpr const char* kMenuFile = R"({ "terms": {
    "menu_play": { "English": "Play", "Spanish": "Jugar", "Russian": "Играть", "Portuguese": "Jogar",
                   "German": "Spielen", "Chinese": "开始", "French": "Jouer" },
    "menu_credits": { "English": "Credits", "Spanish": "Créditos" },
    "menu_new": { "Spanish": "Nuevo" },
    "menu_blank": { "English": "Blank", "Spanish": "" }
} })";

TEST_F(LocalizationTest, LoadsEveryJsonFileUnderTheFolder) {
    Write("menus.json", kMenuFile);
    Write("hud/messages.json", R"({ "terms": { "message_captured": { "English": "Caught" } } })");
    Write("notes.txt", "not a localization file");
    const L::LoadResult result = Load();
    EXPECT_TRUE(result.ok) << result.error;
    // The text file is not counted, while the file in the subfolder is, so the search goes below
    // the top folder and filters by extension.
    EXPECT_EQ(result.files, 2);
    // Four terms from the menu file and one from the hud file. Terms with missing or empty texts
    // count too.
    EXPECT_EQ(result.terms, 5);
    EXPECT_TRUE(L::HasTerm("menu_play"));
    EXPECT_TRUE(L::HasTerm("message_captured"));
    EXPECT_EQ(L::GetTranslation("message_captured"), "Caught");

    // Loading again replaces what was there.
    fs::remove(folder / "menus.json");
    // Only the hud file is left now. A load that merged into the old table would still find
    // menu_play.
    EXPECT_TRUE(Load().ok);
    EXPECT_FALSE(L::HasTerm("menu_play"));
}

// One malformed file and what its error must say. The name becomes part of the test's name, so it
// must be unique and made of letters, digits or underscores. Cases that involve no second file
// leave alsoNamed null, which skips that check.
struct BadFile {
    const char* name;
    const char* text;
    const char* problem;              // part of the error message
    const char* alsoNamed = nullptr;  // another file the message must name
};

class LocalizationBadFileTest : public LocalizationTest, public ::testing::WithParamInterface<BadFile> {};

// Loads a good file next to a broken one and checks that only the broken one is lost. Several
// cases carry a valid fine_term beside the fault, so its absence shows that a loader may not keep
// the good part of a bad file.
TEST_P(LocalizationBadFileTest, SkipsTheWholeFileAndNamesIt) {
    // The number prefixes fix the reading order. TermOfAnotherFile needs it: good_term must
    // already belong to this file when the second one claims it, or the error would name the wrong
    // file.
    Write("1_good.json", R"({ "terms": { "good_term": { "English": "Good" } } })");
    Write("2_bad.json", GetParam().text);  // read after the good one
    LogCapture log;
    const L::LoadResult result = Load();

    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find((folder / "2_bad.json").string()), std::string::npos) << result.error;
    EXPECT_NE(result.error.find(GetParam().problem), std::string::npos) << result.error;
    if (GetParam().alsoNamed) {
        EXPECT_NE(result.error.find((folder / GetParam().alsoNamed).string()), std::string::npos) << result.error;
    }
    // One bad file gives one error, even though the result carries the same problem in its own
    // error text.
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 1);
    // Only files that were taken over count, so this is 1 and not 2.
    EXPECT_EQ(result.files, 1);
    EXPECT_TRUE(L::HasTerm("good_term"));
    EXPECT_FALSE(L::HasTerm("fine_term")) << "a bad file is skipped whole";
}

// The last argument turns the case name into the test suffix, so a failure reads "NotJson" instead
// of an index. Three different shapes, a missing "terms", one that is not an object and an array
// at the top, share one message. UnknownLanguage shows that language names are case-sensitive:
// "english" is refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, LocalizationBadFileTest,
    ::testing::Values(
        BadFile{"NotJson", "{ \"terms\": { \"fine_term\": ", "not valid JSON"},
        BadFile{"NoTerms", R"({ "term": { "fine_term": { "English": "x" } } })", "no \"terms\""},
        BadFile{"TermsNotObject", R"({ "terms": [ "fine_term" ] })", "no \"terms\""},
        BadFile{"TopLevelArray", R"([ { "terms": {} } ])", "no \"terms\""},
        BadFile{"ExtraTopLevelField",
                R"({ "terms": { "fine_term": { "English": "x" } }, "language": "English" })", "\"language\""},
        BadFile{"TermNotObject", R"({ "terms": { "fine_term": { "English": "x" }, "broken": "Hello" } })",
                "term \"broken\""},
        BadFile{"UnknownLanguage",
                R"({ "terms": { "fine_term": { "English": "x" }, "typo": { "english": "x" } } })",
                "term \"typo\": unknown language \"english\""},
        BadFile{"TextNotString", R"({ "terms": { "fine_term": { "English": "x" }, "count": { "English": 3 } } })",
                "term \"count\": the English text"},
        BadFile{"EmptyTermName", R"({ "terms": { "fine_term": { "English": "x" }, "": { "English": "x" } } })",
                "empty name"},
        BadFile{"TermOfAnotherFile",
                R"({ "terms": { "fine_term": { "English": "x" }, "good_term": { "English": "Mine" } } })",
                "term \"good_term\" is already defined in", "1_good.json"}),
    [](const auto& info) { return std::string(info.param.name); });

// SetUp creates the parent but not "absent", so the path is sure to be missing. The failure must
// show both in the result and in the log, and both must name the folder.
TEST_F(LocalizationTest, MissingFolderIsAnError) {
    LogCapture log;
    const L::LoadResult result = L::Load((folder / "absent").string());
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find("absent"), std::string::npos);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "absent"));
}

TEST_F(LocalizationTest, FallsBackToEnglishThenToTheTermWithOneWarningEach) {
    Write("menus.json", kMenuFile);
    ASSERT_TRUE(Load().ok);
    ASSERT_TRUE(L::SetCurrentLanguage("Spanish"));
    LogCapture log;
    // Three rounds separate one warning per term from one per call: repeated warnings would make 6
    // here instead of 2.
    for (int call = 0; call < 3; ++call) {
        EXPECT_EQ(L::GetTranslation("menu_play"), "Jugar");
        // This term has no English text, but the Spanish one is found first, so no fallback and no
        // warning happen.
        EXPECT_EQ(L::GetTranslation("menu_new"), "Nuevo");
        EXPECT_EQ(L::GetTranslation("menu_blank"), "Blank");  // an empty text counts as missing
        EXPECT_EQ(L::GetTranslation("menu_missing"), "menu_missing");
    }
    // These come from menu_blank, which fell back to English, and menu_missing, which fell back to
    // its own name.
    EXPECT_EQ(log.CountLevel(LogLevel::Warning), 2);
    EXPECT_EQ(log.Count("\"menu_blank\""), 1);
    EXPECT_EQ(log.Count("\"menu_missing\""), 1);

    ASSERT_TRUE(L::SetCurrentLanguage("German"));
    // This empties only the captured messages. The manager still remembers which terms it has
    // reported, and the count below relies on that.
    log.Clear();
    for (int call = 0; call < 3; ++call) {
        EXPECT_EQ(L::GetTranslation("menu_play"), "Spielen");
        EXPECT_EQ(L::GetTranslation("menu_credits"), "Credits");
        EXPECT_EQ(L::GetTranslation("menu_new"), "menu_new");  // neither German nor English
        EXPECT_EQ(L::GetTranslation("menu_missing"), "menu_missing");
    }
    // The two are menu_credits and menu_new, which lack German. The record of reported terms
    // survives a language change, so menu_missing stays silent.
    EXPECT_EQ(log.CountLevel(LogLevel::Warning), 2) << "menu_missing was already reported";
    EXPECT_EQ(log.Count("\"menu_credits\""), 1);
    EXPECT_EQ(log.Count("\"menu_new\""), 1);
}

TEST_F(LocalizationTest, UnknownLanguageLeavesTheCurrentOne) {
    ASSERT_TRUE(L::SetCurrentLanguage("French"));
    int changes = 0;
    const int id = L::AddLanguageChangedListener([&] { ++changes; });
    LogCapture log;
    // Names must match exactly: a wrong case, an empty name and a longer form of a known name are
    // refused like an unknown word. Each attempt logs one warning, hence 4 below.
    for (const char* name : {"Klingon", "french", "", "Chinese (Simplified)"}) {
        EXPECT_FALSE(L::SetCurrentLanguage(name));
        EXPECT_EQ(L::CurrentLanguage(), "French");
    }
    EXPECT_EQ(log.CountLevel(LogLevel::Warning), 4);
    EXPECT_EQ(changes, 0);
    L::RemoveLanguageChangedListener(id);
}

// Checks when listeners are called and that one may remove itself while the manager is notifying.
TEST_F(LocalizationTest, ListenersHearEachRealChangeUntilRemoved) {
    std::vector<std::string> heard;
    int second = 0;
    const int first = L::AddLanguageChangedListener([&] { heard.push_back(L::CurrentLanguage()); });
    // The id is known only after the call returns, so the callback captures the variable by
    // reference and reads it later. It runs during the Russian change, so the manager must cope
    // with its listener list changing in the middle of a notification.
    second = L::AddLanguageChangedListener([&] { L::RemoveLanguageChangedListener(second); });  // removes itself

    EXPECT_TRUE(L::SetCurrentLanguage("Russian"));
    // Choosing the current language again succeeds, so true means "this language is in use", not
    // "something changed".
    EXPECT_TRUE(L::SetCurrentLanguage("Russian"));  // no change, no event
    EXPECT_TRUE(L::SetCurrentLanguage("Chinese"));
    // Removed before the switch to English, which is why only two languages were heard.
    L::RemoveLanguageChangedListener(first);
    EXPECT_TRUE(L::SetCurrentLanguage("English"));
    EXPECT_EQ(heard, (std::vector<std::string>{"Russian", "Chinese"}));
}

// Follows one term through replacement, removal and new warnings, then adds a term that no file
// has.
TEST_F(LocalizationTest, SetTermTranslationsReplacesTextsAtRunTime) {
    Write("menus.json", kMenuFile);
    ASSERT_TRUE(Load().ok);
    ASSERT_TRUE(L::SetCurrentLanguage("German"));
    int changes = 0;
    const int id = L::AddLanguageChangedListener([&] { ++changes; });

    LogCapture log;
    EXPECT_EQ(L::GetTranslation("menu_credits"), "Credits");  // warns once: no German yet
    // Two languages change in one call, yet listeners are told once. The count is checked before
    // the next language switch, which would raise it too.
    EXPECT_TRUE(L::SetTermTranslations("menu_credits", {{"German", "Mitwirkende"}, {"English", "Made by"}}));
    EXPECT_EQ(changes, 1) << "labels must refresh";
    EXPECT_EQ(L::GetTranslation("menu_credits"), "Mitwirkende");
    ASSERT_TRUE(L::SetCurrentLanguage("Spanish"));
    EXPECT_EQ(L::GetTranslation("menu_credits"), "Créditos") << "languages not given keep their text";
    ASSERT_TRUE(L::SetCurrentLanguage("English"));
    EXPECT_EQ(L::GetTranslation("menu_credits"), "Made by");

    // A text removed again is reported again.
    EXPECT_TRUE(L::SetTermTranslations("menu_credits", {{"English", ""}}));
    EXPECT_EQ(L::GetTranslation("menu_credits"), "menu_credits");
    // One warning came from the missing German text and one from the removal. Setting texts must
    // therefore reset the "already reported" mark of the term, or the second would be swallowed.
    EXPECT_EQ(log.Count("\"menu_credits\""), 2);

    // A new term, and a record with an unknown language.
    log.Clear();
    // False means that part of the record was refused, not that nothing was stored: the English
    // text is kept and only the unknown language is dropped.
    EXPECT_FALSE(L::SetTermTranslations("remote_offer", {{"English", "Offer"}, {"Klingon", "x"}}));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "\"Klingon\""));
    EXPECT_TRUE(L::HasTerm("remote_offer"));
    EXPECT_EQ(L::GetTranslation("remote_offer"), "Offer");
    L::RemoveLanguageChangedListener(id);
}

struct PlaceholderCase {
    const char* text;
    L::Parameters parameters;
    const char* expected;
};

TEST(LocalizationPlaceholderTest, ReplacesNamedPlaceholders) {
    // Replacement is one pass from left to right. In "{{0}}" the outer braces are plain text and
    // the inner {0} becomes "a", giving "{a}". A name without a parameter keeps its braces, an
    // opening brace without a closing one is copied as it is, and {} looks up the empty name. The
    // last case mixes in multi-byte UTF-8 text, which must come through unharmed.
    const PlaceholderCase cases[] = {
        {"Travelling to {0}...", {{"0", "Park"}}, "Travelling to Park..."},
        {"{NAME} meets {NAME} at {PLACE}", {{"NAME", "Ana"}, {"PLACE", "the hut"}}, "Ana meets Ana at the hut"},
        {"{0}{1}", {{"0", "a"}, {"1", "b"}}, "ab"},
        {"Unknown {X} stays", {{"0", "a"}}, "Unknown {X} stays"},
        {"Value {0} is {1}", {{"0", "{1}"}, {"1", "one"}}, "Value {1} is one"},  // values are not expanded again
        {"{{0}}", {{"0", "a"}}, "{a}"},
        {"Open { brace {0", {{"0", "a"}}, "Open { brace {0"},
        {"Empty {} name", {{"", "x"}}, "Empty x name"},
        {"No placeholders", {}, "No placeholders"},
        {"Card of {0}: 你好 {0}", {{"0", "Иван"}}, "Card of Иван: 你好 Иван"},
    };
    for (const PlaceholderCase& c : cases) EXPECT_EQ(L::ReplacePlaceholders(c.text, c.parameters), c.expected) << c.text;
}

TEST_F(LocalizationTest, TranslationWithParameters) {
    Write("core.json", R"({ "terms": { "message_nextscene": { "English": "Travelling to {0}...",
                                                             "French": "En route vers {0}..." } } })");
    ASSERT_TRUE(Load().ok);
    ASSERT_TRUE(L::SetCurrentLanguage("French"));
    // The language is chosen first and the placeholder is then filled in the French text, so each
    // translation may put {0} where its grammar wants it.
    EXPECT_EQ(L::GetTranslation("message_nextscene", {{"0", "Parc"}}), "En route vers Parc...");
}

TEST(LocalizationLocaleTest, MapsSystemLocalesToLanguages) {
    // Only the language part before the separator decides, in either case: "FR_fr" gives French.
    // It must match as a whole, so "est_EE" and "esp" are not Spanish although they begin with
    // "es". Anything without a match becomes English.
    const std::pair<const char*, const char*> cases[] = {
        {"es_ES.UTF-8", "Spanish"},   {"es_MX", "Spanish"},     {"zh_CN", "Chinese"},
        {"zh_TW.UTF-8", "Chinese"},   {"zh-Hans", "Chinese"},   {"ru_RU.KOI8-R", "Russian"},
        {"pt_BR.UTF-8", "Portuguese"}, {"pt-PT", "Portuguese"}, {"de_DE@euro", "German"},
        {"de", "German"},             {"FR_fr", "French"},      {"en_GB.UTF-8", "English"},
        {"ja_JP.UTF-8", "English"},   {"est_EE", "English"},    {"esp", "English"},
        {"C", "English"},             {"POSIX", "English"},     {"C.UTF-8", "English"},
        {"", "English"},
    };
    for (const auto& [locale, language] : cases) EXPECT_EQ(L::LanguageFromLocale(locale), language) << locale;
}

// The browser's navigator.languages and the headless --locale list: the first entry that names one of
// the languages wins, English when none does.
TEST(LocalizationLocaleTest, ThePreferenceListGivesItsFirstKnownLanguage) {
    struct Case {
        std::vector<std::string> locales;
        const char* language;
    };
    // In the second list "ja" and "ko-KR" match nothing, "de-AT" gives German and "fr" no longer
    // matters. An empty entry and "C" are passed over rather than taken as English, or the fourth
    // list would not reach "pt".
    const Case cases[] = {
        {{"es-ES", "en-US"}, "Spanish"},
        {{"ja", "ko-KR", "de-AT", "fr"}, "German"},
        {{"en-GB", "zh-CN"}, "English"},  // English is a language of its own, not "unknown"
        {{"", "C", "pt"}, "Portuguese"},
        {{"ja", "ko"}, "English"},
        {{}, "English"},
    };
    for (const Case& c : cases) EXPECT_EQ(L::LanguageFromLocales(c.locales), c.language) << c.locales.size();
    // MatchLocale keeps "no match" apart from a real match with English, which the list search
    // needs in order to go on. LanguageFromLocale gives English for the same "C.UTF-8".
    EXPECT_EQ(L::MatchLocale("ru_RU.UTF-8"), std::optional<std::string>("Russian"));
    EXPECT_EQ(L::MatchLocale("C.UTF-8"), std::nullopt);
}

// The desktop's locale: LC_ALL, else LC_MESSAGES, else LANG; the first one set decides.
TEST(LocalizationLocaleTest, SystemLocaleReadsTheVariablesInOrder) {
    // A null pointer means that the variable is unset, while "" means set but empty. The third
    // case shows that both are passed over.
    struct Case {
        const char* all;
        const char* messages;
        const char* lang;
        const char* language;
    };
    // In the fifth case LC_ALL names a language the game lacks. It still decides, so the result is
    // English and the Spanish LANG is not tried.
    const Case cases[] = {
        {"fr_FR.UTF-8", "de_DE.UTF-8", "es_ES.UTF-8", "French"},
        {nullptr, "de_DE.UTF-8", "es_ES.UTF-8", "German"},
        {"", "", "es_ES.UTF-8", "Spanish"},
        {nullptr, nullptr, "zh_CN.UTF-8", "Chinese"},
        {"ja_JP.UTF-8", nullptr, "es_ES.UTF-8", "English"},
        {nullptr, nullptr, nullptr, "English"},
    };
    // The order must be the same as in the values array below, since both are indexed by i.
    const char* names[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    // Copies are needed because setenv may invalidate the pointer getenv returned. The optional
    // keeps an unset variable apart from an empty one, so that it can be unset again.
    std::optional<std::string> saved[3];
    for (int i = 0; i < 3; ++i)
        if (const char* value = std::getenv(names[i])) saved[i] = value;
    for (const Case& c : cases) {
        const char* values[] = {c.all, c.messages, c.lang};
        // All three variables are written for each case, so nothing is left over from the case
        // before or from the machine's own settings.
        for (int i = 0; i < 3; ++i) {
            if (values[i]) setenv(names[i], values[i], 1);
            else unsetenv(names[i]);
        }
        EXPECT_EQ(L::LanguageFromLocale(L::SystemLocale()), c.language) << (c.all ? c.all : "-") << " "
                                                                        << (c.messages ? c.messages : "-") << " "
                                                                        << (c.lang ? c.lang : "-");
    }
    // The environment belongs to the whole process, so later tests would see these values. The
    // checks above use EXPECT, which does not leave the function, so this runs after a failed case
    // too.
    for (int i = 0; i < 3; ++i) {
        if (saved[i]) setenv(names[i], saved[i]->c_str(), 1);
        else unsetenv(names[i]);
    }
}

TEST_F(LocalizationTest, SystemLocaleSetsTheCurrentLanguage) {
    int changes = 0;
    const int id = L::AddLanguageChangedListener([&] { ++changes; });
    // Relies on Clear() in SetUp putting the language back to English, since an earlier test may
    // have ended in another one.
    EXPECT_EQ(L::CurrentLanguage(), "English");
    EXPECT_EQ(L::SetCurrentLanguageFromSystem("pt_BR.UTF-8"), "Portuguese");
    EXPECT_EQ(L::CurrentLanguage(), "Portuguese");
    // An unsupported locale does not keep the current language: it switches from Portuguese to
    // English, which is the second change counted below.
    EXPECT_EQ(L::SetCurrentLanguageFromSystem("ja_JP"), "English");
    EXPECT_EQ(L::CurrentLanguage(), "English");
    EXPECT_EQ(changes, 2);
    L::RemoveLanguageChangedListener(id);
}

TEST(LocalizationLanguagesTest, SevenLanguagesInTheGamesOrder) {
    // The remote configuration fills positions 0-6 as en, es, ru, pt, de, zh, fr.
    EXPECT_EQ(L::languages(), (std::vector<std::string>{"English", "Spanish", "Russian", "Portuguese", "German",
                                                        "Chinese", "French"}));
}

}  // namespace
}  // namespace engine
