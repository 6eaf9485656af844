/*
 * Fills and draws one entry of the map list. Describe stores the sprite and colours, while
 * OnSelect and UnSelect change the selected flag; they all finish in SetLook, which redraws the
 * entry from the stored state.
 */
#include "src/menus/MapSelectionItemBehaviour.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/localization/Localize.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {
// Names follow the language: a Localize component re-translates them when it changes.
void SetTerm(Text* text, const std::string& term) {
    // An empty term leaves the label's present text alone.
    if (!text || term.empty()) return;
    Localize* localize = text->GetComponent<Localize>();
    if (!localize) localize = &text->gameObject().AddComponent<Localize>();
    localize->SetTerm(term);
}
}  // namespace

void MapSelectionItemBehaviour::Describe(const std::string& nameKey, const std::string& descriptionKey,
                                         const std::string& sprite, Color selected, Color notSelected) {
    SetTerm(locationName.get(), nameKey);
    SetTerm(description.get(), descriptionKey);
    sprite_ = sprite;
    selectedColor_ = selected;
    notSelectedColor_ = notSelected;
    // Redraws with the current flag, so an entry selected before it was described stays selected
    // and takes its new colours.
    SetLook(selected_);
}

void MapSelectionItemBehaviour::OnSelect() { SetLook(true); }
void MapSelectionItemBehaviour::UnSelect() { SetLook(false); }

void MapSelectionItemBehaviour::SetLook(bool selected) {
    selected_ = selected;
    if (selectedIcon) selectedIcon->SetActive(selected);
    if (icon) {
        // Until Describe supplies a sprite, the image keeps the one it has.
        if (!sprite_.empty()) icon->SetSprite(sprite_);
        icon->color = selected ? selectedColor_ : notSelectedColor_;
        icon->outline = selected ? 4.f : 0.f;
    }
    if (locationName) {
        locationName->color = selected ? Color::black() : Color::white();
        // The background goes with the black text of a selected name; an unselected one is white
        // with no background.
        if (Transform* parent = locationName->transform().parent())
            if (Image* background = parent->gameObject().GetComponent<Image>()) background->SetEnabled(selected);
    }
}
