// The configuration scene's title card: what the player looks at while the managers start and the
// menu waits its 8 s.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/host/HeadlessHost.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/localization/LocalizationManager.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDrawOrder.h"
#include "src/flow/TransitionManager.h"

using namespace engine;

namespace {

// Boots a headless host from scene 0 into the configuration scene and checks the title card shown
// there: its place in the draw order, its subtitle in three languages, and how long it lasts.
// SetUp leaves each test 3.6 s into the run with loading still on, so waits inside a test count
// from there. The language is static state that outlives the host, so TearDown puts English back
// after destroying it; the subtitle test would otherwise leave Chinese set.
class TitleCard : public ::testing::Test {
protected:
    void SetUp() override {
        host = std::make_unique<HeadlessHost>();
        ASSERT_TRUE(host->LoadScene(0));
        const ScriptResult result = host->Run("wait 3.6\nexpect-scene 1\nexpect loading true");
        ASSERT_TRUE(result.passed()) << result.message;
    }
    void TearDown() override {
        host.reset();
        LocalizationManager::SetCurrentLanguage("English");
    }
    static const Text& Label(const char* object) {
        const GameObject* found = GameObject::Find(object);
        EXPECT_NE(found, nullptr) << object;
        return *found->GetComponent<Text>();
    }
    std::unique_ptr<HeadlessHost> host;
};

// The card is drawn in front of the opaque transition overlay, not hidden behind it.
TEST_F(TitleCard, ShowsOverTheLoadingOverlay) {
    const std::vector<Graphic*> order = UiDrawOrder::Collect(*World::current);
    const auto position = [&](const Graphic* graphic) {
        // Gives end() for a graphic that is not drawn. end() compares greater than every real
        // position, so each graphic must be found first or the "in front" check would pass for a
        // missing one.
        return std::find(order.begin(), order.end(), graphic);
    };
    const Graphic* overlay = TransitionManager::instance->fadeBackground.get();
    ASSERT_NE(position(overlay), order.end()) << "the overlay is drawn during the wait";
    EXPECT_EQ(TransitionManager::instance->fadeBackground->color.a, 1.f);
    for (const char* object : {"title_background", "title_name", "title_subtitle", "title_headphones_band"}) {
        const Graphic* graphic = GameObject::Find(object)->GetComponent<Graphic>();
        ASSERT_NE(position(graphic), order.end()) << object << " is drawn";
        EXPECT_GT(position(graphic), position(overlay)) << object << " is in front of the overlay";
    }
    EXPECT_EQ(Label("title_name").text, "MORLATCH");
}

TEST_F(TitleCard, SubtitleInThePlayersLanguage) {
    const std::pair<const char*, const char*> cases[] = {{"English", "Best with headphones"},
                                                         {"German", "Am besten mit Kopfhörern"},
                                                         {"Chinese", "建议佩戴耳机"}};
    for (auto [language, text] : cases) {
        // No frame is stepped between the switch and the read, so the label must change at once.
        ASSERT_TRUE(LocalizationManager::SetCurrentLanguage(language));
        EXPECT_EQ(Label("title_subtitle").text, text) << language;
    }
}

// The card lasts the configuration scene's 8 s and goes with it when the menu loads.
TEST_F(TitleCard, LastsUntilTheMenuLoads) {
    // 3.6 + 7.8 = 11.4 s is still scene 1; 0.4 s later, at 11.8 s, it must be scene 2.
    ASSERT_TRUE(host->Run("wait 7.8\nexpect-scene 1\nexpect active.title_card true").passed());
    ASSERT_TRUE(host->Run("wait 0.4\nexpect-scene 2").passed());
    EXPECT_EQ(GameObject::Find("title_card"), nullptr);
}

}  // namespace
