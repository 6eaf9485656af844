#pragma once
#include <string>

#include "src/items/InteractableItem.h"
#include "src/core/ItemNames.h"

struct InteractableItemData;

// A fixed object of one kind of the catalogue (a window, the map board, cables): it shows that kind's
// name, action and "cannot do it" texts, copied from the kind's record when it initialises.
class KindInteractable : public InteractableItem {
public:
    InteractableItemName interactableItemName = InteractableItemName::DOOR;  // scene data
    std::string nameKey;
    std::string interactionKey;
    std::string tryInteractionKey;

    std::string localizedName() const override;
    std::string localizedInteractionName() const override;
    std::string localizedTryInteractionName() const override;

protected:
    // Copies the three terms from the kind's record; returns it, or nullptr when the catalogue
    // lacks it (the terms then stay as the scene wrote them).
    const InteractableItemData* CopyKindTerms();
};
