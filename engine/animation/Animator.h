#pragma once
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimationSystem.h"
#include "engine/animation/AnimationTime.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {

class Transform;

// Scene data names a model's state machine by its content name: "controller": "zov" reads
// content/animation/animators/zov.json at load time, so a missing or broken file is a load error.
struct AnimatorControllerAsset {
    std::string name;
    std::shared_ptr<const AnimatorController> controller;
};

// What GetCurrentStateInfo reports about a state.
struct AnimatorStateInfo {
    std::string name;          // "" when nothing plays
    float length = 0.f;        // seconds of one pass at the state's own speed
    float normalizedTime = 0.f;  // passes played: 0.5 halfway through the first, 2.25 a quarter into the third
    bool loop = false;
    bool IsName(std::string_view stateName) const { return name == stateName; }
};

// Plays one model's state machine (AnimatorController): the current state's keyframed bones, cross-fades
// between states, transitions driven by float, int, bool and trigger parameters, and animation events.
//
// Events call a no-argument method by name on every component of this object that registered it with
// ComponentMethods (the enemy's "StartFreezeParticles", the head bob's "PlayStepSound"). An event fires
// once each time its state's playback passes its time, also while the state fades in or out.
//
// A state or parameter name the controller lacks logs one warning naming it (once per animator and
// name) and changes nothing. CrossFade makes the target the current state at once; the state it leaves
// keeps playing underneath until the fade ends.
class Animator final : public Component, public Animated {
public:
    AnimatorControllerAsset controller;
    float speed = 1.f;  // multiplies every state's speed; 0 freezes the pose
    AnimationTimeMode timeMode = AnimationTimeMode::GameTime;
    // Re-enabling keeps the state and parameters (otherwise it starts over in the default state).
    bool keepStateOnDisable = false;

    void SetController(std::shared_ptr<const AnimatorController> definition);
    const AnimatorController* runtimeController() const { return controller.controller.get(); }

    // Switches to the state at once. A negative normalizedTime starts it from its beginning, unless it is
    // already the current state (then nothing changes); otherwise it jumps to that point.
    bool Play(std::string_view state, float normalizedTime = -1.f);
    // Fades from what plays now to the state over `seconds`, starting it at normalizedTime. Asking for the
    // state that is already current and not fading in does nothing.
    bool CrossFade(std::string_view state, float seconds, float normalizedTime = 0.f);
    bool HasState(std::string_view state) const;

    void SetFloat(std::string_view name, float value);
    void SetInteger(std::string_view name, int value);
    void SetBool(std::string_view name, bool value);
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    float GetFloat(std::string_view name) const;
    int GetInteger(std::string_view name) const;
    bool GetBool(std::string_view name) const;
    bool HasParameter(std::string_view name) const;

    AnimatorStateInfo GetCurrentStateInfo() const;
    const std::string& currentStateName() const;
    bool IsInTransition() const;

    // Back to the default state with the parameters' defaults (the next frame samples it).
    void Rebind();
    // Advances by `seconds` now (tests and tools; the animation phase calls it every frame).
    void Advance(float seconds);

    void OnEnable() override;
    void OnDisable() override;
    void AdvanceAnimation() override;

private:
    struct Playback {
        int state = -1;
        float time = 0.f;    // seconds into the state, unwrapped (loops keep counting)
        bool fresh = true;   // nothing advanced yet: an event at the very start still fires
    };

    bool EnsureBound();
    void BindBones();
    int FindStateOrWarn(std::string_view state);
    int FindParameterOrWarn(std::string_view name) const;
    void SetParameter(std::string_view name, float value);
    void Enter(int state, float normalizedTime);
    void StartFade(int state, float seconds, float normalizedTime);
    float StateSpeed(int state) const;
    void AdvancePlayback(Playback& playback, float seconds, std::vector<std::string>& events) const;
    void SampleState(const Playback& playback, std::vector<TransformPose>& poses) const;
    void ApplyPose();
    void TakeTransitions();
    bool ConditionsHold(const AnimatorTransition& transition, float previousNormalized, float normalized) const;
    void ConsumeTriggers(const AnimatorTransition& transition);
    void FireEvents(const std::vector<std::string>& events);
    std::string Describe() const;

    const AnimatorController* bound_ = nullptr;  // the controller the bones and parameters were made for
    std::vector<float> parameters_;
    Playback current_;
    Playback previous_;       // the state fading out, or state -1 for a frozen pose
    bool fading_ = false;
    float fadeDuration_ = 0.f;
    float fadeElapsed_ = 0.f;
    float lastNormalized_ = 0.f;  // current state's normalised time before this frame's advance
    std::vector<Ref<Transform>> bones_;
    std::vector<bool> boneFound_;
    std::vector<TransformPose> rest_;     // each bone's pose when first bound
    std::vector<TransformPose> written_;  // last pose written (the start of an interrupted fade)
    std::vector<TransformPose> frozen_;   // the pose an interrupted fade starts from
    std::vector<TransformPose> scratchTarget_, scratchSource_;  // reused every frame
    mutable std::set<std::string> warned_;
    bool disabledSinceBind_ = false;
};

}  // namespace engine
