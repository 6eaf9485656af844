#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"

namespace engine {
class CanvasGroup;
class Image;
class Text;
}  // namespace engine

// A weapon the player can hold: the HUD asks it to show its magazine (the shoot or the recharge
// button and the ammunition count) whenever the held item's buttons come back.
class HudWeapon {
public:
    virtual ~HudWeapon() = default;
    virtual void CheckMunicion() = 0;
};

// The in-game heads-up display: the joystick, the context buttons, the selected object's name, the
// ammunition counter, the hint radar and alert and the hold-to-interact ring. It decides nothing:
// the rest of the game tells it what happened and it shows or hides the matching controls. The
// buttons' presses travel as UI keys to the gameplay controller. One for the whole run: the first
// one created stays.
class GameUIManager : public engine::Component {
public:
    static inline GameUIManager* instance = nullptr;
    static constexpr float kLoadingActionTime = 6.f;

    engine::Ref<engine::Text> interactableTxt;
    engine::Ref<engine::Text> interactButtonText;
    engine::Ref<engine::Text> municionText;
    engine::Ref<engine::GameObject> gameUIContent;
    engine::Ref<engine::GameObject> pauseButton;
    engine::Ref<engine::GameObject> interactButton;
    engine::Ref<engine::GameObject> completeInteractButton;
    engine::Ref<engine::GameObject> hideButton;
    engine::Ref<engine::GameObject> dropButton;
    engine::Ref<engine::GameObject> crawlButton;
    engine::Ref<engine::GameObject> skipIntroButton;
    engine::Ref<engine::GameObject> leaveCarButton;
    engine::Ref<engine::GameObject> shootButton;
    engine::Ref<engine::GameObject> joystick;
    engine::Ref<engine::GameObject> hintsButton;
    engine::Ref<engine::GameObject> rechargeWeaponVideoButton;
    engine::Ref<engine::GameObject> radarUI;
    engine::Ref<engine::Text> radarName;
    engine::Ref<engine::Text> radarDistanceText;
    engine::Ref<engine::GameObject> alertIcon;
    engine::Ref<engine::GameObject> mapSelectionWindow;
    engine::Ref<engine::GameObject> gameoverWindow;
    std::string standupSprite, no_standupSprite;
    std::string hideSprite, unhideSprite;
    engine::Ref<engine::Image> actionLoader;
    std::string shootGunSprite, shootSlingshotSprite;
    engine::Ref<engine::CanvasGroup> interfaceGroup;
    bool loadingInteraction = false;
    engine::Vector2 defaultJoystickSize;
    bool cutSceneEnabled = false;

    void Awake() override;
    void OnDestroy() override;

    // The HUD belongs to the gameplay scenes: outside them (logo, configuration, menu) it is hidden,
    // so its full-screen look zone takes none of their touches and clicks. The scene flow shows it
    // again in a gameplay scene when its start or arrival is done.
    void HideOutsideGameplay(int buildIndex);

    void Initialize();
    void ShowGameUI();
    void HideGameUI();
    void OnUpdateInterface();
    void UpdateJoystickSize();
    // The player switched between touch and keyboard-and-mouse input.
    void OnInputModeChanged();

    void SetInteractableText(const std::string& txt);
    void EnableInteractButton(const std::string& txt);
    void SetInteractableSprite(const std::string& s);
    void DisableInteractButton();

    void StartLoadingAction();
    void StopLoadingAction();
    engine::Routine LoadingAction();
    void ActionLoaded();

    void OnTakeItem();
    void OnDropItem();
    void OnDisableItemAfterUse();
    void CheckMunicion();
    void OnShowShootButton();
    void OnHideShootButton();
    void OnShowRechargeVideoButton();
    void OnHideRechargeVideoButton();
    void UpdateMunicionLabel(float amount);
    void SetGunButtonSprite();
    void SetSlingShotButtonSprite();

    void OnEnterHidingPlace();
    void OnLeaveHidingPlace();
    void UpdateHideUI();
    void UpdateStandupSprite();
    void UpdateCarUI();

    void ShowSkipButton();
    void HideSkipButton();
    void OnSkipIntro();
    void OnStartInGameCutscene(bool cutSceneHasOwnCamera);
    void OnEnterCutscene(bool ownCamera);
    void OnExitCinematic(bool cutSceneHasOwnCamera);

    void OnEnableRadar(const std::string& n);
    void OnDisableRadar();
    void OnUpdateRadar(float distance);
    void OnUpdateHintsAlert(bool hasAlert);

    void OnGameplaySceneClosed();
    void OnGamePlayEndByPlayer();
    void OnShowMapSelectionUI();
    void OnCloseMapSelectionUI();

    // The radar's distance text: one decimal and "m", without a space ("3.5m").
    static std::string FormatRadarDistance(float distance);
    // Whether a control of the HUD is on screen (itself and every parent active).
    static bool IsShown(const engine::Ref<engine::GameObject>& control);
    // A HUD control by its field name ("hideButton"), or nullptr for an unknown name.
    engine::GameObject* ControlByName(std::string_view field) const;
    // Shows or hides a control by its field name (the tutorial hands the controls over one by one);
    // the joystick keeps following the input mode.
    void SetControlShown(std::string_view field, bool shown);

private:
    void ShowJoystick(bool shown);
    static void CheckHeldWeapon();
    bool joystickWanted_ = true;

    static void SetShown(const engine::Ref<engine::GameObject>& control, bool shown);
    static void ShowHeldItem(bool shown);
    void SetButtonSprite(const engine::Ref<engine::GameObject>& button, const std::string& sprite);

    engine::RoutineId loadingRoutine_;
    int sceneLoadedListener_ = 0;
    std::string interactButtonSprite_;  // the button's own picture, for objects without an icon
};
