#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class GameObject;
class Transform;
class VehicleController;
}  // namespace engine

// The warehouse kart: switches it into and out of driven mode and, while driven, makes the engine noise the
// enemy hears. The driving itself is the vehicle controller's, fed by the player controller every frame.
class KartController : public engine::Component {
public:
    static inline KartController* instance = nullptr;
    static constexpr float kNoisePeriod = 1.f;
    static constexpr float kNoiseStrength = 2.f;

    engine::Ref<engine::Transform> camPosition;     // scene data: the camera mount
    engine::Ref<engine::Transform> playerPosition;  // scene data: where the body sits on and off the kart
    engine::Ref<engine::GameObject> child;          // scene data: shown while driving
    bool hasGasoline = false;

    void Awake() override;
    void OnDestroy() override;

    void OnStartControlling();
    void OnStopControlling();
    engine::Routine DoingNoise();

    // The kart's vehicle (on the same object).
    engine::VehicleController* car() const;
    bool controlled() const { return controlled_; }

private:
    engine::RoutineId noise_;
    bool controlled_ = false;
};
