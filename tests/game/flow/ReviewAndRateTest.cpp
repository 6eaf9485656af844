// The in-app review flow and the rate button on the desktop and in the browser: our dialog offers
// the review, and only its "rate" opens the store page.
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/platform/Application.h"
#include "engine/platform/StoreReview.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/platform/Prefs.h"
#include "engine/serialize/SceneLoader.h"
#include "src/core/GameLinks.h"
#include "src/core/GameState.h"
#include "src/core/PreferenceKeys.h"
#include "src/menus/CompleteGameWindowController.h"
#include "src/hud/UIButtonBehaviour.h"
#include "src/items/UsePuzleAction.h"
#include "tests/game/flow/NewGame.h"

using namespace engine;

namespace {

class ReviewAndRate : public NewGame, public ::testing::WithParamInterface<Platform> {
protected:
    void SetUp() override {
        NewGame::SetUp();
        Application::SetPlatform(GetParam());
        Application::SetUrlHandler([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
        Application::ClearOpenedUrls();
        reviewsBefore = StoreReview::requestCount();
    }
    void TearDown() override {
        NewGame::TearDown();
        Application::SetUrlHandler(nullptr);
        Application::SetPlatform(Platform::Headless);
        Application::ClearOpenedUrls();
    }

    std::vector<std::string> opened;
    int reviewsBefore = 0;
};

// The van's map: reading it asks for a review, which our dialog offers once a launch, once the map
// window it opens is closed again; "not now" closes it and no page opens.
TEST_P(ReviewAndRate, ReadingTheMapOffersTheReviewOnceAndOpensNoPage) {
    UsePuzleAction& map = GameObject::Create("van_map").AddComponent<UsePuzleAction>();
    map.interactableItemName = InteractableItemName::MAPA;
    map.actionName = PuzleName::READ_MAP;
    Run("frames 1\ninteract van_map\nframes 2\nexpect completed.READ_MAP true\nexpect mapWindowOpen true\n"
        "expect reviewPrompt false\nclick mapselection_back\nframes 2\nexpect reviewPrompt true");
    EXPECT_EQ(StoreReview::requestCount(), reviewsBefore + 1);
    EXPECT_TRUE(host->LogContains("In-app review requested"));
    Run("click review_notnow\nframes 1\nexpect reviewPrompt false");
    // A second reading this launch asks the platform again; the dialog stays away.
    Run("interact van_map\nframes 2\nclick mapselection_back\nframes 2\nexpect reviewPrompt false\n"
        "expect reviewPromptOffers 1");
    EXPECT_TRUE(opened.empty()) << opened.front();
    EXPECT_TRUE(Application::OpenedUrls().empty());
}

// A rate button offers the dialog even after the game offered it; only its "rate" opens the page.
TEST_P(ReviewAndRate, PressingARateButtonOffersTheDialogWhoseRateOpensTheStorePage) {
    // A rate button in the middle of the screen, over the HUD, as the end of a game shows one.
    GameObject& canvas = GameObject::Create("rate_canvas");
    canvas.AddComponent<RectTransform>();
    canvas.AddComponent<Canvas>().sortOrder = 30;
    GameObject& button = GameObject::Create("rate_button", &canvas.transform());
    button.AddComponent<RectTransform>().sizeDelta = Vector2(300.f, 100.f);
    button.AddComponent<Image>();
    button.AddComponent<Button>();
    button.AddComponent<UIButtonBehaviour>().eventName = "rate_clickevent";
    StoreReview::RequestReview();
    Run("frames 1\nclick review_notnow\nframes 1\nclick rate_clickevent\nframes 1\nexpect reviewPrompt true");
    EXPECT_TRUE(opened.empty()) << "the page is the player's choice in the dialog";
    Run("click review_rate\nframes 1\nexpect reviewPrompt false\nexpect reviewPromptOffers 2");
    ASSERT_FALSE(GameLinks::Get().rateUrl.empty());
    EXPECT_EQ(opened, std::vector<std::string>{GameLinks::Get().rateUrl});
}

// The complete-game window's rate button: pressed once, it goes quiet, thanks the player and is
// remembered for later games.
TEST_P(ReviewAndRate, TheEndWindowsRateButtonThanksAndIsRemembered) {
    ASSERT_NE(CompleteGameWindowController::instance, nullptr) << "the neighbourhood has its end window";
    CompleteGameWindowController::instance->ShowWindow();
    Run("frames 1\nexpect active.complete_rate_label true\nexpect active.complete_rate_done false\n"
        "click rate_clickevent\nframes 1\nexpect reviewPrompt true\nexpect active.complete_rate_label false\n"
        "expect active.complete_rate_done true");
    EXPECT_EQ(Prefs::GetInt(prefs::kRateGame, 0), 1);
    const ScriptResult again = host->Run("click review_notnow\nframes 1\nclick rate_clickevent");
    EXPECT_FALSE(again.passed()) << "a pressed rate button is no longer clickable";
}

// The complete-game window's other buttons: the second chapter's store page (reported to analytics),
// and back, which clears the completion and fades to the menu.
TEST_P(ReviewAndRate, TheEndWindowsChapterTwoAndBackButtons) {
    ASSERT_NE(CompleteGameWindowController::instance, nullptr);
    GameState::current->gameCompleted = true;
    CompleteGameWindowController::instance->ShowWindow();
    Run("frames 1\nclick chapter_two_clickbutton\nframes 1\nexpect analytics.last Click_CrossPromo_Zaffle_Android");
    EXPECT_EQ(opened, std::vector<std::string>{GameLinks::Get().chapterTwoStoreUrl});
    Run("click close_completegame_clickevent\nframes 1\nexpect active.complete_window false\n"
        "expect-log Start Fade Out to Scene 2\nwait 4\nexpect-scene 2");
    EXPECT_FALSE(GameState::current->gameCompleted);
}

INSTANTIATE_TEST_SUITE_P(Flow, ReviewAndRate, ::testing::Values(Platform::Desktop, Platform::Web),
                         [](const auto& info) {
                             return info.param == Platform::Desktop ? "Desktop" : "Web";
                         });

}  // namespace
