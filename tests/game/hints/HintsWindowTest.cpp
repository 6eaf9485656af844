// The hints window on the items test map: what the player has come across is listed, each panel's
// hint unlocks for a paid advert through its own video button, the unlocks survive a restart, a
// damaged stored record unlocks nothing, the radar points at its item, and the HUD's alert pulses
// again each time it lights.
#include <cmath>

#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "src/hints/HintsRadarPointer.h"
#include "src/hints/HintsSaveData.h"
#include "src/hud/GameUIManager.h"
#include "tests/game/hints/HintsMap.h"

using namespace engine;

namespace {

// ROPE (1) and the window puzzle (0) and the rope puzzle (1) met; nothing unlocked.
const char* const kMetRope = R"({"items":[1],"puzles":[0,1]})";

TEST_F(HintsMap, AnItemIsListedOnceThePlayerHasHeldIt) {
    Run("click hints_clickopen\nwait 0.2\nexpect hintsOpen true\nexpect hintsItems \"\"\nclick "
        "hints_clickclose");
    EXPECT_EQ(Time::timeScale, 1.f);
    Take(PuzleItemName::ROPE);
    Run("click hints_clickopen\nwait 0.2\nexpect hintsItems ROPE\nexpect hintsSelectedItem ROPE\nexpect "
        "hintsTab ITEM");
    EXPECT_EQ(Time::timeScale, 0.f) << "the open window holds the game";
    Run("click hints_clickclose\nwait 0.1");
    EXPECT_EQ(Time::timeScale, 1.f);
    // Still listed in the next run of the game, before the player finds it again.
    Start();
    Run("click hints_clickopen\nwait 0.2\nexpect hintsItems ROPE");
}

struct PanelCase {
    const char* tab;
    const char* entry;
    const char* video;
    const char* probe;
    const char* unlocked;
    const char* placement;
};

class HintPanels : public HintsMap, public ::testing::WithParamInterface<PanelCase> {};

// Each panel's video button, pressed with an advert ready, unlocks that hint and nothing else; with
// no advert the button cannot be pressed at all.
TEST_P(HintPanels, UnlockThroughAPaidAdvert) {
    const PanelCase& c = GetParam();
    Start("", kMetRope);
    const std::string locked = Probe(c.probe);
    Run(std::string("ads nofill\nwait 0.2\nclick hints_clickopen\nwait 1.2\nclick ") + c.tab + "\nclick " +
        c.entry + "\nwait 1.1");
    EXPECT_FALSE(host->Run(std::string("click ") + c.video).passed()) << "no advert, no unlock";
    EXPECT_EQ(Probe(c.probe), locked);
    Run(std::string("ads fill\nwait 1.2\nclick ") + c.video + "\nwait 0.3\nexpect adsLastPlacement " +
        c.placement);
    EXPECT_EQ(Probe(c.probe), c.unlocked);
    EXPECT_EQ(Probe("hintsOpen"), "true");
    EXPECT_EQ(Time::timeScale, 0.f) << "an advert watched from the window leaves the game held";
}

INSTANTIATE_TEST_SUITE_P(
    Hints, HintPanels,
    ::testing::Values(
        PanelCase{"hints_select_items", "hints_item_ROPE", "hints_video_item_location", "hintsItem.ROPE",
                  "location=1 linked=0 booster=0 radar=0 star=0", "HINT_UNLOCKITEM_LOCATION"},
        PanelCase{"hints_select_items", "hints_item_ROPE", "hints_video_item_linked", "hintsPuzle.PLACE_ROPE",
                  "info=0 location=0 linked=1 star=0", "HINT_UNLOCKITEM_LINKEDPUZLE"},
        PanelCase{"hints_select_puzles", "hints_puzle_OPEN_START_ROOM_WINDOW", "hints_video_puzle_info",
                  "hintsPuzle.OPEN_START_ROOM_WINDOW", "info=1 location=0 linked=0 star=0",
                  "HINT_UNLOCKPUZLE_INFO"},
        PanelCase{"hints_select_puzles", "hints_puzle_PLACE_ROPE", "hints_video_puzle_location",
                  "hintsPuzle.PLACE_ROPE", "info=0 location=1 linked=0 star=0", "HINT_UNLOCKPUZZLE_LOCATION"},
        PanelCase{"hints_select_puzles", "hints_puzle_PLACE_ROPE", "hints_video_puzle_linked",
                  "hintsItem.ROPE", "location=0 linked=1 booster=0 radar=0 star=0",
                  "HINT_UNLOCKPUZZLE_LINKEDITEM"}),
    [](const auto& info) { return std::string(info.param.video).substr(12); });

// The link between an item and its puzzle is one hint seen from both sides: bought on one side it
// shows on the other, and its icon jumps across to the other tab.
TEST_F(HintsMap, TheLinkedHintJumpsBetweenTheItemAndItsPuzzle) {
    Start("", kMetRope);
    Run("ads fill\nwait 0.3\nclick hints_clickopen\nwait 1.2\nclick hints_select_puzles\nclick "
        "hints_puzle_PLACE_ROPE\n"
        "wait 1.1\nclick hints_video_puzle_linked\nwait 0.3\nclick hints_linked_puzle_linked\nwait 0.3\n"
        "expect hintsTab ITEM\nexpect hintsSelectedItem ROPE\nexpect active.hints_item_linked_linked true\n"
        "expect active.hints_item_linked_video false\nclick hints_linked_item_linked\nwait 0.3\n"
        "expect hintsTab PUZLE\nexpect hintsSelectedPuzle PLACE_ROPE\nexpect active.hints_puzle_linked true\n"
        // The window needs nothing carried: it has no linked-item panel at all.
        "click hints_puzle_OPEN_START_ROOM_WINDOW\nwait 0.2\nexpect active.hints_puzle_linked false");
}

// Every stored hint unlocked from the panels is there after a restart, the item's star with it; the
// radar, bought for one game, is not.
TEST_F(HintsMap, UnlocksSurviveARestartButTheRadarDoesNot) {
    Start("", kMetRope);
    Take(PuzleItemName::ROPE);
    Run("click drop_clickbutton\nwait 0.5\nads fill\nwait 0.3\nclick hints_clickopen\nwait 1.2\nclick "
        "hints_select_items\n"
        "click hints_video_item_location\nwait 0.3\nwait 1.1\nclick hints_video_item_linked\nwait 0.3\nwait "
        "1.1\n"
        "click hints_video_item_radar\nwait 0.3");
    EXPECT_EQ(Probe("hintsItem.ROPE"), "location=1 linked=1 booster=1 radar=0 star=1");
    const std::string stored = Prefs::GetString(HintsWindowController::hintsSaveKey);
    EXPECT_EQ(
        stored.rfind(
            R"({"puzles":[{"id":0,"info":0,"linked":0,"location":0},{"id":1,"info":0,"linked":1,"location":0})",
            0),
        0u)
        << stored;
    EXPECT_NE(stored.find(R"("items":[{"id":1,"linked":1,"location":1},{"id":2,"linked":0,"location":0})"),
              std::string::npos)
        << stored;

    Start();
    EXPECT_EQ(Probe("hintsItem.ROPE"), "location=1 linked=1 booster=0 radar=0 star=1");
    EXPECT_EQ(Probe("hintsPuzle.PLACE_ROPE"), "info=0 location=0 linked=1 star=0");
}

struct StoredCase {
    const char* name;
    const char* stored;
    const char* rope;  // hintsItem.ROPE after loading
    const char* card;  // hintsItem.TARJETA_IDENTIFICACION_1
    int warnings;
};

class StoredHints : public HintsMap, public ::testing::WithParamInterface<StoredCase> {};

// A good record is applied (a card under any of its numbers lands on the one card record; only 1 is
// set; unknown ids are skipped); anything else is refused whole with one warning, never half-applied.
TEST_P(StoredHints, LoadWholeOrNotAtAll) {
    const StoredCase& c = GetParam();
    Start(c.stored);
    EXPECT_EQ(Probe("hintsItem.ROPE"), c.rope);
    EXPECT_EQ(Probe("hintsItem.TARJETA_IDENTIFICACION_1"), c.card);
    EXPECT_EQ(Warnings("cannot be read"), c.warnings);
}

constexpr const char* kNone = "location=0 linked=0 booster=0 radar=0 star=0";
INSTANTIATE_TEST_SUITE_P(
    Hints, StoredHints,
    ::testing::Values(
        StoredCase{
            "good",
            R"({"puzles":[{"id":99,"info":1,"linked":1,"location":1}],"items":[{"id":1,"linked":1,"location":2},{"id":7,"linked":0,"location":1}]})",
            "location=0 linked=1 booster=0 radar=0 star=0", "location=1 linked=0 booster=0 radar=0 star=0",
            0},
        StoredCase{"notJson", R"({"puzles":[{"id":1,)", kNone, kNone, 1},
        StoredCase{"foreign", R"({"volume":0.5})", kNone, kNone, 1},
        StoredCase{"array", R"([1,2,3])", kNone, kNone, 1},
        StoredCase{
            "badLaterElement",
            R"({"puzles":[],"items":[{"id":1,"linked":1,"location":1},{"id":"MAP","linked":1,"location":1}]})",
            kNone, kNone, 1},
        StoredCase{"missingMember", R"({"puzles":[],"items":[{"id":1,"linked":1}]})", kNone, kNone, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// The radar: switched on for a dropped item it points at it from where the player looks, turns as he
// turns, hides when the item is in his hand (which also switches it off) and when the item is on
// another map.
TEST_F(HintsMap, RadarPointsAtItsItemAndHidesWhenItCannotBeFound) {
    Start("", kMetRope);
    Take(PuzleItemName::ROPE);
    // Dropped, and left to come to rest.
    Run("click drop_clickbutton\nwait 3\nads fill\nwait 0.3\nclick hints_clickopen\nwait 1.2\nclick "
        "hints_select_items\n"
        "click hints_video_item_radar\nwait 0.3\nexpect active.hints_item_radar_info true\nclick "
        "hints_radar_switch\n"
        "wait 0.1\nexpect hintsRadar ROPE\nexpect active.hints_item_radar_radar_text true\n"
        "expect active.hints_item_radar_info false");
    const GameObject* inUse = GameObject::Find("hints_item_radar_radar_text");
    ASSERT_NE(inUse, nullptr);
    EXPECT_EQ(inUse->GetComponent<Text>()->text.rfind("Radar on: ", 0), 0u)
        << inUse->GetComponent<Text>()->text;
    Run("click hints_clickclose\nwait 0.5\nexpect hintsRadarShown true");
    const Vector3 rope = item(PuzleItemName::ROPE).transform().position();
    const auto bearingFrom = [&](float yaw) {
        const Vector3 at = rope - Vector3(0.f, 0.f, 3.f);  // the rope lies 3 m to the north
        Place(Vector3(at.x, PlayerController::instance->transform().position().y, at.z), yaw);
        return std::stof(Probe("hintsRadarBearing"));
    };
    EXPECT_NEAR(bearingFrom(0.f), 0.f, 3.f) << "facing north: straight ahead";
    EXPECT_NEAR(bearingFrom(90.f), -90.f, 3.f) << "facing east: to the left";
    EXPECT_NEAR(bearingFrom(270.f), 90.f, 3.f) << "facing west: to the right";
    EXPECT_NEAR(std::fabs(bearingFrom(180.f)), 180.f, 3.f) << "facing south: behind";
    host->StepSeconds(0.3f);  // the HUD's distance follows four times a second
    const float distance = Vector3::Distance(PlayerController::instance->transform().position(), rope);
    EXPECT_EQ(Probe("hintsRadarDistance"), GameUIManager::FormatRadarDistance(distance));
    EXPECT_NEAR(distance, 3.05f, 0.1f);

    ChangeMap(GameScene::BARRIO);
    host->Step(2);
    EXPECT_EQ(Probe("hintsRadarShown"), "false") << "the rope was left on another map";
    ChangeMap(GameScene::CASETA);
}

TEST_F(HintsMap, TakingTheTrackedItemSwitchesTheRadarOff) {
    Start("", kMetRope);
    Take(PuzleItemName::ROPE);
    Run("click drop_clickbutton\nwait 0.5\nads fill\nwait 0.3\nclick hints_clickopen\nwait 1.2\nclick "
        "hints_select_items\n"
        "click hints_video_item_radar\nwait 0.3\nclick hints_radar_switch\nwait 0.1\nclick "
        "hints_clickclose\nwait 0.3\n"
        "expect hintsRadarShown true");
    Take(PuzleItemName::ROPE);
    EXPECT_EQ(Probe("hintsRadar"), "");
    EXPECT_EQ(Probe("hintsRadarShown"), "false");
    EXPECT_EQ(Probe("hintsItem.ROPE"), "location=0 linked=0 booster=1 radar=0 star=0");
    EXPECT_FALSE(GameUIManager::instance->radarUI->activeSelf());
}

// Taking an item whose puzzle is unsolved lights the alert and starts its pulse; dropping clears it;
// lighting it again starts the pulse from the beginning.
TEST_F(HintsMap, TheAlertPulsesAfreshEachTimeItLights) {
    Take(PuzleItemName::ROPE);
    EXPECT_EQ(Probe("hintsAlert"), "true");
    host->StepSeconds(0.4f);
    EXPECT_GT(std::stof(Probe("hintsAlertTweenTime")), 0.3f);
    Run("click drop_clickbutton\nwait 0.3\nexpect hintsAlert false");
    Take(PuzleItemName::ROPE);
    EXPECT_EQ(Probe("hintsAlert"), "true");
    EXPECT_LT(std::stof(Probe("hintsAlertTweenTime")), 0.35f) << "restarted, not carried on from before";
}

}  // namespace
