/*
 * Switches the parts of the in-game HUD on and off to suit what the player is doing: walking,
 * carrying, hiding, driving, watching a cut scene or tracking a hint. Controls go through
 * SetShown, which tolerates references the scene left empty, and the player's state is read from
 * PlayerController and PlayerHand at the moment of the call. Hiding the whole HUD leaves the
 * buttons' own active flags alone, so they return as they were. A timed action runs as a coroutine
 * from StartLoadingAction to ActionLoaded, which notifies PlayerInteraction, unless
 * StopLoadingAction ends it first.
 */
#include "src/hud/GameUIManager.h"

#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/VirtualJoystick.h"
#include "src/core/GameEvents.h"
#include "src/core/GameState.h"
#include "src/core/Gameplay.h"
#include "src/core/SceneTable.h"
#include "src/hud/MessagesManager.h"
#include "src/items/PlayerHand.h"
#include "src/items/PuzleItemBehaviour.h"
#include "src/player/PlayerController.h"
#include "src/player/PlayerInteraction.h"

using namespace engine;

void GameUIManager::Awake() {
    // The first HUD to wake claims the instance, survives scene loads and listens for them. A
    // later one registers nothing, which is why OnDestroy returns early for it.
    if (!instance) {
        instance = this;
        Object::DontDestroyOnLoad(gameObject());
        sceneLoadedListener_ = SceneManager::AddSceneLoadedListener(
            [this](Scene& scene) { HideOutsideGameplay(scene.buildIndex()); });
        // The listener hears later loads, so the scene that is already active has to be checked by
        // hand.
        if (const Scene* active = SceneManager::GetActiveScene()) HideOutsideGameplay(active->buildIndex());
    }
    // The button's picture is remembered before any object replaces it; SetInteractableSprite
    // falls back to it.
    if (interactButton)
        if (const Image* image = interactButton->GetComponent<Image>()) interactButtonSprite_ = image->sprite;
    if (joystick)
        if (const VirtualJoystick* stick = joystick->GetComponent<VirtualJoystick>())
            defaultJoystickSize = stick->size();
}

void GameUIManager::OnDestroy() {
    if (instance != this) return;
    SceneManager::RemoveSceneLoadedListener(sceneLoadedListener_);
    instance = nullptr;
}

// Scenes outside the build list (test maps) are left to whoever runs them.
void GameUIManager::HideOutsideGameplay(int buildIndex) {
    if (buildIndex >= 0 && !SceneTable::Get().IsGameplay(buildIndex)) HideGameUI();
}

bool GameUIManager::IsShown(const Ref<GameObject>& control) {
    // Asks for activeInHierarchy, so a control that is switched on under a hidden parent counts as
    // not shown.
    return control && control->activeInHierarchy();
}

void GameUIManager::SetShown(const Ref<GameObject>& control, bool shown) {
    if (control) control->SetActive(shown);
}

void GameUIManager::ShowHeldItem(bool shown) {
    if (PuzleItemBehaviour* item = PlayerHand::Current()) item->gameObject().SetActive(shown);
}

void GameUIManager::SetButtonSprite(const Ref<GameObject>& button, const std::string& sprite) {
    // An empty name keeps the current picture instead of clearing it.
    if (!button || sprite.empty()) return;
    if (Image* image = button->GetComponent<Image>()) image->SetSprite(sprite);
}

// Looks a control up by its field name through tables of member pointers, so each name resolves to
// whatever that field holds at the time of the call. Null means either an unknown name or a field
// left empty. A new control needs an entry here before SetControlShown can reach it.
GameObject* GameUIManager::ControlByName(std::string_view field) const {
    struct Entry {
        const char* name;
        const Ref<GameObject> GameUIManager::*member;
    };
    static constexpr Entry kControls[] = {
        {"gameUIContent", &GameUIManager::gameUIContent},
        {"pauseButton", &GameUIManager::pauseButton},
        {"interactButton", &GameUIManager::interactButton},
        {"completeInteractButton", &GameUIManager::completeInteractButton},
        {"hideButton", &GameUIManager::hideButton},
        {"dropButton", &GameUIManager::dropButton},
        {"crawlButton", &GameUIManager::crawlButton},
        {"skipIntroButton", &GameUIManager::skipIntroButton},
        {"leaveCarButton", &GameUIManager::leaveCarButton},
        {"shootButton", &GameUIManager::shootButton},
        {"joystick", &GameUIManager::joystick},
        {"hintsButton", &GameUIManager::hintsButton},
        {"rechargeWeaponVideoButton", &GameUIManager::rechargeWeaponVideoButton},
        {"radarUI", &GameUIManager::radarUI},
        {"alertIcon", &GameUIManager::alertIcon},
        {"mapSelectionWindow", &GameUIManager::mapSelectionWindow},
        {"gameoverWindow", &GameUIManager::gameoverWindow},
    };
    for (const Entry& entry : kControls)
        if (field == entry.name) return (this->*entry.member).get();
    // The loader and the labels below are references to components rather than objects, so they
    // are resolved to their game object, with a null check first.
    if (field == "actionLoader") return actionLoader ? &actionLoader->gameObject() : nullptr;
    struct Label {
        const char* name;
        const Ref<Text> GameUIManager::*member;
    };
    static constexpr Label kLabels[] = {
        {"interactableTxt", &GameUIManager::interactableTxt},
        {"interactButtonText", &GameUIManager::interactButtonText},
        {"municionText", &GameUIManager::municionText},
        {"radarName", &GameUIManager::radarName},
        {"radarDistanceText", &GameUIManager::radarDistanceText},
    };
    for (const Label& label : kLabels)
        if (field == label.name)
            return (this->*label.member) ? &(this->*label.member)->gameObject() : nullptr;
    return nullptr;
}

// ---------------------------------------------------------------------------------------------
// Whole HUD and settings

// The joystick shows where the HUD wants it and the player walks by touch; with the keyboard and mouse
// (the desktop's default, F1 switches) WASD walks and the stick would only cover the view.
void GameUIManager::ShowJoystick(bool shown) {
    // The wish is stored apart from the result, so OnInputModeChanged can apply it again after a
    // switch. With shown = true and the keyboard in use the stick stays hidden, then appears once
    // touch input is on.
    joystickWanted_ = shown;
    const PlayerController* pc = PlayerController::instance;
    // Without a player the input mode is unknown and the wish is followed as it is.
    SetShown(joystick, shown && (!pc || pc->mobileInput));
}

void GameUIManager::OnInputModeChanged() { ShowJoystick(joystickWanted_); }

void GameUIManager::SetControlShown(std::string_view field, bool shown) {
    // The joystick must not be switched directly like the others: that would skip the input mode
    // test and leave joystickWanted_ out of date.
    if (field == "joystick") {
        ShowJoystick(shown);
        return;
    }
    if (GameObject* control = ControlByName(field)) control->SetActive(shown);
}

// Puts the HUD in its starting state: empty hands, not hiding, not driving, no alert. Controls
// that earlier play may have left on are switched off one by one, because hiding the HUD does not
// reset them.
void GameUIManager::Initialize() {
    SetShown(dropButton, false);
    SetShown(hideButton, false);
    SetShown(shootButton, false);
    SetShown(rechargeWeaponVideoButton, false);
    SetShown(leaveCarButton, false);
    SetShown(crawlButton, true);
    ShowJoystick(true);
    PlayerController::ResetJoystick();
    SetShown(alertIcon, false);
    SetShown(skipIntroButton, false);
    ShowGameUI();
}

void GameUIManager::ShowGameUI() { SetShown(gameUIContent, true); }
void GameUIManager::HideGameUI() { SetShown(gameUIContent, false); }

void GameUIManager::OnUpdateInterface() {
    if (!GameState::current) return;
    // The setting is a transparency and the group wants an opacity: 0.3 becomes an alpha of 0.7.
    const float alpha = 1.f - GameState::current->interfaceTransparency;
    if (interfaceGroup) interfaceGroup->alpha = alpha;
    // The hints button has a CanvasGroup of its own, which is given the same alpha.
    if (hintsButton)
        if (CanvasGroup* group = hintsButton->GetComponent<CanvasGroup>()) group->alpha = alpha;
}

void GameUIManager::UpdateJoystickSize() {
    if (!GameState::current || !joystick) return;
    // Scales from the size saved in Awake, not the current one, so repeated calls do not add up: a
    // default of 200 at 1.5 gives 300 every time.
    if (VirtualJoystick* stick = joystick->GetComponent<VirtualJoystick>())
        stick->SetSize(defaultJoystickSize * GameState::current->joystick_size);
}

// ---------------------------------------------------------------------------------------------
// Interaction

void GameUIManager::SetInteractableText(const std::string& txt) {
    if (interactableTxt) interactableTxt->SetText(txt);
}

void GameUIManager::EnableInteractButton(const std::string& txt) {
    SetShown(interactButton, true);
    if (interactButtonText) interactButtonText->SetText(txt);
}

// An object without an icon shows the button's own picture.
void GameUIManager::SetInteractableSprite(const std::string& s) {
    SetButtonSprite(interactButton, s.empty() ? interactButtonSprite_ : s);
}

void GameUIManager::DisableInteractButton() {
    SetShown(interactButton, false);
    SetShown(completeInteractButton, false);
}

void GameUIManager::StartLoadingAction() {
    // A second start while one is running is ignored, so the progress does not jump back and two
    // coroutines never run together.
    if (loadingInteraction) return;
    if (actionLoader) {
        actionLoader->gameObject().SetActive(true);
        actionLoader->SetFillAmount(0.f);
    }
    SetInteractableText("");
    loadingInteraction = true;
    loadingRoutine_ = StartCoroutine(LoadingAction());
}

// Fills the loader over kLoadingActionTime seconds of game time. Were that 2 seconds, 0.5 elapsed
// would draw a fill of 0.25. The fill is set before the end test, so the full ring is drawn too;
// the last value can be slightly above 1.
Routine GameUIManager::LoadingAction() {
    float elapsed = 0.f;
    while (true) {
        const float fill = elapsed / kLoadingActionTime;
        if (actionLoader) actionLoader->SetFillAmount(fill);
        if (fill >= 1.f) break;
        co_await NextFrame();
        elapsed += Time::deltaTime;
    }
    // The id is dropped before the callback: a StopLoadingAction made from inside it then does not
    // stop the coroutine that is still running, and the id of a new action started there is not
    // overwritten.
    loadingRoutine_ = {};
    ActionLoaded();
}

void GameUIManager::ActionLoaded() {
    if (actionLoader) actionLoader->gameObject().SetActive(false);
    // Cleared before PlayerInteraction is told, because StartLoadingAction refuses to start while
    // it is set.
    loadingInteraction = false;
    if (PlayerInteraction::instance) PlayerInteraction::instance->OnActionLoaded();
}

// Cancels without notifying PlayerInteraction. It can be called with nothing loading, since the
// coroutine is stopped only when there is an id.
void GameUIManager::StopLoadingAction() {
    if (actionLoader) actionLoader->gameObject().SetActive(false);
    loadingInteraction = false;
    if (loadingRoutine_) StopCoroutine(loadingRoutine_);
    loadingRoutine_ = {};
}

// ---------------------------------------------------------------------------------------------
// Items and weapons

void GameUIManager::OnTakeItem() { SetShown(dropButton, true); }
void GameUIManager::OnDropItem() { SetShown(dropButton, false); }
void GameUIManager::OnDisableItemAfterUse() { SetShown(dropButton, false); }

// Brings back the drop button, the held object and the weapon's own controls after something hid
// them. With nothing carried it changes nothing, so the drop button stays as the caller left it.
void GameUIManager::CheckMunicion() {
    const PlayerController* pc = PlayerController::instance;
    if (!pc || !pc->carryingItem) return;
    SetShown(dropButton, true);
    ShowHeldItem(true);
    CheckHeldWeapon();
}

// A held slingshot or paint gun shows its own magazine.
void GameUIManager::CheckHeldWeapon() {
    // The cast gives null both for an empty hand and for an item that is not a HudWeapon, so
    // neither needs a separate test.
    if (auto* weapon = dynamic_cast<HudWeapon*>(PlayerHand::Current())) weapon->CheckMunicion();
}

void GameUIManager::OnShowShootButton() { SetShown(shootButton, true); }
void GameUIManager::OnHideShootButton() { SetShown(shootButton, false); }
void GameUIManager::OnShowRechargeVideoButton() { SetShown(rechargeWeaponVideoButton, true); }
void GameUIManager::OnHideRechargeVideoButton() { SetShown(rechargeWeaponVideoButton, false); }

void GameUIManager::UpdateMunicionLabel(float amount) {
    // The amount is a float and is shown as a whole number: 2.7 reads "3".
    if (municionText) municionText->SetText(std::to_string(Mathf::RoundToInt(amount)));
}

void GameUIManager::SetGunButtonSprite() { SetButtonSprite(shootButton, shootGunSprite); }
void GameUIManager::SetSlingShotButtonSprite() { SetButtonSprite(shootButton, shootSlingshotSprite); }

// ---------------------------------------------------------------------------------------------
// Hiding, posture, kart

void GameUIManager::OnEnterHidingPlace() {
    SetShown(hideButton, true);
    GameEvents::hidingPlaceEntered.Raise();  // the tutorial's step of reaching the floor ends here
}

void GameUIManager::OnLeaveHidingPlace() { SetShown(hideButton, false); }

// Call after isHidden changes, as the flag is read here rather than passed in. The hide button
// itself stays visible in both states and swaps its picture, because it is also the way out.
void GameUIManager::UpdateHideUI() {
    const PlayerController* pc = PlayerController::instance;
    if (pc && pc->isHidden) {
        SetButtonSprite(hideButton, unhideSprite);
        ShowJoystick(false);
        SetShown(dropButton, false);
        SetShown(crawlButton, false);
        SetShown(shootButton, false);
        SetShown(rechargeWeaponVideoButton, false);
    } else {
        SetButtonSprite(hideButton, hideSprite);
        ShowJoystick(true);
        SetShown(crawlButton, true);
        // The shoot and recharge buttons are not switched back on directly; that is left to the
        // held weapon's check, so empty hands do not bring them up.
        CheckMunicion();
    }
}

void GameUIManager::UpdateStandupSprite() {
    const PlayerController* pc = PlayerController::instance;
    // The condition groups as (no player, or standing), so the standing picture is also the
    // default before a player exists.
    SetButtonSprite(crawlButton, !pc || pc->standup ? standupSprite : no_standupSprite);
}

// Call after onCar changes. The joystick is not touched in either branch, and the held object is
// hidden for the ride and shown again afterwards.
void GameUIManager::UpdateCarUI() {
    const PlayerController* pc = PlayerController::instance;
    if (pc && pc->onCar) {
        SetShown(hideButton, false);
        SetShown(dropButton, false);
        SetShown(crawlButton, false);
        SetShown(shootButton, false);
        SetShown(rechargeWeaponVideoButton, false);
        SetShown(leaveCarButton, true);
        ShowHeldItem(false);
    } else {
        // Leaving the kart does not restore the hide button, which comes back with the next
        // OnEnterHidingPlace.
        SetShown(leaveCarButton, false);
        SetShown(crawlButton, true);
        if (pc && pc->carryingItem) {
            SetShown(dropButton, true);
            ShowHeldItem(true);
            CheckHeldWeapon();
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Cut scenes

void GameUIManager::ShowSkipButton() { SetShown(skipIntroButton, true); }
void GameUIManager::HideSkipButton() { SetShown(skipIntroButton, false); }

void GameUIManager::OnSkipIntro() {
    Log::Info("On Skip intro, hide button");
    HideSkipButton();
}

// Marks a cut scene as running and then does the same work as OnEnterCutscene, which called alone
// leaves cutSceneEnabled unchanged.
void GameUIManager::OnStartInGameCutscene(bool cutSceneHasOwnCamera) {
    cutSceneEnabled = true;
    OnEnterCutscene(cutSceneHasOwnCamera);
}

namespace {
void SetGameCameraActive(bool active) {
    const PlayerController* pc = PlayerController::instance;
    // Switches the camera's whole game object, so its other components go off and on with it.
    if (pc && pc->childCam) pc->childCam->gameObject().SetActive(active);
}
}  // namespace

void GameUIManager::OnEnterCutscene(bool ownCamera) {
    HideGameUI();
    if (Gameplay::instance) Gameplay::instance->UpdateFog(true, 13.f, 18.f);
    // The game camera gives way only to a cut scene that brings its own. OnExitCinematic must get
    // the same flag, or the game camera would stay off after the scene.
    if (ownCamera) SetGameCameraActive(false);
    ShowHeldItem(false);
    if (MessagesManager::instance) MessagesManager::instance->ForceHideMessage();
}

void GameUIManager::OnExitCinematic(bool cutSceneHasOwnCamera) {
    cutSceneEnabled = false;
    ShowGameUI();
    if (Gameplay::instance) Gameplay::instance->UpdateFog(false, 13.f, 18.f);
    if (cutSceneHasOwnCamera) SetGameCameraActive(true);
    // Undoes the hiding done on entry; with an empty hand it does nothing.
    ShowHeldItem(true);
}

// ---------------------------------------------------------------------------------------------
// Hints radar and alert

void GameUIManager::OnEnableRadar(const std::string& n) {
    SetShown(radarUI, true);
    if (radarName) radarName->SetText(n);
}

// Hides the panel and no more. The loop that feeds it belongs to HintsWindowController and has to
// be stopped there.
void GameUIManager::OnDisableRadar() { SetShown(radarUI, false); }

// One decimal and the unit: 12.34 gives "12.3m". snprintf cuts an oversized number to the buffer
// and still terminates it.
std::string GameUIManager::FormatRadarDistance(float distance) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1fm", static_cast<double>(distance));
    return text;
}

// Changes the text without showing the panel, so an update arriving after OnDisableRadar does not
// bring the radar back.
void GameUIManager::OnUpdateRadar(float distance) {
    if (radarDistanceText) radarDistanceText->SetText(FormatRadarDistance(distance));
}

void GameUIManager::OnUpdateHintsAlert(bool hasAlert) {
    // Restarted on each call, so a new alert plays from the beginning even if the icon was already
    // visible.
    if (alertIcon) TweenAnimation::RestartAll(*alertIcon);
    SetShown(alertIcon, hasAlert);
}

// ---------------------------------------------------------------------------------------------
// Scene flow

void GameUIManager::OnGameplaySceneClosed() {
    OnDisableRadar();  // the hints window hears the scene close and stops tracking too
    HideGameUI();
    SetShown(dropButton, false);
    SetShown(hideButton, false);
}

// Also removes the skip button, which OnGameplaySceneClosed leaves alone, but does not reset the
// drop and hide buttons as that one does.
void GameUIManager::OnGamePlayEndByPlayer() {
    OnDisableRadar();
    HideGameUI();
    HideSkipButton();
}

void GameUIManager::OnShowMapSelectionUI() { SetShown(mapSelectionWindow, true); }
void GameUIManager::OnCloseMapSelectionUI() { SetShown(mapSelectionWindow, false); }
