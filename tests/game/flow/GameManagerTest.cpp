/*
 * Runs GameManager over a real preference store and checks which settings, language and game flags
 * it loads, changes and keeps. Each test begins on an empty folder, and calling Start again plays
 * a restart: the world is rebuilt while the stored settings stay. What survives a restart must
 * therefore have come from the store or from the static localization and application state, which
 * tests set by hand where it matters. Scene changes are read from the transition manager's
 * targetScene without waiting for a load.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/localization/LocalizationManager.h"
#include "engine/platform/Application.h"
#include "engine/platform/Prefs.h"
#include "src/flow/GameManager.h"
#include "src/core/PreferenceKeys.h"
#include "src/flow/TransitionManager.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// A game manager started the way the configuration scene starts it, over a preference folder of
// its own, with a transition manager present so it does not restart the program from the logo.
class GameManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Process id and test name keep tests that run at the same time out of each other's
        // settings; the removal below clears what an earlier process with the same id may have
        // left.
        folder = fs::temp_directory_path() / ("morlatch-gm-" + std::to_string(::getpid()) + "-" + info->name());
        fs::remove_all(folder);
        LocalizationManager::Load();
        // The current language is static and outlives the world, so one left by an earlier test is
        // put back first.
        LocalizationManager::SetCurrentLanguage("English");
        Start();
    }
    // The world goes before the store its objects use, and the store is closed before its folder
    // is deleted.
    void TearDown() override {
        world.reset();
        Prefs::Close();
        fs::remove_all(folder);
    }
    // A new run of the program over the same stored settings.
    void Start() {
        world.reset();
        Prefs::Close();
        ASSERT_TRUE(Prefs::Open(folder.string()));
        world = std::make_unique<World>();
        GameObject::Create("transitions").AddComponent<TransitionManager>();
        manager = &GameObject::Create("game").AddComponent<GameManager>();
        // One frame lets the manager start and load its settings, so tests can read them as soon
        // as Start returns.
        world->Step(1.f / 60.f);
    }

    fs::path folder;
    std::unique_ptr<World> world;
    // Owned by the world and replaced on every Start; a copy of the pointer taken before a restart
    // is no longer valid after it.
    GameManager* manager = nullptr;
};

// The folder is empty, so each value here is the manager's own default.
TEST_F(GameManagerTest, FirstRunTakesEveryDefault) {
    EXPECT_EQ(manager->selectedGameMode, static_cast<int>(GameMode::NORMAL));
    EXPECT_EQ(manager->selectedHintType, static_cast<int>(HintType::PUZLE));
    EXPECT_TRUE(manager->tutorialEnabled);
    EXPECT_TRUE(manager->bloodEnabled);
    EXPECT_FALSE(manager->lightEffectsEnabled);
    EXPECT_EQ(manager->selectedGraphics, 2);
    EXPECT_FLOAT_EQ(manager->musicVolume, 0.5f);
    EXPECT_FLOAT_EQ(manager->soundVolume, 0.5f);
    EXPECT_FLOAT_EQ(manager->sensibility, 15.f);
    EXPECT_FLOAT_EQ(manager->interfaceTransparency, 0.f);
    EXPECT_EQ(manager->selectedLanguage, 1);
    EXPECT_FALSE(Prefs::HasKey(prefs::kLanguage)) << "the language read from the system is not stored";
    EXPECT_FLOAT_EQ(manager->GetSettingsValue(SliderType::JOYSTICK), 0.75f);
    EXPECT_EQ(Prefs::GetInt(prefs::kRecurrentUser), 1) << "written one frame after start";
}

// Every value set here differs from its first-run default, such as graphics 4 against 2 and music
// 0.2 against 0.5, so a setting that was not stored would show after the restart.
TEST_F(GameManagerTest, ChangedSettingsSurviveARestart) {
    manager->SetSettingsValue(CheckBoxType::BLOOD, 0);
    manager->SetSettingsValue(CheckBoxType::LIGHT_EFFECTS, 1);
    manager->SetSettingsValue(CheckBoxType::GRAPHICS_QUALITY, 4);
    manager->SetSettingsValue(SliderType::MUSIC, 0.2f);
    manager->SetSettingsValue(SliderType::SENSIBILITY, 30.f);
    manager->SetSettingsValue(SliderType::INTERFACE, 0.4f);
    manager->OnChangeSelectedGameMode(static_cast<int>(GameMode::EXTREME));
    manager->OnChangeSelectedHintType(static_cast<int>(HintType::ITEM));

    Start();
    EXPECT_FALSE(manager->bloodEnabled);
    EXPECT_TRUE(manager->lightEffectsEnabled);
    EXPECT_EQ(manager->selectedGraphics, 4);
    EXPECT_FLOAT_EQ(manager->musicVolume, 0.2f);
    EXPECT_FLOAT_EQ(manager->sensibility, 30.f);
    EXPECT_FLOAT_EQ(manager->interfaceTransparency, 0.4f);
    EXPECT_EQ(manager->selectedGameMode, static_cast<int>(GameMode::EXTREME));
    EXPECT_EQ(manager->selectedHintType, static_cast<int>(HintType::ITEM));
}

// Names must match exactly, capitals included. An unknown name selects 1: Klingon comes right
// after French, so the result shows a fallback to English and not the previous 7 being kept.
TEST_F(GameManagerTest, LanguageByNameCodeAndStore) {
    struct Case {
        const char* name;
        int code;
    };
    for (const Case& c : {Case{"English", 1}, Case{"Spanish", 2}, Case{"Russian", 3}, Case{"Portuguese", 4},
                          Case{"German", 5}, Case{"Chinese", 6}, Case{"French", 7}, Case{"Klingon", 1},
                          Case{"german", 1}, Case{"", 1}}) {
        manager->SelectCurrentLanguageByName(c.name);
        EXPECT_EQ(manager->selectedLanguage, c.code) << c.name;
    }
    manager->SetSettingsValue(CheckBoxType::LANGUAGE, 5);
    EXPECT_EQ(LocalizationManager::CurrentLanguage(), "German");
    EXPECT_EQ(Prefs::GetInt(prefs::kLanguage), 5);
    EXPECT_EQ(TransitionManager::instance->targetScene, 2) << "the menu reloads so every text is translated";

    // Were German still current, the check after the restart would pass even with nothing read
    // from the store.
    LocalizationManager::SetCurrentLanguage("English");  // what a fresh program starts with
    Start();
    EXPECT_EQ(manager->selectedLanguage, 5);
    EXPECT_EQ(LocalizationManager::CurrentLanguage(), "German");
}

// The two directions are not inverses: the menu has build index 2, yet index 2 maps to BARRIO, as
// do 9 and -1, which have no scene of their own.
TEST_F(GameManagerTest, SceneMapping) {
    struct Case {
        int buildIndex;
        GameScene scene;
    };
    for (const Case& c : {Case{2, GameScene::BARRIO}, Case{3, GameScene::BARRIO}, Case{4, GameScene::CASETA},
                          Case{7, GameScene::PARQUE}, Case{8, GameScene::GAMEOVER1}, Case{9, GameScene::BARRIO},
                          Case{-1, GameScene::BARRIO}})
        EXPECT_EQ(manager->GetScene(c.buildIndex), c.scene) << c.buildIndex;

    EXPECT_EQ(manager->GetSceneID(GameScene::MENU), 2);
    EXPECT_EQ(manager->GetSceneID(GameScene::GAMEOVER1), 8);
    LogCapture log;
    // A value with no build index gives -1 and logs an error, so a caller must be ready for -1.
    EXPECT_EQ(manager->GetSceneID(static_cast<GameScene>(7)), -1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "No se ha encontrado la escena para cargar..."));
}

TEST_F(GameManagerTest, NewGameClearsTheGameInProgress) {
    manager->gameover = true;
    manager->playerCatched = true;
    manager->gameCompleted = true;
    manager->extraLifeUsedAmount = 2;
    manager->LoadGameScene();
    EXPECT_FALSE(manager->gameover);
    EXPECT_FALSE(manager->playerCatched);
    EXPECT_FALSE(manager->gameCompleted);
    EXPECT_TRUE(manager->gameStarted);
    // Two lives are the full count, so the two used above were reset to none; with one used, the
    // count below drops to 1 at once, without a restart.
    EXPECT_EQ(manager->currentLifes(), 2);
    EXPECT_EQ(TransitionManager::instance->targetScene, 3);
    manager->extraLifeUsedAmount = 1;
    EXPECT_EQ(manager->currentLifes(), 1);
}

TEST_F(GameManagerTest, FinishingTheTutorialTurnsItOff) {
    manager->OnFinishTutorial();
    EXPECT_FALSE(manager->tutorialEnabled);
    // The fallback of 1 means a missing key would fail here: the 0 must really have been written.
    EXPECT_EQ(Prefs::GetInt(prefs::kTutorialEnabled, 1), 0);
    EXPECT_EQ(Prefs::GetInt(prefs::kTutorialCompleted), 1);
}

TEST_F(GameManagerTest, CompletingTheGameIsStored) {
    manager->OnCompleteGame();
    EXPECT_TRUE(manager->gameCompleted);
    // The restart closes and reopens the store, so the flag read next has outlived the run that
    // set it.
    Start();
    EXPECT_EQ(Prefs::GetInt(prefs::kGameCompleted), 1);
    EXPECT_FALSE(manager->gameCompleted) << "the flag of the game in progress lives in memory only";
}

// A first run speaks the system's language until the player picks one; nothing is stored.
TEST_F(GameManagerTest, FirstRunSpeaksTheSystemsLanguage) {
    // The system language is static, so it is copied here and put back at the end for the tests
    // that follow.
    const std::string before = Application::systemLanguage();
    Application::SetSystemLanguage("Spanish");
    // Set-up has already run once, but it stored no language, so this start still asks the system.
    Start();
    EXPECT_EQ(manager->selectedLanguage, 2);
    EXPECT_EQ(LocalizationManager::CurrentLanguage(), "Spanish");
    EXPECT_FALSE(Prefs::HasKey(prefs::kLanguage));
    manager->SetSettingsValue(CheckBoxType::LANGUAGE, 7);
    // The system now differs from both the first language and the chosen one, so French after the
    // restart can only be the stored choice.
    Application::SetSystemLanguage("Russian");
    Start();
    EXPECT_EQ(LocalizationManager::CurrentLanguage(), "French") << "a chosen language outlives the system's";
    Application::SetSystemLanguage(before);
}

}  // namespace
