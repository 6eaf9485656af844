// The logo scene: its clip plays to the end or until the player skips it, and a clip that cannot play
// leads on to the configuration scene all the same.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "app/host/HeadlessHost.h"
#include "engine/animation/Timeline.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "src/menus/LogoBehaviour.h"
#include "src/menus/LogoClip.h"

using namespace engine;

namespace {

class Logo : public ::testing::Test {
public:
    // Also called again by the table tests: one fresh host per case (one host exists at a time).
    void SetUp() override {
        host.reset();
        host = std::make_unique<HeadlessHost>();
        ASSERT_TRUE(host->LoadScene(0));
        GameObject* logo = GameObject::Find("Logo");
        ASSERT_NE(logo, nullptr);
        behaviour = logo->GetComponent<LogoBehaviour>();
        clip = logo->GetComponent<LogoClip>();
        ASSERT_NE(behaviour, nullptr);
        ASSERT_NE(clip, nullptr);
    }
    void Run(const std::string& script) {
        const ScriptResult result = host->Run(script);
        ASSERT_TRUE(result.passed()) << result.message;
    }
    std::unique_ptr<HeadlessHost> host;
    LogoBehaviour* behaviour = nullptr;
    LogoClip* clip = nullptr;
};

// Broken before its first frame, the clip reports why and the scene leads straight on: nothing of
// the clip plays and the configuration scene opens a few frames later.
TEST_F(Logo, AClipThatCannotPlayLeadsStraightOn) {
    struct Case {
        const char* name;
        std::function<void(LogoBehaviour&, LogoClip&)> breakIt;
        const char* error;
    };
    const Case cases[] = {
        {"no timeline", [](LogoBehaviour&, LogoClip& c) { c.timeline = nullptr; }, "the logo clip has no timeline"},
        {"empty timeline",
         [](LogoBehaviour&, LogoClip& c) {
             Timeline& t = *c.timeline;
             t.authoredDuration = 0.f;
             t.transformTracks.clear();
             t.activationTracks.clear();
             t.soundCues.clear();
         },
         "the logo clip's timeline is empty"},
        {"unknown sound",
         [](LogoBehaviour&, LogoClip& c) { c.timeline->soundCues.at(1).sound = "logo_no_such_sound"; },
         "the logo clip's sound 'logo_no_such_sound' is not in the sound bank"},
        {"no clip player", [](LogoBehaviour& b, LogoClip&) { b.vp = nullptr; }, "the logo scene has no clip player"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        c.breakIt(*behaviour, *clip);
        Run(std::string("wait 0.2\nexpect-log \"[VideoPlayer] Play Movie Error: ") + c.error +
            "\"\nexpect-scene 1\nexpect sound.played.logo_sting 0");
        EXPECT_FALSE(host->LogContains("Play the video"));
        EXPECT_FALSE(host->LogContains("End Reached"));
    }
}

// Any of the player's inputs skips the clip once it plays: a finger, the mouse or a key.
TEST_F(Logo, AnyInputSkipsThePlayingClip) {
    struct Case {
        const char* name;
        std::function<void(Logo&)> press;
    };
    const Case cases[] = {
        {"tap", [](Logo& t) { t.Run("tap 0.2 0.8"); }},
        {"key", [](Logo& t) { t.Run("key Space"); }},
        {"click",
         [](Logo& t) {
             Input::FeedMouseButton(0, true);
             t.host->Step();
             Input::FeedMouseButton(0, false);
             t.host->Step();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        Run("wait 1\nexpect-log \"Play the video\"\nexpect active.Logo true");
        ASSERT_TRUE(clip->isPlaying());
        c.press(*this);
        Run("wait 0.1\nexpect-log \"End Reached\"\nexpect-scene 1");
        EXPECT_FALSE(host->LogContains("[VideoPlayer]"));
        Run("wait 2\nexpect sound.played.logo_light_sweep 0");
    }
}

// A clip that is not skippable ignores the player and plays to its end.
TEST_F(Logo, AnUnskippableClipPlaysToItsEnd) {
    clip->skippable = false;
    Run("wait 1\ntap 0.5 0.5\nkey Space\nwait 0.5\nexpect-scene 0\nexpect active.Logo true");
    EXPECT_TRUE(clip->isPlaying());
    EXPECT_FALSE(host->LogContains("End Reached"));
    Run("wait 2.2\nexpect-log \"End Reached\"\nexpect-scene 1");
}

}  // namespace
