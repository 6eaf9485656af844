#pragma once
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/core/DelayedCalls.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Scene.h"
#include "engine/core/WorldSubsystem.h"

namespace engine {

// Owns every game object, scene and engine subsystem, and runs frames: a host calls Step once per frame.
// One world exists at a time; it is reached through World::current.
class World {
public:
    static inline World* current = nullptr;

    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // One frame of `deltaTime` real seconds, scaled by Time::timeScale for game time.
    void Step(float deltaTime);

    GameObject& CreateGameObject(std::string name, Transform* parent = nullptr);

    Scene& CreateScene(std::string name, int buildIndex, std::string path = {});
    Scene* activeScene() const { return activeScene_; }
    void SetActiveScene(Scene* scene) { activeScene_ = scene; }
    Scene& persistentScene() { return *persistentScene_; }
    // Disables and destroys every object of the scene now, then forgets the scene.
    void UnloadScene(Scene& scene);
    std::vector<Scene*> scenes() const;

    // Work for the end of this frame, after the frame's destroys (scene loads use it).
    void AtEndOfFrame(std::function<void()> action) { endOfFrame_.push_back(std::move(action)); }

    // While suspended, new or activated objects wait for FlushPendingAwake to get Awake/OnEnable,
    // which then runs in creation order (a loader creates every object of a file first).
    void SuspendAwake() { ++awakeSuspended_; }
    void ResumeAwake();
    bool awakeSuspended() const { return awakeSuspended_ > 0; }

    RoutineScheduler& routines() { return routines_; }
    DelayedCalls& delayedCalls() { return delayedCalls_; }

    template <class T> T& Subsystem();
    template <class T> T* FindSubsystem() const;

    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
    template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
    template <class T> T* FindObjectOfType(bool includeInactive = false) const;

    // Lifecycle plumbing used by GameObject and Component.
    void QueueAwake(GameObject& object);
    void QueueStart(Component& component);
    void ScheduleDestroy(Object& object, float delay);
    void DestroyNow(Object& object);

private:
    void RunStarts();
    void RunFixedSteps();
    void ForEachSubsystem(void (WorldSubsystem::*phase)());
    template <class Fn> void ForEachStartedComponent(Fn&& fn);
    void ProcessDestroys();
    void ProcessDelayedDestroys();
    void DestroyGameObjectNow(GameObject& object);
    void DestroyComponentNow(Component& component);
    void CompactObjects();
    void DestroyEverything();

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<std::unique_ptr<Scene>> scenes_;
    Scene* persistentScene_ = nullptr;
    Scene* activeScene_ = nullptr;
    std::vector<Ref<GameObject>> pendingAwake_;
    std::vector<Ref<Component>> pendingStart_;
    std::vector<Ref<Object>> pendingDestroy_;
    struct DelayedDestroy {
        Ref<Object> object;
        float due;
    };
    std::vector<DelayedDestroy> delayedDestroys_;
    std::vector<std::function<void()>> endOfFrame_;
    std::vector<std::pair<std::type_index, std::unique_ptr<WorldSubsystem>>> subsystems_;
    RoutineScheduler routines_;
    DelayedCalls delayedCalls_;
    float fixedAccumulator_ = 0.f;
    int awakeSuspended_ = 0;
    bool hasNullSlots_ = false;
};

template <class T> T& World::Subsystem() {
    if (T* existing = FindSubsystem<T>()) return *existing;
    subsystems_.emplace_back(std::type_index(typeid(T)), std::make_unique<T>());
    return static_cast<T&>(*subsystems_.back().second);
}

template <class T> T* World::FindSubsystem() const {
    for (const auto& [type, subsystem] : subsystems_)
        if (type == std::type_index(typeid(T))) return static_cast<T*>(subsystem.get());
    return nullptr;
}

template <class T> std::vector<T*> World::FindObjectsOfType(bool includeInactive) const {
    std::vector<T*> out;
    for (const auto& object : objects_) {
        if (!object || object->IsDestroying()) continue;
        if (!includeInactive && !object->activeInHierarchy()) continue;
        for (const auto& component : object->components()) {
            auto* typed = dynamic_cast<T*>(component.get());
            if (typed && (includeInactive || component->enabled())) out.push_back(typed);
        }
    }
    return out;
}

template <class T> T* World::FindObjectOfType(bool includeInactive) const {
    auto all = FindObjectsOfType<T>(includeInactive);
    return all.empty() ? nullptr : all.front();
}

// Shorthands in the engine's vocabulary.
template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    return World::current->FindObjectsOfType<T>(includeInactive);
}
template <class T> T* FindObjectOfType(bool includeInactive = false) {
    return World::current->FindObjectOfType<T>(includeInactive);
}

}  // namespace engine
