// The enemy's diary in its small test room: the two presses on the book, the reader's pages and
// label, and the pause while it is open.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/host/HeadlessHost.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Cursor.h"
#include "engine/localization/LocalizationManager.h"
#include "engine/ui/Text.h"
#include "src/core/UiKeys.h"
#include "src/enemy/ZovDiary.h"
#include "src/enemy/ZovDiaryWindowController.h"
#include "src/player/PlayerController.h"
#include "src/player/PlayerInteraction.h"

using namespace engine;

namespace {

class DiaryRoom : public ::testing::Test {
protected:
    void SetUp() override {
        host = std::make_unique<HeadlessHost>();
        ASSERT_TRUE(host->LoadScene("diary_test"));
        host->Step(10);
        ASSERT_NE(ZovDiaryWindowController::instance, nullptr);
        GameObject* book = GameObject::Find("diary");
        ASSERT_NE(book, nullptr);
        diary = book->GetComponent<ZovDiary>();
        ASSERT_NE(diary, nullptr);
        // The book lies on the desk below eye level: look down at it.
        ASSERT_TRUE(Run("drag 0 -100 0.3\nwait 0.5")) << lastMessage;
        ASSERT_EQ(host->Probe("interactableText"), "Diary");
        ASSERT_EQ(host->Probe("interactButtonText"), "Read");
    }
    void TearDown() override {
        host.reset();
        LocalizationManager::SetCurrentLanguage("English");
    }

    bool Run(const std::string& script) {
        const ScriptResult result = host->Run(script);
        lastMessage = result.message;
        return result.passed();
    }
    ZovDiaryWindowController& reader() { return *ZovDiaryWindowController::instance; }
    std::string Label() { return reader().pageNumber->text; }
    std::string Title() { return reader().title->text; }
    std::string Content() { return reader().content->text; }
    // Both presses of the interact button: the book opens, then the reader.
    void OpenReader() {
        ASSERT_TRUE(Run("click interact_clickbutton\nframes 2\nclick interact_clickbutton\nframes 2"))
            << lastMessage;
    }

    std::unique_ptr<HeadlessHost> host;
    ZovDiary* diary = nullptr;
    std::string lastMessage;
};

TEST_F(DiaryRoom, TheFirstPressOpensTheBookTheSecondTheReader) {
    EXPECT_EQ(host->Probe("active.diary_closed"), "true");
    EXPECT_EQ(host->Probe("active.diary_open"), "false");

    ASSERT_TRUE(Run("click interact_clickbutton\nframes 2")) << lastMessage;
    EXPECT_TRUE(diary->isOpened);
    EXPECT_EQ(host->Probe("active.diary_closed"), "false");
    EXPECT_EQ(host->Probe("active.diary_open"), "true");
    EXPECT_EQ(host->Probe("interactButtonText"), "Look");
    EXPECT_EQ(host->Probe("diaryPage"), "0");  // only the book opened
    EXPECT_EQ(host->Probe("active.diary_window"), "false");
    EXPECT_EQ(host->Probe("timeScale"), "1");

    ASSERT_TRUE(Run("click interact_clickbutton\nframes 2")) << lastMessage;
    EXPECT_EQ(host->Probe("diaryPage"), "1");
    EXPECT_EQ(host->Probe("active.diary_window"), "true");
    EXPECT_EQ(Title(), "The first day");
    EXPECT_EQ(Label(), "Page 1 / 5");
}

// Three pages, as a scene may give: forward to the end and back, with the buttons unusable where
// there is nothing more to turn.
TEST_F(DiaryRoom, PagesTurnForwardAndBackAndStopAtTheEnds) {
    reader().pages.resize(3);
    OpenReader();
    struct Step {
        const char* script;
        bool passes;
        int page;
        const char* label;
        const char* title;
    };
    const Step steps[] = {
        {"click previouspage_clickevent", false, 1, "Page 1 / 3", "The first day"},  // unusable on the first page
        {"click nextpage_clickevent", true, 2, "Page 2 / 3", "Sounds"},
        {"click nextpage_clickevent", true, 3, "Page 3 / 3", "The wardrobe"},
        {"click nextpage_clickevent", false, 3, "Page 3 / 3", "The wardrobe"},  // unusable on the last page
        {"click previouspage_clickevent", true, 2, "Page 2 / 3", "Sounds"},
        {"click previouspage_clickevent", true, 1, "Page 1 / 3", "The first day"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(std::string(step.script) + " towards " + step.label);
        EXPECT_EQ(Run(std::string(step.script) + "\nframes 2"), step.passes) << lastMessage;
        if (!step.passes) {
            EXPECT_NE(lastMessage.find("interactable"), std::string::npos) << lastMessage;
        }
        EXPECT_EQ(host->Probe("diaryPage"), std::to_string(step.page));
        EXPECT_EQ(Label(), step.label);
        EXPECT_EQ(Title(), step.title);
    }

    // A stray call past either end stays on the page.
    reader().OnClickPrevious();
    EXPECT_EQ(Label(), "Page 1 / 3");
    reader().currentPage = 2;
    reader().OnClickNext();
    EXPECT_EQ(Label(), "Page 3 / 3");

    // Reading again starts from the first page.
    ASSERT_TRUE(Run("click closediary_clickevent\nframes 2\nclick interact_clickbutton\nframes 2")) << lastMessage;
    EXPECT_EQ(Label(), "Page 1 / 3");
}

TEST_F(DiaryRoom, TheGameStandsStillWhileTheReaderIsOpen) {
    OpenReader();
    EXPECT_EQ(host->Probe("timeScale"), "0");
    const std::string frozen = host->Probe("time");
    ASSERT_TRUE(Run("wait 2\nclick nextpage_clickevent\nwait 1")) << lastMessage;
    EXPECT_EQ(host->Probe("time"), frozen);

    ASSERT_TRUE(Run("click closediary_clickevent\nframes 2")) << lastMessage;
    EXPECT_EQ(host->Probe("timeScale"), "1");
    EXPECT_EQ(host->Probe("diaryPage"), "0");
    EXPECT_EQ(host->Probe("active.diary_window"), "false");
    ASSERT_TRUE(Run("wait 1\nexpect time > " + frozen)) << lastMessage;
}

// Escape brings the pause window over the reader; going on from it returns to the reader, and the
// game stays still until the reader closes.
TEST_F(DiaryRoom, GoingOnFromThePauseReturnsToTheStillReader) {
    PlayerController::instance->mobileInput = false;
    PlayerInteraction::instance->UpdateCursorByInputMode();
    OpenReader();
    ASSERT_TRUE(
        Run("click nextpage_clickevent\nframes 2\nkey Escape\nframes 2\nexpect paused true\n"
            "expect active.pause_window true"))
        << lastMessage;
    EXPECT_FALSE(Run("click closediary_clickevent")) << "the pause window covers the reader";

    ASSERT_TRUE(Run("click pause_continue\nframes 2\nexpect paused false")) << lastMessage;
    EXPECT_EQ(host->Probe("timeScale"), "0");
    EXPECT_EQ(host->Probe("diaryPage"), "2");
    EXPECT_EQ(Cursor::lockState, CursorLockMode::None);
    const std::string frozen = host->Probe("time");
    ASSERT_TRUE(Run("wait 1")) << lastMessage;
    EXPECT_EQ(host->Probe("time"), frozen);

    ASSERT_TRUE(Run("click closediary_clickevent\nframes 2\nwait 0.5")) << lastMessage;
    EXPECT_EQ(host->Probe("timeScale"), "1");
    EXPECT_EQ(Cursor::lockState, CursorLockMode::Locked);
    EXPECT_NE(host->Probe("time"), frozen);
}

// With the mouse look the cursor is locked; the reader frees it for its buttons and closing it
// locks it again.
TEST_F(DiaryRoom, OnTheDesktopTheReaderFreesTheCursor) {
    PlayerController::instance->mobileInput = false;
    PlayerInteraction::instance->UpdateCursorByInputMode();
    ASSERT_EQ(Cursor::lockState, CursorLockMode::Locked);
    OpenReader();
    EXPECT_EQ(Cursor::lockState, CursorLockMode::None);
    EXPECT_TRUE(Cursor::visible);
    ASSERT_TRUE(Run("click closediary_clickevent\nframes 2")) << lastMessage;
    EXPECT_EQ(Cursor::lockState, CursorLockMode::Locked);
    EXPECT_FALSE(Cursor::visible);
}

// A scene without the reader, or a reader without pages, says so and the game goes on.
TEST_F(DiaryRoom, AReaderMissingOrEmptyIsReportedAndTheGameGoesOn) {
    struct Case {
        const char* name;
        void (*breakIt)(DiaryRoom&);
        const char* error;
    };
    const Case cases[] = {
        {"no reader", [](DiaryRoom&) { Object::Destroy(GameObject::Find("ZovDiaryWindow")); },
         "the scene has no diary reader window"},
        {"no pages", [](DiaryRoom&) { ZovDiaryWindowController::instance->pages.clear(); },
         "the diary has no pages"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.reset();
        SetUp();
        c.breakIt(*this);
        host->Step(2);
        host->AllowError(c.error);
        ASSERT_TRUE(
            Run("click interact_clickbutton\nframes 2\nclick interact_clickbutton\nframes 2\n"
                "expect-log \"" +
                std::string(c.error) + "\""))
            << lastMessage;
        EXPECT_EQ(host->Probe("timeScale"), "1");
        EXPECT_NE(host->Probe("active.diary_window"), "true");  // gone, or still hidden
        EXPECT_TRUE(diary->isOpened);
    }
}

// A scene that ends under the open reader leaves the next one running, and its keys go with it.
TEST_F(DiaryRoom, LeavingTheSceneDropsTheKeysAndThePause) {
    OpenReader();
    ASSERT_TRUE(UiKeys::Has("nextpage_clickevent"));
    ASSERT_TRUE(host->LoadScene("player_test"));
    host->Step(2);
    EXPECT_EQ(Time::timeScale, 1.f);
    EXPECT_EQ(ZovDiaryWindowController::instance, nullptr);
    for (const char* key : {"previouspage_clickevent", "nextpage_clickevent", "closediary_clickevent"})
        EXPECT_FALSE(UiKeys::Has(key)) << key;
}

struct LanguageCase {
    const char* language;
    const char* label;
    const char* title;
};

class DiaryLanguages : public DiaryRoom, public ::testing::WithParamInterface<LanguageCase> {};

TEST_P(DiaryLanguages, TheReaderSpeaksThePlayersLanguage) {
    ASSERT_TRUE(LocalizationManager::SetCurrentLanguage(GetParam().language));
    OpenReader();
    EXPECT_EQ(Label(), GetParam().label);
    EXPECT_EQ(Title(), GetParam().title);
    // Every page has its own text in this language.
    for (const DiaryPage& page : reader().pages) {
        for (const std::string& term : {page.title, page.content}) {
            ASSERT_TRUE(LocalizationManager::HasTerm(term)) << term;
            const std::string text = LocalizationManager::GetTranslation(term);
            EXPECT_FALSE(text.empty()) << term;
            EXPECT_NE(text, term) << term;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Enemy, DiaryLanguages,
                         ::testing::Values(LanguageCase{"English", "Page 1 / 5", "The first day"},
                                           LanguageCase{"Spanish", "Página 1 / 5", "El primer día"},
                                           LanguageCase{"Russian", "Страница 1 / 5", "Первый день"},
                                           LanguageCase{"Portuguese", "Página 1 / 5", "O primeiro dia"},
                                           LanguageCase{"German", "Seite 1 / 5", "Der erste Tag"},
                                           LanguageCase{"Chinese", "第 1 / 5 页", "第一天"},
                                           LanguageCase{"French", "Page 1 / 5", "Le premier jour"}),
                         [](const auto& info) { return std::string(info.param.language); });

}  // namespace
