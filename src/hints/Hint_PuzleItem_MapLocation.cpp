/*
 * Names the map where an item is and shows it once the location hint is unlocked. Each refresh
 * works out the scene from the tracked record, fills in the icon and text, and then shows or hides
 * them by the stored flag.
 */
#include "src/hints/Hint_PuzleItem_MapLocation.h"

#include "engine/core/GameObject.h"
#include "src/core/MapNameTable.h"
#include "src/hints/HintPuzleItemData.h"
#include "src/hints/HintsWindowController.h"
#include "src/items/ItemData.h"

// Sources are tried in order, and the first that applies wins. An item with isDirty set and
// insideVan clear gives its tempLocation; with both set it skips that and goes on to the first of
// its locations, then to sceneLocation. With none of these the result is empty.
std::optional<GameScene> Hint_PuzleItem_MapLocation::ShownScene(const PuzleItemData& record) {
    if (record.isDirty && !record.insideVan) return record.tempLocation.scene;
    if (!record.locations.empty()) return record.locations.front().scene;
    if (record.sceneLocation) return record.sceneLocation->scene;
    return std::nullopt;
}

void Hint_PuzleItem_MapLocation::OnRefreshData(HintPuzleItemData& mData) {
    Hint_PuzleItem_InfoBase::OnRefreshData(mData);
    const PuzleItemData* record = FixedItemData();
    const auto scene = record ? ShownScene(*record) : std::nullopt;
    // A scene that has no row in the table counts as unknown too: the icon is left alone and the
    // fallback term is used.
    const MapRecord* map = scene ? MapNameTable::Find(*scene) : nullptr;
    if (map) SetMapIcon(linkedIcon.get(), *scene);
    // Outside a game nothing has a place yet.
    SetTerm(informationText.get(), map ? map->nameKey : kUnknownPlaceTerm);
    if (mData.locationUnlocked)
        OnContentUnlocked();
    else
        OnContentLocked();
}

void Hint_PuzleItem_MapLocation::OnContentUnlocked() {
    Show(videoButton.get(), false);
    Show(linkedIcon.get(), true);
    Show(informationText.get(), true);
    Show(unlockedContentBackground.get(), true);
}

void Hint_PuzleItem_MapLocation::OnContentLocked() {
    Show(videoButton.get(), true);
    Show(linkedIcon.get(), false);
    Show(informationText.get(), false);
    Show(unlockedContentBackground.get(), false);
}

void Hint_PuzleItem_MapLocation::OnVideoWatched() {
    Hint_PuzleItem_InfoBase::OnVideoWatched();
    if (!data) return;
    // This panel does not write locationUnlocked itself, so the window is called before the
    // refresh, which then draws whatever the flag holds.
    if (HintsWindowController::instance)
        HintsWindowController::instance->OnUnlockLocationOfItem(data->puzleItemName);
    OnRefreshData(*data);
}
