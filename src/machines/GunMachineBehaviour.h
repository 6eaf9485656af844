#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class GameObject;
}

// The coin-operated paint-gun machine: a coin in its slot makes its button blink; the button then
// drops the gun out of the machine. Idle, coin used (blinking), gun taken (plain, not interesting).
class GunMachineBehaviour : public engine::Component {
public:
    engine::Ref<engine::GameObject> useCoinButton;     // scene data: the coin slot's use action
    engine::Ref<engine::GameObject> useMachineButton;  // scene data: the button and its renderer
    std::string normalMaterial;                        // scene data
    std::string emissiveMaterial;                      // scene data
    bool machineInUse = false;
    // On a map without the park controller the machine answers its own two puzzles (scene data).
    bool followPuzzles = false;

    static constexpr float kBlinkSeconds = 1.f;
    static constexpr float kFallGunDelay = 1.f;
    static constexpr float kUseMessageSeconds = 8.f;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnUseCoin(bool completeOnInitialize);
    void OnUseMachine(bool completeOnInitialize);
    // Releases the paint gun out of the machine unless it was already moved or is out.
    void FallGun();

    bool blinking() const { return static_cast<bool>(blink_); }
    std::string buttonMaterial() const;

private:
    engine::Routine Blink();
    void StopBlink();
    void SetButtonMaterial(const std::string& material);
    engine::RoutineId blink_;
    int puzzleListener_ = 0;
    bool coinUsedAtLoad_ = false;
    bool gunTakenAtLoad_ = false;
};
