// The hints window in a real game: the HUD's button opens it over the neighbourhood, holding the game
// and its music until it closes; returning to the menu forgets the selection and every bought radar
// but no stored hint.
#include "engine/audio/AudioManager.h"
#include "engine/core/Time.h"
#include "engine/platform/Prefs.h"
#include "src/hints/HintsWindowController.h"
#include "tests/game/flow/NewGame.h"

using namespace engine;

namespace {

TEST_F(NewGame, TheHudOpensTheHintsWindowAndTheMenuResetsThisGamesHints) {
    ASSERT_NE(HintsWindowController::instance, nullptr);
    HintsWindowController& hints = *HintsWindowController::instance;
    Run("click hints_clickopen\nwait 0.3\nexpect hintsOpen true");
    EXPECT_EQ(Time::timeScale, 0.f);
    EXPECT_TRUE(AudioManager::Get().playlistsPaused());
    Run("click hints_clickclose\nwait 0.3\nexpect hintsOpen false");
    EXPECT_EQ(Time::timeScale, 1.f);
    EXPECT_FALSE(AudioManager::Get().playlistsPaused());

    // This game's radar for the rope, bought and switched on; the rope's place, bought for good.
    HintPuzleItemData* rope = hints.GetHintPuzleItemByName(PuzleItemName::ROPE);
    ASSERT_NE(rope, nullptr);
    rope->locationBoosterUnlocked = rope->locationBoosterEnabled = true;
    hints.OnUnlockLocationOfItem(PuzleItemName::ROPE);
    hints.lastSelectedItemData = rope;

    Run("click pause_clickbutton\nclick pause_backtomenu\nwait 2.7\nexpect-scene 2");
    EXPECT_EQ(HintsWindowController::instance, &hints) << "one window for the whole run";
    EXPECT_FALSE(rope->locationBoosterUnlocked);
    EXPECT_FALSE(rope->locationBoosterEnabled);
    EXPECT_EQ(hints.lastSelectedItemData, nullptr);
    EXPECT_TRUE(rope->locationUnlocked);
    EXPECT_EQ(Probe("hintsItems"), "ROPE") << "an unlocked hint is a met item";
}

// Every identity card shares one record: unlocking the place of the third card stores it on the first.
TEST_F(NewGame, ACardsHintIsStoredOnTheOneCardRecord) {
    HintsWindowController& hints = *HintsWindowController::instance;
    hints.OnUnlockLocationOfItem(PuzleItemName::TARJETA_IDENTIFICACION_3);
    EXPECT_NE(
        Prefs::GetString(HintsWindowController::hintsSaveKey).find(R"({"id":5,"linked":0,"location":1})"),
        std::string::npos);
    EXPECT_EQ(hints.GetHintPuzleItemByName(PuzleItemName::TARJETA_IDENTIFICACION_7),
              hints.GetHintPuzleItemByName(PuzleItemName::TARJETA_IDENTIFICACION_1));
    EXPECT_NE(hints.GetHintPuzleItemByName(PuzleItemName::CINTA_AISLANTE),
              hints.GetHintPuzleItemByName(PuzleItemName::TARJETA_IDENTIFICACION_1));
}

}  // namespace
