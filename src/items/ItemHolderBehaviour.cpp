/*
 * Keeps the list of items sitting in one holder: placing an item appends an entry without checking
 * for duplicates, and taking it erases the first entry with the same pointer.
 */
#include "src/items/ItemHolderBehaviour.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "src/items/PuzleItemBehaviour.h"

using namespace engine;

void ItemHolderBehaviour::OnSetItemLocation(PuzleItemBehaviour* item) { puzleItems.emplace_back(item); }

void ItemHolderBehaviour::OnTakeItemFromLocation(PuzleItemBehaviour* item) {
    const auto found = std::find_if(puzleItems.begin(), puzleItems.end(),
                                    [item](const Ref<PuzleItemBehaviour>& held) { return held.get() == item; });
    // An item that is not listed leaves the list as it was and only logs; erasing end() would be
    // undefined behaviour.
    if (found == puzleItems.end()) {
        Log::Warning("El item se supone que estaba en este holder, pero no se ha encontrado...");
        return;
    }
    puzleItems.erase(found);
}
