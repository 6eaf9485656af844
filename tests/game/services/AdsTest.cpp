// The advert layer over the scripted network: the app-open advert shown once whenever it loads,
// the placement texts, and time given back after an advert watched from the menu.
#include <gtest/gtest.h>

#include <memory>

#include "app/host/HeadlessHost.h"
#include "engine/core/Time.h"
#include "src/services/MediationManager.h"
#include "src/services/ScriptedAdProvider.h"

using namespace engine;

// Runs the program up to the menu with a scripted network in place of a real one. The test keeps
// its own pointer to that network, so it can read which adverts were shown.
class Ads : public ::testing::Test {
protected:
    void SetUp() override {
        network = std::make_shared<ScriptedAdProvider>();
        network->script.appOpenFill = true;
        network->script.loadDelay = 2.f;  // a slow network: everything arrives after the menu is up
        // Must be set before the scene loads, so that the manager gets this network. The lambda
        // captures the fixture, which is why TearDown clears the factory once the host is gone.
        MediationManager::providerFactory = [this] { return network; };
        host = std::make_unique<HeadlessHost>();
        ASSERT_TRUE(host->LoadScene(0));
        Run("wait 12\nexpect-scene 2");
    }
    void TearDown() override {
        host.reset();
        MediationManager::providerFactory = nullptr;
    }
    void Run(const std::string& script) {
        const ScriptResult result = host->Run(script);
        ASSERT_TRUE(result.passed()) << result.message;
    }
    std::shared_ptr<ScriptedAdProvider> network;
    std::unique_ptr<HeadlessHost> host;
};

TEST_F(Ads, TheAppOpenAdvertShowsOnceWhenItFinallyLoads) {
    ASSERT_FALSE(network->shown.empty());
    EXPECT_EQ(network->shown.front(), "APPOPEN");
    // Another 5 s is more than twice the 2 s load delay, enough for a second app-open advert to
    // arrive if one had been requested.
    Run("wait 5");
    int appOpen = 0;
    for (const std::string& text : network->shown) appOpen += text == "APPOPEN";
    EXPECT_EQ(appOpen, 1) << "never loaded again";
}

TEST_F(Ads, PlacementTextsAndTheMenuGetsItsTimeBack) {
    MediationManager& ads = *MediationManager::instance;
    // The text is the placement's name, an underscore and the extra, so an empty extra still
    // leaves the trailing underscore.
    struct Case {
        PlacementName placement;
        const char* extra;
        const char* text;
    } cases[] = {
        {PlacementName::HINT_UNLOCKPUZLE_INFO, "", "HINT_UNLOCKPUZLE_INFO_"},
        {PlacementName::HINT_UNLOCKITEM_RADAR, "", "HINT_UNLOCKITEM_RADAR_"},
        {PlacementName::COMPLETE_INTERACTION, "garage", "COMPLETE_INTERACTION_garage"},
        {PlacementName::CHARGE_WEAPON, "", "CHARGE_WEAPON_"},
    };
    for (const Case& c : cases) {
        // Each advert takes 2 s to load, so 2.5 s has the next one ready before every case.
        Run("wait 2.5\nexpect adsReady true");
        Time::timeScale = 0.f;  // a window had stopped the time
        ads.ShowRewardedVideo(c.placement, c.extra);
        EXPECT_EQ(network->shown.back(), c.text);
        EXPECT_EQ(ads.lastPlacement, c.placement);
        // Gives the advert a few frames to end, after which the time scale must be back from 0 to
        // 1.
        Run("frames 3");
        EXPECT_EQ(Time::timeScale, 1.f) << "no game in progress: the menu runs again after " << c.text;
    }
}
