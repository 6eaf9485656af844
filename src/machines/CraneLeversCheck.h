#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class LeverBehaviour;

// The park's crane puzzle: when the crane button is pressed, the three levers are compared with the
// combination the game drew (the registry's lever1 to lever3). The park controller owns one; on a
// map without it, the component placed in the scene answers the button.
class CraneLeversCheck : public engine::Component {
public:
    static inline CraneLeversCheck* instance = nullptr;
    engine::Ref<LeverBehaviour> lever1;  // scene data
    engine::Ref<LeverBehaviour> lever2;  // scene data
    engine::Ref<LeverBehaviour> lever3;  // scene data

    static constexpr float kWorkMessageSeconds = 8.f;
    static constexpr float kWrongMessageSeconds = 6.f;

    void Awake() override;
    void OnDestroy() override;
    // True when the crane started.
    bool CheckLeversPositions();
};
