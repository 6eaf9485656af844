/*
 * Checks the component that puts a term's translation into a text on the same object. The fixture
 * gives the manager its terms directly, without files, and builds objects in its own World. A
 * change of language or of texts then goes from the manager to the enabled Localize components and
 * on to their labels. The manager is static and must be cleared around each test.
 */
#include "engine/localization/Localize.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/localization/LocalizationManager.h"
#include "engine/localization/LocalizedText.h"

namespace engine {
namespace {

using L = LocalizationManager;

// Stands for the UI text label.
class FakeLabel : public Component, public LocalizedText {
public:
    // Counting the calls lets a test tell "not updated" from "updated with the same text".
    void SetLocalizedText(const std::string& value) override {
        text = value;
        ++sets;
    }
    std::string text = "designer text";
    int sets = 0;
};

class LocalizeTest : public ::testing::Test {
protected:
    void SetUp() override {
        L::Clear();
        L::SetTermTranslations("menu_play", {{"English", "Play"}, {"Spanish", "Jugar"}, {"German", "Spielen"}});
        // German is left out on purpose: the test for disabled labels needs a fallback to English.
        L::SetTermTranslations("menu_exit", {{"English", "Exit"}, {"Spanish", "Salir"}});
    }
    // TearDown runs before the fixture's members are destroyed, so the world and its labels still
    // exist while the manager is cleared.
    void TearDown() override { L::Clear(); }

    // An object with a label and a Localize on it, as the scene loader builds them.
    Localize& MakeLabel(const std::string& term, FakeLabel** label = nullptr) {
        // Holding Awake back lets the term be set first. Otherwise the component could start with
        // an empty term, and the plain assignment to the field would not update the label.
        world.SuspendAwake();
        GameObject& object = world.CreateGameObject("play_label");
        FakeLabel& fake = object.AddComponent<FakeLabel>();
        Localize& localize = object.AddComponent<Localize>();
        localize.term = term;
        world.ResumeAwake();
        if (label) *label = &fake;
        return localize;
    }

    World world;
};

TEST_F(LocalizeTest, ShowsTheTermWhenEnabledAndAgainOnEachLanguageChange) {
    FakeLabel* label = nullptr;
    MakeLabel("menu_play", &label);
    EXPECT_EQ(label->text, "Play");
    L::SetCurrentLanguage("Spanish");
    EXPECT_EQ(label->text, "Jugar");
    L::SetTermTranslations("menu_play", {{"Spanish", "¡Jugar!"}});  // the remote configuration
    EXPECT_EQ(label->text, "¡Jugar!");
}

TEST_F(LocalizeTest, DisabledLabelsCatchUpWhenEnabledAgain) {
    FakeLabel* label = nullptr;
    Localize& localize = MakeLabel("menu_play", &label);
    localize.gameObject().SetActive(false);
    // Taken after the deactivation, so that only the language change is measured.
    const int sets = label->sets;
    L::SetCurrentLanguage("German");
    EXPECT_EQ(label->sets, sets) << "an inactive label does not listen";
    localize.gameObject().SetActive(true);
    EXPECT_EQ(label->text, "Spielen");

    localize.SetEnabled(false);
    // While disabled, the component stores the new term but leaves the label alone; enabling it
    // shows the term.
    localize.SetTerm("menu_exit");
    EXPECT_EQ(label->text, "Spielen");
    localize.SetEnabled(true);
    EXPECT_EQ(label->text, "Exit");  // no German text: English
}

TEST_F(LocalizeTest, SetTermShowsTheNewTermAtOnce) {
    FakeLabel* label = nullptr;
    Localize& localize = MakeLabel("menu_play", &label);
    localize.SetTerm("menu_exit");
    EXPECT_EQ(label->text, "Exit");
    L::SetCurrentLanguage("Spanish");
    EXPECT_EQ(label->text, "Salir");
}

TEST_F(LocalizeTest, AnEmptyTermLeavesTheDesignersText) {
    FakeLabel* label = nullptr;
    MakeLabel("", &label);
    L::SetCurrentLanguage("Spanish");
    EXPECT_EQ(label->text, "designer text");
    // The count proves that the text was not even written again with the same value.
    EXPECT_EQ(label->sets, 0);
}

TEST_F(LocalizeTest, DestroyedLabelsStopListening) {
    FakeLabel* label = nullptr;
    Localize& localize = MakeLabel("menu_play", &label);
    const int sets = label->sets;
    Object::DestroyImmediate(&localize);  // the label itself stays
    L::SetCurrentLanguage("Spanish");     // must not reach the destroyed component
    EXPECT_EQ(label->sets, sets);
    EXPECT_EQ(label->text, "Play");

    // The second half destroys the whole object instead of the component alone; its listener must
    // go in that case too.
    Localize& other = MakeLabel("menu_exit");
    Object::DestroyImmediate(&other.gameObject());
    L::SetCurrentLanguage("German");  // the sanitizer build catches a call into freed memory
    EXPECT_EQ(label->text, "Play");
}

TEST_F(LocalizeTest, FindsTheTextAmongOtherComponentsAndWarnsOnceWithout) {
    GameObject& object = world.CreateGameObject("title");
    object.AddComponent<Component>();
    FakeLabel& label = object.AddComponent<FakeLabel>();
    // The text is found by its LocalizedText interface, so the plain component added first is
    // passed over.
    EXPECT_EQ(Localize::FindLocalizedText(object), &label);

    GameObject& bare = world.CreateGameObject("bare");
    LogCapture log;
    // The term and two language changes give several chances to warn, yet only one message may
    // appear.
    bare.AddComponent<Localize>().SetTerm("menu_play");
    L::SetCurrentLanguage("Spanish");
    L::SetCurrentLanguage("German");
    EXPECT_EQ(log.Count("Localize on 'bare' has no text"), 1);
}

}  // namespace
}  // namespace engine
