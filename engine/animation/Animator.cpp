/*
 * Plays a controller's state machine on a hierarchy of Transforms. Binding resolves the bones by
 * path, records their rest pose and enters the default state. On each animation pass Advance moves
 * the playing states forward and collects the events they cross, writes the pose, picks a
 * transition and at last fires the events. A fade keeps two sources, the outgoing state or a
 * frozen pose and the current state, and blends them. Everything indexed by state, bone or
 * parameter relies on bound_, so the public calls bind or check it first.
 */
#include "engine/animation/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/ComponentMethods.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {

// Slack for float comparisons: in seconds for event and fade times, in normalized time for exit
// times.
constexpr float kTiny = 1e-6f;

bool IsBoolLike(AnimatorParameterType type) {
    return type == AnimatorParameterType::Bool || type == AnimatorParameterType::Trigger;
}

}  // namespace

void Animator::SetController(std::shared_ptr<const AnimatorController> definition) {
    controller.name = definition ? definition->name : std::string();
    controller.controller = std::move(definition);
    // bound_ is a raw pointer to the old definition, which the assignment above may have
    // destroyed. Clearing it also forces a full rebind when the same controller is set again,
    // resetting parameters and taking a new rest pose.
    bound_ = nullptr;
    EnsureBound();
}

std::string Animator::Describe() const {
    const std::string definition = runtimeController() ? runtimeController()->name : controller.name;
    return "Animator on '" + gameObject().name() + "' (" + (definition.empty() ? "no controller" : definition) + ")";
}

// Cheap enough to call before each operation: once bound, it is a pointer comparison. It returns
// false only when there is no controller.
bool Animator::EnsureBound() {
    const AnimatorController* definition = runtimeController();
    if (!definition) {
        // insert().second is true the first time a text is added, so each warning is logged once
        // per animator. The leading byte differs by kind of warning, which keeps a state "run" and
        // a parameter "run" apart.
        if (warned_.insert("\x01no controller").second) Log::Warning(Describe() + ": no controller to play");
        return false;
    }
    if (bound_ == definition) return true;
    // Must be set before the next two calls, since both read the definition through it.
    bound_ = definition;
    BindBones();
    Rebind();
    return true;
}

// The rest pose is whatever the Transforms hold at this moment, so binding a model that is already
// posed makes that pose its rest.
void Animator::BindBones() {
    const AnimatorController& definition = *bound_;
    bones_.assign(definition.bones.size(), Ref<Transform>());
    rest_.assign(definition.bones.size(), TransformPose{});
    for (size_t i = 0; i < definition.bones.size(); ++i) {
        const std::string& path = definition.bones[i];
        // An empty path stands for the animator's own Transform.
        Transform* bone = path.empty() ? &transform() : transform().Find(path);
        if (!bone) {
            if (warned_.insert("\x02" + path).second)
                Log::Warning(Describe() + ": no child '" + path + "' to animate");
            // The slot stays as an empty Ref so that bone indices still match the controller's;
            // ApplyPose skips it.
            continue;
        }
        bones_[i] = Ref<Transform>(bone);
        rest_[i] = TransformPose::Of(*bone);
    }
    // A fade that starts before a pose has been written then blends from the rest pose.
    written_ = rest_;
    frozen_ = rest_;
}

// Returns parameters and playback to the controller's defaults. The Transforms are not touched
// here; they change with the next ApplyPose. With a negative defaultState nothing plays until Play
// or CrossFade is called.
void Animator::Rebind() {
    if (!bound_) return;
    parameters_.clear();
    for (const AnimatorParameter& parameter : bound_->parameters) parameters_.push_back(parameter.defaultValue);
    fading_ = false;
    previous_ = Playback{};
    current_ = Playback{};
    if (bound_->defaultState >= 0) Enter(bound_->defaultState, 0.f);
}

void Animator::OnEnable() {
    // Re-enabling starts over from the default state unless keepStateOnDisable is set. The flag is
    // false on the first activation, so parameters set before it survive.
    if (disabledSinceBind_ && !keepStateOnDisable) Rebind();
    disabledSinceBind_ = false;
    // The check avoids a warning on activation, which leaves time to set a controller before the
    // first advance.
    if (runtimeController()) EnsureBound();  // the default state is current from activation on
    if (AnimationSystem* system = AnimationSystem::Get()) system->Add(AnimationSystem::kAnimators, *this);
}

void Animator::OnDisable() {
    disabledSinceBind_ = bound_ != nullptr;
    if (AnimationSystem* system = AnimationSystem::Get()) system->Remove(AnimationSystem::kAnimators, *this);
}

void Animator::AdvanceAnimation() { Advance(AnimationDeltaTime(timeMode)); }

// ---- states ----

int Animator::FindStateOrWarn(std::string_view state) {
    // Binding here lets Play and CrossFade work before the first animation pass.
    if (!EnsureBound()) return -1;
    const int index = bound_->FindState(state);
    if (index < 0 && warned_.insert("\x03" + std::string(state)).second)
        Log::Warning(Describe() + ": no state named '" + std::string(state) + "'");
    return index;
}

// Asks the controller directly, so it neither binds nor warns and suits a test before Play.
bool Animator::HasState(std::string_view state) const {
    return runtimeController() && runtimeController()->FindState(state) >= 0;
}

// Converts normalized time to seconds: 0.5 in a state of length 2 starts at 1.0. The last Playback
// member is the fresh flag, which lets an event exactly at the start fire. Setting lastNormalized_
// keeps a looping state from counting exit points before the start as just reached.
void Animator::Enter(int state, float normalizedTime) {
    current_ = Playback{state, std::max(0.f, normalizedTime) * bound_->states[state].length, true};
    lastNormalized_ = std::max(0.f, normalizedTime);
}

bool Animator::Play(std::string_view state, float normalizedTime) {
    const int index = FindStateOrWarn(state);
    if (index < 0) return false;
    // A negative time means "keep going if already there". Zero or more restarts the state, and a
    // running fade is cut short either way.
    if (normalizedTime < 0.f && index == current_.state && !fading_) return true;
    fading_ = false;
    previous_ = Playback{};
    Enter(index, std::max(0.f, normalizedTime));
    return true;
}

bool Animator::CrossFade(std::string_view state, float seconds, float normalizedTime) {
    const int index = FindStateOrWarn(state);
    if (index < 0) return false;
    // Fading to the settled current state does nothing. During a fade the call goes through, even
    // toward the same state.
    if (index == current_.state && !fading_) return true;
    // A fade needs a duration above zero because ApplyPose divides by it.
    if (seconds <= 0.f) return Play(state, std::max(0.f, normalizedTime));
    StartFade(index, seconds, normalizedTime);
    return true;
}

void Animator::StartFade(int state, float seconds, float normalizedTime) {
    // written_ is the last pose ApplyPose produced, so the new fade continues without a jump.
    if (fading_ || current_.state < 0) {
        // Interrupting a fade: start from the pose on screen, without the events of either state.
        frozen_ = written_;
        // An empty previous_ tells ApplyPose to blend from frozen_ and Advance to skip the
        // outgoing state.
        previous_ = Playback{};
    } else {
        // The outgoing state keeps moving and firing events until the fade ends.
        previous_ = current_;
    }
    fading_ = true;
    fadeDuration_ = seconds;
    fadeElapsed_ = 0.f;
    Enter(state, normalizedTime);
}

// Multiplies the animator's speed, the state's speed and the size of the optional speed parameter:
// 1 * 1.5 * |-2| = 3. The result is never negative, so playback does not run backwards.
float Animator::StateSpeed(int state) const {
    const AnimatorState& definition = bound_->states[state];
    float multiplier = std::max(0.f, speed) * definition.speed;
    if (definition.speedParameter >= 0) multiplier *= std::fabs(parameters_[definition.speedParameter]);
    return std::max(0.f, multiplier);
}

const std::string& Animator::currentStateName() const {
    static const std::string none;
    return bound_ && current_.state >= 0 ? bound_->states[current_.state].name : none;
}

AnimatorStateInfo Animator::GetCurrentStateInfo() const {
    AnimatorStateInfo info;
    if (!bound_ || current_.state < 0) return info;
    const AnimatorState& state = bound_->states[current_.state];
    info.name = state.name;
    // Length in seconds at the state's own speed: length 2 at speed 2 gives 1. The animator's
    // speed and the speed parameter are left out.
    info.length = state.speed > 0.f ? state.length / state.speed : state.length;
    // Not wrapped for loops: 2.5 is halfway through the third pass.
    info.normalizedTime = current_.time / state.length;
    info.loop = state.loop;
    return info;
}

bool Animator::IsInTransition() const { return fading_; }

// ---- parameters ----

int Animator::FindParameterOrWarn(std::string_view name) const {
    // A const getter cannot bind, so before binding it quietly reports no parameter and the
    // getters return 0.
    if (!bound_) return -1;
    const int index = bound_->FindParameter(name);
    if (index < 0 && warned_.insert("\x04" + std::string(name)).second)
        Log::Warning(Describe() + ": no parameter named '" + std::string(name) + "'");
    return index;
}

void Animator::SetParameter(std::string_view name, float value) {
    // Binding first matters: it resets parameters to their defaults and would otherwise wipe this
    // value later.
    if (!EnsureBound()) return;
    const int index = FindParameterOrWarn(name);
    if (index < 0) return;
    const AnimatorParameterType type = bound_->parameters[index].type;
    // Parameters are all stored as floats, so the type's rule is applied on the way in: 5 becomes
    // 1 for a Bool, 2.6 becomes 3 for an Int.
    if (IsBoolLike(type)) value = value != 0.f ? 1.f : 0.f;
    else if (type == AnimatorParameterType::Int) value = std::round(value);
    parameters_[index] = value;
}

void Animator::SetFloat(std::string_view name, float value) { SetParameter(name, value); }
void Animator::SetInteger(std::string_view name, int value) { SetParameter(name, static_cast<float>(value)); }
void Animator::SetBool(std::string_view name, bool value) { SetParameter(name, value ? 1.f : 0.f); }
// Stays set until a transition that tests it as a trigger is taken, or until ResetTrigger or a
// rebind.
void Animator::SetTrigger(std::string_view name) { SetParameter(name, 1.f); }
void Animator::ResetTrigger(std::string_view name) { SetParameter(name, 0.f); }

float Animator::GetFloat(std::string_view name) const {
    const int index = FindParameterOrWarn(name);
    return index < 0 ? 0.f : parameters_[index];
}
int Animator::GetInteger(std::string_view name) const { return static_cast<int>(std::lround(GetFloat(name))); }
bool Animator::GetBool(std::string_view name) const { return GetFloat(name) != 0.f; }
bool Animator::HasParameter(std::string_view name) const {
    return runtimeController() && runtimeController()->FindParameter(name) >= 0;
}

// ---- playback ----

void Animator::AdvancePlayback(Playback& playback, float seconds, std::vector<std::string>& events) const {
    const AnimatorState& state = bound_->states[playback.state];
    const float from = playback.time;
    float to = from + seconds * StateSpeed(playback.state);
    // A one-shot state stops at its end and holds the last pose. Looping time is left to grow past
    // the length, because the passes are counted from it.
    if (!state.loop) to = std::min(to, state.length);
    const bool includeStart = playback.fresh;
    playback.fresh = false;
    playback.time = to;
    // With no time gained there is nothing to cross, except on the first advance, when events at
    // the start are still due.
    if (state.events.empty() || (to <= from && !includeStart)) return;
    // Every pass of a looping state replays its events; a frame may span several passes.
    const int firstPass = state.loop ? static_cast<int>(std::floor(from / state.length)) : 0;
    const int lastPass = state.loop ? static_cast<int>(std::floor(to / state.length)) : 0;
    for (int pass = firstPass; pass <= lastPass; ++pass) {
        for (const AnimatorEvent& event : state.events) {
            const float at = static_cast<float>(pass) * state.length + event.time;
            // The span excludes its start and includes its end, so an event on a frame boundary
            // fires once. Example: length 1, event at 0.5, time going from 0.9 to 2.2 covers
            // passes 0 to 2, and only 1.5 fires.
            const bool after = includeStart ? at >= from - kTiny : at > from + kTiny;
            if (after && at <= to + kTiny) events.push_back(event.function);
        }
    }
}

void Animator::SampleState(const Playback& playback, std::vector<TransformPose>& poses) const {
    poses = rest_;  // a bone this state does not animate goes back to its rest pose
    const AnimatorState& state = bound_->states[playback.state];
    float time = playback.time;
    // Sampling needs the time within one pass: 2.5 at length 1 samples 0.5.
    if (state.loop) time = std::fmod(time, state.length);
    for (const auto& bone : state.curves) bone.curves.Sample(time, poses[bone.bone]);
}

void Animator::ApplyPose() {
    if (bones_.empty() || current_.state < 0) return;
    // The scratch vectors are members so that their storage is reused from frame to frame.
    std::vector<TransformPose>& target = scratchTarget_;
    SampleState(current_, target);
    if (fading_) {
        std::vector<TransformPose>& source = scratchSource_;
        if (previous_.state >= 0) SampleState(previous_, source);
        else source = frozen_;
        // Share of the new state: 0.1 s into a 0.4 s fade gives 0.25.
        const float weight = std::clamp(fadeElapsed_ / fadeDuration_, 0.f, 1.f);
        for (size_t i = 0; i < target.size(); ++i) target[i] = TransformPose::Blend(source[i], target[i], weight);
    }
    for (size_t i = 0; i < bones_.size(); ++i) {
        Transform* bone = bones_[i].get();
        // Only channels the controller marks for this bone are written, so other code can drive
        // the rest, such as the position of a bone that is only rotated.
        const uint8_t channels = bound_->boneChannels[i];
        if (!bone || channels == 0) continue;
        if (channels & kChannelPosition) bone->SetLocalPosition(target[i].position);
        if (channels & kChannelRotation) bone->SetLocalRotation(target[i].rotation);
        if (channels & kChannelScale) bone->SetLocalScale(target[i].scale);
    }
    // Keeps the full blended pose for a later StartFade without copying; the old buffer becomes
    // scratch space.
    written_.swap(target);
}

// Tests the exit time, if it is not negative, and then all conditions. A transition with neither
// holds at once.
bool Animator::ConditionsHold(const AnimatorTransition& transition, float previousNormalized, float normalized) const {
    if (transition.exitTime >= 0.f) {
        const bool loop = bound_->states[current_.state].loop;
        bool reached = false;
        if (!loop) {
            // Stays true after the exit point, so a condition that comes true later can still take
            // the transition.
            reached = normalized >= transition.exitTime - kTiny;
        } else {
            // A looping state offers its exit point once per pass.
            const float pass = std::floor(normalized - transition.exitTime + kTiny);
            // With exit time 0.75, going from 1.7 to 1.8 gives pass 1 and exit point 1.75, which
            // was just crossed. From 1.8 to 1.9 the point is still 1.75, already behind. The
            // conditions must therefore hold on the crossing frame. Before the first exit point,
            // pass is negative.
            reached = pass >= 0.f && transition.exitTime + pass > previousNormalized + kTiny;
        }
        if (!reached) return false;
    }
    for (const AnimatorCondition& condition : transition.conditions) {
        const float value = parameters_[condition.parameter];
        bool holds = false;
        switch (condition.mode) {
            case AnimatorConditionMode::Greater: holds = value > condition.threshold; break;
            case AnimatorConditionMode::Less: holds = value < condition.threshold; break;
            // Exact comparison, which suits Int parameters because SetParameter rounds them.
            case AnimatorConditionMode::Equals: holds = value == condition.threshold; break;
            case AnimatorConditionMode::NotEqual: holds = value != condition.threshold; break;
            case AnimatorConditionMode::True:
            case AnimatorConditionMode::Trigger: holds = value != 0.f; break;
            case AnimatorConditionMode::False: holds = value == 0.f; break;
        }
        if (!holds) return false;
    }
    return true;
}

// Runs for the taken transition alone, so a trigger tested by a rejected one stays set for later
// frames.
void Animator::ConsumeTriggers(const AnimatorTransition& transition) {
    for (const AnimatorCondition& condition : transition.conditions)
        if (condition.mode == AnimatorConditionMode::Trigger) parameters_[condition.parameter] = 0.f;
}

void Animator::TakeTransitions() {
    if (current_.state < 0) return;
    const AnimatorState& state = bound_->states[current_.state];
    const float normalized = current_.time / state.length;
    if (fading_) {  // a fade runs to its end before the next transition
        // Still tracked during a fade, so loop exit points passed meanwhile do not count as new
        // afterwards. Triggers set during the fade simply wait.
        lastNormalized_ = normalized;
        return;
    }
    const AnimatorTransition* taken = nullptr;
    for (const AnimatorTransition& transition : bound_->anyStateTransitions) {
        // Any-state transitions come before the state's own, and the first match wins. Skipping
        // the current state prevents a condition that stays true from restarting it again and
        // again.
        if (transition.to != current_.state && ConditionsHold(transition, lastNormalized_, normalized)) {
            taken = &transition;
            break;
        }
    }
    for (size_t i = 0; !taken && i < state.transitions.size(); ++i)
        if (ConditionsHold(state.transitions[i], lastNormalized_, normalized)) taken = &state.transitions[i];
    // Must precede StartFade and Enter, which set lastNormalized_ for the new state.
    lastNormalized_ = normalized;
    if (!taken) return;
    ConsumeTriggers(*taken);
    if (taken->duration > 0.f) {
        StartFade(taken->to, taken->duration, 0.f);
    } else {
        previous_ = Playback{};
        Enter(taken->to, 0.f);
    }
}

void Animator::FireEvents(const std::vector<std::string>& events) {
    // A handler may destroy this animator, so the Ref is tested before each event, ahead of any
    // call on the object.
    Ref<Component> self(this);
    for (const std::string& function : events) {
        if (!self || !isActiveAndEnabled()) return;  // a handler switched us off: the rest waits
        bool handled = false;
        // Copy the list: a handler may add components.
        std::vector<Component*> receivers;
        for (const auto& component : gameObject().components()) receivers.push_back(component.get());
        // Invoke stands before "|| handled" so that each component with the method gets the event;
        // the other order would stop calling after the first success.
        for (Component* receiver : receivers)
            if (ComponentMethods::Has(*receiver, function)) handled = ComponentMethods::Invoke(*receiver, function) || handled;
        if (!handled && warned_.insert("\x05" + function).second)
            Log::Warning(Describe() + ": no component handles the event '" + function + "'");
    }
}

void Animator::Advance(float seconds) {
    if (!EnsureBound() || current_.state < 0) return;
    std::vector<std::string> events;
    // The outgoing state goes first, so its events fire before those of the incoming one.
    if (fading_ && previous_.state >= 0) AdvancePlayback(previous_, seconds, events);
    AdvancePlayback(current_, seconds, events);
    if (fading_) {
        // Fades run on the plain clock; state and animator speed do not stretch them.
        fadeElapsed_ += seconds;
        if (fadeElapsed_ >= fadeDuration_ - kTiny) {
            fading_ = false;
            previous_ = Playback{};
        }
    }
    // The pose is written before transitions are taken, so a state entered below first shows on
    // the next advance and a fade starts from this frame's pose.
    ApplyPose();
    TakeTransitions();
    // Comes last because handlers can call Play, change the controller or disable the animator; no
    // playback step after this relies on the earlier state.
    FireEvents(events);
}

}  // namespace engine
