#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/DelayedCalls.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

class GameObject;
class Transform;
class Collider;
struct Collision;
struct ControllerColliderHit;

// A piece of behaviour attached to a game object. The world calls the lifecycle in this order:
// Awake when the object is first active, OnEnable, Start before the first Update, FixedUpdate at the
// fixed step, physics callbacks, Update, routines and delayed calls, tweens, LateUpdate, animation;
// OnDisable and OnDestroy mirror them. Disabling the component or its object stops its routines.
class Component : public Object {
public:
    ~Component() override;

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;
    const std::string& name() const override;
    void SetName(std::string name) override;
    const std::string& tag() const;
    bool CompareTag(std::string_view tag) const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    template <class T> T* GetComponent() const;
    template <class T> std::vector<T*> GetComponents() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;

    // Routines: a component that is not active and enabled cannot start one (a warning says so).
    RoutineId StartCoroutine(Routine routine);
    void StopCoroutine(RoutineId id);
    void StopAllCoroutines();
    bool IsRunning(RoutineId id) const;
    // Waits inside a routine for another started routine to end.
    WaitCondition WaitForRoutine(RoutineId id) const;

    // Delayed calls, named by the member they call: Invoke(&Door::Close, 2.f).
    template <class T> void Invoke(void (T::*method)(), float delay);
    template <class T> void InvokeRepeating(void (T::*method)(), float delay, float repeatRate);
    template <class T> void CancelInvoke(void (T::*method)());
    void CancelInvoke();
    template <class T> bool IsInvoking(void (T::*method)()) const;
    bool IsInvoking() const;

    // Lifecycle, overridden by behaviours.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // Physics callbacks, delivered by the physics world.
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerStay(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}
    virtual void OnControllerColliderHit(const ControllerColliderHit&) {}

    // Application events, delivered by the front end.
    virtual void OnApplicationPause(bool) {}
    virtual void OnApplicationFocus(bool) {}
    virtual void OnApplicationQuit() {}

    bool awoken() const { return awoken_; }
    bool started() const { return started_; }

private:
    friend class GameObject;
    friend class World;
    void ScheduleInvoke(InvokeKey key, std::function<void()> call, float delay, float repeatRate);
    void CancelInvokeKey(const InvokeKey& key);
    bool IsInvokingKey(const InvokeKey& key) const;

    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool enableCalled_ = false;  // OnEnable ran and OnDisable has not yet
    bool started_ = false;
    bool startQueued_ = false;
};

}  // namespace engine

#include "engine/core/GameObject.h"

namespace engine {

template <class T> T* Component::GetComponent() const { return gameObject_->GetComponent<T>(); }
template <class T> std::vector<T*> Component::GetComponents() const { return gameObject_->GetComponents<T>(); }
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T> std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return gameObject_->GetComponentsInChildren<T>(includeInactive);
}
template <class T> T* Component::GetComponentInParent() const { return gameObject_->GetComponentInParent<T>(); }

template <class T> void Component::Invoke(void (T::*method)(), float delay) {
    T* self = static_cast<T*>(this);
    ScheduleInvoke(InvokeKey::Of(method), [self, method] { (self->*method)(); }, delay, -1.f);
}
template <class T> void Component::InvokeRepeating(void (T::*method)(), float delay, float repeatRate) {
    T* self = static_cast<T*>(this);
    ScheduleInvoke(InvokeKey::Of(method), [self, method] { (self->*method)(); }, delay, repeatRate);
}
template <class T> void Component::CancelInvoke(void (T::*method)()) { CancelInvokeKey(InvokeKey::Of(method)); }
template <class T> bool Component::IsInvoking(void (T::*method)()) const { return IsInvokingKey(InvokeKey::Of(method)); }

}  // namespace engine
