/*
 * Checks the age question of a first start: how a slider value becomes a whole stored age, when
 * agreeing is accepted, and how the answer carries over to later starts. The rounding and text
 * functions are tested directly, while the other tests drive the menu by script. StartProgram
 * drops the running host and loads the program again over the same preference folder, so whatever
 * was stored before the call is what the next start reads. A URL handler takes the opened links,
 * and the tests read them back from the application's list.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "app/host/HeadlessHost.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Application.h"
#include "engine/platform/Prefs.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "src/core/PreferenceKeys.h"
#include "src/core/GameLinks.h"
#include "src/services/AgePopup.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Ties go to the even neighbour, so 12.5 gives 12 but 13.5 gives 14, where std::round would give
// 13 for the first. The halves are exact in a float and so are true ties; 12.49 and 12.51 lie just
// either side of one.
TEST(AgeRounding, HalvesGoToTheEvenAgeAndOthersToTheNearest) {
    const struct {
        float value;
        int age;
    } cases[] = {{12.5f, 12}, {13.5f, 14}, {14.5f, 14}, {0.5f, 0}, {12.49f, 12}, {12.51f, 13}, {17.f, 17}, {99.9f, 100}};
    for (const auto& c : cases) EXPECT_EQ(AgePopup::RoundAge(c.value), c.age) << c.value;
}

TEST(AgeRounding, TheAgeReadsWithoutDecimalsWhenWhole) {
    const struct {
        float value;
        const char* text;
    } cases[] = {{18.f, "18"}, {1.f, "1"}, {12.5f, "12.5"}, {100.f, "100"}};
    for (const auto& c : cases) EXPECT_EQ(AgePopup::FormatAge(c.value), c.text) << c.value;
}

// The menu of a first start, with the age question up, over a preference folder the test keeps, so
// a second host is the program's next start.
class AgeGate : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id and test name keep runs side by side from sharing a folder.
        folder = fs::temp_directory_path() / ("morlatch-age-" + std::to_string(::getpid()) + "-" + info->name());
        // An age left from an earlier run would keep the question from appearing.
        fs::remove_all(folder);
        Application::ClearOpenedUrls();
        Application::SetUrlHandler([](const std::string&) { return true; });
        StartProgram();
    }
    void TearDown() override {
        // The host goes first, while the preference folder it was given still exists.
        host.reset();
        Application::SetUrlHandler(nullptr);
        Application::ClearOpenedUrls();
        fs::remove_all(folder);
    }
    void StartProgram() {
        // Assigning the new host directly would build it while the old one was still alive, so the
        // old one is released first and two programs never share the folder.
        host.reset();
        HeadlessOptions options;
        options.prefsFolder = folder.string();
        host = std::make_unique<HeadlessHost>(options);
        ASSERT_TRUE(host->LoadScene(0));
        Run("wait 15.2\nexpect-scene 2\nexpect loading false");
    }
    // A failed assertion here returns from this helper only; the calling test carries on with its
    // next line.
    void Run(const std::string& script) {
        const ScriptResult result = host->Run(script);
        ASSERT_TRUE(result.passed()) << result.message;
    }
    Slider& slider() { return *AgePopup::instance->ageSlider; }

    fs::path folder;
    std::unique_ptr<HeadlessHost> host;
};

// What counts is the slider's value at the moment of the click, not whether it was ever moved:
// going to 25 and back to 1 brings the alert up again.
TEST_F(AgeGate, AgreeingWithoutMovingTheSliderIsRefusedUntilItMoves) {
    Run("expect ageAsked true\nexpect ageSlider 1\nclick age_clickagree\nexpect active.age_alert true\n"
        "expect ageAsked true\nexpect active.age_popup true\nexpect storedAge -1");
    EXPECT_FALSE(Prefs::HasKey(prefs::kAge));
    // Moving the slider takes the alert away and shows the new age.
    Run("slide-age 1 25 0.4\nexpect active.age_alert false\nexpect ageSlider 25");
    EXPECT_EQ(GameObject::Find("age_value")->GetComponent<Text>()->text, "25");
    // Back down to the start is refused again.
    Run("slide-age 25 1 0.2\nclick age_clickagree\nexpect active.age_alert true\nexpect ageAsked true");
}

TEST_F(AgeGate, AnAgeBetweenWholeYearsIsKeptRoundedHalvesToEven) {
    // A layout whose slider does not step by whole years.
    const struct {
        float value;
        int stored;
    } cases[] = {{12.5f, 12}, {13.5f, 14}, {1.5f, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        // Removes the previous case's answer, so the value read at the end was stored by this
        // round.
        Prefs::DeleteKey(prefs::kAge);
        // Agreeing closed the popup in the previous round, so each case has to show it again.
        AgePopup::instance->StartCoroutine(AgePopup::instance->Show());
        // Must be off before the value is set, or the slider would step to a whole year and leave
        // nothing for the popup to round.
        slider().wholeNumbers = false;
        slider().SetValue(c.value);
        Run("frames 1\nclick age_clickagree\nframes 1\nexpect ageAsked false\nexpect active.age_popup false");
        EXPECT_EQ(Prefs::GetInt(prefs::kAge, -1), c.stored);
    }
}

TEST_F(AgeGate, TheLinksOpenTheirPagesAndTheQuestionStays) {
    Run("click age_clickuseragreement\nclick age_clickprivacy\nexpect ageAsked true\nexpect active.age_popup true");
    // Asserted, because the lines below index both entries.
    ASSERT_EQ(Application::OpenedUrls().size(), 2u);
    EXPECT_EQ(Application::OpenedUrls()[0], GameLinks::Get().Url("userAgreement"));
    EXPECT_EQ(Application::OpenedUrls()[1], GameLinks::Get().Url("privacy"));
    EXPECT_TRUE(Application::IsOpenableUrl(Application::OpenedUrls()[0]));
    EXPECT_TRUE(Application::IsOpenableUrl(Application::OpenedUrls()[1]));
}

TEST_F(AgeGate, TheQuestionCoversThePlayButtonUntilAnswered) {
    // Calls the host directly because this click is meant to fail, and the Run helper would turn
    // that into a test failure.
    const ScriptResult covered = host->Run("click playsettings_clickopen");
    EXPECT_FALSE(covered.passed());
    EXPECT_NE(covered.message.find("age"), std::string::npos) << covered.message;
    Run("slide-age 1 30 0.2\nclick age_clickagree\nclick playsettings_clickopen\nclick playsettings_clickplay\n"
        "expect-log Start Fade Out to Scene 3 with duration = 1");
}

TEST_F(AgeGate, AnAnsweredQuestionNeverComesBackOnTheNextStarts) {
    Run("slide-age 1 40 0.3\nclick age_clickagree\nexpect storedAge 40");
    // The second pass shows that a start which skipped the question also left the stored age
    // intact.
    for (int start = 0; start < 2; ++start) {
        StartProgram();
        Run("expect ageAsked false\nexpect active.age_popup false\nexpect storedAge 40\n"
            "click playsettings_clickopen\nclick playsettings_clickplay\nexpect-log Start Fade Out to Scene 3");
    }
}

TEST_F(AgeGate, AClearedPreferenceStoreAsksAgain) {
    Run("slide-age 1 40 0.3\nclick age_clickagree");
    // The store is emptied while the first host still runs, so the restart also shows that closing
    // it does not write the age back.
    Prefs::DeleteAll();
    StartProgram();
    Run("expect ageAsked true\nexpect active.age_popup true");
}

}  // namespace
