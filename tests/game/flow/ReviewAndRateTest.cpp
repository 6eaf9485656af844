// The in-app review flow and the rate button on the desktop and in the browser: only the player's
// own press of a rate button opens the store page.
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/platform/Application.h"
#include "engine/platform/StoreReview.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "src/core/GameLinks.h"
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

// The van's map: reading it asks for a review and opens the map window, and nothing else.
TEST_P(ReviewAndRate, ReadingTheMapOpensNoPage) {
    UsePuzleAction& map = GameObject::Create("van_map").AddComponent<UsePuzleAction>();
    map.interactableItemName = InteractableItemName::MAPA;
    map.actionName = PuzleName::READ_MAP;
    Run("frames 1\ninteract van_map\nframes 2\nexpect completed.READ_MAP true");
    EXPECT_EQ(StoreReview::requestCount(), reviewsBefore + 1);
    EXPECT_TRUE(host->LogContains("In-app review requested"));
    EXPECT_TRUE(opened.empty()) << opened.front();
    EXPECT_TRUE(Application::OpenedUrls().empty());
}

TEST_P(ReviewAndRate, PressingARateButtonOpensTheStorePage) {
    // A rate button in the middle of the screen, over the HUD, as the end of a game shows one.
    GameObject& canvas = GameObject::Create("rate_canvas");
    canvas.AddComponent<RectTransform>();
    canvas.AddComponent<Canvas>().sortOrder = 30;
    GameObject& button = GameObject::Create("rate_button", &canvas.transform());
    button.AddComponent<RectTransform>().sizeDelta = Vector2(300.f, 100.f);
    button.AddComponent<Image>();
    button.AddComponent<Button>();
    button.AddComponent<UIButtonBehaviour>().eventName = "rate_clickevent";
    Run("frames 1\nclick rate_clickevent\nframes 1");
    ASSERT_FALSE(GameLinks::Get().rateUrl.empty());
    EXPECT_EQ(opened, std::vector<std::string>{GameLinks::Get().rateUrl});
    EXPECT_EQ(StoreReview::requestCount(), reviewsBefore)
        << "the page is the player's choice, not a review prompt";
}

INSTANTIATE_TEST_SUITE_P(Flow, ReviewAndRate, ::testing::Values(Platform::Desktop, Platform::Web),
                         [](const auto& info) {
                             return info.param == Platform::Desktop ? "Desktop" : "Web";
                         });

}  // namespace
