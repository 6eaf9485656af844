/*
 * Shows the icon and name of the map a puzzle is on once locationUnlocked is set, and the video
 * button until then. The scene comes straight from the puzzle's record, with no tracking of moves
 * as for items.
 */
#include "src/hints/Hint_Puzle_MapLocation.h"

#include "engine/core/GameObject.h"
#include "src/core/MapNameTable.h"
#include "src/hints/HintPuzleData.h"
#include "src/hints/HintsWindowController.h"
#include "src/items/GamePuzle.h"

void Hint_Puzle_MapLocation::OnRefreshData(HintPuzleData& mData) {
    Hint_Puzle_InfoBase::OnRefreshData(mData);
    // Icon and name are filled in whatever the flag says, so unlocking only has to make them
    // visible.
    if (const GamePuzle* puzle = Puzle()) {
        SetMapIcon(linkedIcon.get(), puzle->scene);
        if (const MapRecord* map = MapNameTable::Find(puzle->scene))
            SetTerm(informationText.get(), map->nameKey);
    }
    if (mData.locationUnlocked)
        OnContentUnlocked();
    else
        OnContentLocked();
}

void Hint_Puzle_MapLocation::OnContentUnlocked() {
    Show(videoButton.get(), false);
    Show(linkedIcon.get(), true);
    Show(informationText.get(), true);
    Show(unlockedContentBackground.get(), true);
}

void Hint_Puzle_MapLocation::OnContentLocked() {
    Show(videoButton.get(), true);
    Show(linkedIcon.get(), false);
    Show(informationText.get(), false);
    Show(unlockedContentBackground.get(), false);
}

void Hint_Puzle_MapLocation::OnVideoWatched() {
    Hint_Puzle_InfoBase::OnVideoWatched();
    if (!data) return;
    // The window gets the puzzle's name and handles the unlock; the refresh must follow it, as it
    // picks the view from the flag.
    if (HintsWindowController::instance)
        HintsWindowController::instance->OnUnlockPuzleLocation(data->puzleName);
    OnRefreshData(*data);
}
