#include "src/player/PlayerInteraction.h"

#include <cstdio>
#include <ctime>
#include <system_error>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Cursor.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Application.h"
#include "engine/render/Renderer.h"
#include "src/core/Gameplay.h"
#include "src/core/UiKeys.h"
#include "src/hud/GameUIManager.h"
#include "src/items/InteractableItem.h"
#include "src/player/PlayerController.h"
#include "src/services/MediationManager.h"

using namespace engine;

namespace {
// A desktop key presses its HUD button only while that button is on screen: not during cut scenes,
// the catch or any time the HUD is hidden.
bool Shown(const Ref<GameObject>& control) { return control && control->activeInHierarchy(); }

void PressIfShown(const Ref<GameObject>& button, const char* key) {
    if (Shown(button)) UiKeys::Dispatch(key, nullptr);
}

// When the file was last written, or nothing when there is none.
std::optional<std::filesystem::file_time_type> WriteTime(const std::string& path) {
    std::error_code error;
    const auto time = std::filesystem::last_write_time(path, error);
    if (error) return std::nullopt;
    return time;
}
}  // namespace

// The player controller registers the interaction of its own object at every scene start; until a
// scene has started, the newest interaction stands in (a newer player replaces an older one), so a
// map without a gameplay start can be played.
void PlayerInteraction::Awake() { instance = this; }

void PlayerInteraction::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void PlayerInteraction::Start() {
    if (const PlayerController* pc = GetComponent<PlayerController>()) interactionOrigin = pc->mainCam;
    UpdateCursorByInputMode();
}

void PlayerInteraction::OnStartGameplay() { instance = this; }

void PlayerInteraction::Update() {
    if (canInteract) CheckInteraction();
    UpdateInteraction();
    if (debugInteraction) DebugInteraction();
    PCInput();
}

void PlayerInteraction::CheckInteraction() {
    lastInteractionHit = RaycastHit{};
    if (!interactionOrigin) return;
    RaycastHit hit;
    const Vector3 origin = interactionOrigin->position();
    const Vector3 direction = interactionOrigin->forward().normalized();
    if (Physics::Raycast(origin, direction, hit, interactionCheckDistance, interactionLayers)) {
        InteractableItem* item = hit.collider ? hit.collider->GetComponent<InteractableItem>() : nullptr;
        // The ray starts at the camera, which trails the walking body; the reach is the body's.
        const PlayerController* pc = GetComponent<PlayerController>();
        const float lead = pc ? Vector3::Dot(pc->RigTrail(), direction) : 0.f;
        if (hit.distance - lead < interactionDistance && item && item->interactionAvailable) {
            hasInteraction = true;
            currentInteractionItem = item;
        } else {
            hasInteraction = false;
        }
        lastHitPosition = hit.point;
    } else {
        hasInteraction = false;
        lastHitPosition = Vector3::zero();
    }
    lastInteractionHit = hit;
}

void PlayerInteraction::UpdateInteraction() {
    GameUIManager* hud = GameUIManager::instance;
    if (!hud) return;
    if (!hasInteraction || !canInteract) {
        if (hud->loadingInteraction) {
            // The object whose hold was running hears it was given up first.
            if (InteractableItem* held = lastInteractionItem.get()) held->InteractActionCancelled();
            hud->StopLoadingAction();
        }
        hud->SetInteractableText("");
        hud->DisableInteractButton();
        return;
    }
    InteractableItem* item = currentInteractionItem.get();
    if (!item) return;
    if (currentInteractionItem == lastInteractionItem && Shown(hud->interactButton)) return;

    if (hud->loadingInteraction)
        if (InteractableItem* held = lastInteractionItem.get()) held->InteractActionCancelled();
    hud->StopLoadingAction();
    lastInteractionItem = currentInteractionItem;
    if (item->canCompleteWithRV && MediationManager::instance && MediationManager::instance->isRewardedReady() &&
        hud->completeInteractButton)
        hud->completeInteractButton->SetActive(true);
    hud->SetInteractableText(item->localizedName());
    hud->EnableInteractButton(item->localizedInteractionName());
    hud->SetInteractableSprite(item->iconSprite());
}

void PlayerInteraction::OnActionLoaded() {
    if (InteractableItem* item = currentInteractionItem.get()) item->InteractionAfterLoading();
}

void PlayerInteraction::UpdateCursorByInputMode() {
    const PlayerController* pc = PlayerController::instance;
    const bool desktop = pc && !pc->mobileInput;
    Cursor::lockState = desktop ? CursorLockMode::Locked : CursorLockMode::None;
    Cursor::visible = !desktop;
    if (GameUIManager::instance) GameUIManager::instance->OnInputModeChanged();
}

void PlayerInteraction::DebugInteraction() {
    testInteractionLog.clear();
    if (!interactionOrigin) return;
    RaycastHit hit;
    if (Physics::Raycast(interactionOrigin->position(), interactionOrigin->forward().normalized(), hit,
                         interactionDistance, Physics::kAllLayers) &&
        hit.collider)
        testInteractionLog = hit.collider->gameObject().name();
}

bool PlayerInteraction::DesktopInput() {
    return Gameplay::instance && PlayerController::instance && !PlayerController::instance->mobileInput;
}

void PlayerInteraction::PCInput() {
    if (Input::GetKeyDown(KeyCode::F1) && PlayerController::instance) {
        PlayerController::instance->mobileInput = !PlayerController::instance->mobileInput;
        UpdateCursorByInputMode();
    }
    // A pad's sticks walk and look through the desktop controls: the first push of one takes them.
    if (PlayerController::instance && PlayerController::instance->mobileInput && Input::gamepadCount() > 0 &&
        (Input::GetGamepadStick(false).magnitude() > 0.f || Input::GetGamepadStick(true).magnitude() > 0.f)) {
        PlayerController::instance->mobileInput = false;
        UpdateCursorByInputMode();
    }
    GameUIManager* hud = GameUIManager::instance;
    // While the game is paused the mouse is the pause window's: its clicks press nothing in the world.
    if (DesktopInput() && hud && Time::timeScale > 0.f) {
        if (Input::GetKeyDown(KeyCode::Space) && PlayerController::instance->onCar) {
            Log::Info("click space");
            PressIfShown(hud->leaveCarButton, "leavecar_clickbutton");
        }
        if (Input::GetKeyDown(KeyCode::E)) PressIfShown(hud->hideButton, "hide_clickbutton");
        if (Input::GetKeyDown(KeyCode::R)) {
            if (Shown(hud->shootButton))
                PressIfShown(hud->shootButton, "shoot_clickbutton");
            else
                PressIfShown(hud->rechargeWeaponVideoButton, "rechargeshoot_clickbutton");
        }
        if (Input::GetKeyDown(KeyCode::Q)) PressIfShown(hud->crawlButton, "crawl_clickbutton");
        if (Input::GetMouseButtonDown(1)) PressIfShown(hud->dropButton, "drop_clickbutton");
        if (Input::GetMouseButtonDown(0)) PressIfShown(hud->interactButton, "interact_clickbutton");
    }
    if (Input::GetKeyUp(KeyCode::P)) Capture();
}

std::string PlayerInteraction::DateText() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[64];
    std::strftime(text, sizeof text, "%m/%d/%Y %H:%M:%S", &local);
    return text;
}

std::string PlayerInteraction::CaptureFileName(const std::string& dateText) {
    std::string name = dateText;
    for (char& c : name) {
        if (c == '/')
            c = '-';
        else if (c == ' ')
            c = '_';
        else if (c == ':')
            c = '-';
    }
    return "morlatch_" + name + ".png";
}

void PlayerInteraction::Capture() {
    const std::string path = Application::persistentDataPath() + "/" + CaptureFileName(DateText());
    Renderer* renderer = World::current ? World::current->FindSubsystem<Renderer>() : nullptr;
    const auto before = WriteTime(path);  // a photo taken earlier in the same second has this name
    if (!renderer || !renderer->CaptureScreenshot(path)) {
        Log::Warning(std::string(kCaptureFailed) + path);
        return;
    }
    StartCoroutine(ConfirmCapture(path, before));
}

// The renderer writes the picture once the frame is drawn; the photo is there on the next frame or not
// at all.
Routine PlayerInteraction::ConfirmCapture(std::string path,
                                          std::optional<std::filesystem::file_time_type> before) {
    co_await NextFrame();
    const auto after = WriteTime(path);
    if (after && after != before)
        Log::Info("Foto guardada en " + path);
    else
        Log::Warning(std::string(kCaptureFailed) + path);
}
