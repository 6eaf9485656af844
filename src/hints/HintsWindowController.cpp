/*
 * Runs the hints window: a singleton kept across scenes that lists the items and puzzles the
 * player has met and shows the hints bought for the selected ones. Awake loads saved progress and
 * subscribes to game events; these mark records as met, switch the HUD's alert and turn the radar
 * off. The entries are built once and from then on only shown or hidden. Selecting an entry passes
 * its record to the panels, and a finished advert comes back through the panel that asked for it.
 * Entries and records are matched by address, so the record lists must stay in place once entries
 * exist.
 */
#include "src/hints/HintsWindowController.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Prefs.h"
#include "engine/serialize/SceneLoader.h"
#include "engine/ui/Image.h"
#include "src/core/GameEvents.h"
#include "src/core/GameState.h"
#include "src/core/Gameplay.h"
#include "src/core/PreferenceKeys.h"
#include "src/core/UiKeys.h"
#include "src/hints/HintPuzleBehaviour.h"
#include "src/hints/HintPuzleItemBehaviour.h"
#include "src/hints/Hint_PuzleItem_InfoBase.h"
#include "src/hints/Hint_Puzle_InfoBase.h"
#include "src/hints/HintsSaveData.h"
#include "src/hud/GameUIManager.h"
#include "src/items/CurrentMap.h"
#include "src/items/InteractableItemsManager.h"
#include "src/items/PlayerHand.h"
#include "src/items/PuzleItemBehaviour.h"
#include "src/items/PuzlesManager.h"
#include "src/menus/PlayWindowController.h"
#include "src/menus/ScrollController.h"
#include "src/player/PlayerController.h"
#include "src/services/MediationManager.h"

using namespace engine;

namespace {

// Tests the enum's numbers, so reordering PuzleItemName breaks it. 5 to 8 and 14 to 16 count as
// cards: 7 and 15 do, 9 does not.
bool IsCard(PuzleItemName n) {
    const int v = static_cast<int>(n);
    return (v >= 5 && v <= 8) || (v >= 14 && v <= 16);
}

// No Gameplay instance is taken to mean the menu; the window then leaves time and music alone.
bool InMenu() { return Gameplay::instance == nullptr; }

}  // namespace

// ---------------------------------------------------------------------------------------------
// Life

void HintsWindowController::Awake() {
    // A scene may bring a second copy. It must return before the lines below, or it would replace
    // the first window's instance and subscribe to the events a second time.
    if (instance && instance != this) {
        Destroy(&gameObject());
        return;
    }
    instance = this;
    Object::DontDestroyOnLoad(gameObject());
    lastSelectedItemData = nullptr;
    usingRadarItem = nullptr;
    usingRadarPuzle = nullptr;
    lastSelectedPuzleData = nullptr;
    // Both loads come before the entries are built in Start, since met decides which entries are
    // listed and the unlock flags belong to the same records.
    LoadHintsFromDisk();
    LoadMetFromDisk();
    AwakeWindow("hints_clickopen", "hints_clickclose");
    UiKeys::Register("hints_select_items", this,
                     [this](GameObject*) { OnSelecthintType(HintType::ITEM, false); });
    UiKeys::Register("hints_select_puzles", this,
                     [this](GameObject*) { OnSelecthintType(HintType::PUZLE, false); });
    // Hint adverts pay out here, in the menu as in a game: 7, 9 and 11 are item hints, 6, 8 and 10 puzzle
    // hints.
    for (PlacementName item :
         {PlacementName::HINT_UNLOCKITEM_LOCATION, PlacementName::HINT_UNLOCKITEM_LINKEDPUZLE,
          PlacementName::HINT_UNLOCKITEM_RADAR})
        MediationManager::rewardGrants[item] = [] {
            // Captures nothing and asks for instance at pay-out time: rewardGrants is static and
            // can still hold this function after the window is gone.
            if (instance) instance->OnCompleteVideoForItemHint();
        };
    for (PlacementName puzle :
         {PlacementName::HINT_UNLOCKPUZZLE_LOCATION, PlacementName::HINT_UNLOCKPUZZLE_LINKEDITEM,
          PlacementName::HINT_UNLOCKPUZLE_INFO})
        MediationManager::rewardGrants[puzle] = [] {
            if (instance) instance->OnCompleteVideoForPuzleHint();
        };
    // These handlers capture this, so they are kept in subscriptions_ and dropped in OnDestroy.
    subscriptions_.emplace_back(GameEvents::puzzleZoneEntered, [this](PuzleName p) { OnEnterPuzleZone(p); });
    subscriptions_.emplace_back(GameEvents::puzzleZoneLeft, [this](PuzleName p) { OnLeavePuzleZone(p); });
    subscriptions_.emplace_back(GameEvents::puzzleSolved, [this](PuzleName p) {
        MarkPuzleMet(p);
        // A solved puzzle is listed wherever the player is, but the alert goes out only if it is
        // the puzzle the player stands at; otherwise the alert may be about something else.
        if (PuzlesManager::instance && PuzlesManager::instance->playerNearPuzle == p) OnCompletePuzle(p);
    });
    subscriptions_.emplace_back(GameEvents::itemTaken, [this](PuzleItemName i) { OnTakePuzleItem(i); });
    subscriptions_.emplace_back(GameEvents::itemDropped, [this](PuzleItemName i) { OnDropItem(i); });
    // The tracked item belongs to the scene being closed, so the radar is switched off with it.
    subscriptions_.emplace_back(GameEvents::gameplaySceneClosed, [this](GameScene) { OnDisableRadar(); });
    subscriptions_.emplace_back(GameEvents::menuSceneLoaded, [this] { ResetData(); });
}

void HintsWindowController::Start() { CreateItems(); }

void HintsWindowController::OnDestroy() {
    MenuWindowController::OnDestroy();
    // Must happen before the object goes, as the handlers hold a bare pointer to it.
    subscriptions_.clear();
    // A duplicate destroyed by Awake also comes through here; the test keeps it from clearing the
    // surviving window's instance.
    if (instance == this) instance = nullptr;
}

// ---------------------------------------------------------------------------------------------
// Building the lists

void HintsWindowController::CreateItems() {
    // Start and ShowWindow both call this, and whichever comes first builds the entries.
    if (built_) return;
    built_ = true;
    // Taken by reference because each entry must refer to the record in the list itself: a copy
    // would have another address and would miss later changes to met and the unlock flags. A
    // record whose entry fails to build is skipped and simply has no row.
    for (HintPuzleItemData& record : hintPuzleItems)
        if (HintPuzleItemBehaviour* entry = CreatePuzleItem(record)) hintItemsInstances.emplace_back(entry);
    for (HintPuzleData& record : hintPuzles)
        if (HintPuzleBehaviour* entry = CreatePuzle(record)) hintPuzleInstances.emplace_back(entry);
    RefreshListedEntries();
}

HintPuzleItemBehaviour* HintsWindowController::CreatePuzleItem(HintPuzleItemData& data) {
    // The copy is placed under the list's content object at once. A template that is missing or
    // lacks the component ends in the logged error and null.
    GameObject* copy = Instantiate(hintPuzleItemTemplate, itemsContent.get());
    HintPuzleItemBehaviour* entry = copy ? copy->GetComponent<HintPuzleItemBehaviour>() : nullptr;
    if (!entry) {
        Log::Error("HintsWindowController: the item entry '" + hintPuzleItemTemplate +
                   "' has no HintPuzleItemBehaviour");
        return nullptr;
    }
    // Sets the entry's own scale back to one, so its size on screen follows from the list it sits
    // in.
    copy->transform().SetLocalScale(Vector3::one());
    entry->OnInitialize(data);
    return entry;
}

HintPuzleBehaviour* HintsWindowController::CreatePuzle(HintPuzleData& data) {
    GameObject* copy = Instantiate(hintPuzleTemplate, puzlesContent.get());
    // Same steps as for an item, but with the puzzle template and the puzzles' list.
    HintPuzleBehaviour* entry = copy ? copy->GetComponent<HintPuzleBehaviour>() : nullptr;
    if (!entry) {
        Log::Error("HintsWindowController: the puzzle entry '" + hintPuzleTemplate +
                   "' has no HintPuzleBehaviour");
        return nullptr;
    }
    copy->transform().SetLocalScale(Vector3::one());
    entry->OnInitialize(data);
    return entry;
}

// Only what the player has come across is listed, in the designers' order.
void HintsWindowController::RefreshListedEntries() {
    // Collects the listed entries of both kinds first, as each tab below needs its full list.
    std::vector<Transform*> items, puzles;
    for (const Ref<HintPuzleItemBehaviour>& entry : hintItemsInstances) {
        if (!entry) continue;
        const bool listed = entry->hintData && entry->hintData->met;
        // Switched only on a real change, which spares the entry needless activation.
        if (entry->gameObject().activeSelf() != listed) entry->gameObject().SetActive(listed);
        if (listed) items.push_back(&entry->transform());
    }
    for (const Ref<HintPuzleBehaviour>& entry : hintPuzleInstances) {
        if (!entry) continue;
        const bool listed = entry->hintData && entry->hintData->met;
        if (entry->gameObject().activeSelf() != listed) entry->gameObject().SetActive(listed);
        if (listed) puzles.push_back(&entry->transform());
    }
    for (HintTypeButton& tab : hintTypeButtons) {
        // The scroller gets just the visible entries. With no item met and two puzzles met, the
        // ITEM tab shows its empty text and the PUZLE tab hides its own.
        const std::vector<Transform*>& listed = tab.hintType == HintType::ITEM ? items : puzles;
        if (tab.scrollController) tab.scrollController->InitializeFocusController(listed);
        if (tab.emptyText) tab.emptyText->SetActive(listed.empty());
    }
}

HintPuzleItemBehaviour* HintsWindowController::FirstListedItem() const {
    // Tests met instead of the active flag, so the answer does not depend on whether the list has
    // been refreshed.
    for (const Ref<HintPuzleItemBehaviour>& entry : hintItemsInstances)
        if (entry && entry->hintData && entry->hintData->met) return entry.get();
    return nullptr;
}

HintPuzleBehaviour* HintsWindowController::FirstListedPuzle() const {
    for (const Ref<HintPuzleBehaviour>& entry : hintPuzleInstances)
        if (entry && entry->hintData && entry->hintData->met) return entry.get();
    return nullptr;
}

void HintsWindowController::MarkPuzleMet(PuzleName name) {
    // A puzzle without a hint record is ignored.
    HintPuzleData* puzle = GetHintPuzleByName(name);
    if (!puzle) return;
    bool changed = !puzle->met;
    puzle->met = true;
    // Standing at a puzzle is meeting what it needs.
    if (HintPuzleItemData* item = GetHintPuzleItemByName(puzle->linkedPuzleItem); item && !item->met) {
        item->met = true;
        changed = true;
    }
    // Walking into the same zone again changes nothing, so it neither writes to disk nor rebuilds
    // the lists. If only the linked item was new, both still happen.
    if (!changed) return;
    SaveMetToDisk();
    RefreshListedEntries();
}

void HintsWindowController::MarkItemMet(PuzleItemName name) {
    // Cards share one record, so the first card met lists them all as one entry.
    HintPuzleItemData* item = GetHintPuzleItemByName(name);
    if (!item || item->met) return;
    item->met = true;
    SaveMetToDisk();
    RefreshListedEntries();
}

// ---------------------------------------------------------------------------------------------
// Opening, closing, tabs

HintType HintsWindowController::selectedHintType() const {
    // A running game's own choice goes before the stored preference. Any number other than ITEM's
    // counts as PUZLE, so an unexpected stored value still gives a usable tab.
    const int stored = GameState::current ? GameState::current->selectedHintType
                                          : Prefs::GetInt(prefs::kSelectedHintType, prefs::kDefaultHintType);
    return stored == static_cast<int>(HintType::ITEM) ? HintType::ITEM : HintType::PUZLE;
}

// Opens the window with both tabs filled in. The starting tab is the last one used, then the item
// tab if something with a record is carried away from any puzzle, and finally the puzzle tab if
// the player stands at one, so a nearby puzzle wins over a carried item.
void HintsWindowController::ShowWindow() {
    CreateItems();
    MenuWindowController::ShowWindow();
    RefreshListedEntries();
    // Has to be forced: the type passed is the stored one, and an unforced call would return
    // before drawing any tab.
    OnSelecthintType(selectedHintType(), true);
    const PuzleName near =
        PuzlesManager::instance ? PuzlesManager::instance->playerNearPuzle : PuzleName::NONE;

    HintPuzleItemData* carried = nullptr;
    if (!InMenu()) {
        if (PlayerHand::Carrying() && PlayerHand::Current()) {
            const PuzleItemName held = PlayerHand::Current()->itemName;
            // A card counts as carried only if it is the one PuzlesManager names. Holding card 6
            // while the manager names card 14 leaves carried null, and the window falls back to
            // the earlier selection.
            const bool gameCard =
                PuzlesManager::instance && held == PuzlesManager::instance->GetCardItemById();
            if (!IsCard(held) || gameCard) carried = GetHintPuzleItemByName(held);
        }
        // Only in a game: the world stands still while the player reads.
        Time::timeScale = 0.f;
        AudioManager::Get().PauseAllPlaylists();
    }

    HintPuzleItemBehaviour* item = nullptr;
    if (carried) {
        if (near == PuzleName::NONE) OnSelecthintType(HintType::ITEM, true);
        item = GetItemInstanceByData(carried);
    }
    // Order of choice: the carried item, the last selection, the first listed entry. With nothing
    // met this stays null.
    if (!item) item = lastSelectedItemData ? GetItemInstanceByData(lastSelectedItemData) : FirstListedItem();
    if (item) OnSelectedPuzleItem(*item);

    HintPuzleBehaviour* puzle = nullptr;
    if (near != PuzleName::NONE) {
        // Comes after the item choice above, so it overrides the item tab when both apply. The
        // item selected there stays selected on its own tab.
        OnSelecthintType(HintType::PUZLE, true);
        // A puzzle without a record gives null here, and the fallback below picks the last or
        // first one instead.
        puzle = GetPuzleInstanceByData(GetHintPuzleByName(near));
    }
    if (!puzle)
        puzle = lastSelectedPuzleData ? GetPuzleInstanceByData(lastSelectedPuzleData) : FirstListedPuzle();
    if (puzle) OnSelectedPuzle(*puzle);

    // Nothing met yet: no panels to show.
    if (!item)
        for (const Ref<Hint_PuzleItem_InfoBase>& panel : itemInfoSections)
            if (panel) panel->gameObject().SetActive(false);
    if (!puzle)
        for (const Ref<Hint_Puzle_InfoBase>& panel : puzleSections)
            if (panel) panel->gameObject().SetActive(false);

    // The id is kept so that closing the window or returning to the menu can stop the check.
    availabilityLoops_.push_back(StartCoroutine(CheckVideosAvailable()));
}

// Undoes ShowWindow: the advert check stops, and in a game time goes back to 1 and the music
// resumes.
void HintsWindowController::HideWindow() {
    StopAvailabilityLoops();
    MenuWindowController::CloseWindow();
    if (!InMenu()) {
        Time::timeScale = 1.f;
        AudioManager::Get().UnpauseAllPlaylists();
    }
}

// Checks at once and then at intervals, and does not end by itself; StopAvailabilityLoops ends it.
Routine HintsWindowController::CheckVideosAvailable() {
    while (true) {
        RefreshVideoAvailable();
        // Counts real time: ShowWindow sets the time scale to 0 in a game, and a scaled wait would
        // not elapse.
        co_await WaitForSecondsRealtime(kVideoCheckSeconds);
    }
}

void HintsWindowController::StopAvailabilityLoops() {
    // A list, because ShowWindow adds an id each time it is called, and all of them have to be
    // stopped.
    for (RoutineId id : availabilityLoops_) StopCoroutine(id);
    availabilityLoops_.clear();
}

void HintsWindowController::OnSelecthintType(HintType type, bool forceSelect) {
    if (!forceSelect && type == selectedHintType()) return;
    // Stored before the tabs are redrawn, because OnSelectNewHintType reads the choice back
    // through selectedHintType. Both places are written, since that getter reads the preference
    // when there is no current game.
    if (GameState::current) GameState::current->selectedHintType = static_cast<int>(type);
    Prefs::SetInt(prefs::kSelectedHintType, static_cast<int>(type));
    // Puts all tabs into the unselected state first, so there is no need to know which one was
    // open before.
    for (HintTypeButton& tab : hintTypeButtons) {
        if (tab.button) {
            tab.button->transform().SetParent(backgroundContent.get(), false);
            tab.button->transform().SetAsFirstSibling();
            if (auto* image = tab.button->GetComponent<Image>()) image->color = TabColor(false);
        }
        if (tab.content) tab.content->SetActive(false);
        if (tab.infoContent) tab.infoContent->SetActive(false);
    }
    OnSelectNewHintType();
}

void HintsWindowController::OnSelectNewHintType() {
    // If no tab has the chosen type, all of them stay in the background with their content hidden.
    HintTypeButton* tab = GetCurrentGameModeButton();
    if (!tab) return;
    if (tab->button) {
        tab->button->transform().SetParent(foregroundContent.get(), false);
        tab->button->transform().SetAsFirstSibling();
        if (auto* image = tab->button->GetComponent<Image>()) image->color = TabColor(true);
    }
    if (tab->content) tab->content->SetActive(true);
    if (tab->infoContent) tab->infoContent->SetActive(true);
}

HintTypeButton* HintsWindowController::GetCurrentGameModeButton() {
    const HintType type = selectedHintType();
    for (HintTypeButton& tab : hintTypeButtons)
        if (tab.hintType == type) return &tab;
    return nullptr;
}

Color HintsWindowController::TabColor(bool selected) const {
    // The play window's colours are preferred while it exists; the window's own are the fallback.
    if (const PlayWindowController* play = PlayWindowController::instance)
        return selected ? play->selectedGameModeColor : play->notSelectedGameModeColor;
    return selected ? selectedTabColor : notSelectedTabColor;
}

// ---------------------------------------------------------------------------------------------
// Selection

void HintsWindowController::OnSelectedPuzleItem(HintPuzleItemBehaviour& clickedItem) {
    if (!clickedItem.hintData) return;
    // The same entry again: the record may have changed, so the panels are refreshed, but the
    // entry is not selected twice and the list does not scroll.
    if (clickedItem.hintData == lastSelectedItemData) {
        RefreshItemData();
        RefreshVideoAvailable();
        return;
    }
    // Must run before lastSelectedItemData is overwritten, as that pointer is how the previous
    // entry is found.
    if (lastSelectedItemData && lastSelectedItemData->puzleItemName != PuzleItemName::NONE)
        if (HintPuzleItemBehaviour* previous = GetItemInstanceByData(lastSelectedItemData))
            previous->OnUnselect();
    lastSelectedItemData = clickedItem.hintData;
    clickedItem.OnSelect();
    // The panels are filled before they are told whether an advert is ready.
    RefreshItemData();
    RefreshVideoAvailable();
    for (HintTypeButton& tab : hintTypeButtons)
        if (tab.hintType == HintType::ITEM && tab.scrollController)
            tab.scrollController->MoveTo(clickedItem.transform());
}

// Selects by the name in the entry's item data, not by the folded record name, so the match is
// exact. If no entry has that name, nothing changes.
void HintsWindowController::OnSelectedPuzleItem(PuzleItemName selectItemName) {
    for (const Ref<HintPuzleItemBehaviour>& entry : hintItemsInstances)
        if (entry && entry->data && entry->data->name == selectItemName) {
            // Marked first, so that the entry is listed and known to the scroller before the
            // selection scrolls to it.
            MarkItemMet(entry->hintData->puzleItemName);
            OnSelectedPuzleItem(*entry);
            return;
        }
}

void HintsWindowController::OnSelectedPuzle(HintPuzleBehaviour& clickedItem) {
    if (!clickedItem.hintData) return;
    if (clickedItem.hintData == lastSelectedPuzleData) {
        RefreshPuzleData();
        RefreshVideoAvailable();
        return;
    }
    // As with items, the old entry is released while the pointer to it is still there.
    if (lastSelectedPuzleData && lastSelectedPuzleData->puzleName != PuzleName::NONE)
        if (HintPuzleBehaviour* previous = GetPuzleInstanceByData(lastSelectedPuzleData))
            previous->OnUnselect();
    lastSelectedPuzleData = clickedItem.hintData;
    clickedItem.OnSelect();
    RefreshPuzleData();
    for (HintTypeButton& tab : hintTypeButtons)
        if (tab.hintType == HintType::PUZLE && tab.scrollController)
            tab.scrollController->MoveTo(clickedItem.transform());
}

void HintsWindowController::OnSelectedPuzle(PuzleName puzleName) {
    for (const Ref<HintPuzleBehaviour>& entry : hintPuzleInstances)
        if (entry && entry->hintData && entry->hintData->puzleName == puzleName) {
            // Also lists the puzzle's linked item, and does so before the entry is scrolled to.
            MarkPuzleMet(puzleName);
            OnSelectedPuzle(*entry);
            return;
        }
}

void HintsWindowController::RefreshItemData() {
    // Nothing selected leaves the panels as they are; ShowWindow hides them in that case.
    if (!lastSelectedItemData) return;
    for (const Ref<Hint_PuzleItem_InfoBase>& panel : itemInfoSections)
        if (panel) panel->OnRefreshData(*lastSelectedItemData);
}

void HintsWindowController::RefreshPuzleData() {
    if (!lastSelectedPuzleData) return;
    for (const Ref<Hint_Puzle_InfoBase>& panel : puzleSections)
        if (panel) panel->OnRefreshData(*lastSelectedPuzleData);
}

void HintsWindowController::RefreshVideoAvailable() {
    // No manager counts as no advert. The answer goes to the item panels and the puzzle panels
    // alike, whichever tab is showing.
    const bool ready = MediationManager::instance && MediationManager::instance->isRewardedReady();
    for (const Ref<Hint_PuzleItem_InfoBase>& panel : itemInfoSections)
        if (panel) ready ? panel->OnVideoAvailable() : panel->OnVideoNotAvailable();
    for (const Ref<Hint_Puzle_InfoBase>& panel : puzleSections)
        if (panel) ready ? panel->OnVideoAvailable() : panel->OnVideoNotAvailable();
}

// ---------------------------------------------------------------------------------------------
// Lookups

PuzleItemName HintsWindowController::FixPuzlteItemName(PuzleItemName fixItemName) {
    // All cards share one hint record, kept under TARJETA_IDENTIFICACION_1. Card 15 becomes that
    // name, while a rope stays a rope.
    return IsCard(fixItemName) ? PuzleItemName::TARJETA_IDENTIFICACION_1 : fixItemName;
}

// Returns a pointer into the list, so a caller's change reaches the record itself. Null if the
// item has no hint.
HintPuzleItemData* HintsWindowController::GetHintPuzleItemByName(PuzleItemName n) {
    const PuzleItemName folded = FixPuzlteItemName(n);
    for (HintPuzleItemData& record : hintPuzleItems)
        if (record.puzleItemName == folded) return &record;
    return nullptr;
}

HintPuzleData* HintsWindowController::GetHintPuzleByName(PuzleName n) {
    for (HintPuzleData& record : hintPuzles)
        if (record.puzleName == n) return &record;
    return nullptr;
}

// Compares addresses, not names. A null data gives null, which lets callers pass on the result of
// a name lookup or an empty selection untested.
HintPuzleItemBehaviour* HintsWindowController::GetItemInstanceByData(const HintPuzleItemData* data) const {
    for (const Ref<HintPuzleItemBehaviour>& entry : hintItemsInstances)
        if (entry && data && entry->hintData == data) return entry.get();
    return nullptr;
}

HintPuzleBehaviour* HintsWindowController::GetPuzleInstanceByData(const HintPuzleData* data) const {
    for (const Ref<HintPuzleBehaviour>& entry : hintPuzleInstances)
        if (entry && data && entry->hintData == data) return entry.get();
    return nullptr;
}

// ---------------------------------------------------------------------------------------------
// Unlocking (a hint bought is about something the player now knows of: it is listed from then on)

void HintsWindowController::OnUnlockLocationOfItem(PuzleItemName itemName) {
    // The flag is set before the save so that the save can include it. Marking the item as met
    // comes last and saves separately, only if the item was new.
    if (HintPuzleItemData* record = GetHintPuzleItemByName(itemName)) record->locationUnlocked = true;
    SaveHintsToDisk();
    MarkItemMet(itemName);
}

void HintsWindowController::OnUnlockPuzleItemLinkedPuzle(PuzleItemName puzleItemName) {
    // Sets the item's flag only; linkedItemUnlocked on the puzzle's record is a separate flag and
    // is not touched here.
    if (HintPuzleItemData* record = GetHintPuzleItemByName(puzleItemName)) record->linkedPuzleUnlocked = true;
    SaveHintsToDisk();
    MarkItemMet(puzleItemName);
}

void HintsWindowController::OnUnlockPuzleLocation(PuzleName puzleName) {
    if (HintPuzleData* record = GetHintPuzleByName(puzleName)) record->locationUnlocked = true;
    SaveHintsToDisk();
    // Can list the linked item as well as the puzzle itself.
    MarkPuzleMet(puzleName);
}

void HintsWindowController::OnUnlockPuzleDescription(PuzleName puzleName) {
    if (HintPuzleData* record = GetHintPuzleByName(puzleName)) record->infoUnlocked = true;
    SaveHintsToDisk();
    MarkPuzleMet(puzleName);
}

void HintsWindowController::OnUnlockPuzleLinkedPuzleItem(PuzleName puzleName) {
    if (HintPuzleData* record = GetHintPuzleByName(puzleName)) record->linkedItemUnlocked = true;
    SaveHintsToDisk();
    MarkPuzleMet(puzleName);
}

// ---------------------------------------------------------------------------------------------
// Rewarded adverts

void HintsWindowController::OnWatchVideoForHint(Hint_PuzleItem_InfoBase& panel, PlacementName placementName) {
    if (MediationManager::instance) MediationManager::instance->ShowRewardedVideo(placementName, "");
    // The reward arrives later through rewardGrants, which carries no panel, so the one that asked
    // is remembered here for OnCompleteVideoForItemHint.
    last_hint_item_infobase = &panel;
}

void HintsWindowController::OnWatchVideoForHint(Hint_Puzle_InfoBase& panel, PlacementName placementName) {
    if (MediationManager::instance) MediationManager::instance->ShowRewardedVideo(placementName, "");
    // Kept apart from the item panel, as the two kinds of reward are paid out by different
    // methods.
    last_hint_puzle_infobase = &panel;
}

void HintsWindowController::OnCompleteVideoForItemHint() {
    // The panel reacts first, so the star checks below see the state after the reward.
    if (last_hint_item_infobase) last_hint_item_infobase->OnVideoWatched();
    if (HintPuzleItemBehaviour* entry = GetItemInstanceByData(lastSelectedItemData)) entry->CheckCompleted();
    // The linked hint is one hint seen from both sides: the puzzle's star may have changed too.
    for (const Ref<HintPuzleBehaviour>& entry : hintPuzleInstances)
        if (entry) entry->CheckCompleted();
}

void HintsWindowController::OnCompleteVideoForPuzleHint() {
    if (last_hint_puzle_infobase) last_hint_puzle_infobase->OnVideoWatched();
    // Mirrors the item side: the selected puzzle is checked, then all the items, whose linked hint
    // may have changed.
    if (HintPuzleBehaviour* entry = GetPuzleInstanceByData(lastSelectedPuzleData)) entry->CheckCompleted();
    for (const Ref<HintPuzleItemBehaviour>& entry : hintItemsInstances)
        if (entry) entry->CheckCompleted();
}

// ---------------------------------------------------------------------------------------------
// The HUD's alert

void HintsWindowController::SetAlert(bool hasAlert) {
    // Without a HUD, as may be the case in the menu, the request is dropped and not remembered.
    if (GameUIManager::instance) GameUIManager::instance->OnUpdateHintsAlert(hasAlert);
}

void HintsWindowController::OnEnterPuzleZone(PuzleName pName) {
    MarkPuzleMet(pName);
    SetAlert(true);
}

void HintsWindowController::OnLeavePuzleZone(PuzleName) {
    // The alert stays on if the player walks away with an item that has a hint record, since there
    // is still a hint to offer for it. For a card the shared record counts.
    if (PlayerHand::Carrying() && PlayerHand::Current() &&
        GetHintPuzleItemByName(PlayerHand::Current()->itemName))
        return;
    SetAlert(false);
}

void HintsWindowController::OnCompletePuzle(PuzleName pName) {
    // A puzzle without hints leaves the alert as it is.
    if (GetHintPuzleByName(pName)) SetAlert(false);
}

void HintsWindowController::OnTakePuzleItem(PuzleItemName iName) {
    MarkItemMet(iName);
    if (usingRadarItem)
        if (const PuzleItemData* tracked = TrackedItemData(usingRadarItem->puzleItemName);
            tracked && tracked->name == iName)
            OnDisableRadar();
    const HintPuzleItemData* record = GetHintPuzleItemByName(iName);
    // No alert for an item without a hint record or without a puzzle to use it on, nor, on the
    // next line, for one whose puzzle is already solved.
    if (!record || record->linkedPuzle == PuzleName::NONE) return;
    if (PuzlesManager::instance && PuzlesManager::instance->IsCompleted(record->linkedPuzle)) return;
    SetAlert(true);
}

// Clears the alert whatever was dropped; the name is not looked at.
void HintsWindowController::OnDropItem(PuzleItemName) { SetAlert(false); }

// ---------------------------------------------------------------------------------------------
// Reset

void HintsWindowController::ResetData() {
    // The menu scene may load while the window is open, so the advert check is stopped here as
    // well as in HideWindow.
    StopAvailabilityLoops();
    for (HintPuzleItemData& record : hintPuzleItems) {
        // Only the booster flags are cleared. Unlocked hints and met records are kept, as they
        // outlast a single game.
        record.locationBoosterUnlocked = false;
        record.locationBoosterEnabled = false;
    }
    // The entries are released before the pointers are cleared, because the lookup needs them.
    // With nothing selected the lookup gives null and the step is skipped.
    if (HintPuzleItemBehaviour* entry = GetItemInstanceByData(lastSelectedItemData)) entry->OnUnselect();
    if (HintPuzleBehaviour* entry = GetPuzleInstanceByData(lastSelectedPuzleData)) entry->OnUnselect();
    lastSelectedItemData = nullptr;
    lastSelectedPuzleData = nullptr;
}
