/*
 * Gives hint panels their shared button wiring, default reactions and display helpers. Awake
 * connects the video button and then calls ClickIconEventRegister, where a derived panel can
 * connect its icon through RegisterLinkedButton. Clicks end in virtual handlers that are empty
 * here, so a derived panel decides what they do.
 */
#include "src/hints/HintInfoPanel.h"

#include "engine/audio/AudioManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/localization/LocalizationManager.h"
#include "engine/localization/Localize.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "src/core/MapNameTable.h"

using namespace engine;

void HintInfoPanel::Awake() {
    btn = videoButton ? videoButton->GetComponent<Button>() : nullptr;
    if (btn) {
        // Old listeners are removed first, so one click calls the handler once even if the button
        // was wired before.
        btn->onClick.RemoveAllListeners();
        btn->onClick.AddListener([this] { OnClickVideoButton(); });
    } else {
        Log::Warning("El botón de video no tiene Button");
    }
    ClickIconEventRegister();
}

// A missing object and an object without a Button end the same way: a warning and no wiring.
void HintInfoPanel::RegisterLinkedButton(GameObject* linkedButton) {
    Button* linked = linkedButton ? linkedButton->GetComponent<Button>() : nullptr;
    if (!linked) {
        Log::Warning("El botón de linked icon no tiene Button");
        return;
    }
    linked->onClick.RemoveAllListeners();
    linked->onClick.AddListener([this] { OnClickLinkedIcon(); });
}

void HintInfoPanel::OnVideoWatched() { AudioManager::Get().PlaySound("hints_notification"); }

void HintInfoPanel::OnContentLocked() { Show(warningText.get(), false); }

// The button stays visible and merely stops reacting; OnContentNotAvailableToUnlock is what hides
// it.
void HintInfoPanel::OnVideoNotAvailable() {
    if (btn) btn->SetInteractable(false);
}

void HintInfoPanel::OnVideoAvailable() {
    if (btn) btn->SetInteractable(true);
}

void HintInfoPanel::OnContentNotAvailableToUnlock() {
    Show(videoButton.get(), false);
    Show(warningText.get(), true);
}

// SetActive is called just on a real change, so repeated refreshes do not touch an object already
// in the wanted state.
void HintInfoPanel::Show(GameObject* object, bool shown) {
    if (object && object->activeSelf() != shown) object->SetActive(shown);
}

void HintInfoPanel::Show(Component* component, bool shown) {
    if (component) Show(&component->gameObject(), shown);
}

// Without a Localize the text is translated once, in the language current at the call.
void HintInfoPanel::SetTerm(Text* text, const std::string& term) {
    if (!text) return;
    if (auto* localize = text->GetComponent<Localize>())
        localize->SetTerm(term);
    else
        text->SetText(LocalizationManager::GetTranslation(term));
}

// A scene missing from the map table leaves the image with its previous picture and colour.
void HintInfoPanel::SetMapIcon(Image* image, GameScene scene) {
    const MapRecord* map = MapNameTable::Find(scene);
    if (!image || !map) return;
    image->SetSprite(map->icon);
    image->color = map->iconColor;
}
