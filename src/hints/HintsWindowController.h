#pragma once
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Color.h"
#include "src/core/GameEvent.h"
#include "src/hints/HintPuzleData.h"
#include "src/hints/HintPuzleItemData.h"
#include "src/hints/HintTypeButton.h"
#include "src/menus/MenuWindowController.h"
#include "src/services/AdPlacement.h"

namespace engine {
class Transform;
}
class HintPuzleBehaviour;
class HintPuzleItemBehaviour;
class Hint_PuzleItem_InfoBase;
class Hint_Puzle_InfoBase;
struct PuzleItemData;

// The hints window and the owner of every hint: the item and puzzle records with their unlocks
// (stored under "hints_data"), the lists of what the player has come across, the panels that unlock
// a hint for a rewarded advert, the HUD's hint alert and the radar. One for the whole run: it lives
// with the HUD and answers in the menu too.
class HintsWindowController : public MenuWindowController {
public:
    static inline HintsWindowController* instance = nullptr;
    static constexpr const char* hintsSaveKey = "hints_data";
    static constexpr const char* hintsMetKey = "hints_met";  // what the player has come across
    static constexpr float kVideoCheckSeconds = 1.f;
    static constexpr float kRadarStepSeconds = 0.25f;

    std::vector<HintPuzleItemData> hintPuzleItems;  // scene data, in display order
    std::vector<HintPuzleData> hintPuzles;          // scene data, in display order
    std::vector<engine::Ref<HintPuzleItemBehaviour>> hintItemsInstances;
    std::vector<engine::Ref<HintPuzleBehaviour>> hintPuzleInstances;
    std::string hintPuzleItemTemplate;  // scene data: the entry prefab of the items list
    std::string hintPuzleTemplate;      // scene data: the entry prefab of the puzzles list
    engine::Ref<engine::Transform> itemsContent;
    engine::Ref<engine::Transform> puzlesContent;
    engine::Ref<engine::Transform> backgroundContent;
    engine::Ref<engine::Transform> foregroundContent;
    std::vector<HintTypeButton> hintTypeButtons;
    engine::Ref<engine::GameObject> itemInformationSection;
    std::vector<engine::Ref<Hint_PuzleItem_InfoBase>> itemInfoSections;
    HintPuzleItemData* lastSelectedItemData = nullptr;
    engine::Ref<engine::GameObject> puzleInformationSection;
    std::vector<engine::Ref<Hint_Puzle_InfoBase>> puzleSections;
    HintPuzleData* lastSelectedPuzleData = nullptr;
    HintPuzleItemData* usingRadarItem = nullptr;
    HintPuzleData* usingRadarPuzle = nullptr;
    engine::Ref<Hint_PuzleItem_InfoBase> last_hint_item_infobase;
    engine::Ref<Hint_Puzle_InfoBase> last_hint_puzle_infobase;
    // Scene data: the tab tints where the menu's play window (whose mode colours they are) is absent.
    engine::Color selectedTabColor = engine::Color::white();
    engine::Color notSelectedTabColor = engine::Color::white();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Opening, closing, tabs and selection.
    void ShowWindow() override;
    void CloseWindow() override { HideWindow(); }
    void HideWindow();
    void OnSelecthintType(HintType selectedHintType, bool forceSelect);
    void OnSelectNewHintType();
    HintTypeButton* GetCurrentGameModeButton();
    HintType selectedHintType() const;
    void OnSelectedPuzleItem(HintPuzleItemBehaviour& clickedItem);
    void OnSelectedPuzleItem(PuzleItemName selectItemName);
    void OnSelectedPuzle(HintPuzleBehaviour& clickedItem);
    void OnSelectedPuzle(PuzleName puzleName);
    void RefreshItemData();
    void RefreshPuzleData();
    void RefreshVideoAvailable();
    engine::Color TabColor(bool selected) const;

    // Lookups.
    HintPuzleItemData* GetHintPuzleItemByName(PuzleItemName n);
    HintPuzleData* GetHintPuzleByName(PuzleName n);
    HintPuzleItemBehaviour* GetItemInstanceByData(const HintPuzleItemData* data) const;
    HintPuzleBehaviour* GetPuzleInstanceByData(const HintPuzleData* data) const;
    static PuzleItemName FixPuzlteItemName(PuzleItemName fixItemName);

    // Building, persistence, reset.
    void CreateItems();
    void LoadHintsFromDisk();
    void SaveHintsToDisk() const;
    void ResetData();

    // Unlocking: each sets one stored flag and saves.
    void OnUnlockLocationOfItem(PuzleItemName itemName);
    void OnUnlockPuzleItemLinkedPuzle(PuzleItemName puzleItemName);
    void OnUnlockPuzleLocation(PuzleName puzleName);
    void OnUnlockPuzleDescription(PuzleName puzleName);
    void OnUnlockPuzleLinkedPuzleItem(PuzleName puzleName);

    // Rewarded adverts.
    void OnWatchVideoForHint(Hint_PuzleItem_InfoBase& panel, PlacementName placementName);
    void OnWatchVideoForHint(Hint_Puzle_InfoBase& panel, PlacementName placementName);
    void OnCompleteVideoForItemHint();
    void OnCompleteVideoForPuzleHint();

    // The HUD's hint alert.
    void OnEnterPuzleZone(PuzleName pName);
    void OnLeavePuzleZone(PuzleName pName);
    void OnCompletePuzle(PuzleName pName);
    void OnTakePuzleItem(PuzleItemName iName);
    void OnDropItem(PuzleItemName iName);

    // The radar.
    void OnEnableRadarOnItem(HintPuzleItemData& item);
    void OnDisableRadarOnItem(HintPuzleItemData& item);
    void OnDisableRadar();

    // What the radar follows for an item record: the catalogue record, or for the card the card of
    // the game in progress (the map panel and the radar follow the same one).
    static PuzleItemData* TrackedItemData(PuzleItemName recordName);
    // The item lies on the map being played and is not in the player's hand.
    static bool ItemOnCurrentMap(const PuzleItemData& record);
    static float DistanceTo(const PuzleItemData& record);

private:
    HintPuzleItemBehaviour* CreatePuzleItem(HintPuzleItemData& data);
    HintPuzleBehaviour* CreatePuzle(HintPuzleData& data);
    engine::Routine CheckVideosAvailable();
    engine::Routine OnEnableRadarForTransform(PuzleItemData* item);
    void StopAvailabilityLoops();
    void StopRadarLoop();
    // The lists show what the player has come across: a puzzle once he stood at it or solved it, an
    // item once he held it or met its puzzle, and anything with an unlocked hint.
    void MarkPuzleMet(PuzleName name);
    void MarkItemMet(PuzleItemName name);
    void RefreshListedEntries();
    void LoadMetFromDisk();
    void SaveMetToDisk() const;
    HintPuzleItemBehaviour* FirstListedItem() const;
    HintPuzleBehaviour* FirstListedPuzle() const;
    static void SetAlert(bool hasAlert);

    std::vector<engine::RoutineId> availabilityLoops_;
    engine::RoutineId radarLoop_;
    std::vector<GameEventSubscription> subscriptions_;
    bool built_ = false;
};
