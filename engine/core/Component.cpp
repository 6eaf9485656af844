/*
 * Carries out the calls a behaviour makes on itself by passing them on: identity and activity go
 * to the owning game object, while routines and delayed calls go to schedulers held by the current
 * world, keyed by the component's address. Enabling and disabling runs the matching callbacks
 * here, guarded by flags shared with GameObject so that OnEnable and OnDisable alternate.
 */
#include "engine/core/Component.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

// The schedulers are keyed by this component's address, so its entries are withdrawn before the
// memory goes; with no current world there is nothing to withdraw from.
Component::~Component() {
    if (World::current) {
        World::current->routines().StopAll(this);
        World::current->delayedCalls().CancelAll(this);
    }
}

Transform& Component::transform() const { return gameObject_->transform(); }
const std::string& Component::name() const { return gameObject_->name(); }
void Component::SetName(std::string name) { gameObject_->SetName(std::move(name)); }
const std::string& Component::tag() const { return gameObject_->tag(); }
bool Component::CompareTag(std::string_view tag) const { return gameObject_->CompareTag(tag); }

bool Component::isActiveAndEnabled() const { return enabled_ && gameObject_->activeInHierarchy(); }

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Before Awake, or while the object is inactive, only the flag changes;
    // GameObject::AwakeComponent reads it on activation and runs OnEnable then.
    if (!awoken_ || !gameObject_->activeInHierarchy()) return;
    if (enabled) {
        enableCalled_ = true;
        OnEnable();
        World::current->QueueStart(*this);
    } else if (enableCalled_) {
        enableCalled_ = false;
        OnDisable();
        StopAllCoroutines();
    }
}

RoutineId Component::StartCoroutine(Routine routine) {
    if (!isActiveAndEnabled()) {
        Log::Warning("Coroutine couldn't be started because the game object '" + name() + "' is inactive!");
        return {};
    }
    return World::current->routines().Start(this, std::move(routine));
}

void Component::StopCoroutine(RoutineId id) { World::current->routines().Stop(id); }
void Component::StopAllCoroutines() { World::current->routines().StopAll(this); }
bool Component::IsRunning(RoutineId id) const { return World::current->routines().IsRunning(id); }

WaitCondition Component::WaitForRoutine(RoutineId id) const {
    RoutineScheduler* scheduler = &World::current->routines();
    // Captures the scheduler and id rather than `this`, so the condition never reads the
    // component; it holds at once if the routine has already ended.
    return WaitUntil([scheduler, id] { return !scheduler->IsRunning(id); });
}

void Component::ScheduleInvoke(InvokeKey key, std::function<void()> call, float delay, float repeatRate) {
    World::current->delayedCalls().Schedule(this, key, std::move(call), delay, repeatRate);
}
void Component::CancelInvokeKey(const InvokeKey& key) { World::current->delayedCalls().Cancel(this, key); }
void Component::CancelInvoke() { World::current->delayedCalls().CancelAll(this); }
bool Component::IsInvokingKey(const InvokeKey& key) const {
    return World::current->delayedCalls().IsPending(this, key);
}
bool Component::IsInvoking() const { return World::current->delayedCalls().IsPending(this); }

}  // namespace engine
