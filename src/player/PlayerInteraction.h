#pragma once
#include <filesystem>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector3.h"
#include "engine/physics/RaycastHit.h"

namespace engine {
class Transform;
}

class InteractableItem;

// Decides every frame which interactable the player looks at and keeps the HUD's interaction
// controls in step with it; remembers where the view ray hit last (throws aim there). On every
// platform it also polls the desktop key mapping, which only acts with desktop input except F1 and P.
class PlayerInteraction : public engine::Component {
public:
    static inline PlayerInteraction* instance = nullptr;
    static constexpr const char* kCaptureFailed = "No se pudo guardar la foto en ";

    bool canInteract = false;
    float interactionDistance = 1.5f;
    float interactionCheckDistance = 10.f;
    int interactionLayers = 0;      // scene data: layer mask of the view ray
    bool debugInteraction = false;  // scene data
    std::string testInteractionLog;
    engine::Vector3 lastHitPosition;
    bool hasInteraction = false;
    engine::Ref<InteractableItem> currentInteractionItem;
    engine::Ref<InteractableItem> lastInteractionItem;
    engine::RaycastHit lastInteractionHit;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Update() override;

    void OnStartGameplay();
    void CheckInteraction();
    void UpdateInteraction();
    void OnActionLoaded();
    void UpdateCursorByInputMode();
    void DebugInteraction();
    void PCInput();
    // Saves a screenshot and logs "Foto guardada en PATH" once the file is written, or the failure
    // line where nothing can be saved (no picture in headless, a folder that cannot be written).
    void Capture();

    // "morlatch_" + the local date and time with '/' → '-', ' ' → '_', ':' → '-', + ".png".
    static std::string CaptureFileName(const std::string& dateText);
    // The local date and time in the default text form, "12/23/2026 04:52:56".
    static std::string DateText();

    // Where the view ray starts and looks (the eyes), nullptr before the scene wired it.
    engine::Transform* viewOrigin() const { return interactionOrigin.get(); }

private:
    static bool DesktopInput();
    engine::Routine ConfirmCapture(std::string path, std::optional<std::filesystem::file_time_type> before);
    engine::Ref<engine::Transform> interactionOrigin;
};
