#pragma once
#include <string>

#include "src/core/ItemNames.h"
#include "src/items/KindInteractable.h"

struct InteractableItemData;
class PuzleItemBehaviour;

// The kart's fuel cap. With a full can in hand the player holds the interaction for the HUD's 6 s to fill
// the tank; once the kart has fuel, interacting starts driving.
class KartInteractionBehaviour : public KindInteractable {
public:
    static constexpr float kMessageSeconds = 10.f;
    static constexpr const char* kEmptyCanMessage = "message_petrolcanempty_info";
    static constexpr const char* kFillSound = "fill_combustible";

    PuzleName actionName = PuzleName::DRIVE_KART;                // scene data
    std::string tryInteractionMessage;                           // scene data
    std::string successMessage;                                  // scene data
    PuzleItemName neededItemName = PuzleItemName::BIDON_GASOLINA;  // scene data
    const InteractableItemData* data = nullptr;
    std::string icon;

    KartInteractionBehaviour() { interactableItemName = InteractableItemName::KART; }
    void Start() override;
    void Initialize() override;
    std::string iconSprite() const override;
    void Interact() override;
    void CompleteInteract() override;

    void InteractionAfterLoading() override;
    void InteractActionCancelled() override;

    // Whether a can holds fuel.
    static bool IsCanFull(const PuzleItemBehaviour& can);

private:
    void ShowMessage(const std::string& key) const;
    void LoadKart();
};
