/*
 * Runs a game world frame by frame and owns its objects, scenes and subsystems. Step sets the
 * clocks, then drives starts, fixed steps, updates, routines, late updates and animation in a
 * fixed order, with subsystem phases in between. Starts and scheduled destroys wait in queues that
 * Step empties at set points. A destroyed object leaves a null slot in objects_ until
 * CompactObjects runs, so indices stay valid during a frame and loops over objects_ must skip
 * nulls.
 */
#include "engine/core/World.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine {

World::World() {
    current = this;
    Time::Reset();
    scenes_.push_back(std::make_unique<Scene>("DontDestroyOnLoad", -1));
    persistentScene_ = scenes_.back().get();
}

World::~World() {
    // Components reach their world's subsystems (physics, navigation) through `current`: a world
    // torn down while another one is current must still be the one its objects see.
    World* const previous = current;
    current = this;
    // Objects go first, while the subsystems still exist, because OnDisable and OnDestroy may call
    // into them.
    DestroyEverything();
    routines_.Clear();
    delayedCalls_.Clear();
    while (!subsystems_.empty()) subsystems_.pop_back();  // reverse order of creation
    current = previous == this ? nullptr : previous;
}

void World::DestroyEverything() {
    // The roots are gathered before the first destroy, since destroying empties slots of objects_.
    // Children need no entry: each goes with its root's subtree.
    std::vector<GameObject*> roots;
    for (const auto& object : objects_)
        if (object && !object->doomed_ && !object->parentObject()) roots.push_back(object.get());
    for (GameObject* root : roots) DestroyGameObjectNow(*root);
    CompactObjects();
}

Scene& World::CreateScene(std::string name, int buildIndex, std::string path) {
    // Each scene has its own heap allocation, so the returned reference survives later growth of
    // scenes_.
    scenes_.push_back(std::make_unique<Scene>(std::move(name), buildIndex, std::move(path)));
    return *scenes_.back();
}

std::vector<Scene*> World::scenes() const {
    std::vector<Scene*> out;
    for (const auto& scene : scenes_) out.push_back(scene.get());
    return out;
}

GameObject& World::CreateGameObject(std::string name, Transform* parent) {
    // A parent's scene wins over the active one, so a child starts in the same scene as its
    // parent. With neither, an "Untitled" scene is made and becomes active.
    Scene* scene = parent ? parent->gameObject().scene() : activeScene_;
    if (!scene) {
        scene = &CreateScene("Untitled", -1);
        activeScene_ = scene;
    }
    objects_.push_back(std::unique_ptr<GameObject>(new GameObject(std::move(name), scene)));
    GameObject& object = *objects_.back();
    object.transform_ = &static_cast<Transform&>(object.AddComponent(std::make_unique<Transform>()));
    if (parent) object.transform_->SetParent(parent, false);
    return object;
}

void World::UnloadScene(Scene& scene) {
    // The persistent scene can't be unloaded; such a call does nothing.
    if (&scene == persistentScene_) return;
    for (GameObject* root : scene.GetRootGameObjects()) DestroyGameObjectNow(*root);
    scene.loaded_ = false;
    if (activeScene_ == &scene) activeScene_ = nullptr;
    scenes_.erase(std::remove_if(scenes_.begin(), scenes_.end(), [&](const auto& s) { return s.get() == &scene; }),
                  scenes_.end());
}

void World::ResumeAwake() {
    // Suspensions nest: after two SuspendAwake calls the first ResumeAwake only lowers the count
    // to 1, and the second one wakes the objects.
    if (awakeSuspended_ > 0) --awakeSuspended_;
    if (awakeSuspended_ > 0) return;
    // Creation order: a loader that made every object of a file first wakes them in file order.
    for (size_t i = 0; i < pendingAwake_.size(); ++i) {
        GameObject* object = pendingAwake_[i].get();
        // Checked at wake time, not when queued: an object destroyed or deactivated while it
        // waited is passed over.
        if (object && !object->doomed_ && object->activeInHierarchy()) object->ActivateComponents();
    }
    pendingAwake_.clear();
}

void World::QueueAwake(GameObject& object) { pendingAwake_.emplace_back(&object); }

void World::QueueStart(Component& component) {
    // The startQueued_ flag keeps a component from standing in the queue twice, however often it
    // is enabled before its Start.
    if (component.started_ || component.startQueued_) return;
    component.startQueued_ = true;
    pendingStart_.emplace_back(&component);
}

void World::RunStarts() {
    // Goes by index because a Start may queue further components, which grows the vector; those
    // get their Start in this same pass.
    for (size_t i = 0; i < pendingStart_.size(); ++i) {
        Component* component = pendingStart_[i].get();
        if (!component) continue;
        // Cleared before the checks, so a component that was disabled while waiting loses its
        // place here but can be queued again when it is enabled.
        component->startQueued_ = false;
        if (component->started_ || !component->enableCalled_) continue;
        component->started_ = true;
        component->Start();
    }
    pendingStart_.clear();
}

template <class Fn> void World::ForEachStartedComponent(Fn&& fn) {
    // Both loops reread the size on each turn, as a callback may add objects or components.
    // Newcomers that have not had their Start are skipped.
    for (size_t i = 0; i < objects_.size(); ++i) {
        GameObject* object = objects_[i].get();
        if (!object || !object->activeInHierarchy_) continue;
        for (size_t j = 0; j < object->components_.size(); ++j) {
            Component* component = object->components_[j].get();
            if (component->started_ && component->enableCalled_) fn(*component);
        }
    }
}

// Turns variable frame time into whole fixed steps and carries the rest over. With a fixed step of
// 0.02, a frame of 0.05 runs two steps and keeps 0.01; another such frame then has 0.06 and runs
// three.
void World::RunFixedSteps() {
    constexpr int kMaxStepsPerFrame = 8;
    fixedAccumulator_ += Time::deltaTime;
    const float frameDelta = Time::deltaTime;
    int steps = 0;
    // The small tolerance keeps float rounding from delaying a step that is due.
    while (fixedAccumulator_ >= Time::fixedDeltaTime - 1e-6f && steps < kMaxStepsPerFrame) {
        Time::inFixedTimeStep = true;
        // Code run inside a step reads the step length as Time::deltaTime; the frame's own value
        // is put back after the loop.
        Time::deltaTime = Time::fixedDeltaTime;
        Time::fixedTime += Time::fixedDeltaTime;
        ForEachStartedComponent([](Component& c) { c.FixedUpdate(); });
        ForEachSubsystem(&WorldSubsystem::FixedStep);
        fixedAccumulator_ -= Time::fixedDeltaTime;
        ++steps;
    }
    // At the cap the backlog is dropped, so one slow frame does not burden the following ones with
    // catch-up steps.
    if (steps == kMaxStepsPerFrame) fixedAccumulator_ = 0.f;
    Time::inFixedTimeStep = false;
    Time::deltaTime = frameDelta;
}

void World::Step(float deltaTime) {
    deltaTime = std::clamp(deltaTime, 0.f, Time::maximumDeltaTime);
    Time::unscaledDeltaTime = deltaTime;
    Time::unscaledTime += deltaTime;
    // Only game time is scaled: a 0.1 second frame at timeScale 0.5 advances time by 0.05 and
    // unscaledTime by 0.1. A negative scale counts as 0.
    Time::deltaTime = deltaTime * std::max(0.f, Time::timeScale);
    Time::time += Time::deltaTime;
    ++Time::frameCount;

    ForEachSubsystem(&WorldSubsystem::FrameStart);
    RunStarts();
    RunFixedSteps();
    ForEachStartedComponent([](Component& c) { c.Update(); });
    routines_.Tick();
    delayedCalls_.Tick(Time::time);
    // Due entries only move to pendingDestroy_ here, so their objects still get this frame's
    // LateUpdate before ProcessDestroys removes them.
    ProcessDelayedDestroys();
    ForEachSubsystem(&WorldSubsystem::AfterRoutines);
    ForEachStartedComponent([](Component& c) { c.LateUpdate(); });
    ForEachSubsystem(&WorldSubsystem::Animate);

    ProcessDestroys();
    std::vector<std::function<void()>> actions;
    // Swapped out first: an action that calls AtEndOfFrame again adds to the next frame's list,
    // not to the one being walked.
    actions.swap(endOfFrame_);
    for (auto& action : actions) action();
    // A second round removes what the actions scheduled, before the slots are compacted and
    // EndOfFrame and Render run.
    ProcessDestroys();
    CompactObjects();

    ForEachSubsystem(&WorldSubsystem::EndOfFrame);
    ForEachSubsystem(&WorldSubsystem::Render);
}

void World::ForEachSubsystem(void (WorldSubsystem::*phase)()) {
    // By index: a phase may create a subsystem (a UI click in FrameStart starting the first tween).
    for (size_t i = 0; i < subsystems_.size(); ++i) (subsystems_[i].second.get()->*phase)();
}

void World::ScheduleDestroy(Object& object, float delay) {
    if (delay > 0.f) {
        // A delayed entry doesn't set destroying_, so the object counts as alive until it is due.
        // The due moment is in game time and stands still while timeScale is 0.
        delayedDestroys_.push_back({Ref<Object>(&object), Time::time + delay});
        return;
    }
    if (object.destroying_) return;
    object.destroying_ = true;
    pendingDestroy_.emplace_back(&object);
}

void World::ProcessDelayedDestroys() {
    std::vector<DelayedDestroy> waiting;
    for (auto& entry : delayedDestroys_) {
        // The object was already destroyed some other way; its entry is simply dropped.
        if (!entry.object) continue;
        if (entry.due <= Time::time)
            ScheduleDestroy(*entry.object, 0.f);
        else
            waiting.push_back(entry);
    }
    delayedDestroys_.swap(waiting);
}

void World::ProcessDestroys() {
    // OnDestroy may destroy more; a few rounds settle it.
    for (int round = 0; round < 16 && !pendingDestroy_.empty(); ++round) {
        std::vector<Ref<Object>> batch;
        // DestroyNow can append to pendingDestroy_, so each round walks its own batch. Whatever is
        // left after 16 rounds stays queued for the next call.
        batch.swap(pendingDestroy_);
        for (auto& ref : batch)
            if (Object* object = ref.get()) DestroyNow(*object);
    }
}

void World::DestroyNow(Object& object) {
    if (auto* gameObject = dynamic_cast<GameObject*>(&object)) {
        if (!gameObject->doomed_) DestroyGameObjectNow(*gameObject);
    } else if (auto* transform = dynamic_cast<Transform*>(&object)) {
        Log::Warning("Destroying the transform component is not allowed: " + transform->name());
        // The request is refused, so the mark set by ScheduleDestroy is taken back.
        transform->destroying_ = false;
    } else if (auto* component = dynamic_cast<Component*>(&object)) {
        DestroyComponentNow(*component);
    }
}

void World::DestroyGameObjectNow(GameObject& root) {
    std::vector<GameObject*> subtree;
    root.CollectSubtree(subtree);
    // Three passes over the whole subtree: all objects are marked, then all are deactivated, and
    // only then does OnDestroy run.
    for (GameObject* object : subtree) object->doomed_ = true;
    for (GameObject* object : subtree) object->DeactivateComponents();
    for (GameObject* object : subtree) {
        for (size_t i = 0; i < object->components_.size(); ++i) {
            Component& component = *object->components_[i];
            // A component that never had its Awake gets no OnDestroy either.
            if (component.awoken_) component.OnDestroy();
            routines_.StopAll(&component);
            delayedCalls_.CancelAll(&component);
        }
    }
    // Only the root is unlinked, since its parent lives on; links inside the subtree disappear
    // together with it.
    if (Transform* parent = root.transform_->parent()) {
        auto& siblings = parent->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), root.transform_), siblings.end());
        root.transform_->parent_ = nullptr;
    }
    // Free the slots now; the vector itself is compacted at the end of the frame.
    for (auto& slot : objects_) {
        if (slot && slot->doomed_) {
            slot.reset();
            hasNullSlots_ = true;
        }
    }
}

void World::DestroyComponentNow(Component& component) {
    GameObject& owner = component.gameObject();
    if (component.enableCalled_) {
        // Cleared before the callback, so OnDisable sees the component as already disabled.
        component.enableCalled_ = false;
        component.OnDisable();
    }
    if (component.awoken_) component.OnDestroy();
    routines_.StopAll(&component);
    delayedCalls_.CancelAll(&component);
    auto& list = owner.components_;
    list.erase(std::remove_if(list.begin(), list.end(), [&](const auto& c) { return c.get() == &component; }),
               list.end());
}

void World::CompactObjects() {
    // The flag spares frames without destroyed objects a scan of the whole vector.
    if (!hasNullSlots_) return;
    objects_.erase(std::remove(objects_.begin(), objects_.end(), nullptr), objects_.end());
    hasNullSlots_ = false;
}

}  // namespace engine
